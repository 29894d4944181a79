// @ts-check
// One run of the tutor at a time and what the views share of it: the input
// waiting for the tutor, the pace at which output may come (a read waits
// until the view on show has caught up with everything written so far),
// and the transcript, from which a view shown later draws the whole
// session.
//
// The transcript is a list of entries, oldest first:
//   { kind: 'text', bytes, text }     output, as the tutor wrote it
//   { kind: 'drawing', bytes, text, notation }
//                                     a tree drawing's lines, whole, with the
//                                     tree in bracket notation
//   { kind: 'note', note, text: '' }  a note from runTreviko's io.note, as
//                                     notes.js types it, where it came among
//                                     the output (a drawing's note comes just
//                                     before its entry)
//   { kind: 'typed', text }           input a view sent, as it was echoed
// `text` is the bytes decoded as UTF-8, in order across entries, so a
// character cut between two writes belongs to the later entry.
//
// A view is an object with
//   show(transcript, draft) -> Promise   draws the whole transcript afresh,
//                                        with `draft` as the line begun
//   output(entry) -> Promise | undefined draws a new output entry; settles
//                                        once the view is ready for more:
//                                        the entry drawn, or to be drawn
//                                        before the page is next painted
// A view draws its own echo: what it sends, it has already shown.
//
// The page's other views' members (hide, focus, input, statusHint) are the
// page's: see View below.

/**
 * @typedef {import('../core/notes.js').TrevikoNote} TrevikoNote
 * The io of runTreviko (run_treviko.js) as a run of the session hands it
 * out: its notes are taken as the page's typed notes, parsed where they
 * arrive (page.js).
 * @typedef {Omit<import('../../run_treviko.js').TrevikoIo, 'note'> & { note: (note: TrevikoNote) => void }} TrevikoIo
 * @typedef {{ kind: 'text', bytes: Uint8Array, text: string }
 *   | { kind: 'drawing', bytes: Uint8Array, text: string, notation: string }
 *   | { kind: 'note', note: TrevikoNote, text: '' }
 *   | { kind: 'typed', text: string }} TranscriptEntry
 * @typedef {import('../core/line_discipline.js').Input} Input a byte array, or the end of input
 *
 * @typedef {object} View
 * @property {(transcript: TranscriptEntry[], draft: string) => Promise<void>} show
 * @property {(entry: TranscriptEntry) => Promise<void> | undefined} output
 * @property {() => string} hide takes the view off the page; returns the line begun in it
 * @property {() => void} focus
 * @property {() => HTMLElement | null} input the element that takes the keys, once there is one
 * @property {string} statusHint how to end a session in this view, for the status line
 *
 * What a view is given of the session, by the page.
 * @typedef {object} SessionHost
 * @property {(chunk: Input) => TranscriptEntry | null} send
 * @property {boolean} ended
 * @property {() => void} restart
 */
// Marks the end of input among what is sent: the line discipline's mark.
import { END_OF_INPUT } from '../core/line_discipline.js';

// The tutor gets at most this many bytes a read, so the output it makes
// before it asks again stays small enough for the view to keep up.
const READ_LIMIT = 4096;
// Characters of transcript kept for a view shown later: the oldest entries
// go once it holds more, as a terminal's scrollback forgets its top.
const TRANSCRIPT_LIMIT = 1 << 21;

// Byte arrays as one, in order; a single one as it is.
/** @param {Uint8Array[]} parts */
function joinBytes(parts) {
  if (parts.length === 1) return parts[0];
  const joined = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    joined.set(part, at);
    at += part.length;
  }
  return joined;
}

/**
 * What a session needs of a view: the rest of View is the page's.
 * @typedef {Pick<View, 'show' | 'output'>} SessionView
 *
 * One run of the tutor, from its start to its end or until a new one
 * replaces it: its io, what it has written, and the input waiting for it.
 * @typedef {object} Run
 * @property {TrevikoIo} io what the run's tutor reads, writes and notes through
 * @property {(chunk: Input) => TranscriptEntry | null} send
 * @property {(promise: Promise<void> | undefined) => void} drawnBy the view settles `promise` once it has caught up
 * @property {() => TranscriptEntry[]} entries the transcript kept, oldest first
 * @property {() => void} replace a new run takes over: this one reads the end of its input, and its
 *   output goes nowhere
 * @property {(error: Error | null) => void} finish the tutor has returned, or failed
 * @property {() => boolean} ended
 */

/**
 * @param {() => SessionView | null} viewOf the view on show, if any
 * @param {(error: Error | null) => void} onEnded called when the run ends while it is the session's
 * @returns {Run}
 */
