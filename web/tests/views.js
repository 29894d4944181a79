// The page's views as the browser tests see them: where typing goes, how
// to read what the view shows, and what it should show for a stream of the
// tutor's output and the typed lines echoed into it. The cases in
// page_cases.js run once for each view.
'use strict';

const { render } = require('./screen.js');

const COLS = 80;
const ROWS = 30;

// A view is { name, address, input, read(page), shows(chunks, typing),
// typo, clearLine(page), endInput(page) }: `address` follows index.html in the
// URL; `input` is the selector of the element keys go to; read() gives
// what the view shows, and shows() what it should show for `chunks` (the
// tutor's output with each entered line and its '\n' where it was typed)
// while `typing` is typed but not yet entered; `typo` is text typed and
// then erased with `backspaces` presses of Backspace; clearLine() and
// endInput() are the view's ways to clear the line being typed and to end
// the input.

// The terminal: xterm.js's rows, read as text, and its hidden textarea,
// which takes the keys, with a terminal's Ctrl-U and Ctrl-D.
const terminal = {
  name: 'terminal',
  address: '',
  input: '.xterm-helper-textarea',
  read: (page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('.xterm-rows > div')].map((row) =>
        row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, ''),
      ),
    ),
  shows: (chunks, typing = '') => render([...chunks, typing], COLS, ROWS),
  // A tab, a wide character and an accent that goes with its letter: one
  // Backspace each, as the line discipline erases them.
  typo: { text: '\t世e\u0301x', backspaces: 4 },
  clearLine: (page) => page.press(terminal.input, 'Control+u'),
  endInput: (page) => page.press(terminal.input, 'Control+d'),
};

// A paste into the view's input, as the browser delivers one from the
// clipboard. The clipboard's data is the event's own property: Firefox
// hides the data of a DataTransfer handed to a script's ClipboardEvent
// from the event's listeners.
function paste(page, view, text) {
  return page.evaluate(
    ({ selector, data }) => {
      const clipboard = new DataTransfer();
      clipboard.setData('text/plain', data);
      const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: clipboard });
      document.querySelector(selector).dispatchEvent(event);
    },
    { selector: view.input, data: text },
  );
}

module.exports = { terminal, paste, VIEWS: [terminal] };
