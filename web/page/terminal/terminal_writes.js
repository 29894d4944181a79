// @ts-check
// What to draw on the terminal, gathered while the tutor writes and handed
// to the terminal once the task's writes are done: a drawing of a tree
// comes as a write of its own, and xterm.js's cost is by the write. A tree
// among them has its top line marked once the terminal has taken in
// everything before it, with its cursor where that left it, if it is still
// one of the trees kept by then.
import { joinBytes } from '../session/session.js';

/** @typedef {import('./terminal_marks.js').MarkedTree} MarkedTree */

/**
 * The writes of one showing of the session; a new showing makes new ones,
 * once these are disposed of.
 * @param {import('@xterm/xterm').Terminal} term
 * @param {import('./terminal_marks.js').TerminalMarks} marks the trees' marks, of the same showing
 * @param {{ ends: () => string, done: () => void }} hooks ends: what to draw last, once the task's
 *   output is done (the line begun, back); done: called once the terminal has taken in a task's writes
 */
export function createTerminalWrites(term, marks, { ends, done }) {
  /** @type {(string | Uint8Array | MarkedTree)[]} */
  let gathered = [];
  /** @type {Promise<void>} */
  let lastDrawn = Promise.resolve();
  let disposed = false;

  /** @param {() => void} resolve */
  function writeGathered(resolve) {
    if (disposed) {
      resolve();
      return;
    }
    draw(ends());
    // Byte arrays next to each other go as one.
    /** @type {(string | Uint8Array | (() => void))[]} */
    const writes = [];
    /** @type {Uint8Array[]} */
    let bytes = [];
    const writeBytes = () => {
      if (bytes.length === 0) return;
      writes.push(joinBytes(bytes));
      bytes = [];
    };
    for (const part of gathered) {
      if (part instanceof Uint8Array) {
        bytes.push(part);
      } else if (typeof part === 'string') {
        writeBytes();
        writes.push(part);
      } else if (marks.keeps(part)) {
        writeBytes();
        writes.push(() => marks.place(part));
      }
    }
    writeBytes();
    gathered = [];
    const finished = () => {
      done();
      resolve();
    };
    if (writes.length === 0) finished();
    writes.forEach((part, index) => {
      const last = index === writes.length - 1;
      if (typeof part === 'function') term.write('', last ? () => (part(), finished()) : part);
      else term.write(part, last ? finished : undefined);
    });
  }

  /** @param {string | Uint8Array | MarkedTree} data */
  function draw(data) {
    if ((typeof data === 'string' || data instanceof Uint8Array) && data.length === 0) return;
    if (gathered.length === 0) lastDrawn = new Promise((resolve) => queueMicrotask(() => writeGathered(resolve)));
    gathered.push(data);
  }

  return {
    draw,
    // Settles once everything drawn so far is on the terminal.
    drawn: () => lastDrawn,
    // What is gathered is dropped, and goes to no terminal.
    dispose() {
      disposed = true;
      gathered = [];
    },
  };
}