function createRun(viewOf, onEnded) {
  /** @type {Input[]} */
  const input = []; // oldest first
  /** @type {((chunk: Uint8Array) => void) | null} */
  let waiting = null; // the pending read's resolve
  /** @type {Promise<void>} */
  let drawn = Promise.resolve(); // settles once the view has caught up
  let ended = false;
  let replaced = false;
  /** @type {TranscriptEntry[]} */
  let transcript = [];
  // The transcript's oldest entry still kept: entries go from the front
  // by this count, and the list is cut down now and then, so that
  // forgetting one is not a copy of all the rest.
  let first = 0;
  let characters = 0;
  const decoder = new TextDecoder();
  // A line is sent whole, so what is typed decodes a chunk at a time.
  const typedDecoder = new TextDecoder();
  /** @type {{ notation: string, left: number, parts: Uint8Array[] } | null} */
  let drawing = null; // the drawing being written: notation, bytes left, parts

  /** @param {Promise<void> | undefined} promise */
  function drawnBy(promise) {
    // A view that fails to draw (a terminal that could not load) must not
    // stop the tutor: the transcript has the output all the same.
    if (promise) drawn = Promise.resolve(promise).catch(() => {});
  }

  /** @param {TranscriptEntry} entry */
  function record(entry) {
    transcript.push(entry);
    characters += entry.text.length;
    while (characters > TRANSCRIPT_LIMIT && transcript.length - first > 1) {
      characters -= transcript[first].text.length;
      first += 1;
    }
    if (first > 1024 && first * 2 > transcript.length) {
      transcript = transcript.slice(first);
      first = 0;
    }
  }

  /** @param {TranscriptEntry} entry */
  function emit(entry) {
    record(entry);
    const view = viewOf();
    if (view) drawnBy(view.output(entry));
  }

  /** @param {Uint8Array} bytes */
  const decoded = (bytes) => decoder.decode(bytes, { stream: true });

  function finishDrawing() {
    const { parts, notation } = /** @type {NonNullable<typeof drawing>} */ (drawing);
    drawing = null;
    const bytes = joinBytes(parts);
    const text = decoded(bytes);
    emit({ kind: 'drawing', bytes, text, notation });
  }

  /** @param {Uint8Array} bytes */
  function write(bytes) {
    if (replaced) return false;
    let at = 0;
    while (at < bytes.length) {
      if (drawing) {
        const take = Math.min(drawing.left, bytes.length - at);
        drawing.parts.push(bytes.subarray(at, at + take));
        drawing.left -= take;
        at += take;
        if (drawing.left === 0) finishDrawing();
      } else {
        const text = at === 0 ? bytes : bytes.subarray(at);
        emit({ kind: 'text', bytes: text, text: decoded(text) });
        at = bytes.length;
      }
    }
    return true;
  }

  /**
   * A note is recorded where it came; a drawing's also says how many bytes
   * of output the drawing is.
   * @param {TrevikoNote} note
   */
  function note(note) {
    if (replaced) return;
    if (note.kind === 'drawing') {
      if (drawing) finishDrawing();
      drawing = { notation: note.notation, left: note.size, parts: [] };
      if (!(note.size > 0)) finishDrawing();
    }
    emit({ kind: 'note', note, text: '' });
  }

  function deliver() {
    if (!waiting || input.length === 0) return;
    let chunk = input[0];
    if (chunk !== END_OF_INPUT && chunk.length > READ_LIMIT) {
      input[0] = chunk.subarray(READ_LIMIT);
      chunk = chunk.subarray(0, READ_LIMIT);
    } else {
      input.shift();
    }
    const resolve = waiting;
    waiting = null;
    resolve(chunk === END_OF_INPUT ? new Uint8Array(0) : chunk);
  }

  async function read() {
    // The view first catches up with everything written so far, so a
    // flood of output waits in the tutor rather than piling up here.
    for (let seen = null; seen !== drawn;) {
      seen = drawn;
      await seen;
    }
    return new Promise((/** @type {(chunk: Uint8Array) => void} */ resolve) => {
      waiting = resolve;
      // A run that was replaced meanwhile reads the end of its input.
      if (replaced) input.push(END_OF_INPUT);
      deliver();
    });
  }

  return {
    io: { read, write, note },
    send(chunk) {
      if (ended) return null;
      input.push(chunk);
      /** @type {TranscriptEntry | null} */
      let entry = null;
      if (chunk !== END_OF_INPUT) {
        entry = { kind: 'typed', text: typedDecoder.decode(chunk) };
        record(entry);
      }
      deliver();
      return entry;
    },
    drawnBy,
    entries: () => transcript.slice(first),
    replace() {
      replaced = true;
      if (ended) return;
      input.push(END_OF_INPUT);
      deliver();
    },
    finish(error) {
      if (drawing) finishDrawing();
      ended = true;
      if (!replaced) onEnded(error);
    },
    ended: () => ended,
  };
}

/**
 * @param {(io: TrevikoIo) => Promise<number>} runTreviko
 * @param {{ onEnded: (error: Error | null) => void }} events
 */
function createSessions(runTreviko, { onEnded }) {
  /** @type {Run | null} */
  let current = null;
  /** @type {SessionView | null} */
  let view = null;

  // Starts a new run; one still going reads the end of its input at once,
  // and its output from now on goes nowhere.
  function start() {
    current?.replace();
    const run = createRun(() => view, onEnded);
    current = run;
    if (view) run.drawnBy(view.show([], ''));
    Promise.resolve()
      .then(() => runTreviko(run.io))
      .then(
        () => run.finish(null),
        (error) => run.finish(error || new Error('the tutor failed')),
      );
  }

  // Sends input to the tutor: a byte array or END_OF_INPUT. Returns the
  // transcript's entry for typed bytes, for the view to show, or null for
  // the end of input and for input that no run takes.
  /** @param {Input} chunk */
  const send = (chunk) => (current ? current.send(chunk) : null);

  // Puts `next` on show, drawing the transcript so far with `draft` as
  // the line begun, and sends it the output from now on.
  /**
   * @param {SessionView} next
   * @param {string} [draft]
   */
  function showIn(next, draft) {
    view = next;
    const run = current;
    const shown = next.show(run ? run.entries() : [], draft || '');
    run?.drawnBy(shown);
    return shown;
  }

  return {
    start,
    send,
    showIn,
    get ended() {
      return !current || current.ended();
    },
  };
}

export { createSessions, joinBytes, END_OF_INPUT };
