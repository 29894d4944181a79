// @ts-check
// The page's cooked mode without a browser: what reaches the tutor, and
// what the screen shows, for keystrokes, pastes and erasures. The screen is
// xterm.js's own, headless, made as the terminal view makes it.

import test from 'node:test';
import assert from 'node:assert/strict';
import headless from '@xterm/headless';
import { createLineDiscipline, END_OF_INPUT } from '../page/core/line_discipline.js';
import { newTerminal } from '../page/terminal/terminal_view.js';
import { columnsOf } from '../page/core/char_widths.js';

const COLS = 80;
const HEIGHT = 6;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** @typedef {import('@xterm/headless').Terminal} Terminal */

/**
 * The `height` rows that end at the cursor's, trailing spaces trimmed, and
 * the cursor, counted in rows from the start.
 * @param {Terminal} terminal
 * @param {number} height
 */
function screenOf(terminal, height) {
  const buffer = terminal.buffer.active;
  const row = buffer.baseY + buffer.cursorY;
  const rows = [];
  for (let index = Math.max(0, row - height + 1); rows.length < height; index += 1) {
    rows.push((buffer.getLine(index)?.translateToString(true) ?? '').replace(/ +$/, ''));
  }
  return { rows, cursor: { row, col: buffer.cursorX } };
}

/**
 * Writes each of `chunks` in turn, as the terminal view does; settles once
 * the terminal has drawn them all.
 * @param {Terminal} terminal
 * @param {(string | Uint8Array)[]} chunks
 */
function draw(terminal, chunks) {
  return new Promise((resolve) => {
    for (const chunk of chunks) terminal.write(chunk);
    terminal.write('', () => resolve(undefined));
  });
}

/**
 * Draws the tutor's `output` through the line discipline, then feeds each
 * report of the terminal in turn.
 * @param {Terminal} terminal
 * @param {string} output
 * @param {string[]} reports
 */
async function run(terminal, output, reports) {
  const line = createLineDiscipline({ cols: COLS });
  /** @type {(string | Uint8Array)[]} */
  const chunks = [];
  const sent = [];
  const bytes = encoder.encode(output);
  const around = line.output(bytes);
  chunks.push(around.before, bytes, around.after);
  for (const report of reports) {
    const result = line.type(report);
    chunks.push(result.echo);
    for (const chunk of result.sent) sent.push(chunk === END_OF_INPUT ? '<EOF>' : decoder.decode(chunk));
  }
  await draw(terminal, chunks);
  return { line, sent, ...screenOf(terminal, HEIGHT) };
}

test('what each kind of keystroke sends', async () => {
  const cases = [
    { name: 'a line and Enter', reports: ['a', ' ', 'b', '\r'], sent: ['a b\n'] },
    { name: 'letters as typed, UTF-8', reports: ['A', 'é', '世', '\r'], sent: ['Aé世\n'] },
    { name: 'a tab is a character', reports: ['a', '\t', 'b', '\r'], sent: ['a\tb\n'] },
    {
      name: 'Backspace takes a whole character',
      reports: ['a', 'é', '\x7f', '世', '\x7f', '\x7f', 'c', '\r'],
      sent: ['c\n'],
    },
    { name: 'Ctrl-H is Backspace', reports: ['ab', '\x08', '\r'], sent: ['a\n'] },
    { name: 'Backspace on an empty line', reports: ['\x7f', 'a', '\r'], sent: ['a\n'] },
    { name: 'a letter and its accent go together', reports: ['ae\u0301', '\x7f', '\r'], sent: ['a\n'] },
    // What random typing found, each mended: an accent goes with the
    // character before it on the line, whatever came between.
    {
      name: 'an accent typed after an erasure goes with the letter before it',
      reports: ['m', 'f', '\x7f', '\u0327', '\x7f', 'x', '\r'],
      sent: ['x\n'],
    },
    { name: 'an accent goes with a tab before it', reports: ['a\t\u0301', '\x7f', 'b\r'], sent: ['ab\n'] },
    { name: 'accents after Ctrl-U go together', reports: ['x', '\x15', '\u0301\u0327', '\x7f', 'c\r'], sent: ['c\n'] },
    { name: 'Ctrl-U', reports: ['abc', '\x15', 'd', '\r'], sent: ['d\n'] },
    { name: 'Ctrl-D on an empty line', reports: ['\x04'], sent: ['<EOF>'] },
    {
      name: 'Ctrl-D after text sends it alone',
      reports: ['ab', '\x04', 'c', '\r', '\x04'],
      sent: ['ab', 'c\n', '<EOF>'],
    },
    { name: 'a paste of lines, any line ends, goes as one', reports: ['x\r\ny\rz\n\nw'], sent: ['x\ny\nz\n\n'] },
    { name: 'a paste with Backspace and Ctrl-D in it', reports: ['ab\x7fc\r\x04'], sent: ['ac\n', '<EOF>'] },
    {
      name: 'keys that are escape sequences are dropped',
      reports: ['a', '\x1b[A', '\x1b[1;5D', 'b', '\x1bOP', '\x1b[3~', '\x1b', 'c', '\x1bx', '\x1b]0;t\x07', 'd\r'],
      sent: ['abcd\n'],
    },
    {
      name: 'a control ends an escape sequence and still counts',
      reports: ['a\x1b\r', 'b\x1b[\r', 'c\x1bO\x7f\r', 'd\x1b]0;t\x04', '\x1b\x04'],
      sent: ['a\n', 'b\n', '\n', 'd', '<EOF>'],
    },
    { name: 'other controls are dropped', reports: ['\x03a\x01\x1a\x00\x7f\x7fb\u0085\x0c\r'], sent: ['b\n'] },
    { name: 'a lone surrogate goes as U+FFFD', reports: ['\ud800\r'], sent: ['\ufffd\n'] },
  ];
  const terminal = newTerminal(headless.Terminal);
  for (const { name, reports, sent } of cases) {
    terminal.reset();
    assert.deepEqual((await run(terminal, '> ', reports)).sent, sent, name);
  }
});

