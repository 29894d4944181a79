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
 * @typedef {import('./notes.js').TrevikoNote} TrevikoNote
 * The io of runTreviko (run_treviko.js) as a run of the session hands it
 * out: its notes are taken as the page's typed notes, parsed where they
 * arrive (page.js).
 * @typedef {Omit<import('../run_treviko.js').TrevikoIo, 'note'> & { note: (note: TrevikoNote) => void }} TrevikoIo
 * @typedef {{ kind: 'text', bytes: Uint8Array, text: string }
 *   | { kind: 'drawing', bytes: Uint8Array, text: string, notation: string }
 *   | { kind: 'note', note: TrevikoNote, text: '' }
 *   | { kind: 'typed', text: string }} TranscriptEntry
 * @typedef {Uint8Array | typeof END_OF_INPUT} Input a byte array, or the end of input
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
import { END_OF_INPUT } from './line_discipline.js';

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
 * @param {(io: TrevikoIo) => Promise<number>} runTreviko
 * @param {{ onEnded: (error: Error | null) => void }} events
 */
function createSessions(runTreviko, { onEnded }) {
  let current = null;
  let view = null;
  // A line is sent whole, so what is typed decodes a chunk at a time.
  const typedDecoder = new TextDecoder();

  function newRun() {
    return {
      input: [], // byte arrays and END_OF_INPUT, oldest first
      waiting: null, // the pending read's resolve
      drawn: Promise.resolve(), // settles once the view has caught up
      ended: false,
      transcript: [],
      // The transcript's oldest entry still kept: entries go from the front
      // by this count, and the list is cut down now and then, so that
      // forgetting one is not a copy of all the rest.
      first: 0,
      characters: 0,
      decoder: new TextDecoder(),
      drawing: null, // the drawing being written: notation, bytes left, parts
    };
  }

  function drawnBy(run, promise) {
    // A view that fails to draw (a terminal that could not load) must not
    // stop the tutor: the transcript has the output all the same.
    if (promise) run.drawn = Promise.resolve(promise).catch(() => {});
  }

  function record(run, entry) {
    run.transcript.push(entry);
    run.characters += entry.text.length;
    while (run.characters > TRANSCRIPT_LIMIT && run.transcript.length - run.first > 1) {
      run.characters -= run.transcript[run.first].text.length;
      run.first += 1;
    }
    if (run.first > 1024 && run.first * 2 > run.transcript.length) {
      run.transcript = run.transcript.slice(run.first);
      run.first = 0;
    }
  }

  function emit(run, kind, bytes, notation) {
    const entry = { kind, bytes, text: run.decoder.decode(bytes, { stream: true }) };
    if (kind === 'drawing') entry.notation = notation;
    record(run, entry);
    if (view) drawnBy(run, view.output(entry));
  }

  function finishDrawing(run) {
    const { parts, notation } = run.drawing;
    run.drawing = null;
    emit(run, 'drawing', joinBytes(parts), notation);
  }

  function write(run, bytes) {
    if (run !== current) return false;
    let at = 0;
    while (at < bytes.length) {
      if (run.drawing) {
        const take = Math.min(run.drawing.left, bytes.length - at);
        run.drawing.parts.push(bytes.subarray(at, at + take));
        run.drawing.left -= take;
        at += take;
        if (run.drawing.left === 0) finishDrawing(run);
      } else {
        emit(run, 'text', at === 0 ? bytes : bytes.subarray(at));
        at = bytes.length;
      }
    }
    return true;
  }

  function drawing(run, notation, size) {
    if (run !== current) return;
    if (run.drawing) finishDrawing(run);
    run.drawing = { notation, left: size, parts: [] };
    if (!(size > 0)) finishDrawing(run);
  }

  /**
   * A note is recorded where it came; a drawing's also says how many bytes
   * of output the drawing is.
   * @param {object} run
   * @param {TrevikoNote} note
   */
  function noted(run, note) {
    if (run !== current) return;
    if (note.kind === 'drawing') drawing(run, note.notation, note.size);
    const entry = { kind: 'note', note, text: '' };
    record(run, entry);
    if (view) drawnBy(run, view.output(entry));
  }

  function deliver(run) {
    if (!run.waiting || run.input.length === 0) return;
    let chunk = run.input[0];
    if (chunk !== END_OF_INPUT && chunk.length > READ_LIMIT) {
      run.input[0] = chunk.subarray(READ_LIMIT);
      chunk = chunk.subarray(0, READ_LIMIT);
    } else {
      run.input.shift();
    }
    const resolve = run.waiting;
    run.waiting = null;
    resolve(chunk === END_OF_INPUT ? new Uint8Array(0) : chunk);
  }

  async function read(run) {
    // The view first catches up with everything written so far, so a
    // flood of output waits in the tutor rather than piling up here.
    for (let seen = null; seen !== run.drawn;) {
      seen = run.drawn;
      await seen;
    }
    return new Promise((resolve) => {
      run.waiting = resolve;
      // A run that was replaced meanwhile reads the end of its input.
      if (run !== current) run.input.push(END_OF_INPUT);
      deliver(run);
    });
  }

  function finished(run, error) {
    if (run.drawing) finishDrawing(run);
    run.ended = true;
    if (run === current) onEnded(error);
  }

  // Starts a new run; one still going reads the end of its input at once,
  // and its output from now on goes nowhere.
  function start() {
    const old = current;
    if (old && !old.ended) {
      old.input.push(END_OF_INPUT);
      deliver(old);
    }
    const run = newRun();
    current = run;
    if (view) drawnBy(run, view.show([], ''));
    const io = {
      read: () => read(run),
      write: (bytes) => write(run, bytes),
      note: (note) => noted(run, note),
    };
    Promise.resolve()
      .then(() => runTreviko(io))
      .then(
        () => finished(run, null),
        (error) => finished(run, error || new Error('the tutor failed')),
      );
  }

  // Sends input to the tutor: a byte array or END_OF_INPUT. Returns the
  // transcript's entry for typed bytes, for the view to show, or null for
  // the end of input and for input that no run takes.
  function send(chunk) {
    const run = current;
    if (!run || run.ended) return null;
    run.input.push(chunk);
    /** @type {TranscriptEntry | null} */
    let entry = null;
    if (chunk !== END_OF_INPUT) {
      entry = { kind: 'typed', text: typedDecoder.decode(chunk) };
      record(run, entry);
    }
    deliver(run);
    return entry;
  }

  // Puts `next` on show, drawing the transcript so far with `draft` as
  // the line begun, and sends it the output from now on.
  function showIn(next, draft) {
    view = next;
    const run = current;
    const shown = next.show(run ? run.transcript.slice(run.first) : [], draft || '');
    if (run) drawnBy(run, shown);
    return shown;
  }

  return {
    start,
    send,
    showIn,
    get ended() {
      return !current || current.ended;
    },
  };
}

export { createSessions, joinBytes, END_OF_INPUT };
