// @ts-check
// The answer field's line read as the nodes it names, as the tutor reads
// it, and the line a tap on a node makes of it.
import test from 'node:test';
import assert from 'node:assert/strict';
import { readNames, tapped } from '../page/typed_names.js';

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
