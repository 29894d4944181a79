// @ts-check
// The answer field's line read as the nodes it names, as the tutor reads
// it, and the line a tap on a node makes of it.
import test from 'node:test';
import assert from 'node:assert/strict';
import { libraryNotes } from './library_notes.js';
import { namesTyped, readNames, tapped } from '../page/core/typed_names.js';

const BINARY = 'x m t d z p s l n y a v k f i'.split(' ');
const PHRASE = 'tp t bp b ip i s op kp gp'.split(' ');

test('a line is read as names, letters run together on the binary tree, or as none', () => {
  /** @type {[string, string[], string[] | null][]} */
  const cases = [
    ['', BINARY, []],
    ['   ', BINARY, []],
    ['d z', BINARY, ['d', 'z']],
    ['dz', BINARY, ['d', 'z']],
    [' z  d dz ', BINARY, ['z', 'd']],
    ['d,z', BINARY, null],
    ['d\tz', BINARY, null],
    ['D', BINARY, null],
    ['dq', BINARY, null],
    ['bp b', PHRASE, ['bp', 'b']],
    ['ip  i ', PHRASE, ['ip', 'i']],
    ['bpb', PHRASE, null],
    ['b p', PHRASE, null],
  ];
  for (const [line, names, read] of cases) assert.deepEqual(readNames(line, names), read, JSON.stringify(line));
});

test('a tap adds a name at the end, or takes away every mention of it', () => {
  /** @type {[string, string, string[], string][]} */
  const cases = [
    ['', 'd', BINARY, 'd'],
    ['d', 'z', BINARY, 'd z'],
    ['d ', 'z', BINARY, 'd z'],
    ['dz', 'd', BINARY, 'z'],
    ['d z s', 'z', BINARY, 'd s'],
    ['zdz', 'z', BINARY, 'd'],
    ['d,', 'd', BINARY, 'd, d'],
    ['bp b', 'b', PHRASE, 'bp'],
    ['b bp', 'bp', PHRASE, 'b'],
    ['bpx', 'b', PHRASE, 'bpx b'],
  ];
  for (const [line, name, names, after] of cases) {
    assert.equal(tapped(line, name, names), after, `${JSON.stringify(line)} and ${name}`);
    // The field and the tree agree: what the tap made reads as the picks it meant.
    const before = readNames(line, names);
    if (before) assert.equal(readNames(after, names)?.includes(name), !before.includes(name));
  }
});

/**
 * The built tutor's verdicts on `lines`, answered to the questions of the
 * exercise chosen, each with the names of the tree it was asked on.
 * @param {string} choice
 * @param {string[]} lines
 */
async function verdictsOn(choice, lines) {
  /** @type {{ yours: string[], names: string[] }[]} */
  const verdicts = [];
  /** @type {string[]} */
  let names = [];
  for (const note of await libraryNotes(`${choice}\n${lines.join('\n')}\n7\n`)) {
    if (note.kind === 'drawing') names = note.nodes.map((node) => node.name);
    if (note.kind === 'verdict') verdicts.push({ yours: note.yours, names });
  }
  return verdicts;
}

test("what a line names, as the tutor's own verdict says it read the line", async () => {
  // Each exercise asks two questions, each answered by a line.
  /** @type {[string, string[]][]} */
  const runs = [
    ['1', ['d,z', 'd\tz']],
    ['1', ['Dq  zz', ' z  d dz ']],
    ['1', ['', 'abc']],
    ['6', ['bpb', 'bp  b ip']],
    ['6', ['i\ttp', 'tp,t']],
    ['6', ['IP ip i ', '']],
  ];
  for (const [choice, lines] of runs) {
    const verdicts = await verdictsOn(choice, lines);
    assert.equal(verdicts.length, lines.length, `a verdict for each line of ${JSON.stringify(lines)}`);
    verdicts.forEach(({ yours, names }, index) =>
      assert.deepEqual(namesTyped(lines[index], names), yours, JSON.stringify(lines[index])),
    );
  }
});
