// @ts-check
// Beside the terminal, the tree of the question in hand, drawn
// (drawn_tree.js): a click on a node types its name and a space at the
// terminal, as the keys would, and Backspace takes it back as it takes
// back any key; once the answer is judged, the tree shows its marks. The
// tree keeps no picks of its own: what is typed is the terminal's line.
// Drawn in the next task for the latest note, once however many came in
// between: a long paste asks thousands of questions between two frames.
import { createDrawnTree } from '../widgets/drawn_tree.js';
import { inNextTask } from '../core/schedule.js';
import { newVerdict } from '../core/note_tracker.js';

/** @typedef {import('../core/notes.js').DrawingNote} DrawingNote */

/**
 * @param {object} parts
 * @param {HTMLElement} parts.place where the tree goes
 * @param {(keys: string) => void} parts.type types keys at the terminal
 * @param {() => void} parts.focusTerminal gives the terminal the focus back
 */
export function createTerminalTree({ place, type, focusTerminal }) {
  /** @type {{ drawing: DrawingNote, marks: import('../widgets/drawn_tree.js').TreeMarks } | null} */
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

  /**
   * The tree a question is asked on, unmarked; the tree a verdict judged,
   * marked.
   * @type {import('../core/note_tracker.js').Listener}
   */
  function noted(now, before) {
    const { asked, judged } = now;
    if (newVerdict(now, before) && judged?.on) {
      const { verdict } = judged;
      wanted = {
        drawing: judged.on,
        marks: { asked: [verdict.node], right: verdict.right, picked: verdict.yours, judged: true },
      };
    } else if (asked !== before.asked && asked?.on) {
      wanted = { drawing: asked.on, marks: {} };
    } else if (now.drawing === before.drawing) {
      return;
    }
    soon();
  }

  // A new session: no tree until its first question.
  function clear() {
    wanted = null;
    drawn = null;
    session += 1;
    waiting = false;
    place.hidden = true;
  }

  return { noted, clear };
}
