// @ts-check
// The page's views as every browser test sees them, in one table: how each
// is chosen, where typing goes, how a person's keys and pastes reach it,
// how to read what it shows, and what it should show for a stream of the
// tutor's output and the typed lines echoed into it. The cases in
// page_cases.js run once for each view, and so do the phone, accessibility,
// random-typing and soak tests.

import { render } from './screen.js';
import { plainLines } from './native_session.js';

/** @typedef {import('./engines/common.js').DrivenPage} Page */
/**
 * What the tutor wrote, and the lines typed into it, in order: bytes as
 * the tutor wrote them, text as it was typed.
 * @typedef {(Uint8Array | string)[]} Chunks
 */

/**
 * A view of the page.
 * @typedef {object} View
 * @property {'terminal' | 'plain'} name
 * @property {string} address what follows index.html in the URL to choose it
 * @property {string} input the selector of the element that takes the keys
 * @property {string} focus how focused() names that element
 * @property {boolean} cooked whether its keys are a terminal's, edited by the page's own line discipline (the plain view's field edits as a text field does)
 * @property {(page: Page) => Promise<string[]>} read what the view shows, as lines
 * @property {(chunks: Chunks, typing?: string) => string[]} shows what read() should give for `chunks` while `typing` is typed but not yet entered
 * @property {boolean} keepsTheEnd whether the view shows only the end of a long session
 * @property {{ text: string, backspaces: number }} typo text typed and then erased with `backspaces` presses of Backspace
 * @property {(page: Page) => Promise<void>} clearLine the view's way to clear the line being typed
 * @property {(page: Page) => Promise<void>} endInput the view's way to end the input
 * @property {(page: Page, key: string) => Promise<void>} press a key as a person presses it there (a chord as the adapters take it); Ctrl-U and Ctrl-D are the view's clearLine and endInput (the plain view's button, while it is there)
 * @property {(page: Page, text: string) => Promise<void>} paste text pasted from the clipboard into it
 */

const COLS = 80;
const ROWS = 30;

/**
 * A paste into the element, as the browser delivers one from the
 * clipboard. The clipboard's data is the event's own property: Firefox
 * hides the data of a DataTransfer handed to a script's ClipboardEvent
 * from the event's listeners.
 * @param {Page} page
 * @param {string} selector
 * @param {string} text
 */
export function pasteInto(page, selector, text) {
  return page.evaluate(
    ([where, data]) => {
      const clipboard = new DataTransfer();
      clipboard.setData('text/plain', data);
      const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: clipboard });
      /** @type {Element} */ (document.querySelector(where)).dispatchEvent(event);
    },
    [selector, text],
  );
}

/**
 * Text put into the element with no key event, as the browser puts a
 * paste it handles itself, a suggestion or dictation.
 * @param {Page} page
 * @param {string} selector
 * @param {string} text
 */
function insertInto(page, selector, text) {
  return page.evaluate(
    ([where, data]) => {
      /** @type {HTMLElement} */ (document.querySelector(where)).focus();
      document.execCommand('insertText', false, data);
    },
    [selector, text],
  );
}

const CONTROL = /^Control\+(?:Key)?([A-Za-z])$/;
/**
 * Ctrl-U and Ctrl-D by their letter, whichever way the chord names it.
 * @param {string} key
 */
const controlLetter = (key) => CONTROL.exec(key)?.[1].toLowerCase();

/**
 * The terminal: xterm.js's rows, read as text, and its hidden textarea,
 * which takes the keys, with a terminal's Ctrl-U and Ctrl-D.
 * @type {View}
 */
export const terminal = {
  name: 'terminal',
  address: '#terminal',
  input: '.xterm-helper-textarea',
  focus: 'terminal',
  cooked: true,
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
  keepsTheEnd: false,
  // A tab, a wide character and an accent that goes with its letter: one
  // Backspace each, as the line discipline erases them.
  typo: { text: '\t世e\u0301x', backspaces: 4 },
  clearLine: (page) => page.press(terminal.input, 'Control+u'),
  endInput: (page) => page.press(terminal.input, 'Control+d'),
  press: (page, key) => page.press(terminal.input, key),
  paste: (page, text) => pasteInto(page, terminal.input, text),
};

/**
 * The plain view's lines as a screen too wide to wrap shows them: its log's
 * text split at line ends, tabs expanded to stops of 8, trailing spaces
 * trimmed; and last, the answer field's line.
 * @param {Page} page
 * @returns {Promise<string[]>}
 */
function readPlain(page) {
  return page.evaluate((field) => {
    const lines = (document.getElementById('plain-log')?.textContent || '')
      .split('\n')
      .map((/** @type {string} */ line) => {
        let expanded = '';
        for (const character of line) {
          expanded += character === '\t' ? ' '.repeat(8 - (expanded.length % 8)) : character;
        }
        return expanded.replace(/ +$/, '');
      });
    return [...lines, field + /** @type {HTMLInputElement} */ (document.getElementById('answer')).value];
  }, FIELD);
}

/**
 * The plain view: the transcript in its log and, below it, the answer
 * field, which holds the line being typed and takes the keys. A text field
 * has no Ctrl-U or Ctrl-D: the line is selected and erased, and the input
 * ended by the button; Tab would leave it, so a tab is put in as text. A
 * paste with line ends is the page's to take apart; one without goes into
 * the field as the browser puts it.
 * @type {View}
 */
export const plain = {
  name: 'plain',
  address: '#plain',
  input: '#answer',
  focus: 'answer',
  cooked: false,
  read: readPlain,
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
  async press(page, key) {
    const letter = controlLetter(key);
    if (key === 'Tab') await insertInto(page, plain.input, '\t');
    else if (letter === 'u') await plain.clearLine(page);
    else if (letter === 'd') {
      // The button is there while a session runs.
      if (await page.evaluate(() => document.getElementById('end-input')?.hidden === false)) await plain.endInput(page);
    } else await page.press(plain.input, key);
  },
  paste: (page, text) =>
    /[\r\n]/.test(text) ? pasteInto(page, plain.input, text) : insertInto(page, plain.input, text),
};
const FIELD = 'the answer field: ';

/** @type {View[]} */
export const VIEWS = [terminal, plain];

/**
 * Where the focus is, named as the views name their inputs ('terminal' for
 * the terminal's textarea, else the element's id), and the ring it shows:
 * 'outline' (2 px or more, not transparent), 'shadow' or 'none'.
 * @param {Page} page
 * @returns {Promise<{ id: string, ring: 'outline' | 'shadow' | 'none' } | null>}
 */
export function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element) return null;
    const style = getComputedStyle(element);
    return {
      id: element.classList.contains('xterm-helper-textarea') ? 'terminal' : element.id,
      ring:
        style.boxShadow !== 'none'
          ? 'shadow'
          : style.outlineStyle !== 'none' &&
              parseFloat(style.outlineWidth) >= 2 &&
              !/rgba\(.*, 0\)$/.test(style.outlineColor)
            ? 'outline'
            : 'none',
    };
  });
}
