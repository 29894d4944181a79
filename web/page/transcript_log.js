// @ts-check
// A session's transcript as text in the page, inside an element that is a
// live region (role="log"): the tutor's output as it wrote it, each typed
// line where it was typed, and each tree drawing in an element of its own
// that assistive technology reads as the tree in bracket notation, the
// drawing's lines themselves hidden from it. The element's text is exactly
// the transcript's text, so its lines are the lines a terminal shows.
//
// A line that begins with tabs is an element of its own, its line end
// with it, whose text, where it wraps, goes on under its first character
// rather than at the left edge. A line of it that ends in a space, and
// the next line at the same tabs, make one paragraph, one element: the
// line end between them, with the next line's tabs, is an element of its
// own too, which the style sheet makes a row's end where every line of the
// paragraph fits the width, and nothing otherwise, so that the paragraph
// flows where it would wrap. The text stays as it came.
// Each node's name in a drawing is an element of its own too, where the
// library's note says it stands, so that an answer's verdict can be marked
// on the tree it was asked on.
//
// Its parts: the layout of the text in blocks, the oldest forgotten
// (createLayout), each line led by tabs with its paragraph
// (createParagraph); the drawings with their nodes and marks
// (createDrawnTrees); and the entries waiting to be drawn, those that will
// not be kept left out (createWaiting). A log cleared starts them anew.
import { element, forTheEye, span } from './elements.js';
import { createNoteTracker } from './note_tracker.js';
import { drawNodes, markTree, marksInWords } from './tree_marks.js';

// The text goes into blocks of about this many characters, each ending at
// a line end, so that new text lays out only the last block, not the whole
// session, and the oldest text goes a block at a time.
const BLOCK = 1024;

const HYPHENATED = /[^\s-]+(?:-[^\s-]+)+/g;

// A log for assistive technology alone draws this many milliseconds after
// its first entry waiting, not before the screen beside it has drawn the
// same output, and a flood of output in fewer pieces.
const UNSEEN_DELAY = 50;

/**
 * A drawing on the page and each of its nodes' elements, by name.
 * @typedef {{ image: HTMLElement, places: import('./tree_marks.js').NodePlaces }} DrawnTree
 * @typedef {import('./session.js').TranscriptEntry} TranscriptEntry
 *
 * @typedef {object} Paragraph
 * @property {HTMLElement} line its element, holding its lines
 * @property {(value: string, start: number) => number} take
 *   the text from `start` that goes into the paragraph; where the paragraph
 *   ends, or -1 if it goes on past the end of `value`
 * @property {boolean} atSoftEnd whether its last line has ended in a space, the next line not yet come
 *
 * @typedef {object} Layout
 * @property {(value: string) => void} text
 * @property {(value: string) => void} typed
 * @property {(image: HTMLElement, value: string) => void} drawing a drawing's element, of text `value`
 * @property {() => void} endParagraph a paragraph waiting for its next line ends here
 *
 * @typedef {object} DrawnTrees
 * @property {(value: string, notation: string) => HTMLElement} drawing a drawing's element, to go on the page
 * @property {(value: import('./notes.js').TrevikoNote) => void} note
 * @property {HTMLElement | null} marked the drawing the latest verdict was marked on
 *
 * @typedef {object} Waiting
 * @property {(item: TranscriptEntry) => void} add
 * @property {readonly TranscriptEntry[]} entries
 * @property {number} skipped those before it will not be kept, and are not drawn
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
 * begins: the lines at the same tabs that go on from it. `count` counts the
 * characters that go into it.
 * @param {number} tabs
 * @param {(length: number) => void} count
 * @returns {Paragraph}
 */
function createParagraph(tabs, count) {
  const line = span('hang');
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
    get atSoftEnd() {
      return softEnd !== null;
    },
  };
}

/**
 * The text laid out in `log`, in blocks, of which `kept` characters are
 * kept: plain lines as text, and, where the log is shown, each line led by
 * tabs, with its paragraph, an element of its own.
 * @param {HTMLElement} log
 * @param {number} kept
 * @param {boolean} shown
 * @returns {Layout}
 */
