// @ts-check
// The page's own words for what the walk note gives as kinds and names:
// the reason a node is right or not, the facts a walk states and each
// step's answer (the walk's own questions are in step_words.js, which
// comes with the walk). Plain and short, for a student; the library decides everything
// these sentences say.

import { answerOf } from './walk.js';

/** @typedef {import('./walk.js').WalkStep} WalkStep */
/** @typedef {import('./walk.js').WalkNote} WalkNote */
/** @typedef {import('./walk.js').Reason} Reason */

/**
 * Names as a student reads them: "e", "e and b", "e, b and z".
 * @param {readonly string[]} list
 */
export function nameList(list) {
  if (list.length < 2) return list[0] ?? '';
  return `${list.slice(0, -1).join(', ')} and ${list[list.length - 1]}`;
}

// The government definition's clause, as the tutor letters it.
export const clauseOf = (/** @type {string} */ clause) => (clause ? `${clause}) ` : '');

/**
 * The kinds of step that state a fact, which factWords words: each null,
 * for the records of every kind's question and answer.
 */
export const FACT_KINDS = Object.freeze({
  root: null,
  leaf: null,
  'phrase-not-head': null,
  'not-head': null,
  'is-head': null,
  'heads-among': null,
});

/**
 * What a step that states a fact says, and what the walk's last step says
 * where its answer is that no node is right; null for any other step.
 * @param {WalkStep} step
 * @param {WalkNote} note
 * @returns {string | null}
 */
export function factWords({ step, of, clause, right }, note) {
  const n = of[0] ?? '';
  const none = right.length === 0;
  /** @type {Record<string, string>} */
  const facts = {
    root: rootFact(note, n),
    leaf: `Nothing is below ${n}, so it dominates nothing.`,
    'phrase-not-head': `Only a head governs, and ${n} is a phrase, so it governs nothing.`,
    'not-head': `Only a head governs, and ${n} is not a head, so it governs nothing.`,
    'is-head': `${n} is a head, so it may govern.`,
    'heads-among': none
      ? `None of them is a head, so nothing governs ${note.node}.`
      : `Only a head governs: of them, ${nameList(right)} ${right.length === 1 ? 'is a head' : 'are heads'}.`,
  };
  // That no head has it as its complement concludes the walk only where
  // no head governs it as its complement's head either.
  if (step === 'complement-of' && none) {
    const ends = answerOf(note).length === 0;
    facts[step] = `No head has ${n} as its closest complement${ends ? ', so nothing governs it' : ''}.`;
  }
  return step in facts ? clauseOf(clause) + facts[step] : null;
}

/**
 * Why the walk's answer is the right one, in the definition's words, with
 * no word of the walk's own: what a right answer's result says.
 * @param {WalkNote} note
 * @returns {string}
 */
export function answerWords(note) {
  const last = note.steps[note.steps.length - 1];
  const right = answerOf(note);
  if (right.length === 0) return (last && factWords(last, note)) ?? NO_NODE_RIGHT;
  const n = note.node;
  const them = nameList(right);
  const one = right.length === 1;
  /** @type {Record<string, string>} */
  const said = {
    'dominance 1': `${n} dominates ${them}.`,
    'dominance 2': `${them} ${one ? 'dominates' : 'dominate'} ${n}.`,
    'sister 1': `${them} is the sister of ${n}: the other node right below ${last.by}.`,
    'c-command 1': `${n} c-commands ${them}.`,
    'c-command 2': `${them} ${one ? 'c-commands' : 'c-command'} ${n}.`,
    'government 1': `${n} governs ${them}.`,
    'government 2': `${them} governs ${n}.`,
  };
  return said[`${note.topic} ${note.number}`] ?? `${them}.`;
}

/**
 * Why the root's walk ends where it begins, for the question asked.
 * @param {WalkNote} note
 * @param {string} n
 */
function rootFact({ topic, number }, n) {
  if (topic === 'sister') return 'The root has nothing above it, so it has no sister.';
  if (topic === 'c-command' && number === 1) return `${n} is the root: it has no sister, so it c-commands nothing.`;
  if (topic === 'dominance') return `${n} is the root: nothing is above it, so nothing dominates it.`;
  if (topic === 'government') return `${n} is the root: nothing c-commands it, so nothing governs it.`;
  return `${n} is the root: nothing is above it, so nothing c-commands it.`;
}

/**
 * Which of the seven questions a reason is about: the first or the second
 * of dominance and c-command, and sister and government, whose reasons'
 * words do not change with the question.
 * @typedef {'dominance 1' | 'dominance 2' | 'sister' | 'c-command 1' | 'c-command 2' | 'government'} Asked
 */

