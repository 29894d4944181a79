// @ts-check
// How many columns a character takes on the terminal's screen, in one table
// for the terminal and the line discipline both: the terminal view registers
// it with xterm.js as the terminal's Unicode provider, and the line
// discipline counts columns with it, so that where Backspace takes a
// character back is where the terminal drew it. The widths are xterm.js's
// own default ones (its provider "6", after Markus Kuhn's wcwidth): the
// terminal draws every character as it did before it was given this table.

/** @typedef {0 | 1 | 2} Width */

// Zero-width: combining marks, format characters, and the Hangul medial
// vowels and final consonants that join an initial consonant; in order,
// apart, each range as its first code point and how many it holds, in
// one flat list: the shortest to write out in the page's bundle.
// prettier-ignore
const ZERO_WIDTH_BMP = [
  0x0300, 112,   0x0483, 4,   0x0488, 2,   0x0591, 45,   0x05bf, 1,   0x05c1, 2,   0x05c4, 2,   0x05c7, 1,
  0x0600, 4,   0x0610, 6,   0x064b, 20,   0x0670, 1,   0x06d6, 15,   0x06e7, 2,   0x06ea, 4,   0x070f, 1,
  0x0711, 1,   0x0730, 27,   0x07a6, 11,   0x07eb, 9,   0x0901, 2,   0x093c, 1,   0x0941, 8,   0x094d, 1,
  0x0951, 4,   0x0962, 2,   0x0981, 1,   0x09bc, 1,   0x09c1, 4,   0x09cd, 1,   0x09e2, 2,   0x0a01, 2,
  0x0a3c, 1,   0x0a41, 2,   0x0a47, 2,   0x0a4b, 3,   0x0a70, 2,   0x0a81, 2,   0x0abc, 1,   0x0ac1, 5,
  0x0ac7, 2,   0x0acd, 1,   0x0ae2, 2,   0x0b01, 1,   0x0b3c, 1,   0x0b3f, 1,   0x0b41, 3,   0x0b4d, 1,
  0x0b56, 1,   0x0b82, 1,   0x0bc0, 1,   0x0bcd, 1,   0x0c3e, 3,   0x0c46, 3,   0x0c4a, 4,   0x0c55, 2,
  0x0cbc, 1,   0x0cbf, 1,   0x0cc6, 1,   0x0ccc, 2,   0x0ce2, 2,   0x0d41, 3,   0x0d4d, 1,   0x0dca, 1,
  0x0dd2, 3,   0x0dd6, 1,   0x0e31, 1,   0x0e34, 7,   0x0e47, 8,   0x0eb1, 1,   0x0eb4, 6,   0x0ebb, 2,
  0x0ec8, 6,   0x0f18, 2,   0x0f35, 1,   0x0f37, 1,   0x0f39, 1,   0x0f71, 14,   0x0f80, 5,   0x0f86, 2,
  0x0f90, 8,   0x0f99, 36,   0x0fc6, 1,   0x102d, 4,   0x1032, 1,   0x1036, 2,   0x1039, 1,   0x1058, 2,
  0x1160, 160,   0x135f, 1,   0x1712, 3,   0x1732, 3,   0x1752, 2,   0x1772, 2,   0x17b4, 2,   0x17b7, 7,
  0x17c6, 1,   0x17c9, 11,   0x17dd, 1,   0x180b, 3,   0x18a9, 1,   0x1920, 3,   0x1927, 2,   0x1932, 1,
  0x1939, 3,   0x1a17, 2,   0x1b00, 4,   0x1b34, 1,   0x1b36, 5,   0x1b3c, 1,   0x1b42, 1,   0x1b6b, 9,
  0x1dc0, 11,   0x1dfe, 2,   0x200b, 5,   0x202a, 5,   0x2060, 4,   0x206a, 6,   0x20d0, 32,   0x302a, 6,
  0x3099, 2,   0xa806, 1,   0xa80b, 1,   0xa825, 2,   0xfb1e, 1,   0xfe00, 16,   0xfe20, 4,   0xfeff, 1,
  0xfff9, 3,
];
// prettier-ignore
const ZERO_WIDTH_ASTRAL = [
  0x10a01, 3,   0x10a05, 2,   0x10a0c, 4,   0x10a38, 3,   0x10a3f, 1,   0x1d167, 3,   0x1d173, 16,   0x1d185, 7,
  0x1d1aa, 4,   0x1d242, 3,   0xe0001, 1,   0xe0020, 96,   0xe0100, 240,
];

