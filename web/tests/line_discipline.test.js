// The page's cooked mode without a browser: what reaches the tutor, and
// what the screen shows, for keystrokes, pastes and erasures.

import test from 'node:test';
import assert from 'node:assert/strict';
import lineDiscipline from '../page/line_discipline.js';
import { createScreen } from './screen.js';

const { createLineDiscipline, END_OF_INPUT } = lineDiscipline;

const COLS = 80;
const HEIGHT = 6;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Draws `output` from the tutor, then feeds each report of the terminal in
// turn; returns the screen and everything sent, as text ('<EOF>' for the end).
function run(output, reports) {
  const line = createLineDiscipline({ cols: COLS });
  const screen = createScreen(COLS);
  const sent = [];
  const around = line.output(encoder.encode(output));
  screen.write(around.before);
  screen.write(output);
  screen.write(around.after);
  for (const report of reports) {
    const result = line.type(report);
    screen.write(result.echo);
    for (const chunk of result.sent) sent.push(chunk === END_OF_INPUT ? '<EOF>' : decoder.decode(chunk));
  }
  return { line, screen, sent };
}

test('what each kind of keystroke sends', () => {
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
    { name: 'other controls are dropped', reports: ['\x03a\x01\x1a\x00\x7f\x7fb\u0085\x0c\r'], sent: ['b\n'] },
    { name: 'a lone surrogate goes as U+FFFD', reports: ['\ud800\r'], sent: ['\ufffd\n'] },
  ];
  for (const { name, reports, sent } of cases) {
    assert.deepEqual(run('> ', reports).sent, sent, name);
  }
});

test('echo puts the screen back exactly as it was before an erased character', () => {
  // Each case types `reports` after the prompt, and must leave the same
  // rows, with the cursor in the same place, as typing only `same`.
  const cases = [
    { name: 'letters', prompt: 'choice:  ', reports: ['ab', '\x7f'], same: ['a'] },
    { name: 'a tab after text', prompt: '\tq? ', reports: ['a\tb', '\x7f', '\x7f', 'c'], same: ['ac'] },
    { name: 'a tab at a stop', prompt: 'abcdefgh', reports: ['\t\t', '\x7f'], same: ['\t'] },
    { name: 'a wide character', prompt: '? ', reports: ['x世y', '\x7f', '\x7f'], same: ['x'] },
    { name: 'a letter with a combining accent', prompt: '? ', reports: ['ae\u0301b', '\x7f', '\x7f'], same: ['a'] },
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
  ];
  for (const { name, prompt, reports, same, cursorMayDiffer } of cases) {
    const typed = run(prompt, reports).screen;
    const expected = run(prompt, same).screen;
    assert.deepEqual(typed.view(HEIGHT), expected.view(HEIGHT), name);
    if (!cursorMayDiffer) assert.deepEqual(typed.cursor, expected.cursor, `${name}: cursor`);
  }
  // After a wrapped character is erased, the next one lands where it was.
  const again = run('p'.repeat(78), ['abc', '\x7f', 'd']).screen;
  assert.deepEqual(again.view(2), ['p'.repeat(78) + 'ab', 'd']);
});

test('tutor output that arrives mid-line moves the line after it', () => {
  const { line, screen } = run('first: ', ['ab']);
  const output = encoder.encode('\n\tsecond:  ');
  const around = line.output(output);
  screen.write(around.before);
  screen.write(output);
  screen.write(around.after);
  screen.write(line.type('\x7fc').echo);
  assert.deepEqual(screen.view(2), ['first:', '        second:  ac']);
  assert.deepEqual(
    line.type('\r').sent.map((chunk) => decoder.decode(chunk)),
    ['ac\n'],
  );
});

test('a pasted megabyte goes out whole and in order', () => {
  const { line, screen, sent } = run('? ', ['a b c\r'.repeat(1 << 17) + 'x'.repeat(1 << 19)]);
  assert.deepEqual(sent, ['a b c\n'.repeat(1 << 17)]);
  assert.deepEqual(screen.view(2), ['x'.repeat(COLS), 'x'.repeat((1 << 19) % COLS)]);
  assert.equal(decoder.decode(line.type('\x04').sent[0]), 'x'.repeat(1 << 19));
});
