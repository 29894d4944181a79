// @ts-check
// The transcript's text laid out in blocks, the oldest forgotten as a
// terminal's scrollback forgets its top: plain lines as text, typed lines
// as typed, drawings as the elements they come in, and each line led by
// tabs, with its paragraph, an element of its own (transcript_paragraph.js).
import { element, span } from '../widgets/elements.js';
import { createParagraph } from './transcript_paragraph.js';

/** @typedef {import('./transcript_paragraph.js').Paragraph} Paragraph */

// The text goes into blocks of about this many characters, each ending at
// a line end, so that new text lays out only the last block, not the whole
// session, and the oldest text goes a block at a time.
const BLOCK = 1024;

/**
 * @typedef {object} Layout
 * @property {(value: string) => void} text
 * @property {(value: string) => void} typed
 * @property {(image: HTMLElement, value: string) => void} drawing a drawing's element, of text `value`
 * @property {() => void} endParagraph a paragraph waiting for its next line ends here
 */

/**
 * The text laid out in `log`, in blocks, of which `kept` characters are
 * kept: plain lines as text, and, where the log is shown, each line led by
 * tabs, with its paragraph, an element of its own.
 * @param {HTMLElement} log
 * @param {number} kept
 * @param {boolean} shown
 * @returns {Layout}
 */
export function createLayout(log, kept, shown) {
  let characters = 0;
  /** @type {HTMLElement | null} */
  let block = null; // the block text goes into, until it is full at a line end
  let blockSize = 0;
  /** @type {number[]} */
  const blockSizes = []; // of the blocks before it, oldest first
  // The line led by tabs that text goes into until its line end, if any;
  // whether what has been drawn ends a line.
  /** @type {Paragraph | null} */
  let paragraph = null;
  let atLineStart = true;

  // Beyond what is kept, the oldest full blocks go.
  function forgetOldest() {
    while (characters > kept && blockSizes.length > 0) {
      characters -= /** @type {number} */ (blockSizes.shift());
      log.removeChild(/** @type {ChildNode} */ (log.firstChild));
    }
  }

  // A line has ended, on its own or inside a line led by tabs: the block,
  // if full, takes no more.
  function lineEnded() {
    if (blockSize >= BLOCK) {
      blockSizes.push(blockSize);
      block = null;
    }
    forgetOldest();
  }

  // Characters gone into a node in the block already.
  /** @param {number} length */
  function count(length) {
    blockSize += length;
    characters += length;
  }

  /**
   * @param {Node} node
   * @param {number} length
   * @param {boolean} endsLine
   */
  function append(node, length, endsLine) {
    if (!block) {
      block = log.appendChild(element('div'));
      blockSize = 0;
    }
    block.appendChild(node);
    count(length);
    if (endsLine) lineEnded();
    else forgetOldest();
  }

  /**
   * Lines that go on from the end of the text so far.
   * @param {Node} node
   * @param {string} value
   */
  function appendLines(node, value) {
    atLineStart = value.endsWith('\n');
    append(node, value.length, atLineStart);
  }

  // Plain lines as text, in pieces ending at a line end once the block is
  // full.
  /** @param {string} value */
  function plainText(value) {
    for (let start = 0; start < value.length;) {
      // Up to the first line end once the block is full, or to the end.
      const lineEnd = value.indexOf('\n', Math.max(start, start + BLOCK - blockSize - 1));
      const end = lineEnd < 0 ? value.length : lineEnd + 1;
      append(document.createTextNode(value.slice(start, end)), end - start, lineEnd >= 0);
      start = end;
    }
  }

  // The open line, and its paragraph, end.
  function close() {
    paragraph = null;
    atLineStart = true;
    lineEnded();
  }

  function endParagraph() {
    if (paragraph?.atSoftEnd) close();
  }

  // What was typed goes on the line it was typed on, its line end with it.
  /** @param {string} value */
  function typed(value) {
    endParagraph();
    if (!paragraph) {
      appendLines(span('typed', value), value);
      return;
    }
    const lineEnd = value.indexOf('\n');
    const onLine = lineEnd < 0 ? value : value.slice(0, lineEnd + 1);
    paragraph.typed(onLine);
    count(onLine.length);
    if (lineEnd < 0) return;
    close();
    if (onLine.length < value.length) typed(value.slice(onLine.length));
  }

  return {
    text(value) {
      if (!shown) {
        plainText(value);
        return;
      }
      let start = 0;
      while (start < value.length) {
        if (paragraph) {
          const before = paragraph.size;
          start = paragraph.take(value, start);
          count(paragraph.size - before);
          if (start < 0) return;
          close();
          continue;
        }
        // The plain lines up to the next line that begins with a tab.
        let tabbed;
        if (atLineStart && value[start] === '\t') {
          tabbed = start;
        } else {
          const found = value.indexOf('\n\t', start);
          tabbed = found < 0 ? value.length : found + 1;
        }
        if (tabbed > start) {
          plainText(value.slice(start, tabbed));
          atLineStart = value[tabbed - 1] === '\n';
          start = tabbed;
        }
        if (start >= value.length) return;
        let tabs = 0;
        while (value[start + tabs] === '\t') tabs += 1;
        paragraph = createParagraph(tabs);
        append(paragraph.line, 0, false);
        atLineStart = false;
      }
    },
    typed,
    drawing(image, value) {
      endParagraph();
      paragraph = null;
      appendLines(image, value);
    },
    endParagraph,
  };
}
