// @ts-check
// The page's words for every walk and every reason the library gives: each
// question about each node of both trees, its walk note heard from the
// built treviko.js, and every sentence the page makes of it held to a
// small table of rules, each about the sentence and its step's data.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { libraryNotes } from './library_notes.js';
import { answerOf } from '../page/core/walk.js';
import { reasonLines, whyRight } from '../page/widgets/reasons.js';
import { stepCount, stepQuestion } from '../page/core/step_words.js';
import { nameList, notInTree, reasonWords, stepAnswer } from '../page/core/walk_words.js';

/** @typedef {import('../page/core/notes.js').WalkNote} WalkNote */
/** @typedef {import('../page/core/notes.js').WalkStep} WalkStep */

// The exercises, by menu number, with the nodes of their tree; each is
// answered with empty lines, which every question reads.
const EXERCISES = [
  { choice: '1', topic: 'dominance', numbers: [1, 2], nodes: 15 },
  { choice: '3', topic: 'sister', numbers: [1], nodes: 15 },
  { choice: '4', topic: 'c-command', numbers: [1, 2], nodes: 15 },
  { choice: '6', topic: 'government', numbers: [1, 2], nodes: 10 },
];

/**
 * The walk notes of one run of an exercise, the clock at `second` past
 * the frozen moment, so that each second draws its own tree and node.
 * @param {string} choice
 * @param {number} second
 * @returns {Promise<WalkNote[]>}
 */
async function walksAt(choice, second) {
  const notes = await libraryNotes(`${choice}\n\n\n7\n`, second);
  return notes.filter((note) => note.kind === 'walk');
}

/**
 * A walk note for every question about every node, each node once: the
 * node's index is its place among the reasons, which come in index order.
 * @returns {Promise<WalkNote[]>}
 */
async function everyWalk() {
  /** @type {Map<string, WalkNote>} */
  const found = new Map();
  for (const { choice, numbers, nodes } of EXERCISES) {
    const wanted = numbers.length * nodes;
    let heard = 0;
    for (let second = 0; second < 5000 && heard < wanted; second += 1) {
      for (const walk of await walksAt(choice, second)) {
        const key = `${walk.topic} ${walk.number} ${walk.reasons.findIndex((reason) => reason.name === walk.node)}`;
        if (!found.has(key)) heard += 1;
        if (!found.has(key)) found.set(key, walk);
      }
    }
    assert.equal(heard, wanted, `every question about every node of menu ${choice}`);
  }
  return [...found.values()];
}

/**
 * A sentence the page made, with what it was made from.
 * @typedef {object} Said
 * @property {string} text
 * @property {WalkNote} note
 * @property {string[]} names the nodes it may name
 * @property {string[]} [list] the nodes it lists, where its words agree with their count
 * @property {boolean} [concludes] whether it may conclude that no node is the answer
 * @property {string} [clause] the clause it must give, where it is a reason
 * @property {boolean} [itself] whether it is the reason for the node asked about, left out as itself
 * @property {boolean} [outside] whether it is read outside the walk
 * @property {boolean} [header] whether it is the step count
 */

const words = (/** @type {string} */ text) =>
  text
    .replace(/\b[a-d]\) /g, '')
    .split(/[\s,.:;?“”]+/)
    .filter(Boolean);
const escaped = (/** @type {string} */ text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const SINGULAR = ['is', 'has', 'dominates', 'c-commands', 'governs', 'it'];
const PLURAL = ['are', 'have', 'dominate', 'c-command', 'govern', 'them', 'they'];

/**
 * The rules, each a check of a sentence against its data; a rule gives
 * what is wrong, or null.
 * @type {[string, (said: Said, tree: Set<string>) => string | null][]}
 */
const RULES = [
  [
    'a "nothing" conclusion only where the answer is no node, and about the node asked about',
    ({ text, note, concludes = true }) => {
      const nothing =
        /\bso (nothing \S+ (\S+?)\.|it (dominates|c-commands|governs) nothing|it has no sister|no node)/.exec(text);
      if (!nothing) return null;
      if (!concludes || answerOf(note).length > 0) return 'concludes that no node is the answer';
      const about = nothing[2];
      return about && about !== 'it' && about !== note.node ? `concludes about ${about}` : null;
    },
  ],
  [
    'the nodes named are the step’s or the node asked about',
    ({ text, names }, tree) => {
      const strangers = words(text).filter((word) => word !== 'a' && tree.has(word) && !names.includes(word));
      return strangers.length > 0 ? `names ${strangers.join(' ')}` : null;
    },
  ],
  [
    'singular or plural by count',
    ({ text, list }) => {
      if (!list || list.length === 0) return null;
      const at = new RegExp(`(\\S+) ${escaped(nameList(list))}(?![\\w-])(.*)$`).exec(text);
      if (!at) return null;
      const [agrees, clashes] = list.length === 1 ? [SINGULAR, PLURAL] : [PLURAL, SINGULAR];
      // Before the list, a copula agrees with it where the nodes are its
      // subject: "The nodes above n are", not "What is left is".
      const subject = /\bnodes?\b/.test(text.slice(0, at.index));
      const before = subject && ['is', 'are'].includes(at[1]) ? at[1] : undefined;
      const after = words(at[2]);
      const verb = after[0];
      const pronoun = after.find((word) => ['it', 'them', 'they'].includes(word));
      for (const word of [before, verb, pronoun]) {
        if (word && clashes.includes(word) && !agrees.includes(word)) return `"${word}" for ${list.length}`;
      }
      return null;
    },
  ],
  [
    'a break after the step count',
    ({ text, header }) => (header && !/^(Step \d+ of \d+:|Done\.)$/.test(text) ? 'no break' : null),
  ],
  [
    'a reason gives its step’s clause',
    ({ text, clause }) => {
      if (clause === undefined) return null;
      const given = /^[^:]*: ([a-d])\) /.exec(text)?.[1] ?? '';
      return given === clause ? null : `clause "${given}", its step's "${clause}"`;
    },
  ],
  [
    'the node asked about, left out as itself, is so in the definition’s terms',
    ({ text, itself }) => (itself && !/\bitself\b|\bits own\b|not a head/.test(text) ? 'not said why' : null),
  ],
  [
    'no word of the walk outside it',
    ({ text, outside }) => (outside && /\b(left|take away|step)\b/i.test(text) ? 'a word of the walk' : null),
  ],
  [
    'a whole sentence',
    ({ text, header }) =>
      header || (/^\S.*[.?]$/.test(text) && !/ [.:,?]|\s{2}|undefined|: \./.test(text)) ? null : 'not whole',
  ],
];

