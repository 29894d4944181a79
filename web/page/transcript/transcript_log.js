// @ts-check
// A session's transcript as text in the page, inside an element that is a
// live region (role="log"): the tutor's output as it wrote it, each typed
// line where it was typed, and each tree drawing in an element of its own
// that assistive technology reads as the tree in bracket notation, the
// drawing's lines themselves hidden from it. The element's text is exactly
// the transcript's text, so its lines are the lines a terminal shows.
//
// A line that begins with tabs, with the lines its paragraph goes on in,
// is an element of its own (transcript_paragraph.js). Each node's name in a drawing is an element of its own too, where the
// library's note says it stands, so that an answer's verdict can be marked
// on the tree it was asked on.
//
// Its parts: the layout of the text in blocks, the oldest forgotten
// (transcript_layout.js); the drawings with their nodes and marks
// (createDrawnTrees); and the entries waiting to be drawn, those that will
// not be kept left out (createWaiting). A log cleared starts them anew.
import { forTheEye, span } from '../widgets/elements.js';
import { createLayout } from './transcript_layout.js';
import { createNoteTracker } from '../core/note_tracker.js';
import { drawNodes, markTree, marksInWords } from '../widgets/tree_marks.js';

// A log for assistive technology alone draws this many milliseconds after
// its first entry waiting, not before the screen beside it has drawn the
// same output, and a flood of output in fewer pieces.
const UNSEEN_DELAY = 50;

/**
 * A drawing on the page and each of its nodes' elements, by name.
 * @typedef {{ image: HTMLElement, places: import('../widgets/tree_marks.js').NodePlaces }} DrawnTree
 * @typedef {import('../session/session.js').TranscriptEntry} TranscriptEntry
 *
 * @typedef {object} DrawnTrees
 * @property {(value: string, notation: string) => HTMLElement} drawing a drawing's element, to go on the page
 * @property {(value: import('../core/notes.js').TrevikoNote) => void} note
 * @property {HTMLElement | null} marked the drawing the latest verdict was marked on
 *
 * @typedef {object} Waiting
 * @property {(item: TranscriptEntry) => void} add
 * @property {readonly TranscriptEntry[]} entries
 * @property {number} skipped those before it will not be kept, and are not drawn
 */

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
  /** @type {import('../core/notes.js').DrawingNote | null} */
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