function createLayout(log, kept, shown) {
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
    paragraph.line.appendChild(span('typed', onLine));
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
          start = paragraph.take(value, start);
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
        paragraph = createParagraph(tabs, count);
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

/**
 * The drawings, each node's place in them, and the marks of the verdicts
 * on them. Where the log is not shown the nodes are not elements of their
 * own, and the marks are only in words.
 * @param {boolean} shown
 * @returns {DrawnTrees}
 */
function createDrawnTrees(shown) {
  // What the notes say, in their places among the output; the drawing
  // whose nodes the next drawing's lines hold, until they come; the latest
  // drawing on the page, and the one the latest question is about.
  const tracker = createNoteTracker();
  /** @type {import('./notes.js').DrawingNote | null} */
  let coming = null;
  /** @type {DrawnTree | null} */
  let latestTree = null;
  /** @type {DrawnTree | null} */
  let askedTree = null;
  // The drawing the latest verdict was marked on.
  /** @type {HTMLElement | null} */
  let markedTree = null;
  // A drawing's nodes, a question asked on the latest drawing, a verdict
  // marked on the drawing it was asked on.
  tracker.subscribe((now, before) => {
    if (now.drawing !== before.drawing) coming = now.drawing;
    if (now.asked !== before.asked) askedTree = latestTree;
    const judged = now.judged;
    if (judged && judged.verdict !== before.judged?.verdict && askedTree) {
      markTree(askedTree.places, judged.verdict);
      askedTree.image.setAttribute('aria-description', marksInWords(judged.verdict));
      markedTree = askedTree.image;
    }
  });

  return {
    // The drawing's lines stay whole however narrow the page (they are at
    // most 35 columns). For assistive technology it is an image of the
    // tree named by its bracket notation, and the lines themselves are
    // hidden.
    drawing(value, notation) {
      const image = span('drawing');
      image.setAttribute('role', 'img');
      image.setAttribute('aria-label', `Tree: ${notation}`);
      const lines = forTheEye(span(''));
      if (shown) {
        latestTree = { image, places: drawNodes(lines, value, coming?.nodes ?? []) };
      } else {
        lines.textContent = value;
        latestTree = { image, places: new Map() };
      }
      coming = null;
      image.appendChild(lines);
      return image;
    },
    note: (value) => tracker.note(value),
    get marked() {
      return markedTree;
    },
  };
}

/**
 * Entries waiting to be drawn, and which of them will be kept once drawn:
 * only those are drawn at all.
 * @param {number} kept
 * @returns {Waiting}
 */
function createWaiting(kept) {
  /** @type {TranscriptEntry[]} */
  const entries = [];
  let skipped = 0;
  let characters = 0;
  return {
    add(item) {
      entries.push(item);
      characters += item.text.length;
      while (characters - entries[skipped].text.length >= kept) {
        characters -= entries[skipped].text.length;
        skipped += 1;
      }
    },
    entries,
    get skipped() {
      return skipped;
    },
  };
}

// `kept`: the characters kept on the page; beyond them the oldest go, as
// a terminal's scrollback forgets its top. `shown`: whether the log is on
// the screen, or there for assistive technology alone, which needs none
// of the hanging lines' and the nodes' elements: the text goes in as it
// came, and the marks only in words. `drawn`: called once entries waiting
// have been drawn, for what goes on the page in step with them.
/**
 * @param {HTMLElement} element
 * @param {number} kept
 * @param {{ shown?: boolean, drawn?: () => void }} [options]
 */
function createTranscriptLog(element, kept, { shown = true, drawn = () => {} } = {}) {
  let layout = createLayout(element, kept, shown);
  let trees = createDrawnTrees(shown);
  // Entries wait to be drawn until the page's next task, all at once, so
  // a flood of output is laid out once a task, and only as much of it as
  // will be kept is drawn at all.
  let waiting = createWaiting(kept);
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let timer;

  /** @param {TranscriptEntry} item */
  function draw(item) {
    if (item.kind === 'note') trees.note(item.note);
    else if (item.kind === 'drawing') layout.drawing(trees.drawing(item.text, item.notation), item.text);
    else if (item.kind === 'typed') layout.typed(item.text);
    else layout.text(item.text);
  }

  function flush() {
    clearTimeout(timer);
    timer = undefined;
    const { entries, skipped } = waiting;
    if (entries.length === 0) return;
    waiting = createWaiting(kept);
    // A paragraph does not go on past text that is not drawn.
    if (skipped > 0) layout.endParagraph();
    for (let at = skipped; at < entries.length; at += 1) draw(entries[at]);
    drawn();
  }

  /** @param {TranscriptEntry} item */
  function entry(item) {
    if (item.text === '' && item.kind !== 'note') return;
    waiting.add(item);
    if (timer === undefined) timer = setTimeout(flush, shown ? 0 : UNSEEN_DELAY);
  }

  return {
    entry,
    typed: (/** @type {string} */ text) => entry({ kind: 'typed', text }),
    flush,
    clear() {
      clearTimeout(timer);
      timer = undefined;
      element.textContent = '';
      layout = createLayout(element, kept, shown);
      trees = createDrawnTrees(shown);
      waiting = createWaiting(kept);
    },
    // The drawing the latest verdict is marked on, once drawn, or null.
    marked: () => trees.marked,
  };
}

export { createTranscriptLog };
