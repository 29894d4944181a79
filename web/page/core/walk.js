// @ts-check
// Working an answer through: the walk note's steps, one at a time. The
// library gives each step's right nodes; the page only compares the nodes
// a student taps or types for a step with them, as sets, and moves on.
// Steps that state a fact rather than ask one are said and passed.

/** @typedef {import('./notes.js').WalkStep} WalkStep */
/** @typedef {import('./notes.js').WalkReason} Reason */
/** @typedef {import('./notes.js').WalkNote} WalkNote */

/**
 * A step as it went: what was tapped for it and whether that was right.
 * @typedef {{ step: WalkStep, taps: string[], right: boolean }} Done
 */

/**
 * The walk's state: the step it is at, and what was done at each before.
 * `judged` is the current step's outcome once it has been checked; `over`
 * is true once every step has been taken.
 * @typedef {object} WalkState
 * @property {WalkNote} note
 * @property {number} at the current step's index
 * @property {Done[]} done
 * @property {Done | null} judged
 * @property {boolean} over
 */

/**
 * The walk note in `value` (a note as notes.js has checked it), or null if
 * it is none a walk can be made from.
 * @param {unknown} value
 * @returns {WalkNote | null}
 */
export function walkNoteOf(value) {
  const note = /** @type {WalkNote | null} */ (value);
  return note?.kind === 'walk' && note.steps.length > 0 ? note : null;
}

/**
 * The walk at its first step that asks, the facts before it said.
 * @param {WalkNote} note
 * @returns {WalkState}
 */
export function startWalk(note) {
  return passFacts({ note, at: 0, done: [], judged: null, over: false });
}

/**
 * The current step, or null once the walk is over.
 * @param {WalkState} state
 */
export const currentStep = (state) => (state.over ? null : state.note.steps[state.at]);

/**
 * The current step checked against the nodes tapped: right when they are,
 * as a set, the step's right nodes. A step already checked stays as it was.
 * @param {WalkState} state
 * @param {Iterable<string>} taps
 * @returns {WalkState}
 */
export function check(state, taps) {
  const step = currentStep(state);
  if (!step || state.judged) return state;
  const chosen = [...new Set(taps)];
  const right = new Set(step.right);
  const same = chosen.length === right.size && chosen.every((name) => right.has(name));
  return { ...state, judged: { step, taps: chosen, right: same } };
}

/**
 * On from a step checked to the next that asks, the facts between said.
 * @param {WalkState} state
 * @returns {WalkState}
 */
export function next(state) {
  if (!state.judged) return state;
  return passFacts({ ...state, at: state.at + 1, done: [...state.done, state.judged], judged: null });
}

/** @param {WalkState} state */
function passFacts(state) {
  const { steps } = state.note;
  let { at } = state;
  const done = [...state.done];
  while (at < steps.length && !steps[at].asks) {
    done.push({ step: steps[at], taps: [], right: true });
    at += 1;
  }
  return { ...state, at, done, over: at >= steps.length };
}

/**
 * The walk's answer: the last step's right nodes, the tutor's right answer.
 * @param {WalkNote} note
 */
export const answerOf = (note) => note.steps[note.steps.length - 1].right;
