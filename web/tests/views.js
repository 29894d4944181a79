// The page's views as the browser tests see them: where typing goes, how
// to read what the view shows, and what it should show for a stream of the
// tutor's output and the typed lines echoed into it. The cases in
// page_cases.js run once for each view.
'use strict';

const { render } = require('./screen.js');

const COLS = 80;
const ROWS = 30;

// The terminal: xterm.js's rows, read as text, and its hidden textarea,
// which takes the keys.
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
  shows: (chunks) => render(chunks, COLS, ROWS),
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
