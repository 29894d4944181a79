// @ts-check
// What a view of the page must show for a session typed line by line: the
// native program's output for the same frozen clock, with each line echoed
// where it was typed, read as the lines of a screen too wide to wrap (the
// plain view) or as a terminal's rows; and the trees it drew, in bracket
// notation built here from the labels of each drawing.
import assert from 'node:assert/strict';
import { runFrozen } from './frozen.js';
import { createScreen } from './screen.js';

/** @typedef {import('./views.js').Chunks} Chunks */

const NATIVE = process.env.TREVIKO_NATIVE;

// The menu's exercises and how many questions each asks before the menu
// comes back.
/** @type {[string, number][]} */
export const EXERCISES = [
  ['1', 2],
  ['2', 0],
  ['3', 1],
  ['4', 2],
  ['5', 0],
  ['6', 2],
];

// The clock is frozen, so the same input always gives the same output: each
// is run once. Callers take views of what is returned and change nothing.
/** @type {Map<string, Buffer>} */
const outputs = new Map();

/**
 * @param {string[]} lines
 * @param {boolean} [ended]
 * @returns {Buffer}
 */
export function nativeOutput(lines, ended = true) {
  assert.ok(NATIVE, 'TREVIKO_NATIVE names the native program');
  const input = lines.map((line) => `${line}\n`).join('');
  let output = outputs.get(input);
  if (!output) {
    const result = runFrozen([NATIVE], Buffer.from(input));
    if (result.error) throw result.error;
    assert.equal(result.status, 0, result.stderr.toString());
    output = result.stdout;
    outputs.set(input, output);
  }
  if (ended) return output;
  // Waiting for the line after these: less the newline with which the end
  // of input ends the last line.
  assert.equal(output.at(-1), 0x0a, 'the end of input ends the last line');
  return output.subarray(0, -1);
}

// The right answer to each question of a run through these exercises, read
// off the feedback of a run that answers each wrongly (it names the right
// nodes after a colon, up to a blank line or the definition); and each
// question's node.
/**
 * @param {[string, number][]} [exercises]
 * @returns {{ right: string[], nodes: string[] }}
 */
export function answers(exercises = EXERCISES) {
  /** @type {string[]} */
  const lines = [];
  for (const [choice, questions] of exercises) lines.push(choice, ...Array(questions).fill(','));
  const output = nativeOutput([...lines, '7']).toString();
  const right = [...output.matchAll(/Sorry, the node \S+ [^:\n]*:((?:[^\n]|\n(?![\n\t]))*)/g)].map((match) =>
    match[1].trim().split(/\s+/).filter(Boolean).join(' '),
  );
  const nodes = [...output.matchAll(/Node (\S+) /g)].map((match) => match[1]);
  return { right, nodes };
}

export const rightAnswers = () => answers().right;

// The lines of every exercise, each question answered rightly.
/** @returns {string[]} */
export function everyExercise() {
  const right = rightAnswers();
  const lines = [];
  let question = 0;
  for (const [choice, questions] of EXERCISES) {
    lines.push(choice);
    for (let count = 0; count < questions; count += 1) lines.push(right[question++]);
  }
  return lines;
}

// For a session of these lines: what the program has written when it waits
// for each line and for the one after the last (`waiting`, lines.length + 1
// of them), and once the input has ended after the last (`ended`), each as
// chunks with the typed lines echoed where they were typed.
/**
 * @param {string[]} lines
 * @returns {{ waiting: Chunks[], ended: Chunks }}
 */
export function transcripts(lines) {
  /** @type {Chunks} */
  const chunks = [];
  /** @type {Chunks[]} */
  const waiting = [];
  /** @type {Buffer} */
  let before = Buffer.alloc(0);
  const add = (/** @type {Buffer} */ output) => {
    assert.ok(output.subarray(0, before.length).equals(before), 'a longer run begins as the shorter one');
    chunks.push(output.subarray(before.length));
    before = output;
    return [...chunks];
  };
  for (let count = 0; count <= lines.length; count += 1) {
    if (count > 0) chunks.push(lines[count - 1], '\n');
    waiting.push(add(nativeOutput(lines.slice(0, count), false)));
  }
  return { waiting, ended: add(nativeOutput(lines)) };
}

// The lines of a stream on a screen too wide to wrap, trailing spaces
// trimmed: what the plain view shows for it.
/**
 * @param {Chunks} chunks
 * @returns {string[]}
 */
export function plainLines(chunks) {
  const screen = createScreen(Infinity);
  for (const chunk of chunks) screen.write(chunk);
  return screen.view(screen.cursor.row + 1);
}

// Each tree drawn in this output, in labelled bracket notation: root, then
// each daughter's bracket, left to right, leaves bare. A drawing is seven
// lines of labels and branches; a binary tree has 1, 2, 4 and 8 labels a
// level, a phrase tree 1 and then 3 a level, the middle one branching.
/**
 * @param {Buffer | string} output
 * @returns {string[]}
 */
export function drawnTrees(output) {
  /** @type {string[]} */
  const trees = [];
  const drawing = /(?:^|\n)((?:[ a-z/\\|]*[a-z/\\|][ a-z/\\|]*\n){7})/g;
  for (const [, lines] of output.toString().matchAll(drawing)) {
    const levels = lines
      .split('\n')
      .map((line) => line.match(/[a-z]+/g))
      .filter((labels) => labels !== null);
    const binary = levels.every((labels, level) => labels.length === 2 ** level);
    const phrase = levels.every((labels, level) => labels.length === (level === 0 ? 1 : 3));
    assert.ok(levels.length === 4 && (binary || phrase), `a tree drawing: ${JSON.stringify(lines)}`);
    /** @type {(level: number, index?: number) => string} */
    const node = binary
      ? (level, index) =>
          level === 3
            ? levels[3][index ?? 0]
            : `[${levels[level][index ?? 0]} ${node(level + 1, 2 * (index ?? 0))} ${node(level + 1, 2 * (index ?? 0) + 1)}]`
      : (level) => {
          const daughters = levels[level + 1].map((label, index) =>
            index === 1 && level < 2 ? node(level + 1) : label,
          );
          return `[${level === 0 ? levels[0][0] : levels[level][1]} ${daughters.join(' ')}]`;
        };
    trees.push(node(0, 0));
  }
  return trees;
}
