// @ts-check
// The WebAssembly build as a console program under Node.js, run the way the
// native program is run, through pipes with the clock frozen, and compared
// with the native program byte for byte, exit status included.

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { required, spawnFrozen, runFrozen } from './frozen.js';

const SITE = required('TREVIKO_SITE');
const WEB = [process.execPath, path.join(SITE, 'treviko.js')];
const NATIVE = [required('TREVIKO_NATIVE')];
/**
 * @param {string[]} program
 * @param {string | Buffer} input
 * @param {'pipe' | number} [stdout]
 */
function run(program, input, stdout = 'pipe') {
  const result = runFrozen(program, input, stdout);
  return { output: result.stdout, status: result.status, errors: result.stderr.toString() };
}

/**
 * @param {string | Buffer} input
 * @param {'pipe' | number} [stdout]
 */
function assertSameRun(input, stdout = 'pipe') {
  const native = run(NATIVE, input, stdout);
  const web = run(WEB, input, stdout);
  assert.equal(web.errors, '');
  assert.equal(web.status, native.status);
  if (stdout === 'pipe') assert.ok(web.output.equals(native.output), 'the outputs differ');
  return web;
}

const bytes = (/** @type {string} */ text) => Buffer.from(text, 'latin1');

// Every exercise answered right, wrong and malformed, and every other kind
// of menu entry.
const SESSION = '1\na b\n\n3\nq\n4\n\nx y\n6\nqp q\nq\n2\n5\n9\nabc\n7\n';
const CUT_SCRIPT = '1\nd e\r\nx\n3 \n+\n-4\n12x\n6\nkp k\nq\r\n4\n\n';

const CASES = [
  { name: 'a whole session', input: SESSION },
  { name: 'quit at once', input: '7\n' },
  // The end of input: at the first menu, mid-question, between questions,
  // on a last line without its newline, and inside a menu number.
  ...['', '3\n', '1\nx\n', '6\nx', '  \n -'].map((input) => ({ name: `end after ${JSON.stringify(input)}`, input })),
  // Bytes are characters: NUL, 0xFF and UTF-8 reach the judges as they came.
  { name: 'raw bytes', input: bytes('3\n\xc3\xa9\n1\n\0 \xff\r\n\xff\n6\n\0p\n\n\x007\n7\n') },
  // Lines longer than the read buffers, crossing refills, and one longer
  // than the module's first memory.
  { name: 'long lines', input: `1\n${' '.repeat(200000)}x\n${'ab '.repeat(70000)}\n4\nx\n\n7\n` },
  { name: 'a 32 MiB line', input: `3\n${' '.repeat(32 << 20)}x\n7\n` },
  ...Array.from({ length: Math.ceil((CUT_SCRIPT.length + 1) / 3) }, (_, i) => CUT_SCRIPT.slice(0, 3 * i)).map(
    (input) => ({ name: `input cut after ${input.length} bytes`, input }),
  ),
];

test('the same bytes and exit status as the native program', async (t) => {
  for (const { name, input } of CASES) {
    await t.test(name, () => {
      assertSameRun(input);
    });
  }
});

test('an output that cannot be written ends the run with status 1 at once', async (t) => {
  await t.test('/dev/full', () => {
    const full = fs.openSync('/dev/full', 'w');
    try {
      assert.equal(assertSameRun('3\nx\n', full).status, 1);
    } finally {
      fs.closeSync(full);
    }
  });
  await t.test('a closed standard output', () => {
    const result = spawnSync('sh', ['-c', '"$@" >&-', 'sh', ...WEB], { input: '3\nx\n', timeout: 20000 });
    assert.equal(result.stderr.toString(), '');
    assert.equal(result.status, 1);
  });
});

// Feeds the program menu choices without end and stops reading its output
// after 1000 bytes; resolves to how the program ended.
/**
 * @param {string[]} program
 * @returns {Promise<{ status: number | null, signal: NodeJS.Signals | null, errors: string }>}
 */
function readerGoesAway([command, ...args]) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    let errors = '';
    child.stderr.on('data', (chunk) => (errors += chunk));
    child.stdin.on('error', () => {});
    const choices = Buffer.from('3\n'.repeat(1 << 14));
    const feed = () => {
      while (child.stdin.writable && child.stdin.write(choices));
      if (child.stdin.writable) child.stdin.once('drain', feed);
    };
    feed();
    let received = 0;
    child.stdout.on('data', (chunk) => {
      received += chunk.length;
      if (received >= 1000) child.stdout.destroy();
    });
    child.on('close', (status, signal) => resolve({ status, signal, errors }));
  });
}

test('a reader that goes away ends the run by SIGPIPE, as natively', { timeout: 20000 }, async () => {
  const native = await readerGoesAway(NATIVE);
  assert.deepEqual(native, { status: null, signal: 'SIGPIPE', errors: '' });
  assert.deepEqual(await readerGoesAway(WEB), native);
});

// A child on plain pipes, fed one answer at a time.
function startWeb() {
  const child = spawnFrozen(WEB, { stdio: ['pipe', 'pipe', 'pipe'] });
  const stdin = /** @type {import('node:stream').Writable} */ (child.stdin);
  let received = Buffer.alloc(0);
  /** @type {(() => void) | null} */
  let waiting = null;
  /** @type {import('node:stream').Readable} */ (child.stdout).on('data', (chunk) => {
    received = Buffer.concat([received, chunk]);
    if (waiting) waiting();
  });
  const exited = new Promise((resolve) => child.on('close', (status) => resolve(status)));
  return {
    send: (/** @type {string} */ text) => stdin.write(text),
    end: () => stdin.end(),
    exited,
    output: () => received,
    // Resolves once the output so far ends with expected; an answer sent
    // before would not prove that the prompt came through unasked.
    until: (/** @type {string} */ expected) =>
      new Promise((/** @type {(value?: unknown) => void} */ resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no ${JSON.stringify(expected)} in:\n${received}`)), 5000);
        waiting = () => {
          if (!received.toString('latin1').endsWith(expected)) return;
          clearTimeout(timer);
          waiting = null;
          resolve();
        };
        waiting();
      }),
  };
}

test('each prompt is visible through a plain pipe before the read waits', async () => {
  const menu = 'Please make your choice (1-7):  ';
  const child = startWeb();
  await child.until(menu);
  let input = '';
  for (const [choice, questions] of /** @type {[string, number][]} */ ([
    ['1\n', 2],
    ['3\n', 1],
    ['4\n', 2],
    ['6\n', 2],
  ])) {
    child.send(choice);
    input += choice;
    for (let question = 0; question < questions; question++) {
      await child.until('which node(s)?\n');
      child.send('x\n');
      input += 'x\n';
    }
    await child.until(menu);
  }
  child.send('7\n');
  child.end();
  assert.equal(await child.exited, 0);
  const native = run(NATIVE, `${input}7\n`);
  assert.ok(child.output().equals(native.output), 'the outputs differ');
});
