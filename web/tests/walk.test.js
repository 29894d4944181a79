// @ts-check
// The walk and the reasons without a browser, over walk notes as the
// library writes them: the lines under a result for an answer, and a walk
// worked through, right and wrong, its facts said and its end the tutor's
// answer.
import test from 'node:test';
import assert from 'node:assert/strict';
import { walkNoteOf, startWalk, check, next, currentStep, answerOf } from '../page/core/walk.js';
import { reasonLines } from '../page/widgets/reasons.js';
import { stepQuestion } from '../page/core/step_words.js';
import { stepAnswer } from '../page/core/walk_words.js';

/** @typedef {import('../page/core/walk.js').WalkNote} WalkNote */
/** @typedef {import('../page/core/notes.js').StepKind} StepKind */
/** @typedef {import('../page/core/notes.js').ReasonKind} ReasonKind */
/** @typedef {import('../page/core/notes.js').Clause} Clause */

/**
 * @param {StepKind} step
 * @param {string[]} of
 * @param {string[]} right
 * @param {{ asks?: boolean, by?: string, clause?: Clause }} [more]
 */
const step = (step, of, right, { asks = true, by = '', clause = '' } = {}) => ({ step, asks, of, by, clause, right });
/**
 * @param {string} name
 * @param {boolean} right
 * @param {ReasonKind} why
 * @param {string} [by]
 * @param {Clause} [clause]
 * @param {number} [at] the step that decides it
 */
const reason = (name, right, why, by = '', clause = '', at = 1) => ({ name, right, why, by, clause, step: at });

// "[r [j [y n g] [e b z]] [x [i c w] [v u t]]]", node y c-commands which?
const C_COMMAND = {
  kind: 'walk',
  topic: 'c-command',
  number: 1,
  node: 'y',
  steps: [
    step('parent', ['y'], ['j']),
    step('descendants', ['j'], ['y', 'e', 'n', 'g', 'b', 'z']),
    step('without-subtree', ['y'], ['e', 'b', 'z'], { by: 'j' }),
  ],
  reasons: [
    reason('r', false, 'above', 'y'),
    reason('j', false, 'above', 'y'),
    reason('x', false, 'not-under-parent', 'j'),
    reason('y', false, 'itself'),
    reason('e', true, 'under-parent', 'j'),
    reason('n', false, 'below', 'y'),
    reason('b', true, 'under-parent', 'j'),
    reason('z', true, 'under-parent', 'j'),
  ],
  repeated: [],
};
// The root's sister: a fact, the whole walk.
const ROOT_SISTER = {
  kind: 'walk',
  topic: 'sister',
  number: 1,
  node: 'r',
  steps: [step('root', ['r'], [], { asks: false })],
  reasons: [reason('r', false, 'itself'), reason('j', false, 'root', 'r')],
  repeated: [],
};
// Which node governs 3 ("sp")? The c-commanders, the heads among them (a
// fact), the head whose closest complement it is.
const GOVERNED = {
  kind: 'walk',
  topic: 'government',
  number: 2,
  node: 'k',
  steps: [
    step('c-commanders', ['k'], ['m', 'ip'], { clause: 'a' }),
    step('heads-among', ['m', 'ip'], ['m'], { asks: false, clause: 'b' }),
    step('complement-of', ['k'], ['m'], { clause: 'd' }),
  ],
  reasons: [
    reason('m', true, 'closest-complement', 'm', 'd'),
    reason('ip', false, 'not-head', 'ip', 'b'),
    reason('b', false, 'closer-governor', 'm', 'c'),
  ],
  repeated: ['m'],
};

/** @param {object} value */
const walkOf = (value) => /** @type {WalkNote} */ (walkNoteOf(value));
/**
 * @param {string[]} yours
 * @param {WalkNote} walk
 * @param {string[]} right
 */
const verdictOf = (yours, walk, right) => ({
  kind: /** @type {'verdict'} */ ('verdict'),
  topic: walk.topic,
  number: walk.number,
  node: walk.node,
  correct: false,
  right,
  yours,
  wrong: yours.filter((name) => !right.includes(name)),
  answer: '',
  feedback: '',
});

