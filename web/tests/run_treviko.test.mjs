// @ts-check
// runTreviko, the function a page calls, driven in this process the way a
// page drives it, against the native program's transcript of the same input.

import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

import { required, FROZEN_MS, runFrozen } from './frozen.js';
import { parseNote } from '../page/core/notes.js';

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
// With listen, also keeps each note it hears and how much had been written
// by then.
/**
 * @param {Uint8Array[]} chunks
 * @param {{ listen?: boolean }} [options]
 */
async function pageRun(chunks, { listen = false } = {}) {
  /** @type {Uint8Array[]} */
  const writes = [];
  /** @type {string[]} */
  const outputAtReads = [];
  /** @type {{ note: import('../run_treviko.js').TrevikoNote, at: number }[]} */
  const notes = [];
  let written = 0;
  let next = 0;
  const note = (/** @type {import('../run_treviko.js').TrevikoNote} */ heard) =>
    notes.push({ note: heard, at: written });
  const status = await runTreviko({
    ...(listen ? { note } : {}),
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
  return { output: Buffer.concat(writes), status, outputAtReads, notes };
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
// with their p, without branches or brackets, in order.
const nodeNames = (/** @type {string} */ text) =>
  text
    .replace(/[[\]/\\|]/g, ' ')
    .split(/\s+/)
    .filter(Boolean);

// The notes of one run, checked against the bytes around each: a drawing's
// lines and the names at its nodes' places, a question's prompt and a
// verdict's feedback as they follow, the right nodes as the feedback lists
// them, a walk's last step and its right reasons as its verdict's right
// nodes, and the menu at its prompt; and each note as the page takes it
// (notes.js). Returns the verdicts.
/** @param {Awaited<ReturnType<typeof pageRun>>} page */
function checkNotes(page) {
  const text = page.output.toString('latin1');
  /** @type {import('../page/core/notes.js').VerdictNote[]} */
  const verdicts = [];
  for (const { note: heard, at } of page.notes) {
    const before = text.slice(0, at);
    const after = text.slice(at);
    const where = `${heard.kind} at ${at}`;
    const note = parseNote(heard);
    assert.ok(note, `the page takes the ${where}`);
    if (note.kind === 'drawing') {
      const lines = after.slice(0, note.size).split('\n');
      assert.match(after.slice(0, note.size), /^ {16}[^\n]*\n(?:[^\n]*\n){6}$/, `seven lines at ${at}`);
      assert.match(before, /\n$/, 'the drawing starts a line');
      assert.deepEqual(
        note.nodes.map(({ name }) => name),
        nodeNames(note.notation),
        "the nodes in the notation's order",
      );
      for (const { name, line, column } of note.nodes) {
        // The whole name stands there, with a space or the line's end around it.
        assert.match(
          ` ${lines[line]} `.slice(column, column + name.length + 2),
          new RegExp(`^ ${name} $`),
          `${name} in ${where}`,
        );
      }
      assert.deepEqual(nodeNames(after.slice(0, note.size)).sort(), nodeNames(note.notation).sort(), where);
    } else if (note.kind === 'menu') {
      assert.ok(before.endsWith('\t\tPlease make your choice (1-7):  '), where);
      assert.equal(note.prompt, 'Please make your choice (1-7):');
      assert.deepEqual(
        note.entries.map(({ number, runs }) => `${number} ${runs}`),
        ['1 exercise', '2 nothing', '3 exercise', '4 exercise', '5 nothing', '6 exercise', '7 quit'],
      );
      assert.deepEqual(
        note.entries.map(({ number, name }) => `\t\t${number}. ${name}\n`).join(''),
        before.slice(before.lastIndexOf('\t\t1. '), before.lastIndexOf('\t\tPlease')),
      );
    } else if (note.kind === 'question') {
      assert.ok(after.replace(/^[\n ]+/, '').startsWith(`${note.prompt}\n`), where);
      assert.ok(after.includes(`Node ${note.node} `), where);
    } else if (note.kind === 'verdict') {
      verdicts.push(note);
      const feedback = after.replace(/^[\n\t]+/, '');
      assert.ok(feedback.startsWith(note.feedback), where);
      assert.equal(note.correct, feedback.startsWith('Congratulations! Your answer is correct.'), where);
      // A wrong answer's feedback lists the right nodes after its heading.
      if (!note.correct) assert.deepEqual(note.feedback.split(':')[1].split(/\s+/).filter(Boolean), note.right, where);
      assert.deepEqual(
        note.wrong,
        note.yours.filter((name) => !note.right.includes(name)),
        where,
      );
    } else if (note.kind === 'walk') {
      const verdict = verdicts[verdicts.length - 1];
      const right = [...verdict.right].sort();
      assert.deepEqual([note.topic, note.number, note.node], [verdict.topic, verdict.number, verdict.node], where);
      assert.deepEqual([...note.steps[note.steps.length - 1].right].sort(), right, where);
      assert.deepEqual(
        note.reasons
          .filter((reason) => reason.right)
          .map(({ name }) => name)
          .sort(),
        right,
        where,
      );
    }
  }
  return verdicts;
}

test('a host that listens hears the notes where they stand, and nothing written changes', async () => {
  const page = await pageRun([bytes(SESSION)], { listen: true });
  assert.ok(page.output.equals(nativeRun(SESSION).output), 'listening changes nothing written');
  const kinds = page.notes.map(({ note }) => note.kind).join(' ');
  // Two drawings and two questions for each of dominance, c-command and
  // government; one of each for sister; a menu each time it waits.
  const two = 'drawing question verdict walk drawing question verdict walk';
  const one = 'drawing question verdict walk';
  assert.equal(
    kinds,
    [
      'menu',
      two,
      'menu',
      one,
      'menu',
      two,
      'menu',
      two,
      // 2, 5, 9, then a, b and c, each not a number, and 7.
      'menu menu menu menu menu menu menu',
    ].join(' '),
  );
  const verdicts = checkNotes(page);

  // The same run answered with each verdict's right nodes: every answer right.
  const answers = verdicts.map(({ right }) => right.join(' '));
  const rightly = `1\n${answers[0]}\n${answers[1]}\n3\n${answers[2]}\n4\n${answers[3]}\n${answers[4]}\n6\n${answers[5]}\n${answers[6]}\n7\n`;
  const right = await pageRun([bytes(rightly)], { listen: true });
  assert.ok(right.output.equals(nativeRun(rightly).output));
  assert.deepEqual(
    checkNotes(right).map(({ correct, yours, wrong }) => [correct, yours.join(' '), wrong.length]),
    answers.map((answer) => [true, answer, 0]),
  );
});

test('what an answer names is noted bounded, its odd bytes replaced', async () => {
  const odd = `1\nA\0\xff\xc3"\\ ${'z'.repeat(1 << 20)} ${'abcdefghijklmnopqrstuvwxyz0123456789'}\n\n6\n${'long'.repeat(8)} ${'t '.repeat(50)}\n\n7\n`;
  const page = await pageRun([bytes(odd)], { listen: true });
  assert.ok(page.output.equals(nativeRun(odd).output));
  const verdicts = checkNotes(page);
  assert.deepEqual(verdicts[0].yours.slice(0, 7), ['A', '\u0000', '\ufffd', '\ufffd', '"', '\\', 'z']);
  assert.equal(verdicts[0].yours.length, 32);
  assert.deepEqual(verdicts[2].yours, ['longlonglonglong', 't']);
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
