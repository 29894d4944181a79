// @ts-check
// A line of the transcript that begins with tabs, and the paragraph it
// begins: an element of its own, its line end with it, whose text, where it
// wraps, goes on under its first character rather than at the left edge. A
// line of it that ends in a space, and the next line at the same tabs, make
// one paragraph, one element: the line end between them, with the next
// line's tabs, is an element of its own too, which the style sheet makes a
// row's end where every line of the paragraph fits the width, and nothing
// otherwise, so that the paragraph flows where it would wrap. The text
// stays as it came.
import { span } from '../widgets/elements.js';

const HYPHENATED = /[^\s-]+(?:-[^\s-]+)+/g;

/**
 * @typedef {object} Paragraph
 * @property {HTMLElement} line its element, holding its lines
 * @property {(value: string, start: number) => number} take
 *   the text from `start` that goes into the paragraph; where the paragraph
 *   ends, or -1 if it goes on past the end of `value`
 * @property {(value: string) => void} typed a typed line's text, up to its line end
 * @property {number} size the characters gone into it
 * @property {boolean} atSoftEnd whether its last line has ended in a space, the next line not yet come
 */

/**
 * Sets a number the style sheet sizes `element` from.
 * @param {HTMLElement} element
 * @param {string} name
 * @param {number} value
 */
function setNumber(element, name, value) {
  element.style.setProperty(name, String(value));
}

/**
 * A line led by `tabs` tabs, open until its line end, and the paragraph it
 * begins: the lines at the same tabs that go on from it.
 * @param {number} tabs
 * @returns {Paragraph}
 */
export function createParagraph(tabs) {
  const line = span('hang');
  // The characters gone into it so far.
  let size = 0;
  /** @param {number} length */
  const count = (length) => {
    size += length;
  };
  setNumber(line, '--tabs', tabs);
  // Of the open line: the characters after its tabs so far (a column each;
  // the tutor's paragraphs have no tab after a line's first character),
  // the most of them in a line of its paragraph, and whether its text so
  // far ends in a space. Its line end once it has ended in a space, until
  // the next line says whether it goes on.
  let columns = -tabs;
  let widest = 0;
  let endsInSpace = false;
  /** @type {Text | null} */
  let softEnd = null;

  // Text up to the line's end. A word with a hyphen in it ("(1-7):",
  // "C-command") is kept whole: a narrow screen breaks the line at a space
  // instead.
  /** @param {string} value */
  function write(value) {
    let at = 0;
    for (const match of value.matchAll(HYPHENATED)) {
      if (match.index > at) line.append(value.slice(at, match.index));
      line.append(span('word', match[0]));
      at = match.index + match[0].length;
    }
    if (at < value.length) line.append(value.slice(at));
    count(value.length);
    columns += value.length;
    if (value !== '') endsInSpace = value.endsWith(' ');
  }

  // The widest line of the paragraph so far, its characters after the tabs
  // but for a space it ends in, which takes no room at the end of a row.
  /** @param {number} width */
  function widen(width) {
    if (width <= widest) return;
    widest = width;
    setNumber(line, '--widest', widest);
  }

  // After a line that ended in a space, a line at the same tabs goes on in
  // the same paragraph, its line end and tabs a soft end of the row, and
  // the spaces after the tabs kept as wide as they are where the lines are
  // kept. Any other does not. Where the line's text starts, or -1.
  /**
   * @param {string} value
   * @param {number} start
   * @param {Text} end
   */
  function goOn(value, start, end) {
    let leading = 0;
    while (value[start + leading] === '\t') leading += 1;
    let spaces = 0;
    while (value[start + leading + spaces] === ' ') spaces += 1;
    const next = value[start + leading + spaces];
    if (leading !== tabs || next === undefined || next === '\n') return -1;
    const soft = span('soft', `\n${value.slice(start, start + leading)}`);
    setNumber(soft, '--columns', columns);
    line.replaceChild(soft, end);
    widen(columns - 1);
    if (spaces > 0) {
      setNumber(
        line.appendChild(span('pad', value.slice(start + leading, start + leading + spaces))),
        '--spaces',
        spaces,
      );
    }
    count(leading + spaces);
    columns = spaces;
    softEnd = null;
    return start + leading + spaces;
  }

  return {
    line,
    take(value, at) {
      while (at < value.length) {
        if (softEnd) {
          const next = goOn(value, at, softEnd);
          if (next < 0) return at;
          at = next;
          continue;
        }
        const lineEnd = value.indexOf('\n', at);
        if (lineEnd < 0) {
          write(value.slice(at));
          return -1;
        }
        // A line that ends in a space may go on in the next; its line end
        // is a node of its own, which becomes the soft end if it does.
        const inSpace = lineEnd > at ? value[lineEnd - 1] === ' ' : endsInSpace;
        if (widest > 0 && !inSpace) widen(columns + (lineEnd - at));
        if (!inSpace) {
          write(value.slice(at, lineEnd + 1));
          return lineEnd + 1;
        }
        write(value.slice(at, lineEnd));
        softEnd = line.appendChild(document.createTextNode('\n'));
        count(1);
        at = lineEnd + 1;
      }
      return -1;
    },
    typed(value) {
      line.appendChild(span('typed', value));
      count(value.length);
    },
    get size() {
      return size;
    },
    get atSoftEnd() {
      return softEnd !== null;
    },
  };
}
