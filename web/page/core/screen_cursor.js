// @ts-check
// The terminal's cursor as the line discipline follows it: row and column,
// with the terminal's wrapping, tab stops and the widths the terminal
// itself is given (char_widths.js). One rule for where a character goes,
// for the tutor's output and for the echo alike, so that where Backspace
// takes a character back is where the terminal drew it.
import { columnsOf, joins } from './char_widths.js';

// What draw() returns for a character that takes no cell of its own: one
// the terminal joins to what it drew last, and one it does not draw.
export const JOINED = -2;
export const NOT_DRAWN = -1;

// xterm.js drops this one from whatever it is given to draw.
export const NEVER_DRAWN = 0xfeff;

/**
 * C0 controls, DEL and C1 controls: never drawn.
 * @param {number} codePoint
 */
export function isControl(codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0);
}

/**
 * The cursor at the start of a screen `cols` wide: `row` counts rows since
 * the start and only grows; `col` reaches `cols` when the last column was
 * just written and the next character wraps.
 * @param {number} cols
 */
export function createScreenCursor(cols) {
  // The width of what the terminal drew last, with whatever it joined to
  // it: a zero-width character goes into that cell (see joins()).
  /** @type {import('./char_widths.js').Width} */
  let lastWidth = 0;
  const cursor = {
    row: 0,
    col: 0,
    /**
     * A character drawn where the terminal draws it. Returns the column it
     * starts at (on `row`, after any wrap), JOINED or NOT_DRAWN.
     * @param {number} codePoint
     */
    draw(codePoint) {
      if (codePoint === NEVER_DRAWN) return NOT_DRAWN;
      if (isControl(codePoint)) {
        lastWidth = 0;
        return NOT_DRAWN;
      }
      const width = columnsOf(codePoint);
      if (joins(width, lastWidth)) return JOINED;
      // Nothing to join: xterm.js gives it a cell of its own, and does not
      // wrap before it, so none is left for it at the end of a row.
      if (width === 0) return cursor.col >= cols ? NOT_DRAWN : cursor.col++;
      if (cursor.col + width > cols) moveTo(cursor.row + 1, 0);
      lastWidth = width;
      cursor.col += width;
      return cursor.col - width;
    },
    // Whether the terminal would join a zero-width character to what it
    // drew last.
    joinsNext: () => joins(0, lastWidth),
    tab() {
      const { col } = cursor;
      cursor.col = Math.max(Math.min(Math.floor(col / 8) * 8 + 8, cols - 1), Math.min(col, cols - 1));
      lastWidth = 0;
    },
    newline: () => moveTo(cursor.row + 1, 0),
    carriageReturn() {
      cursor.col = 0;
    },
    backspace() {
      cursor.col = Math.max(0, Math.min(cursor.col, cols - 1) - 1);
    },
    // Where an erasure leaves the cursor: its escape sequences leave the
    // terminal joining nothing.
    moveTo,
  };
  /**
   * @param {number} row
   * @param {number} col
   */
  function moveTo(row, col) {
    cursor.row = row;
    cursor.col = col;
    lastWidth = 0;
  }
  return cursor;
}

/** @typedef {ReturnType<typeof createScreenCursor>} ScreenCursor */
