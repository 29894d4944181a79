// @ts-check
// The page's session without a browser, over a stand-in for runTreviko:
// what the transcript holds when a drawing or a character is cut between
// writes, the pace of reads, and a new session while one is still waiting.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createSessions, END_OF_INPUT } from '../page/session/session.js';

/**
 * A transcript entry as the tests see it: what kind of text (the tutor's
 * 'text', a 'drawing' with its bracket notation, a 'typed' line) and the
 * text itself.
 * @typedef {{ kind: string, text: string, notation?: string }} Entry
 */
/** @typedef {import('../page/session/session.js').TrevikoIo} TrevikoIo */

const encoder = new TextEncoder();
const bytes = (/** @type {string} */ text) => encoder.encode(text);
const tick = () => new Promise((resolve) => setTimeout(() => resolve(undefined), 0));

// A session whose tutor is `script(io)`, shown in a view that records what
// it is given and settles each drawing when told to.
/** @param {(io: TrevikoIo) => Promise<number>} script */
function setUp(script) {
  /** @type {unknown[]} */
  const ended = [];
  const sessions = createSessions(script, { onEnded: (/** @type {unknown} */ error) => ended.push(error) });
  const view = {
    /** @type {Entry[][]} */
    shown: [],
    /** @type {Entry[]} */
    drawn: [],
    /** @type {(() => void)[]} */
    pending: [],
    /** @param {Entry[]} entries */
    show(entries) {
      this.shown.push(entries);
      return Promise.resolve();
    },
    /** @param {Entry} entry */
    output(entry) {
      this.drawn.push(entry);
      return new Promise((resolve) => this.pending.push(() => resolve(undefined)));
    },
    settle() {
      for (const resolve of this.pending.splice(0)) resolve();
    },
  };
  sessions.showIn(view, '');
  return { sessions, view, ended };
}

const summary = (/** @type {Entry[]} */ entries) =>
  entries.map(({ kind, text, notation }) => (notation ? [kind, text, notation] : [kind, text]));

test('a drawing cut between writes is one entry, and a cut character belongs to the later entry', async () => {
  const { sessions, view, ended } = setUp(async (io) => {
    io.write(bytes('menu\n'));
    io.note({ kind: 'drawing', notation: '[a b c]', size: 10, nodes: [] });
    io.write(bytes(' a\n'));
    io.write(bytes('/ \\\nb c\nafter '));
    io.write(new Uint8Array([0xc3]));
    io.write(new Uint8Array([0xa9, 0x0a]));
    return 0;
  });
  sessions.start();
  await tick();
  assert.deepEqual(summary(view.drawn), [
    ['text', 'menu\n'],
    ['note', ''],
    ['drawing', ' a\n/ \\\nb c', '[a b c]'],
    ['text', '\nafter '],
    ['text', ''],
    ['text', 'é\n'],
  ]);
  assert.deepEqual(ended, [null]);
});

test('a read waits until the view has drawn, and takes at most 4 KiB', async () => {
  /** @type {number[]} */
  const reads = [];
  const { sessions, view } = setUp(async (io) => {
    io.write(bytes('? '));
    for (;;) {
      const chunk = await io.read();
      if (chunk.length === 0) return 0;
      reads.push(chunk.length);
      io.write(bytes('ok\n'));
    }
  });
  sessions.start();
  await tick();
  sessions.send(bytes(`${'x'.repeat(5000)}\n`));
  await tick();
  assert.deepEqual(reads, [], 'nothing read before the prompt is drawn');
  view.settle();
  await tick();
  assert.deepEqual(reads, [4096]);
  view.settle();
  await tick();
  assert.deepEqual(reads, [4096, 905]);
  // What was sent is in the transcript, for a view shown later; a view is
  // never handed its own echo.
  sessions.showIn(view, '');
  assert.deepEqual(
    summary(view.shown.at(-1) || []).map(([kind]) => kind),
    ['text', 'typed', 'text', 'text'],
  );
  assert.ok(view.drawn.every((entry) => entry.kind !== 'typed'));
  sessions.send(END_OF_INPUT);
  view.settle();
  await tick();
  assert.ok(sessions.ended, 'the end of input ends the run');
});

test('a new session ends the one still waiting, and shows a fresh transcript', async () => {
  /** @type {(boolean | number)[][]} */
  const writes = [[], []];
  let runs = 0;
  const { sessions, view, ended } = setUp(async (io) => {
    const run = writes[runs++];
    run.push(io.write(bytes('> ')));
    const chunk = await io.read();
    run.push(chunk.length, io.write(bytes('late')));
    return 0;
  });
  const settle = async () => {
    for (let i = 0; i < 5; i += 1) {
      view.settle();
      await tick();
    }
  };
  sessions.start();
  await settle();
  sessions.start();
  sessions.showIn(view, '');
  await settle();
  // The first run read the end of its input and found its output going
  // nowhere; the second waits at its prompt, and only it may say it ended.
  assert.deepEqual(writes, [[true, 0, false], [true]]);
  assert.deepEqual(ended, []);
  assert.deepEqual(view.shown.at(-1), []);
  sessions.send(END_OF_INPUT);
  await settle();
  assert.deepEqual(writes[1], [true, 0, true]);
  assert.deepEqual(ended, [null]);
});
