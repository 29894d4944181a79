// @ts-check
// What the notes so far say, as one snapshot: the tree in view, the
// question asked and the tree it was asked on, the menu, and the latest
// verdict with the tree and question it judged and, once it has come, its
// walk. Each note makes a new snapshot, the parts it leaves alone the same
// objects as before, so that whoever hears it sees what changed by
// comparing the two; none of them reads a note's kind. Notes come here
// typed (notes.js): nothing is checked again.

/** @typedef {import('./notes.js').TrevikoNote} TrevikoNote */
/** @typedef {import('./notes.js').DrawingNote} DrawingNote */
/** @typedef {import('./notes.js').QuestionNote} QuestionNote */
/** @typedef {import('./notes.js').MenuNote} MenuNote */
/** @typedef {import('./notes.js').VerdictNote} VerdictNote */
/** @typedef {import('./notes.js').WalkNote} WalkNote */

/**
 * @typedef {{ question: QuestionNote, on: DrawingNote | null }} Asked a question and the tree in view when it was asked
 * @typedef {{ verdict: VerdictNote, on: DrawingNote | null, prompt: string, walk: WalkNote | null }} Judged
 *   a verdict, the tree in view and the question's prompt when it came, and its walk
 * @typedef {{ drawing: DrawingNote | null, asked: Asked | null, menu: MenuNote | null,
 *   judged: Judged | null }} Snapshot
 * @typedef {(now: Snapshot, before: Snapshot) => void} Listener
 */

/** @type {Snapshot} */
export const NOTHING_NOTED = Object.freeze({ drawing: null, asked: null, menu: null, judged: null });

/**
 * Whether two notes are about the same question of the same tree.
 * @param {import('./notes.js').Asked} one
 * @param {import('./notes.js').Asked} other
 */
const sameQuestion = (one, other) =>
  one.topic === other.topic && one.number === other.number && one.node === other.node;

/**
 * The snapshot once `note` has come; `before` itself where it changes
 * nothing (a walk that is not of the latest verdict, or a second one).
 * @param {Snapshot} before
 * @param {TrevikoNote} note
 * @returns {Snapshot}
 */
export function noted(before, note) {
  switch (note.kind) {
    case 'drawing':
      return { ...before, drawing: note };
    case 'question':
      return { ...before, asked: { question: note, on: before.drawing } };
    case 'menu':
      return { ...before, menu: note };
    case 'verdict':
      return {
        ...before,
        judged: { verdict: note, on: before.drawing, prompt: before.asked?.question.prompt ?? '', walk: null },
      };
    case 'walk': {
      // A walk of no steps is none to work through.
      const judged = before.judged;
      if (!judged || judged.walk || note.steps.length === 0 || !sameQuestion(judged.verdict, note)) return before;
      return { ...before, judged: { ...judged, walk: note } };
    }
    default:
      return before;
  }
}

/**
 * The tracker of one stream of notes, and those who hear its snapshots.
 */
export function createNoteTracker() {
  let snapshot = NOTHING_NOTED;
  /** @type {Listener[]} */
  const listeners = [];
  return {
    /** @param {TrevikoNote} note */
    note(note) {
      const before = snapshot;
      snapshot = noted(before, note);
      if (snapshot !== before) for (const listener of listeners) listener(snapshot, before);
    },
    /** @param {Listener} listener */
    subscribe(listener) {
      listeners.push(listener);
    },
    get snapshot() {
      return snapshot;
    },
    // A new stream: nothing noted, and no one told.
    clear() {
      snapshot = NOTHING_NOTED;
    },
  };
}

/**
 * Whether `now` holds a verdict `before` did not.
 * @param {Snapshot} now
 * @param {Snapshot} before
 */
export const newVerdict = (now, before) => now.judged !== null && now.judged.verdict !== before.judged?.verdict;

/** @typedef {ReturnType<typeof createNoteTracker>} NoteTracker */
