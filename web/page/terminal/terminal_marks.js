// @ts-check
// The marks on the trees in the terminal. Each drawing is noted just before
// its lines; once they are on the terminal, a marker on its top line keeps
// where it is as the terminal scrolls. A question is asked on the last tree
// drawn, and its verdict marked there: the node asked about, the right
// nodes and the wrong picks, over the letters, which stay as the tutor
// wrote them, each a decoration on a marker of its own line. The terminal
// moves every marker at every line it scrolls, and a long paste of answers
// draws thousands of trees: only the latest trees are kept, and a mark is
// put on once the writes that hold its tree are done, so that the trees
// gone by then cost nothing.

import { createNoteTracker, newVerdict } from '../core/note_tracker.js';

const MARKED_TREES = 8;

/**
 * A tree drawn, or about to be: its nodes, the marker on its top line once
 * its lines are on the terminal, the marks put on, and those to put on, as
 * [name, kind].
 * @typedef {{ nodes: import('../core/notes.js').DrawnNode[], top: import('@xterm/xterm').IMarker | undefined,
 *   marks: { decoration: import('@xterm/xterm').IDecoration, marker: import('@xterm/xterm').IMarker }[],
 *   coming: [string, string][] }} MarkedTree
 */

/**
 * The marks of one showing of the session; a new showing makes new ones,
 * once these are disposed of.
 * @param {import('@xterm/xterm').Terminal} term
 */
export function createTerminalMarks(term) {
  // What the notes say, in their places among the output: the drawing
  // whose lines come next, until they have come.
  const tracker = createNoteTracker();
  /** @type {import('../core/notes.js').DrawingNote | null} */
  let comingDrawing = null;
  /** @type {MarkedTree | null} */
  let askedOn = null;
  /** @type {MarkedTree[]} */
  let trees = []; // oldest first: the last is the last drawn

  /** @param {MarkedTree} tree */
  function forget(tree) {
    for (const { decoration, marker } of tree.marks) {
      decoration.dispose();
      marker.dispose();
    }
    tree.top?.dispose();
  }

  /**
   * @param {MarkedTree} tree
   * @param {string} name
   * @param {string} kind
   */
  function mark(tree, name, kind) {
    const node = tree.nodes.find((each) => each.name === name);
    if (!node) return;
    // The node's line, as an offset from the cursor's; the tree's top is
    // marked by now (show()).
    const buffer = term.buffer.active;
    const marker = term.registerMarker(
      /** @type {import('@xterm/xterm').IMarker} */ (tree.top).line + node.line - (buffer.baseY + buffer.cursorY),
    );
    if (!marker) return;
    const decoration = term.registerDecoration({ marker, x: node.column, width: name.length, layer: 'top' });
    if (!decoration) {
      marker.dispose();
      return;
    }
    decoration.onRender((box) => box.classList.add('treviko-mark', `treviko-${kind}`));
    tree.marks.push({ decoration, marker });
  }

  // A question is asked on the last tree drawn; its verdict is marked there.
  tracker.subscribe((now, before) => {
    const { asked, judged } = now;
    if (now.drawing !== before.drawing) comingDrawing = now.drawing;
    if (asked && asked !== before.asked) {
      askedOn = trees.at(-1) ?? null;
      askedOn?.coming.push([asked.question.node, 'asked']);
    }
    if (judged && newVerdict(now, before) && askedOn) {
      for (const name of judged.verdict.right) askedOn.coming.push([name, 'right']);
      for (const name of judged.verdict.wrong) askedOn.coming.push([name, 'wrong']);
    }
  });

  return {
    /**
     * What a note says of the marks.
     * @param {import('../core/notes.js').TrevikoNote} note
     */
    note: (note) => tracker.note(note),
    /**
     * The noted drawing's lines have just been written: its tree, to be
     * placed once the terminal has taken them in; null when none was noted.
     * @returns {MarkedTree | null}
     */
    drawn() {
      if (!comingDrawing) return null;
      /** @type {MarkedTree} */
      const tree = { nodes: comingDrawing.nodes, top: undefined, marks: [], coming: [] };
      comingDrawing = null;
      trees.push(tree);
      while (trees.length > MARKED_TREES) forget(/** @type {MarkedTree} */ (trees.shift()));
      return tree;
    },
    /**
     * The terminal has taken in everything before the tree, its cursor at
     * the start of the line after the drawing. Later writes may have left
     * the tree behind by then.
     * @param {MarkedTree} tree
     */
    place(tree) {
      if (trees.includes(tree)) tree.top = term.registerMarker(-7);
    },
    /** Whether the tree is still one of those kept. @param {MarkedTree} tree */
    keeps: (tree) => trees.includes(tree),
    // The marks waiting for their trees' places, on.
    show() {
      for (const tree of trees) {
        if (tree.coming.length === 0 || !tree.top || tree.top.isDisposed) continue;
        for (const [name, kind] of tree.coming) mark(tree, name, kind);
        tree.coming = [];
      }
    },
    dispose() {
      for (const tree of trees) forget(tree);
      trees = [];
    },
  };
}

/** @typedef {ReturnType<typeof createTerminalMarks>} TerminalMarks */