// Two columns: East Asian wide and full-width characters, where no
// zero-width range says otherwise.
// prettier-ignore
const WIDE = [
  0x1100, 96,   0x2329, 2,   0x2e80, 447,   0x3040, 29840,   0xac00, 11172,   0xf900, 512,   0xfe10, 10,
  0xfe30, 64,   0xff00, 97,   0xffe0, 7,   0x20000, 65534,   0x30000, 65534,
];

/**
 * @param {readonly number[]} ranges each range's first code point and how many it holds, in turn;
 *   the ranges in order, apart
 * @param {number} codePoint
 */
function inRanges(ranges, codePoint) {
  let low = 0;
  let high = ranges.length / 2 - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    const first = ranges[2 * middle];
    if (codePoint < first) high = middle - 1;
    else if (codePoint >= first + ranges[2 * middle + 1]) low = middle + 1;
    else return true;
  }
  return false;
}

/**
 * Columns a code point takes: 0 for controls (which the terminal acts on
 * rather than draws) and zero-width characters, 2 for wide ones, else 1.
 * @param {number} codePoint
 * @returns {Width}
 */
export function columnsOf(codePoint) {
  if (codePoint < 0x20) return 0;
  if (codePoint < 0x7f) return 1;
  if (codePoint < 0xa0) return 0;
  if (inRanges(codePoint < 0x10000 ? ZERO_WIDTH_BMP : ZERO_WIDTH_ASTRAL, codePoint)) return 0;
  return inRanges(WIDE, codePoint) ? 2 : 1;
}

/**
 * Whether a character of `width` columns goes into the cell before it rather
 * than a cell of its own: a zero-width one does when that cell holds a
 * character that takes columns. `before` is the width of what the terminal
 * last drew, with whatever joined it: 0 at the start, after any control
 * character or escape sequence (after which xterm.js joins nothing), and
 * after a zero-width character that had nothing to join, which xterm.js
 * draws in a cell of its own.
 * @param {Width} width
 * @param {Width} before
 */
export function joins(width, before) {
  return width === 0 && before > 0;
}

/**
 * The table as xterm.js's Unicode provider (its `IUnicodeVersionProvider`).
 * xterm.js hands charProperties() what it returned for the character before
 * (0 where nothing joins), and reads back the width from bits 1 and 2 and
 * whether to join from bit 0, as its own providers lay the value out; the
 * bits above hold a grapheme state these widths have no use for.
 */
export const unicodeProvider = {
  version: 'treviko',
  wcwidth: columnsOf,
  /**
   * @param {number} codePoint
   * @param {number} preceding
   */
  charProperties(codePoint, preceding) {
    const width = columnsOf(codePoint);
    const before = /** @type {Width} */ ((preceding >> 1) & 3);
    if (joins(width, before)) return (before << 1) | 1;
    return width << 1;
  },
};

/**
 * A terminal of xterm.js's, made with `allowProposedApi`, by what this asks
 * of it.
 * @typedef {{ unicode: { register(provider: typeof unicodeProvider): void, activeVersion: string } }} UnicodeTerminal
 */

/**
 * Gives a terminal these widths.
 * @param {UnicodeTerminal} terminal
 */
export function useWidths(terminal) {
  terminal.unicode.register(unicodeProvider);
  terminal.unicode.activeVersion = unicodeProvider.version;
}
