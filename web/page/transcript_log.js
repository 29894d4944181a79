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
 */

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
  let characters = 0;
  // The line led by tabs that text goes into until its line end, if any;
  // whether what has been drawn ends a line.
  /** @type {HTMLElement | null} */
  let openLine = null;
  let atLineStart = true;
  // Of the open line: its tabs, the characters after them so far (a
  // column each; the tutor's paragraphs have no tab after a line's first
  // character), the most of them in a line of its paragraph, and whether
  // its text so far ends in a space. Its line end once it has ended in a space, until the next line
  // says whether it goes on.
  let lineTabs = 0;
  let columns = 0;
  let widest = 0;
  let endsInSpace = false;
  /** @type {Text | null} */
  let softEnd = null;
  // The nodes the next drawing holds, from its note; each node's place in
  // the latest drawing and in the one the latest question is about.
  /** @type {import('./notes.js').DrawnNode[] | null} */
  let nodesNoted = null;
  /** @type {DrawnTree | null} */
  let latestTree = null;
  /** @type {DrawnTree | null} */
  let askedTree = null;
  // The drawing the latest verdict was marked on.
  /** @type {HTMLElement | null} */
  let markedTree = null;
  /** @type {HTMLElement | null} */
  let block = null; // the block text goes into, until it is full at a line end
  let blockSize = 0;
  /** @type {number[]} */
  const blockSizes = []; // of the blocks before it, oldest first

  // Beyond what is kept, the oldest full blocks go.
  function forgetOldest() {
    while (characters > kept && blockSizes.length > 0) {
      characters -= /** @type {number} */ (blockSizes.shift());
      element.removeChild(/** @type {ChildNode} */ (element.firstChild));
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

  /**
   * @param {Node} node
   * @param {number} length
   * @param {boolean} endsLine
   */
  function append(node, length, endsLine) {
    if (!block) {
      block = element.appendChild(document.createElement('div'));
      blockSize = 0;
    }
    block.appendChild(node);
    blockSize += length;
    characters += length;
    if (endsLine) lineEnded();
    else forgetOldest();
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

  // Text that goes on the open line led by tabs, up to its line end.
  // A word with a hyphen in it ("(1-7):", "C-command") is kept whole:
  // a narrow screen breaks the line at a space instead.
  /** @param {string} value */
  function intoOpenLine(value) {
    const line = /** @type {HTMLElement} */ (openLine);
    let at = 0;
    for (const match of value.matchAll(HYPHENATED)) {
      if (match.index > at) line.appendChild(document.createTextNode(value.slice(at, match.index)));
      const word = document.createElement('span');
      word.className = 'word';
      word.textContent = match[0];
      line.appendChild(word);
      at = match.index + match[0].length;
    }
    if (at < value.length) line.appendChild(document.createTextNode(value.slice(at)));
    blockSize += value.length;
    characters += value.length;
    columns += value.length;
    if (value !== '') endsInSpace = value.endsWith(' ');
  }

  // The open line, and its paragraph, end.
  function closeLine() {
    openLine = null;
    softEnd = null;
    atLineStart = true;
    lineEnded();
  }

  // The widest line of the open paragraph so far, its characters after
  // the tabs but for a space it ends in, which takes no room at the end of
  // a row.
  /** @param {number} width */
  function widen(width) {
    if (width <= widest || !openLine) return;
    widest = width;
    openLine.style.setProperty('--widest', String(widest));
  }

  // The open line has ended in a space: a line at the same tabs goes on in
  // the same paragraph, its line end and tabs a soft end of the row, and
  // the spaces after the tabs kept as wide as they are where the lines are
  // kept. Any other closes it. Where the next line starts.
  /**
   * @param {string} value
   * @param {number} start
   * @returns {number}
   */
  function goOnOrClose(value, start) {
    let tabs = 0;
    while (value[start + tabs] === '\t') tabs += 1;
    let spaces = 0;
    while (value[start + tabs + spaces] === ' ') spaces += 1;
    const next = value[start + tabs + spaces];
    if (!openLine || !softEnd || tabs !== lineTabs || next === undefined || next === '\n') {
      closeLine();
      return start;
    }
    const soft = document.createElement('span');
    soft.className = 'soft';
    soft.style.setProperty('--columns', String(columns));
    openLine.replaceChild(soft, softEnd);
    soft.textContent = `\n${value.slice(start, start + tabs)}`;
    widen(columns - 1);
    if (spaces > 0) {
      const pad = openLine.appendChild(document.createElement('span'));
      pad.className = 'pad';
      pad.style.setProperty('--spaces', String(spaces));
      pad.textContent = value.slice(start + tabs, start + tabs + spaces);
    }
    blockSize += tabs + spaces;
    characters += tabs + spaces;
    columns = spaces;
    softEnd = null;
    return start + tabs + spaces;
  }

  /** @param {string} value */
  function text(value) {
    if (!shown) {
      plainText(value);
      return;
    }
    let start = 0;
    while (start < value.length) {
      if (softEnd) {
        start = goOnOrClose(value, start);
        continue;
      }
      if (openLine) {
        const lineEnd = value.indexOf('\n', start);
        if (lineEnd < 0) {
          intoOpenLine(value.slice(start));
          return;
        }
        // A line that ends in a space may go on in the next; its line end
        // is a node of its own, which becomes the soft end if it does.
        const inSpace = lineEnd > start ? value[lineEnd - 1] === ' ' : endsInSpace;
        if (widest > 0 && !inSpace) widen(columns + (lineEnd - start));
        if (inSpace) {
          intoOpenLine(value.slice(start, lineEnd));
          softEnd = openLine.appendChild(document.createTextNode('\n'));
          blockSize += 1;
          characters += 1;
        } else {
          intoOpenLine(value.slice(start, lineEnd + 1));
          closeLine();
        }
        start = lineEnd + 1;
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
      openLine = document.createElement('span');
      openLine.className = 'hang';
      openLine.style.setProperty('--tabs', String(tabs));
      append(openLine, 0, false);
      atLineStart = false;
      lineTabs = tabs;
      columns = -tabs;
      widest = 0;
      endsInSpace = false;
    }
  }

  // What was typed goes on the line it was typed on, its line end with it.
  /** @param {string} value */
  function typed(value) {
    if (softEnd) closeLine();
    const span = document.createElement('span');
    span.className = 'typed';
    if (openLine) {
      const lineEnd = value.indexOf('\n');
      const onLine = lineEnd < 0 ? value : value.slice(0, lineEnd + 1);
      span.textContent = onLine;
      openLine.appendChild(span);
      blockSize += onLine.length;
      characters += onLine.length;
      if (lineEnd < 0) return;
      closeLine();
      if (onLine.length < value.length) typed(value.slice(onLine.length));
      return;
    }
    span.textContent = value;
    append(span, value.length, value.endsWith('\n'));
    atLineStart = value.endsWith('\n');
  }

  // The drawing's lines stay whole however narrow the page (they are at
  // most 35 columns). For assistive technology it is an image of the
  // tree named by its bracket notation, and the lines themselves are
  // hidden.
  /**
   * @param {string} value
   * @param {string} notation
   */
  function drawing(value, notation) {
    if (softEnd) closeLine();
    openLine = null;
    const span = document.createElement('span');
    span.className = 'drawing';
    span.setAttribute('role', 'img');
    span.setAttribute('aria-label', `Tree: ${notation}`);
    const lines = document.createElement('span');
    lines.setAttribute('aria-hidden', 'true');
    if (shown) {
      latestTree = { image: span, places: drawNodes(lines, value, nodesNoted ?? []) };
    } else {
      lines.textContent = value;
      latestTree = { image: span, places: new Map() };
    }
    nodesNoted = null;
    span.appendChild(lines);
    append(span, value.length, value.endsWith('\n'));
    atLineStart = value.endsWith('\n');
  }

  // A note from the library, in its place among the output: a drawing's
  // nodes, the question a drawing is asked on, the verdict to mark on it.
  // Others are passed over.
  /** @param {import('./notes.js').TrevikoNote} value */
  function note(value) {
    if (value.kind === 'drawing') {
      nodesNoted = value.nodes;
    } else if (value.kind === 'question') {
      askedTree = latestTree;
    } else if (value.kind === 'verdict' && askedTree) {
      markTree(askedTree.places, value);
      askedTree.image.setAttribute('aria-description', marksInWords(value));
      markedTree = askedTree.image;
    }
  }

  /** @param {TranscriptEntry} item */
  function draw(item) {
    if (item.kind === 'note') note(item.note);
    else if (item.kind === 'drawing') drawing(item.text, item.notation);
    else if (item.kind === 'typed') typed(item.text);
    else text(item.text);
  }

  // Entries wait to be drawn until the page's next task, all at once, so
  // a flood of output is laid out once a task, and only as much of it as
  // will be kept is drawn at all.
  // Those before `skipped` will not be kept, and are not drawn.
  /** @type {TranscriptEntry[]} */
  const waiting = [];
  let skipped = 0;
  let waitingCharacters = 0;
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let timer;

  function flush() {
    clearTimeout(timer);
    timer = undefined;
    if (waiting.length === 0) return;
    // A paragraph does not go on past text that is not drawn.
    if (skipped > 0 && softEnd) closeLine();
    for (let at = skipped; at < waiting.length; at += 1) draw(waiting[at]);
    waiting.length = 0;
    skipped = 0;
    waitingCharacters = 0;
    drawn();
  }

  /** @param {TranscriptEntry} item */
  function entry(item) {
    if (item.text === '' && item.kind !== 'note') return;
    waiting.push(item);
    waitingCharacters += item.text.length;
    while (waitingCharacters - waiting[skipped].text.length >= kept) {
      waitingCharacters -= waiting[skipped].text.length;
      skipped += 1;
    }
    if (timer === undefined) timer = setTimeout(flush, shown ? 0 : UNSEEN_DELAY);
  }

  function clear() {
    clearTimeout(timer);
    timer = undefined;
    waiting.length = 0;
    skipped = 0;
    waitingCharacters = 0;
    element.textContent = '';
    characters = 0;
    block = null;
    blockSizes.length = 0;
    openLine = null;
    softEnd = null;
    atLineStart = true;
    nodesNoted = null;
    latestTree = null;
    askedTree = null;
    markedTree = null;
  }

  return {
    entry,
    typed: (/** @type {string} */ text) => entry({ kind: 'typed', text }),
    flush,
    clear,
    // The drawing the latest verdict is marked on, once drawn, or null.
    marked: () => markedTree,
  };
}

export { createTranscriptLog };
