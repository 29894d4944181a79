// @ts-check
// The note tracker: what each snapshot holds, and what a listener is told.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createNoteTracker, newVerdict } from '../page/core/note_tracker.js';

/** @typedef {import('../page/core/notes.js').TrevikoNote} TrevikoNote */

/** @type {import('../page/core/notes.js').Asked} */
const asked = { topic: 'sister', number: 1, node: 'd' };
/** @type {(notation: string) => import('../page/core/notes.js').DrawingNote} */
const drawing = (notation) => ({ kind: 'drawing', notation, size: 1, nodes: [] });
/** @type {import('../page/core/notes.js').QuestionNote} */
const question = { kind: 'question', ...asked, prompt: '1. Node d is a sister of which node(s)?' };
/** @type {import('../page/core/notes.js').VerdictNote} */
const verdict = {
  kind: 'verdict',
  ...asked,
  correct: false,
  right: ['z'],
  yours: [],
  wrong: [],
  answer: '',
  feedback: '',
};
/** @type {import('../page/core/notes.js').WalkStep} */
const step = { step: 'daughters', asks: true, of: ['d'], by: '', clause: '', right: ['z'] };
/** @type {(about: import('../page/core/notes.js').Asked, steps?: import('../page/core/notes.js').WalkStep[]) => import('../page/core/notes.js').WalkNote} */
const walk = (about, steps = [step]) => ({ kind: 'walk', ...about, steps, reasons: [], repeated: [] });

test('a question and its verdict keep the tree in view as each came; the walk joins its own verdict, once', () => {
  const tracker = createNoteTracker();
  /** @type {[import('../page/core/note_tracker.js').Snapshot, import('../page/core/note_tracker.js').Snapshot][]} */
  const heard = [];
  tracker.subscribe((now, before) => heard.push([now, before]));
  const first = drawing('[a b]');
  const second = drawing('[c d]');
  const own = walk(asked);
  /** @type {TrevikoNote[]} */
  const notes = [first, question, second, verdict, walk({ ...asked, number: 2 }), walk(asked, []), own, walk(asked)];
  for (const note of notes) tracker.note(note);
  const { snapshot } = tracker;
  assert.equal(snapshot.asked?.on, first);
  assert.equal(snapshot.judged?.on, second);
  assert.equal(snapshot.judged?.prompt, question.prompt);
  assert.equal(snapshot.judged?.walk, own, "another question's walk, one of no steps, a second: none joins");
  // The walks that change nothing are not heard.
  assert.equal(heard.length, 5);
  assert.deepEqual(
    heard.map(([now, before]) => newVerdict(now, before)),
    [false, false, false, true, false],
  );
  tracker.clear();
  assert.deepEqual(tracker.snapshot, { drawing: null, asked: null, menu: null, judged: null });
});