test('the reasons under a result: each node named, each missed, each name not in the tree, each repeat', () => {
  /** @type {{ name: string, note: object, yours: string[], lines: string[] }[]} */
  const cases = [
    {
      name: 'c-command answered "a b"',
      note: C_COMMAND,
      yours: ['a', 'b'],
      lines: [
        '“a”: no node of this tree is called that.',
        'e, missed: j dominates e, and neither e nor y dominates the other.',
        'z, missed: j dominates z, and neither z nor y dominates the other.',
        'b, right: the node right above y is j, and j dominates b.',
      ],
    },
    {
      name: 'c-command answered with y itself and a node below it',
      note: C_COMMAND,
      yours: ['y', 'n', 'e', 'b', 'z'],
      lines: [
        'y, wrong: y does not c-command itself.',
        'n, wrong: y dominates n.',
        'e, right: the node right above y is j, and j dominates e.',
        'b, right: the node right above y is j, and j dominates b.',
        'z, right: the node right above y is j, and j dominates z.',
      ],
    },
    {
      name: 'names typed that are no node, one with a character one cannot see',
      note: C_COMMAND,
      yours: ['.', '\t', 'k '],
      lines: [
        '“.”: no node of this tree is called that.',
        'A tab: no node of this tree is called that.',
        '“k” and a space: no node of this tree is called that.',
        'e, missed: j dominates e, and neither e nor y dominates the other.',
        'b, missed: j dominates b, and neither b nor y dominates the other.',
        'z, missed: j dominates z, and neither z nor y dominates the other.',
      ],
    },
    {
      name: "the root's sister, rightly none",
      note: ROOT_SISTER,
      yours: [],
      lines: ['The root has nothing above it, so it has no sister.'],
    },
    {
      name: 'government named twice, with a phrase',
      note: GOVERNED,
      yours: ['m', 'ip'],
      lines: [
        'ip, wrong: b) ip is not a head, and only a head governs.',
        'm: named more than once, and each node is named once.',
        'm, right: d) k is the closest complement of m.',
      ],
    },
  ];
  for (const { name, note, yours, lines } of cases) {
    const walk = walkOf(note);
    assert.deepEqual(reasonLines(verdictOf(yours, walk, answerOf(walk)), walk), lines, name);
  }
});

test('a walk worked through: each step judged as a set, facts said and passed, the end the answer', () => {
  /** @type {{ name: string, note: object, taps: string[][], right: boolean[], said: number, answer: string[] }[]} */
  const cases = [
    {
      name: 'c-command, the second step wrong, in any order',
      note: C_COMMAND,
      taps: [['j'], ['e', 'b'], ['z', 'b', 'e', 'b']],
      right: [true, false, true],
      said: 0,
      answer: ['e', 'b', 'z'],
    },
    { name: "the root's sister: said, nothing asked", note: ROOT_SISTER, taps: [], right: [], said: 1, answer: [] },
    {
      name: 'government, a fact between two steps',
      note: GOVERNED,
      taps: [['ip', 'm'], []],
      right: [true, false],
      said: 1,
      answer: ['m'],
    },
  ];
  for (const { name, note, taps, right, said, answer } of cases) {
    const walk = walkOf(note);
    let state = startWalk(walk);
    const outcomes = [];
    for (const tapped of taps) {
      assert.ok(currentStep(state)?.asks, `${name}: a step that asks`);
      const judged = check(state, tapped);
      assert.equal(check(judged, currentStep(state)?.right ?? []), judged, `${name}: a step is judged once`);
      outcomes.push(judged.judged?.right);
      state = next(judged);
    }
    assert.deepEqual(outcomes, right, name);
    assert.equal(state.over, true, `${name}: over`);
    assert.equal(state.done.filter((done) => !done.step.asks).length, said, `${name}: facts said`);
    assert.deepEqual(answerOf(walk), answer, name);
  }
});

test('every step kind has its own words, and a walk of no steps, or a note of another kind, makes no walk', () => {
  const kinds = /** @type {StepKind[]} */ ([
    ...['parent', 'ancestors', 'daughters', 'descendants', 'without-self', 'without-subtree'],
    ...['daughters-of-ancestors', 'without-line', 'c-commands', 'closest-complement', 'complement-head'],
    ...['c-commanders', 'complement-of', 'head-of-complement', 'closer-governor'],
  ]);
  const walk = walkOf(C_COMMAND);
  for (const kind of kinds) {
    const asked = step(kind, ['y'], ['j'], { by: 'j' });
    assert.doesNotMatch(stepQuestion(asked, walk), /^Which nodes\? /, kind);
    assert.doesNotMatch(stepAnswer(asked, walk), /^j\.$/, kind);
  }
  for (const kind of /** @type {StepKind[]} */ ([
    'root',
    'leaf',
    'phrase-not-head',
    'not-head',
    'is-head',
    'heads-among',
  ])) {
    assert.doesNotMatch(stepAnswer(step(kind, ['y'], [], { asks: false }), walk), /^No node\.$/, kind);
  }
  for (const value of [null, { kind: 'walk', steps: [] }, { kind: 'x' }]) {
    assert.equal(walkNoteOf(value), null, JSON.stringify(value));
  }
});
