// @ts-check
// The page's one check of the library's notes: each kind as the library
// writes it is taken whole, and a note of an unknown kind, or with a field
// missing or of another type, is dropped.
import test from 'node:test';
import assert from 'node:assert/strict';
import { parseNote } from '../page/core/notes.js';

const asked = { topic: 'c-command', number: 1, node: 'y' };
const GOOD = {
  drawing: {
    kind: 'drawing',
    notation: '[x [m t d] n]',
    size: 120,
    nodes: [
      { name: 'x', line: 0, column: 17 },
      { name: 'm', line: 2, column: 9 },
    ],
  },
  menu: {
    kind: 'menu',
    prompt: 'Please make your choice (1-7):',
    entries: [
      { number: 1, name: 'dominate', runs: 'exercise' },
      { number: 7, name: 'quit', runs: 'quit' },
    ],
  },
  question: { kind: 'question', ...asked, prompt: '1. Node y c-commands which node(s)?' },
  verdict: {
    kind: 'verdict',
    ...asked,
    correct: false,
    right: ['e', 'b'],
    yours: ['e', 'q'],
    wrong: ['q'],
    answer: 'eq',
    feedback: 'Sorry, the node y c-commands:\n  e  b',
  },
  walk: {
    kind: 'walk',
    ...asked,
    steps: [
      { step: 'parent', asks: true, of: ['y'], by: '', clause: '', right: ['j'] },
      { step: 'without-subtree', asks: true, of: ['y'], by: 'j', clause: '', right: ['e', 'b'] },
    ],
    reasons: [{ name: 'b', right: true, why: 'under-parent', by: 'j', clause: '', step: 2 }],
    repeated: [],
  },
};

test('each kind of note, as the library writes it, is taken as it is', () => {
  for (const [kind, note] of Object.entries(GOOD)) assert.equal(parseNote(note), note, kind);
  // Fields the page does not read stay, unread.
  const later = { ...GOOD.question, hint: 'more' };
  assert.equal(parseNote(later), later);
});

test('a note of an unknown kind or not of its kind’s shape is dropped', () => {
  /** @type {[string, unknown][]} */
  const cases = [
    ['not an object', 'verdict'],
    ['null', null],
    ['no kind', { ...GOOD.question, kind: undefined }],
    ['an unknown kind', { ...GOOD.question, kind: 'hint' }],
    ['a kind named after an object member', { ...GOOD.question, kind: 'constructor' }],
    ['a field missing', { ...GOOD.verdict, feedback: undefined }],
    ['a number as text', { ...GOOD.question, number: '1' }],
    ['a number with a fraction', { ...GOOD.question, number: 1.5 }],
    ['correct as text', { ...GOOD.verdict, correct: 'true' }],
    ['a name that is no string', { ...GOOD.verdict, wrong: [7] }],
    ['a list that is no array', { ...GOOD.verdict, right: 'e b' }],
    ['a drawing node with no name', { ...GOOD.drawing, nodes: [{ name: '', line: 0, column: 1 }] }],
    ['a drawing node with no line', { ...GOOD.drawing, nodes: [{ name: 'x', column: 1 }] }],
    ['a menu entry that is null', { ...GOOD.menu, entries: [null] }],
    ['a walk step with no asks', { ...GOOD.walk, steps: [{ ...GOOD.walk.steps[0], asks: undefined }] }],
    ['a walk reason with right as text', { ...GOOD.walk, reasons: [{ ...GOOD.walk.reasons[0], right: 'yes' }] }],
    ['a walk with no repeated list', { ...GOOD.walk, repeated: undefined }],
  ];
  for (const [what, note] of cases) assert.equal(parseNote(note), null, what);
});