test('echo puts the screen back exactly as it was before an erased character', async () => {
  // Each case types `reports` after the prompt, and must leave the same
  // rows, with the cursor in the same place, as typing only `same`.
  const cases = [
    { name: 'letters', prompt: 'choice:  ', reports: ['ab', '\x7f'], same: ['a'] },
    { name: 'a tab after text', prompt: '\tq? ', reports: ['a\tb', '\x7f', '\x7f', 'c'], same: ['ac'] },
    { name: 'a tab at a stop', prompt: 'abcdefgh', reports: ['\t\t', '\x7f'], same: ['\t'] },
    { name: 'a wide character', prompt: '? ', reports: ['x世y', '\x7f', '\x7f'], same: ['x'] },
    { name: 'a letter with a combining accent', prompt: '? ', reports: ['ae\u0301b', '\x7f', '\x7f'], same: ['a'] },
    { name: 'an accent typed after an erasure', prompt: '? ', reports: ['mf', '\x7f', '\u0327'], same: ['m\u0327'] },
    {
      name: 'an accent typed after erasing a wide character that wrapped',
      prompt: 'p'.repeat(78),
      reports: ['a世', '\x7f', '\u0301'],
      same: ['a\u0301'],
    },
    { name: 'Ctrl-U over tabs and wide characters', prompt: 'q ', reports: ['a\t世é b', '\x15'], same: [] },
    {
      name: 'a character that wrapped to the next row',
      prompt: 'p'.repeat(78),
      reports: ['abc', '\x7f'],
      same: ['ab'],
      cursorMayDiffer: true,
    },
    {
      name: 'a wide character that wrapped early',
      prompt: 'p'.repeat(79),
      reports: ['世', '\x7f'],
      same: [],
      cursorMayDiffer: true,
    },
    { name: 'Ctrl-U over three rows', prompt: '\t\t', reports: ['w'.repeat(200), '\x15', 'z'], same: ['z'] },
    {
      name: 'a tab with no column left',
      prompt: 'p'.repeat(79),
      reports: ['\t', 'x', '\x7f', '\x7f', 'y'],
      same: ['y'],
    },
    {
      name: 'an accent with no letter of the line to go with',
      prompt: 'p'.repeat(79),
      reports: ['\u0301', '\x7f', '\t\u0301', '\x7f', 'y'],
      same: ['y'],
    },
  ];
  const terminal = newTerminal(headless.Terminal);
  for (const { name, prompt, reports, same, cursorMayDiffer } of cases) {
    terminal.reset();
    const typed = await run(terminal, prompt, reports);
    terminal.reset();
    const expected = await run(terminal, prompt, same);
    assert.deepEqual(typed.rows, expected.rows, name);
    if (!cursorMayDiffer) assert.deepEqual(typed.cursor, expected.cursor, `${name}: cursor`);
  }
  // After a wrapped character is erased, the next one lands where it was.
  const terminalAgain = newTerminal(headless.Terminal);
  await run(terminalAgain, 'p'.repeat(78), ['abc', '\x7f', 'd']);
  assert.deepEqual(screenOf(terminalAgain, 2).rows, ['p'.repeat(78) + 'ab', 'd']);
});

// Code points from 0x20 to the last, apart from the surrogates, which come
// typed as U+FFFD, in runs that one table gives one width and the other
// another: where either changes width, or they differ.
/**
 * @param {(codePoint: number) => number} one
 * @param {(codePoint: number) => number} other
 */
function runsOf(one, other) {
  /** @type {number[][]} */
  const runs = [];
  let key = '';
  for (let codePoint = 0x20; codePoint <= 0x10ffff; codePoint += 1) {
    if (codePoint === 0xd800) codePoint = 0xe000;
    const next = `${one(codePoint)} ${other(codePoint)}`;
    if (next === key) runs[runs.length - 1][1] = codePoint;
    else runs.push([codePoint, codePoint]);
    key = next;
  }
  return runs;
}

