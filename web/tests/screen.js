// @ts-check
// A model of the page's terminal screen for the browser tests, which wait
// for what it shows: what rows a stream of output shows, with xterm.js's
// rules for wrapping, tab stops every 8, a newline that also returns the
// carriage, a zero-width character joined to the one before it, and the few
// cursor and erase sequences the line discipline writes. The widths are the
// ones the page gives xterm.js; line_discipline.test.js checks the line
// discipline against xterm.js itself. Rows come back as the page's rows
// read: trailing spaces trimmed, a wide character in one string.

import { columnsOf } from '../page/core/char_widths.js';

/** @param {number} cols */
function createScreen(cols) {
  /** @type {string[][]} */
  const rows = [[]];
  const cursor = { row: 0, col: 0 };
  const decoder = new TextDecoder();
  // The width of the cell last drawn into; nothing joins after a control
  // character or an escape sequence, or to a zero-width character alone.
  let lastWidth = 0;

  /** @param {number} index */
  function rowAt(index) {
    while (rows.length <= index) rows.push([]);
    return rows[index];
  }

  /**
   * @param {number} row
   * @param {number} col
   */
  function clearFrom(row, col) {
    rowAt(row).length = Math.min(rowAt(row).length, col);
    rows.length = Math.min(rows.length, row + 1);
  }

  /** @param {string} character */
  function print(character) {
    if (character === '\ufeff') return; // which xterm.js drops
    const width = columnsOf(/** @type {number} */ (character.codePointAt(0)));
    if (width === 0 && lastWidth > 0) {
      const joined = rowAt(cursor.row);
      let col = Math.min(cursor.col, cols) - 1;
      if (joined[col] === '') col -= 1; // the right half of a wide character
      joined[col] += character;
      return;
    }
    lastWidth = width;
    if (width === 0) {
      // A cell of its own, with no wrapping before it.
      const alone = rowAt(cursor.row);
      while (alone.length < cursor.col) alone.push(' ');
      if (cursor.col < cols) alone[cursor.col] = character;
      cursor.col += 1;
      return;
    }
    if (cursor.col + width > cols) {
      cursor.row += 1;
      cursor.col = 0;
    }
    const cells = rowAt(cursor.row);
    while (cells.length < cursor.col) cells.push(' ');
    cells[cursor.col] = character;
    if (width === 2) cells[cursor.col + 1] = '';
    cursor.col += width;
  }

  /**
   * @param {string} text
   * @param {number} start
   */
  function escape(text, start) {
    lastWidth = 0;
    const match = /^\x1b\[(\d*)([AGJ])/.exec(text.slice(start, start + 16));
    if (!match) throw new Error(`unexpected escape sequence ${JSON.stringify(text.slice(start, start + 8))}`);
    const n = match[1] === '' ? 1 : Number(match[1]);
    if (match[2] === 'A') cursor.row = Math.max(0, cursor.row - n);
    if (match[2] === 'G') cursor.col = Math.min(n, cols) - 1;
    if (match[2] === 'J') clearFrom(cursor.row, cursor.col);
    return start + match[0].length;
  }

  /** @param {string | Uint8Array} chunk */
  function write(chunk) {
    const text = typeof chunk === 'string' ? chunk : decoder.decode(chunk, { stream: true });
    for (let i = 0; i < text.length;) {
      const character = String.fromCodePoint(/** @type {number} */ (text.codePointAt(i)));
      if (character === '\x1b') {
        i = escape(text, i);
        continue;
      }
      i += character.length;
      if (character < ' ') lastWidth = 0;
      if (character === '\n') {
        cursor.row += 1;
        cursor.col = 0;
        rowAt(cursor.row);
      } else if (character === '\r') {
        cursor.col = 0;
      } else if (character === '\t') {
        cursor.col = Math.max(Math.min(Math.floor(cursor.col / 8) * 8 + 8, cols - 1), Math.min(cursor.col, cols - 1));
      } else if (character === '\b') {
        cursor.col = Math.max(0, Math.min(cursor.col, cols - 1) - 1);
      } else if (character >= ' ') {
        print(character);
      }
    }
  }

  // The `height` rows on view, the cursor's row at the bottom once the
  // output has filled the screen.
  /** @param {number} height */
  function view(height) {
    const top = Math.max(0, cursor.row - height + 1);
    const shown = [];
    for (let row = top; row < top + height; row += 1) {
      shown.push((rows[row] || []).join('').replace(/ +$/, ''));
    }
    return shown;
  }

  return { write, view, cursor };
}

/**
 * The rows a whole stream shows on a `cols` by `height` screen.
 * @param {(string | Uint8Array)[]} chunks
 * @param {number} cols
 * @param {number} height
 */
function render(chunks, cols, height) {
  const screen = createScreen(cols);
  for (const chunk of chunks) screen.write(chunk);
  return screen.view(height);
}

export { createScreen, render };
