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
// apart.
// prettier-ignore
const ZERO_WIDTH_BMP = [
  [0x0300, 0x036f], [0x0483, 0x0486], [0x0488, 0x0489], [0x0591, 0x05bd], [0x05bf, 0x05bf], [0x05c1, 0x05c2],
  [0x05c4, 0x05c5], [0x05c7, 0x05c7], [0x0600, 0x0603], [0x0610, 0x0615], [0x064b, 0x065e], [0x0670, 0x0670],
  [0x06d6, 0x06e4], [0x06e7, 0x06e8], [0x06ea, 0x06ed], [0x070f, 0x070f], [0x0711, 0x0711], [0x0730, 0x074a],
  [0x07a6, 0x07b0], [0x07eb, 0x07f3], [0x0901, 0x0902], [0x093c, 0x093c], [0x0941, 0x0948], [0x094d, 0x094d],
  [0x0951, 0x0954], [0x0962, 0x0963], [0x0981, 0x0981], [0x09bc, 0x09bc], [0x09c1, 0x09c4], [0x09cd, 0x09cd],
  [0x09e2, 0x09e3], [0x0a01, 0x0a02], [0x0a3c, 0x0a3c], [0x0a41, 0x0a42], [0x0a47, 0x0a48], [0x0a4b, 0x0a4d],
  [0x0a70, 0x0a71], [0x0a81, 0x0a82], [0x0abc, 0x0abc], [0x0ac1, 0x0ac5], [0x0ac7, 0x0ac8], [0x0acd, 0x0acd],
  [0x0ae2, 0x0ae3], [0x0b01, 0x0b01], [0x0b3c, 0x0b3c], [0x0b3f, 0x0b3f], [0x0b41, 0x0b43], [0x0b4d, 0x0b4d],
  [0x0b56, 0x0b56], [0x0b82, 0x0b82], [0x0bc0, 0x0bc0], [0x0bcd, 0x0bcd], [0x0c3e, 0x0c40], [0x0c46, 0x0c48],
  [0x0c4a, 0x0c4d], [0x0c55, 0x0c56], [0x0cbc, 0x0cbc], [0x0cbf, 0x0cbf], [0x0cc6, 0x0cc6], [0x0ccc, 0x0ccd],
  [0x0ce2, 0x0ce3], [0x0d41, 0x0d43], [0x0d4d, 0x0d4d], [0x0dca, 0x0dca], [0x0dd2, 0x0dd4], [0x0dd6, 0x0dd6],
  [0x0e31, 0x0e31], [0x0e34, 0x0e3a], [0x0e47, 0x0e4e], [0x0eb1, 0x0eb1], [0x0eb4, 0x0eb9], [0x0ebb, 0x0ebc],
  [0x0ec8, 0x0ecd], [0x0f18, 0x0f19], [0x0f35, 0x0f35], [0x0f37, 0x0f37], [0x0f39, 0x0f39], [0x0f71, 0x0f7e],
  [0x0f80, 0x0f84], [0x0f86, 0x0f87], [0x0f90, 0x0f97], [0x0f99, 0x0fbc], [0x0fc6, 0x0fc6], [0x102d, 0x1030],
  [0x1032, 0x1032], [0x1036, 0x1037], [0x1039, 0x1039], [0x1058, 0x1059], [0x1160, 0x11ff], [0x135f, 0x135f],
  [0x1712, 0x1714], [0x1732, 0x1734], [0x1752, 0x1753], [0x1772, 0x1773], [0x17b4, 0x17b5], [0x17b7, 0x17bd],
  [0x17c6, 0x17c6], [0x17c9, 0x17d3], [0x17dd, 0x17dd], [0x180b, 0x180d], [0x18a9, 0x18a9], [0x1920, 0x1922],
  [0x1927, 0x1928], [0x1932, 0x1932], [0x1939, 0x193b], [0x1a17, 0x1a18], [0x1b00, 0x1b03], [0x1b34, 0x1b34],
  [0x1b36, 0x1b3a], [0x1b3c, 0x1b3c], [0x1b42, 0x1b42], [0x1b6b, 0x1b73], [0x1dc0, 0x1dca], [0x1dfe, 0x1dff],
  [0x200b, 0x200f], [0x202a, 0x202e], [0x2060, 0x2063], [0x206a, 0x206f], [0x20d0, 0x20ef], [0x302a, 0x302f],
  [0x3099, 0x309a], [0xa806, 0xa806], [0xa80b, 0xa80b], [0xa825, 0xa826], [0xfb1e, 0xfb1e], [0xfe00, 0xfe0f],
  [0xfe20, 0xfe23], [0xfeff, 0xfeff], [0xfff9, 0xfffb],
];
// prettier-ignore
const ZERO_WIDTH_ASTRAL = [
  [0x10a01, 0x10a03], [0x10a05, 0x10a06], [0x10a0c, 0x10a0f], [0x10a38, 0x10a3a], [0x10a3f, 0x10a3f],
  [0x1d167, 0x1d169], [0x1d173, 0x1d182], [0x1d185, 0x1d18b], [0x1d1aa, 0x1d1ad], [0x1d242, 0x1d244],
  [0xe0001, 0xe0001], [0xe0020, 0xe007f], [0xe0100, 0xe01ef],
];

// Two columns: East Asian wide and full-width characters, where no
// zero-width range says otherwise.
// prettier-ignore
const WIDE = [
  [0x1100, 0x115f], [0x2329, 0x232a], [0x2e80, 0x303e], [0x3040, 0xa4cf], [0xac00, 0xd7a3], [0xf900, 0xfaff],
  [0xfe10, 0xfe19], [0xfe30, 0xfe6f], [0xff00, 0xff60], [0xffe0, 0xffe6], [0x20000, 0x2fffd], [0x30000, 0x3fffd],
];

/**
 * @param {number[][]} ranges in order, apart
 * @param {number} codePoint
 */
function inRanges(ranges, codePoint) {
  let low = 0;
  let high = ranges.length - 1;
  if (codePoint < ranges[0][0] || codePoint > ranges[high][1]) return false;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (codePoint > ranges[middle][1]) low = middle + 1;
    else if (codePoint < ranges[middle][0]) high = middle - 1;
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
