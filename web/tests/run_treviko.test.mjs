// @ts-check
// runTreviko, the function a page calls, driven in this process the way a
// page drives it, against the native program's transcript of the same input.

import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

import { required, FROZEN_MS, runFrozen } from './frozen.js';

// emscripten's output is a CommonJS script, as the npm package and the
// console run it.
const { runTreviko } = createRequire(import.meta.url)(path.join(required('TREVIKO_SITE'), 'treviko.js'));

// The module here sees the clock the native program sees under libfaketime.
Date.now = () => FROZEN_MS;

/** @param {string} input */
function nativeRun(input) {
  const result = runFrozen([required('TREVIKO_NATIVE')], input);
  return { output: result.stdout, status: result.status };
}

// Runs the tutor on chunks of input, handing out one chunk a read, and keeps
// every write as it came; also records the output so far at each read.
// With listen, also keeps each drawing it hears of and how much had been
// written by then.
/**
 * @param {Uint8Array[]} chunks
 * @param {{ listen?: boolean }} [options]
 */
async function pageRun(chunks, { listen = false } = {}) {
  /** @type {Uint8Array[]} */
  const writes = [];
  /** @type {string[]} */
  const outputAtReads = [];
  /** @type {{ notation: string, at: number, size: number }[]} */
  const drawings = [];
  let written = 0;
  let next = 0;
  const drawing = (/** @type {string} */ notation, /** @type {number} */ size) =>
    drawings.push({ notation, at: written, size });
  const status = await runTreviko({
    ...(listen ? { drawing } : {}),
    read: async () => {
      outputAtReads.push(Buffer.concat(writes).toString('latin1'));
      return next < chunks.length ? chunks[next++] : new Uint8Array(0);
    },
    write: (/** @type {Uint8Array} */ bytes) => {
      writes.push(bytes);
      written += bytes.length;
      return true;
    },
  });
  return { output: Buffer.concat(writes), status, outputAtReads, drawings };
}

const SESSION = '1\na b\n\n3\nq\n4\n\nx y\n6\nqp q\nq\n2\n5\n9\nabc\n7\n';
const LONG = `1\n${'a '.repeat(100000)}\n\n7\n`;
const bytes = (/** @type {string} */ text) => new Uint8Array(Buffer.from(text, 'latin1'));

// Chunks of input as a page might hand them out; an empty one ends the input.
const CHUNKINGS = [
  { name: 'all at once', chunks: [SESSION] },
  { name: 'a byte a read', chunks: SESSION.split('') },
  { name: 'an empty chunk ends the input', chunks: ['1\na b\n', '', '3\nq\n'] },
  { name: 'a chunk larger than the read buffer', chunks: [LONG] },
];

test('the same transcript as the native program, however the input comes', async (t) => {
  for (const { name, chunks } of CHUNKINGS) {
    await t.test(name, async () => {
      const ended = chunks.indexOf('');
      const expected = nativeRun((ended < 0 ? chunks : chunks.slice(0, ended)).join(''));
      const page = await pageRun(chunks.map(bytes));
      assert.equal(page.status, expected.status);
      // Each write was a copy: the writes kept are still the whole transcript.
      assert.ok(page.output.equals(expected.output), 'the transcripts differ');
    });
  }
});

test('each read comes after the prompt it answers has been written', async () => {
  const lines = SESSION.match(/[^\n]*\n/g) || [];
  const page = await pageRun(lines.map(bytes));
  // One read per line, the last of them the 7 that quits.
  assert.equal(page.outputAtReads.length, lines.length);
  for (const output of page.outputAtReads) {
    assert.ok(/(Please make your choice \(1-7\): {2}|which node\(s\)\?\n)$/.test(output), output.slice(-200));
  }
});

// A drawing's names of nodes, whether drawn or in brackets: the letters
// with their p, without branches or brackets.
const nodeNames = (/** @type {string} */ text) =>
  text
    .replace(/[[\]/\\|]/g, ' ')
    .split(/\s+/)
    .filter(Boolean)
    .sort();

test('a host that listens hears of each tree drawing where it stands', async () => {
  const page = await pageRun([bytes(SESSION)], { listen: true });
  const { drawings } = page;
  assert.ok(page.output.equals(nativeRun(SESSION).output), 'listening changes nothing written');
  // Two drawings for each of dominance, c-command and government; one for sister.
  assert.equal(drawings.length, 7);
  for (const { notation, at, size } of drawings) {
    const drawing = page.output.subarray(at, at + size).toString('latin1');
    assert.match(drawing, /^ {16}[^\n]*\n(?:[^\n]*\n){6}$/, `seven lines at ${at}`);
    assert.match(page.output.subarray(0, at).toString('latin1'), /\n$/, 'the drawing starts a line');
    assert.match(notation, /^\[[a-z] \[|^\[[a-z]p [a-z] \[/);
    assert.deepEqual(nodeNames(notation), nodeNames(drawing), notation);
  }
});

test('a run after a run starts afresh', async () => {
  const first = await pageRun([bytes('3\nx\n')]);
  const second = await pageRun([bytes('3\nx\n')]);
  assert.ok(second.output.equals(first.output));
  assert.ok(second.output.equals(nativeRun('3\nx\n').output));
});

test('an output that cannot be written ends the run with status 1', async () => {
  let reads = 0;
  const status = await runTreviko({
    read: async () => {
      reads++;
      return bytes('3\nx\n');
    },
    write: () => false,
  });
  assert.equal(status, 1);
  assert.equal(reads, 0);
});

test('without WebAssembly the promise rejects with an Error', async () => {
  const scope = /** @type {any} */ (globalThis);
  const { WebAssembly } = scope;
  delete scope.WebAssembly;
  try {
    await assert.rejects(runTreviko({ read: async () => new Uint8Array(0), write: () => true }), Error);
  } finally {
    scope.WebAssembly = WebAssembly;
  }
});
