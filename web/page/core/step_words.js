// @ts-check
// The walk's own words: each step's question. Its answers, the facts a
// walk states and the reasons are in walk_words.js, which the page's
// bundle holds, since a right answer's result says why in one of them;
// these come with the walk's.
import { FACT_KINDS, clauseOf, nameList } from './walk_words.js';

/** @typedef {import('./walk.js').WalkStep} WalkStep */
/** @typedef {import('./walk.js').WalkNote} WalkNote */
/** @typedef {import('./notes.js').StepKind} StepKind */

/**
 * Where the walk is, set apart from what follows by its stop: "Step 2 of
 * 3:", and "Done." at the end.
 * @param {number} at the step that asks, from 1, or 0 once done
 * @param {number} of how many steps ask
 */
export const stepCount = (at, of) => (at > 0 ? `Step ${at} of ${of}:` : 'Done.');

/**
 * The question a step asks.
 * @param {WalkStep} step
 * @param {WalkNote} note
 * @returns {string}
 */
export function stepQuestion({ step, of, by, clause }, note) {
  const n = of[0] ?? '';
  const all = nameList(of);
  const them = of.length === 1 ? 'it' : 'them';
  // (c) takes away what a closer governor stands in front of: nodes the
  // asked head governs through it, or heads that govern the asked node
  // through it.
  const closer =
    note.number === 1
      ? `${note.node} governs ${by}, and ${by} governs ${all}: ${by} stands closer. Take ${them} away: which nodes are left?`
      : `${all} ${of.length === 1 ? 'governs' : 'govern'} ${by}, and ${by} governs ${note.node}: ${by} stands closer. Take ${them} away: which heads are left?`;
  // Every kind of step, so that one the library adds fails the type check
  // until it is worded; a fact asks nothing, and null words it as a list.
  /** @type {Record<StepKind, string | null>} */
  const questions = {
    ...FACT_KINDS,
    parent: `Which node is right above ${n}?`,
    ancestors: `Which nodes are above ${n}?`,
    daughters: `Which nodes are right below ${n}?`,
    descendants: `Which nodes does ${n} dominate?`,
    'without-self': `Take away ${n}: which node right below ${by} is left?`,
    'without-subtree': `Take away ${n} and the nodes ${n} dominates: which nodes that ${by} dominates are left?`,
    'daughters-of-ancestors': `Which nodes are right below ${all}?`,
    'without-line': `Take away ${n} and the nodes above it: which of those are left?`,
    'c-commands': `Which nodes does ${n} c-command?`,
    'closest-complement': `Which node is the closest complement of ${n}: the daughter of its phrase right after it?`,
    'complement-head': `${n} also governs the head of ${by}, its complement. Which nodes does ${n} govern?`,
    'c-commanders': `Which nodes c-command ${n}?`,
    'complement-of': `Which head has ${n} as its closest complement?`,
    'closer-governor': closer,
    'head-of-complement': `A head also governs the head of its complement, and ${n} heads ${by}. Which head has ${by} as its closest complement?`,
  };
  const asked = questions[step];
  return clauseOf(clause) + (asked ?? `Which nodes? (${all})`);
}