/**
 * What a reason's words are made of: m the node it is about, n the
 * question's node, by the node that decides it; in government A governs B,
 * where A is n and B is m in the first question and the other way round in
 * the second; picked whether the answer named m.
 * @typedef {{ m: string, n: string, a: string, b: string, by: string, picked: boolean }} ReasonParts
 */

/** @typedef {(parts: ReasonParts) => string} Said */

/** @type {Said} */
const nDominatesM = ({ m, n }) => `${n} dominates ${m}.`;
/** @type {Said} */
const mDominatesN = ({ m, n }) => `${m} dominates ${n}.`;
/** @type {Said} */
const noSelfDominance = () => 'a node does not dominate itself.';
/** @type {Said} */
const noSelfCCommand = ({ m }) => `${m} does not c-command itself.`;

/**
 * Each kind of reason worded, on each question it is given in: a kind the
 * library adds is a key missing here, which the type check finds.
 * @type {Record<import('./notes.js').ReasonKind, Partial<Record<Asked, Said>>>}
 */
const REASON_WORDS = {
  itself: {
    'dominance 1': noSelfDominance,
    'dominance 2': noSelfDominance,
    sister: ({ m }) => `${m} is not its own sister.`,
    'c-command 1': noSelfCCommand,
    'c-command 2': noSelfCCommand,
  },
  below: {
    'dominance 1': ({ m, n }) => `${m} is below ${n}.`,
    'dominance 2': ({ m, n }) => `${m} is below ${n}, not above it.`,
    'c-command 1': nDominatesM,
    'c-command 2': nDominatesM,
  },
  above: {
    'dominance 1': ({ m, n }) => `${m} is above ${n}, not below it.`,
    'dominance 2': ({ m, n }) => `${m} is above ${n}.`,
    'c-command 1': mDominatesN,
    'c-command 2': mDominatesN,
  },
  elsewhere: {
    'dominance 1': ({ m, n }) => `${m} is not below ${n}.`,
    'dominance 2': ({ m, n }) => `${m} is not above ${n}.`,
  },
  'other-daughter': {
    sister: ({ m, n, by }) => `${m} is the other node right below ${by}, the node right above ${n}.`,
  },
  'not-daughter': {
    sister: ({ m, n, by }) => `${m} is not right below ${by}, the node right above ${n}.`,
  },
  root: {
    sister: ({ n }) => `${n} is the root: it has nothing above it, so it has no sister.`,
    'c-command 1': ({ n }) => `${n} is the root: it has no sister, so it c-commands nothing.`,
  },
  'under-parent': {
    'c-command 1': ({ m, n, by, picked }) =>
      picked
        ? `the node right above ${n} is ${by}, and ${by} dominates ${m}.`
        : `${by} dominates ${m}, and neither ${m} nor ${n} dominates the other.`,
  },
  'not-under-parent': {
    'c-command 1': ({ m, n, by }) => `${by}, the node right above ${n}, does not dominate ${m}.`,
  },
  'parent-above': {
    'c-command 2': ({ m, n, by }) =>
      `${by}, the node right above ${m}, dominates ${n}, and neither ${m} nor ${n} dominates the other.`,
  },
  'parent-not-above': {
    'c-command 2': ({ m, n, by }) => `${by}, the node right above ${m}, does not dominate ${n}.`,
  },
  'root-m': {
    'c-command 2': ({ m }) => `${m} is the root: nothing is above it.`,
  },
  'closest-complement': {
    government: ({ a, b }) => `${b} is the closest complement of ${a}.`,
  },
  'complement-head': {
    government: ({ a, b, by }) => `${a} governs ${by}, its complement, and ${b} is the head of ${by}.`,
  },
  'no-c-command': {
    government: ({ a, b }) => (a === b ? `${a} does not c-command itself.` : `${a} does not c-command ${b}.`),
  },
  'not-head': {
    government: ({ a }) => `${a} is not a head, and only a head governs.`,
  },
  'closer-governor': {
    government: ({ a, b, by }) => `${by} is closer: ${a} governs ${by}, and ${by} governs ${b}.`,
  },
  'not-complement': {
    government: ({ a, b }) => `${b} is not the closest complement of ${a}.`,
  },
};

/**
 * Why node `reason.name` is right or not, for the question about `note.node`.
 * @param {Reason} reason
 * @param {WalkNote} note
 * @param {boolean} picked whether the answer named it
 * @returns {string}
 */