/**
 * Every sentence the page makes of a walk note: each step's question,
 * answer and count, each reason, picked and not, the reasons under an
 * answer naming every node, and a right answer's why.
 * @param {WalkNote} note
 * @returns {Said[]}
 */
function everySentence(note) {
  const asking = note.steps.filter((step) => step.asks).length;
  const answer = answerOf(note);
  const last = note.steps.length - 1;
  /** @type {Said[]} */
  const said = [];
  let at = 0;
  for (const [index, step] of note.steps.entries()) {
    const own = [...step.of, ...step.right, step.by, note.node].filter(Boolean);
    const list = step.right;
    if (step.asks) {
      at += 1;
      said.push({ text: stepCount(at, asking), note, names: [], header: true });
      said.push({ text: stepQuestion(step, note), note, names: own, concludes: false });
    }
    said.push({ text: stepAnswer(step, note), note, names: own, list, concludes: index === last || !step.asks });
  }
  if (asking > 0) said.push({ text: stepCount(0, asking), note, names: [], header: true });
  for (const reason of note.reasons) {
    const step = note.steps[reason.step - 1];
    assert.ok(step, `${note.topic} ${note.number} on ${note.node}: ${reason.name}'s step ${reason.step}`);
    const own = [reason.name, note.node, reason.by].filter(Boolean);
    const itself = reason.name === note.node;
    for (const picked of reason.right ? [true, false] : [true]) {
      const text = reasonWords(reason, note, picked);
      said.push({ text, note, names: own, clause: step.clause, itself, outside: true, concludes: !reason.right });
    }
  }
  const all = note.reasons.map((reason) => reason.name);
  const lines = reasonLines(
    {
      kind: 'verdict',
      topic: note.topic,
      number: note.number,
      node: note.node,
      correct: false,
      right: answer,
      yours: [...all, '.'],
      wrong: [],
      answer: '',
      feedback: '',
    },
    note,
  );
  const rightPicks = lines.map((line) => /^\S+, right: /.test(line));
  assert.ok(
    rightPicks.every((right, index) => !right || rightPicks.slice(index).every(Boolean)),
    `${note.topic} ${note.number} on ${note.node}: mistakes first`,
  );
  said.push({
    text: whyRight(note),
    note,
    names: [...answer, note.node, note.steps[last].by],
    list: answer,
    outside: true,
  });
  return said;
}

test('every sentence of every walk and reason of every node and question keeps the rules of the words', async () => {
  const walks = await everyWalk();
  assert.equal(walks.length, 2 * 15 + 15 + 2 * 15 + 2 * 10);
  /** @type {Map<string, string[]>} */
  const broken = new Map();
  let sentences = 0;
  for (const note of walks) {
    const tree = new Set(note.reasons.map((reason) => reason.name));
    for (const said of everySentence(note)) {
      sentences += 1;
      for (const [rule, check] of RULES) {
        const wrong = check(said, tree);
        if (!wrong) continue;
        const seen = broken.get(rule) ?? [];
        if (seen.length < 5) seen.push(`${note.topic} ${note.number} on ${note.node}: "${said.text}": ${wrong}`);
        broken.set(rule, seen);
      }
    }
  }
  assert.deepEqual(Object.fromEntries(broken), {});
  assert.ok(sentences > 1000, `${sentences} sentences`);
});

test('a name typed that is no node is quoted, or named where it cannot be seen', () => {
  assert.deepEqual(['.', '\t', ' ', 'k\t'].map(notInTree), [
    '“.”: no node of this tree is called that.',
    'A tab: no node of this tree is called that.',
    'A space: no node of this tree is called that.',
    '“k” and a tab: no node of this tree is called that.',
  ]);
});
