// @ts-check
// Beside the terminal, the tree of the question in hand, drawn
// (drawn_tree.js): a click on a node types its name and a space at the
// terminal, as the keys would, and Backspace takes it back as it takes
// back any key; once the answer is judged, the tree shows its marks. The
// tree keeps no picks of its own: what is typed is the terminal's line.
// Drawn in the next task for the latest note, once however many came in
// between: a long paste asks thousands of questions between two frames.
import { createDrawnTree } from './drawn_tree.js';
import { inNextTask } from './schedule.js';

/** @typedef {import('./notes.js').TrevikoNote} TrevikoNote */
/** @typedef {import('./notes.js').DrawingNote} DrawingNote */

/**
 * @param {object} parts
 * @param {HTMLElement} parts.place where the tree goes
 * @param {(keys: string) => void} parts.type types keys at the terminal
 * @param {() => void} parts.focusTerminal gives the terminal the focus back
 */
export function createTerminalTree({ place, type, focusTerminal }) {
  /** @type {DrawingNote | null} */
  let drawing = null;
  /** @type {{ drawing: DrawingNote, marks: import('./drawn_tree.js').TreeMarks } | null} */
  let wanted = null;
  /** @type {DrawingNote | null} the tree on show */
  let drawn = null;
  const tree = createDrawnTree({
    name: 'The tree: click a node to type its name',
    id: 'terminal-tree',
    pick(name, byKey) {
      type(`${name} `);
      if (!byKey) focusTerminal();
    },
  });
  place.append(tree.element);
  place.hidden = true;

  // A draw is waiting in the next task; a new session drops it.
  let waiting = false;
  let session = 0;
  const drawLatest = () => {
    if (!wanted) return;
    if (wanted.drawing !== drawn) tree.draw(wanted.drawing);
    drawn = wanted.drawing;
    tree.mark(wanted.marks);
    place.hidden = false;
  };
  function soon() {
    if (waiting) return;
    waiting = true;
    const of = session;
    inNextTask(() => {
      waiting = false;
      if (of === session) drawLatest();
    });
  }

  /** @param {TrevikoNote} note */
  function note(note) {
    if (note.kind === 'drawing') drawing = note;
    else if (note.kind === 'question' && drawing) wanted = { drawing, marks: {} };
    else if (note.kind === 'verdict' && drawing) {
      wanted = { drawing, marks: { asked: [note.node], right: note.right, picked: note.yours, judged: true } };
    } else return;
    soon();
  }

  // A new session: no tree until its first question.
  function clear() {
    drawing = null;
    wanted = null;
    drawn = null;
    session += 1;
    waiting = false;
    place.hidden = true;
  }

  return { note, clear };
}
