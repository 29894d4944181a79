// @ts-check
// The reasons under an answer's result: a line for each node the answer
// named, right or wrong, for each right node it missed, for each name
// that is no node of the tree, and for names
// given more than once where that makes it wrong; where the answer names
// nothing and nothing was missed, the walk's last word. The first shows;
// the rest fold.
import { element } from './elements.js';
import { answerWords, factWords, notInTree, reasonWords, repeatedWords } from '../core/walk_words.js';

/** @typedef {import('./tree_marks.js').Verdict} Verdict */
/** @typedef {import('../core/walk.js').WalkNote} WalkNote */
/**
 * Opens the walk of a judged answer, from the element that asked for it,
 * by keyboard or not.
 * @typedef {(judged: import('../core/note_tracker.js').Judged, from: HTMLElement, typing: boolean) => void} Work
 */

/**
 * The reasons, mistakes first: the wrong nodes the answer named and the
 * names that are no node, in its order, then the missed, the repeats, and
 * last the right nodes it named.
 * @param {Verdict} verdict
 * @param {WalkNote} walk
 * @returns {string[]}
 */
export function reasonLines(verdict, walk) {
  const byName = new Map(walk.reasons.map((reason) => [reason.name, reason]));
  const yours = verdict.yours;
  const named = new Set(yours);
  /** @type {string[]} */
  const mistakes = [];
  /** @type {string[]} */
  const rightOnes = [];
  for (const name of yours) {
    const reason = byName.get(name);
    if (!reason) mistakes.push(notInTree(name));
    else (reason.right ? rightOnes : mistakes).push(reasonWords(reason, walk, true));
  }
  for (const reason of walk.reasons) {
    if (reason.right && !named.has(reason.name)) mistakes.push(reasonWords(reason, walk, false));
  }
  if (walk.repeated.length > 0) mistakes.push(repeatedWords(walk.repeated, walk));
  const lines = [...mistakes, ...rightOnes];
  const last = factWords(walk.steps[walk.steps.length - 1], walk);
  if (lines.length === 0 && last) lines.push(last);
  return lines;
}

/**
 * Why a right answer is right, in one line.
 * @param {WalkNote} walk
 */
export const whyRight = (walk) => `Why: ${answerWords(walk)}`;

/**
 * What an answer's result shows of its walk: the reasons, and the button
 * that works the answer through; nothing before its walk has come.
 * @param {import('../core/note_tracker.js').Judged} judged
 * @param {import('./reasons.js').Work} work opens the walk
 * @returns {HTMLElement[]}
 */
export function reasonsAndWalk(judged, work) {
  const { verdict, walk } = judged;
  if (!walk) return [];
  const button = element('button', { type: 'button', className: 'work' }, 'Work it through');
  // A click with no pointer (detail 0) is a key's: Enter or Space.
  button.addEventListener('click', (event) => work(judged, button, event.detail === 0));
  // A right answer: why, in one line, in the definition's words.
  if (verdict.correct) {
    const why = element('p', 'why reason', whyRight(walk));
    button.classList.add('when-tall');
    return [why, button];
  }
  // Otherwise the first reason shows; the rest fold, beside the button, so
  // that a phone keeps the question and the field in sight.
  const lines = reasonLines(verdict, walk);
  const first = element('p', 'reason when-tall', lines[0]);
  const row = element('div', 'why-more');
  // A short window shows none of them until asked: the summary then says
  // how many there are, all of them in the fold.
  const fold = element('details');
  const summary = element('summary');
  summary.append(
    element('span', 'when-tall', `${lines.length - 1} more`),
    element('span', 'when-short', lines.length === 1 ? 'Why' : `Why (${lines.length})`),
  );
  const more = element('ul', 'reasons');
  lines.forEach((line, index) => more.append(element('li', index === 0 ? 'when-short' : '', line)));
  fold.append(summary, more);
  if (lines.length > 1) fold.classList.add('has-more');
  row.append(fold);
  row.append(button);
  const why = element('div', 'why');
  why.append(...(first.textContent ? [first] : []), row);
  return [why];
}
