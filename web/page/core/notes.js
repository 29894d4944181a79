// @ts-check
// The library's notes as the page takes them: each kind's fields and their
// types, checked once, where a note arrives from runTreviko's io.note (see
// run_treviko.js for what each one says). A note of a kind the page does
// not know, or one whose fields are not as below, is dropped there; every
// other module takes the note as typed here, and checks nothing again.
// Fields beyond these are left on the note, unread. The kinds' names are
// the library's own, typed from ../generated/note_vocabulary.js, which
// web/tools/note_vocabulary prints from the library's vocabulary.

/**
 * @typedef {import('../../generated/note_vocabulary.js').Topic} Topic
 * @typedef {import('../../generated/note_vocabulary.js').StepKind} StepKind
 * @typedef {import('../../generated/note_vocabulary.js').ReasonKind} ReasonKind
 * @typedef {import('../../generated/note_vocabulary.js').Clause} Clause
 *
 * A node of a drawing: its name as prompts and answers name it, on line 0
 * to 6 of the drawing, at a 0-based column.
 * @typedef {{ name: string, line: number, column: number }} DrawnNode
 * @typedef {{ kind: 'drawing', notation: string, size: number, nodes: DrawnNode[] }} DrawingNote
 *
 * @typedef {{ number: number, name: string, runs: string }} MenuEntry
 * @typedef {{ kind: 'menu', prompt: string, entries: MenuEntry[] }} MenuNote
 *
 * @typedef {{ topic: Topic, number: number, node: string }} Asked which question a note is about
 * @typedef {Asked & { kind: 'question', prompt: string }} QuestionNote
 * @typedef {Asked & { kind: 'verdict', correct: boolean, right: string[], yours: string[],
 *   wrong: string[], answer: string, feedback: string }} VerdictNote
 *
 * One step of the way to an answer's right nodes; `asks` false for a fact
 * the walk states rather than asks. `by` and `clause` are "" when none.
 * @typedef {{ step: StepKind, asks: boolean, of: string[], by: string, clause: Clause,
 *   right: string[] }} WalkStep
 * Why a node of the tree is in the right answer or not, and the step, from
 * 1, that takes it in or leaves it out.
 * @typedef {{ name: string, right: boolean, why: ReasonKind, by: string, clause: Clause,
 *   step: number }} WalkReason
 * @typedef {Asked & { kind: 'walk', steps: WalkStep[], reasons: WalkReason[],
 *   repeated: string[] }} WalkNote
 *
 * @typedef {DrawingNote | MenuNote | QuestionNote | VerdictNote | WalkNote} TrevikoNote
 */

/** @typedef {(value: unknown) => boolean} Check */

/** @type {Check} */
const text = (value) => typeof value === 'string';
/** @type {Check} */
const name = (value) => text(value) && value !== '';
/** @type {Check} */
const whole = (value) => Number.isInteger(value);
/** @type {Check} */
const yesNo = (value) => typeof value === 'boolean';
/** @type {(item: Check) => Check} */
const listOf = (item) => (value) => Array.isArray(value) && value.every(item);
/**
 * An object with each of these fields, each as its check says.
 * @param {Record<string, Check>} fields
 * @returns {Check}
 */
function record(fields) {
  const checks = Object.entries(fields);
  return (value) =>
    typeof value === 'object' &&
    value !== null &&
    checks.every(([field, check]) => check(/** @type {Record<string, unknown>} */ (value)[field]));
}

const names = listOf(text);
const asked = { topic: text, number: whole, node: text };

/** Each kind's check, by kind. */
const KINDS = new Map([
  ['drawing', record({ notation: text, size: whole, nodes: listOf(record({ name, line: whole, column: whole })) })],
  ['menu', record({ prompt: text, entries: listOf(record({ number: whole, name: text, runs: text })) })],
  ['question', record({ ...asked, prompt: text })],
  [
    'verdict',
    record({ ...asked, correct: yesNo, right: names, yours: names, wrong: names, answer: text, feedback: text }),
  ],
  [
    'walk',
    record({
      ...asked,
      steps: listOf(record({ step: text, asks: yesNo, of: names, by: text, clause: text, right: names })),
      reasons: listOf(record({ name: text, right: yesNo, why: text, by: text, clause: text, step: whole })),
      repeated: names,
    }),
  ],
]);

/**
 * A note as runTreviko's io.note gives it, as the page's typed note, or
 * null for one of a kind the page does not know or not of its kind's shape.
 * @param {unknown} value
 * @returns {TrevikoNote | null}
 */
export function parseNote(value) {
  const kind = typeof value === 'object' && value !== null ? /** @type {{ kind?: unknown }} */ (value).kind : null;
  const check = typeof kind === 'string' ? KINDS.get(kind) : undefined;
  return check && check(value) ? /** @type {TrevikoNote} */ (value) : null;
}