export function reasonWords({ name: m, right, why, by, clause }, note, picked) {
  const n = note.node;
  const { topic, number } = note;
  const [a, b] = number === 2 ? [m, n] : [n, m];
  /** @type {Asked} */
  const asked = topic === 'sister' || topic === 'government' ? topic : `${topic} ${number === 2 ? 2 : 1}`;
  const said =
    REASON_WORDS[why][asked]?.({ m, n, a, b, by, picked }) ??
    (right ? `${m} is one of the right nodes.` : `${m} is not one of them.`);
  const verdict = right ? (picked ? 'right' : 'missed') : 'wrong';
  return `${m}, ${verdict}: ${clauseOf(clause)}${said}`;
}

/** What the page says where the right answer is no node. */
export const NO_NODE_RIGHT = 'The right answer is no node: an empty line.';

// Characters one cannot see, by name.
/** @type {Record<string, string>} */
const UNSEEN = {
  ' ': 'a space',
  '\t': 'a tab',
  '\n': 'a line end',
  '\r': 'a carriage return',
  '\u00a0': 'a no-break space',
};

/**
 * A name as typed, for a reader: what can be seen quoted, each character
 * that cannot named: "“.”", "a tab", "“k” and a space".
 * @param {string} name
 */
export function asTyped(name) {
  /** @type {string[]} */
  const parts = [];
  let seen = '';
  for (const character of name) {
    const unseen =
      UNSEEN[character] ??
      (/[\p{C}\p{Z}]/u.test(character)
        ? `the character U+${character.codePointAt(0)?.toString(16).toUpperCase().padStart(4, '0')}`
        : null);
    if (!unseen) {
      seen += character;
      continue;
    }
    if (seen) parts.push(`“${seen}”`);
    seen = '';
    parts.push(unseen);
  }
  if (seen || parts.length === 0) parts.push(`“${seen}”`);
  return nameList(parts);
}

/**
 * That a name is not one of the tree's nodes.
 * @param {string} name
 */
export function notInTree(name) {
  const typed = asTyped(name);
  return `${typed.charAt(0).toUpperCase()}${typed.slice(1)}: no node of this tree is called that.`;
}

/**
 * Why naming these more than once makes the answer wrong.
 * @param {readonly string[]} repeated
 * @param {WalkNote} note
 */
export function repeatedWords(repeated, note) {
  const rule = note.topic === 'sister' ? 'the sister is one node, named once' : 'each node is named once';
  return `${nameList(repeated)}: named more than once, and ${rule}.`;
}

/**
 * What a step's right nodes are, said as a fact: the step's answer, and
 * the walk's last word when it is the last.
 * @param {WalkStep} asked
 * @param {WalkNote} note
 * @returns {string}
 */
export function stepAnswer(asked, note) {
  const { step, of, by, clause, right } = asked;
  const n = of[0] ?? '';
  const them = nameList(right);
  const none = right.length === 0;
  const one = right.length === 1;
  // Every kind of step; a fact's words are factWords', null here.
  /** @type {Record<import('./notes.js').StepKind, string | null>} */
  const said = {
    ...FACT_KINDS,
    parent: `The node right above ${n} is ${them}.`,
    ancestors: one ? `The node above ${n} is ${them}.` : `The nodes above ${n} are ${them}.`,
    daughters: none ? `Nothing is below ${n}.` : `The nodes right below ${n} are ${them}.`,
    descendants: none ? `${n} dominates nothing.` : `${n} dominates ${them}.`,
    'without-self': none ? `Nothing is left: ${n} has no sister.` : `${them} is left: the sister of ${n}.`,
    'without-subtree': none
      ? `Nothing is left: ${n} c-commands nothing.`
      : `What is left is ${them}: ${n} c-commands ${one ? 'it' : 'them'}.`,
    'daughters-of-ancestors': `Right below them: ${them}.`,
    'without-line': none
      ? `Nothing is left: nothing c-commands ${n}.`
      : `What is left is ${them}: ${one ? 'it c-commands' : 'they c-command'} ${n}.`,
    'c-commands': none ? `${n} c-commands nothing.` : `${n} c-commands ${them}.`,
    'closest-complement': `The closest complement of ${n} is ${them}.`,
    'complement-head': `${n} governs ${them}.`,
    'c-commanders': none ? `Nothing c-commands ${n}.` : `${them} c-command${one ? 's' : ''} ${n}.`,
    'complement-of': `${them} has ${n} as its closest complement.`,
    'head-of-complement': `${them} has ${by} as its closest complement, and ${n} is the head of ${by}, so ${them} governs ${n}.`,
    'closer-governor': `${one ? `${them} is` : `${them} are`} left.`,
  };
  return factWords(asked, note) ?? clauseOf(clause) + (said[step] ?? (none ? 'No node.' : `${them}.`));
}
