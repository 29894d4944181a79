// The page's views as the browser tests see them: where typing goes, how
// to read what the view shows, and what it should show for a stream of the
// tutor's output and the typed lines echoed into it. The cases in
// page_cases.js run once for each view.
'use strict';

const { render } = require('./screen.js');
const { plainLines } = require('./native_session.js');

const COLS = 80;
const ROWS = 30;

// A view is { name, address, input, read(page), shows(chunks, typing),
// keepsTheEnd, typo, clearLine(page), endInput(page) }. `address` follows
// index.html in the URL; `input` is the selector of the element keys go
// to; read() gives what the view shows, and shows() what it should show
// for `chunks` (the tutor's output with each entered line and its '\n'
// where it was typed) while `typing` is typed but not yet entered;
// `keepsTheEnd` says the view shows only the end of a long session; `typo`
// is text typed and then erased with `backspaces` presses of Backspace;
// clearLine() and endInput() are the view's ways to clear the line being
// typed and to end the input.

// The terminal: xterm.js's rows, read as text, and its hidden textarea,
// which takes the keys, with a terminal's Ctrl-U and Ctrl-D.
const terminal = {
  name: 'terminal',
  address: '#terminal',
  input: '.xterm-helper-textarea',
  // The terminal has as many rows as fit the window: of them, the 30 a
  // terminal of 30 rows would show, which end at the cursor's row once the
  // output has filled them.
  read: (page) =>
    page.evaluate((height) => {
      const rows = [...document.querySelectorAll('.xterm-rows > div')];
      const cursor = rows.findIndex((row) => row.querySelector('.xterm-cursor'));
      const top = Math.max(0, cursor - height + 1);
      return Array.from({ length: height }, (_, at) =>
        (rows[top + at]?.textContent || '').replace(/\u00a0/g, ' ').replace(/ +$/, ''),
      );
    }, ROWS),
  shows: (chunks, typing = '') => render([...chunks, typing], COLS, ROWS),
  // A tab, a wide character and an accent that goes with its letter: one
  // Backspace each, as the line discipline erases them.
  typo: { text: '\t世e\u0301x', backspaces: 4 },
  clearLine: (page) => page.press(terminal.input, 'Control+u'),
  endInput: (page) => page.press(terminal.input, 'Control+d'),
};

// The plain view's lines as a screen too wide to wrap shows them: its log's
// text split at line ends, tabs expanded to stops of 8, trailing spaces
// trimmed.
function readPlainLines(page) {
  return page.evaluate(() =>
    document
      .getElementById('plain-log')
      .textContent.split('\n')
      .map((line) => {
        let expanded = '';
        for (const character of line) {
          expanded += character === '\t' ? ' '.repeat(8 - (expanded.length % 8)) : character;
        }
        return expanded.replace(/ +$/, '');
      }),
  );
}

// The plain view: the transcript in its log and, below it, the answer
// field, which holds the line being typed and takes the keys. A text field
// has no Ctrl-U or Ctrl-D: the line is selected and erased, and the input
// ended by the button.
const FIELD = 'the answer field: ';
const plain = {
  name: 'plain',
  address: '#plain',
  input: '#answer',
  read: async (page) => [
    ...(await readPlainLines(page)),
    FIELD + (await page.evaluate(() => document.getElementById('answer').value)),
  ],
  shows: (chunks, typing = '') => [...plainLines(chunks), FIELD + typing],
  // Its log drops the oldest text of a long session.
  keepsTheEnd: true,
  // Tab leaves a text field, and its Backspace erases a character as the
  // engine counts them, so no accents: a wide character and a letter.
  typo: { text: '世x', backspaces: 2 },
  async clearLine(page) {
    await page.press(plain.input, 'Control+a');
    await page.press(plain.input, 'Backspace');
  },
  endInput: (page) => page.click('#end-input'),
};

// A paste into the element, as the browser delivers one from the
// clipboard. The clipboard's data is the event's own property: Firefox
// hides the data of a DataTransfer handed to a script's ClipboardEvent
// from the event's listeners.
function pasteInto(page, selector, text) {
  return page.evaluate(
    ([where, data]) => {
      const clipboard = new DataTransfer();
      clipboard.setData('text/plain', data);
      const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: clipboard });
      document.querySelector(where).dispatchEvent(event);
    },
    [selector, text],
  );
}

// A paste into the view's input.
const paste = (page, view, text) => pasteInto(page, view.input, text);

module.exports = { terminal, plain, paste, pasteInto, readPlainLines, VIEWS: [terminal, plain] };