// Widths by Unicode's current data as Node.js's regular expressions know
// it: none for marks that do not space and for format characters (the soft
// hyphen apart, which is drawn), two for emoji drawn as emoji. It has no
// East Asian widths, which the terminal's table gives as Unicode 5 had them.
const NOT_SPACING = /^[\p{Mn}\p{Me}\p{Cf}]$/u;
const EMOJI = /^\p{Emoji_Presentation}$/u;
/** @param {number} codePoint */
function currentWidth(codePoint) {
  const character = String.fromCodePoint(codePoint);
  if (codePoint !== 0xad && NOT_SPACING.test(character)) return 0;
  if (EMOJI.test(character)) return 2;
  return columnsOf(codePoint) === 2 ? 2 : 1;
}

test('Backspace takes off the screen what it takes off the line, whatever the width', async () => {
  // Characters, or sequences typed at once, named for what they test.
  const named = [
    '\u0941', // the Devanagari vowel sign u: after 'a', Backspace once left it on the screen
    '\u1100\u1161\u11a8', // a Hangul syllable typed as its three jamo
    '\u1160',
    '\ud7b0',
    '\u2329',
    '\u232a',
    '\u00a1\u00b1\u2010\u2460\u25cb\u2605', // ambiguous: narrow here, wide in East Asian fonts
    '\u3000\uff21',
    '\u{1f600}',
    '\u2764\ufe0f',
    '\u{1f44d}\u{1f3fd}',
    '\u{1f468}\u200d\u{1f469}\u200d\u{1f467}',
    '\u{1f1eb}\u{1f1f7}',
    '\u00ad',
    '\u200b',
    '\ufeff',
    '\u{e0100}',
    'e\u0301\u0327',
  ];
  // The first and last of every run where the terminal's table and
  // Unicode's current one give one width each.
  const ends = runsOf(columnsOf, currentWidth).flatMap(([first, last]) => (first === last ? [first] : [first, last]));
  const samples = [...named, ...ends.map((codePoint) => String.fromCodePoint(codePoint))];
  // Each way of typing a sample ends with a letter, which lands where the
  // line discipline means it to only if it knew where the terminal had
  // left the cursor.
  const typings = [
    (/** @type {string} */ sample) => ['a', sample, '\x7f', 'x'],
    (/** @type {string} */ sample) => [sample, '\x7f', 'x'], // straight after the prompt
    (/** @type {string} */ sample) => ['a', '\x7f', sample, 'b', '\x7f', 'x'], // after an erasure
  ];
  // Each typing goes on a row of its own, after the prompt on a new line,
  // as many at once as the scrollback holds.
  const cases = samples.flatMap((sample) => typings.map((typing) => typing(sample)));
  const terminal = newTerminal(headless.Terminal);
  for (let start = 0; start < cases.length; start += 500) {
    const batch = cases.slice(start, start + 500);
    /** @type {(string | Uint8Array)[]} */
    const chunks = [];
    const lines = batch.map((reports) => {
      const line = createLineDiscipline({ cols: COLS });
      const prompt = encoder.encode('\n> ');
      const around = line.output(prompt);
      chunks.push(around.before, prompt, around.after, ...reports.map((report) => line.type(report).echo));
      return line;
    });
    terminal.reset();
    await draw(terminal, chunks);
    const { rows } = screenOf(terminal, batch.length);
    batch.forEach((reports, index) => {
      // All of the line on view, but U+FEFF, which xterm.js never draws.
      assert.equal(rows[index], `> ${lines[index].pending().replaceAll('\ufeff', '')}`, JSON.stringify(reports));
    });
  }
});

test('tutor output that arrives mid-line moves the line after it', async () => {
  const terminal = newTerminal(headless.Terminal);
  const { line } = await run(terminal, 'first: ', ['ab']);
  const output = encoder.encode('\n\tsecond:  ');
  const around = line.output(output);
  await draw(terminal, [around.before, output, around.after, line.type('\x7fc').echo]);
  assert.deepEqual(screenOf(terminal, 2).rows, ['first:', '        second:  ac']);
  assert.deepEqual(
    line.type('\r').sent.map((chunk) => (chunk === END_OF_INPUT ? '<EOF>' : decoder.decode(chunk))),
    ['ac\n'],
  );
});

test('a pasted megabyte goes out whole and in order', async () => {
  const terminal = newTerminal(headless.Terminal);
  const { line, sent } = await run(terminal, '? ', ['a b c\r'.repeat(1 << 17) + 'x'.repeat(1 << 19)]);
  assert.deepEqual(sent, ['a b c\n'.repeat(1 << 17)]);
  assert.deepEqual(screenOf(terminal, 2).rows, ['x'.repeat(COLS), 'x'.repeat((1 << 19) % COLS)]);
  const ended = line.type('\x04').sent[0];
  assert.equal(ended && decoder.decode(ended), 'x'.repeat(1 << 19));
});
