// @ts-check
// A terminal's cooked mode for the page: what a keystroke echoes, when a
// line goes to the tutor, and how an erased character leaves the screen.
// It knows nothing of the page: keystrokes come in as the strings the
// terminal reports, output as the tutor's bytes, and what it returns is text
// to draw and input to send. It keeps its own picture of the cursor (row and
// column, following the terminal's wrapping and tab stops, and the widths
// the terminal itself is given, from char_widths.js) so that Backspace can
// put the screen back as it was before the erased character was typed.

import { columnsOf, joins } from './char_widths.js';

// Marks the end of input in the list of what is sent.
const END_OF_INPUT = null;
/** @typedef {Uint8Array | typeof END_OF_INPUT} Input a byte array, or the end of input */

const ESC = 0x1b;

// xterm.js drops this one from whatever it is given to draw.
const NEVER_DRAWN = 0xfeff;

// Keys and pastes: C0 controls, DEL and C1 controls are never echoed or
// sent, apart from the tab and the few the line discipline acts on.
/** @param {number} codePoint */
function isControl(codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0);
}

/** @param {{ cols: number }} options */
function createLineDiscipline(options) {
  const cols = options.cols;
  const encoder = new TextEncoder();

  // The cursor as the terminal will have it once everything returned so
  // far is drawn. `col` reaches `cols` when the last column was just
  // written and the next character wraps; `row` counts rows since the
  // start and only grows.
  const cursor = { row: 0, col: 0 };

  // The width of what the terminal drew last, with whatever it joined to
  // it: a zero-width character goes into that cell (see joins()).
  /** @type {import('./char_widths.js').Width} */
  let lastWidth = 0;

  // The line being typed, one entry per erasable character (a code point
  // with the zero-width ones the terminal joined to it): its text and the
  // place where it was drawn, in three arrays rather than an object each,
  // since a paste may bring a megabyte. A column of -1 marks a character
  // that was not drawn: a tab with no column left, or a zero-width one that
  // the terminal would have joined to a character not of this line.
  /** @type {string[]} */
  const entryText = [];
  /** @type {number[]} */
  const entryRow = [];
  /** @type {number[]} */
  const entryCol = [];

  // Tutor output may arrive half-way through a multi-byte character.
  let pendingBytes = 0;
  let pendingCodePoint = 0;

  // The tutor's characters, drawn as the terminal draws them.
  /** @param {number} codePoint */
  function advance(codePoint) {
    if (codePoint === NEVER_DRAWN) return;
    if (isControl(codePoint)) {
      lastWidth = 0;
      return;
    }
    const width = columnsOf(codePoint);
    if (joins(width, lastWidth)) return;
    if (width === 0) {
      // Nothing to join: xterm.js gives it a cell of its own, and does not
      // wrap before it.
      cursor.col += 1;
      lastWidth = 0;
      return;
    }
    if (cursor.col + width > cols) {
      cursor.row += 1;
      cursor.col = 0;
    }
    cursor.col += width;
    lastWidth = width;
  }

  function tab() {
    const stop = Math.min(Math.floor(cursor.col / 8) * 8 + 8, cols - 1);
    cursor.col = Math.max(stop, Math.min(cursor.col, cols - 1));
    lastWidth = 0;
  }

  function newline() {
    cursor.row += 1;
    cursor.col = 0;
    lastWidth = 0;
  }

  /**
   * @param {string} text
   * @param {number} row
   * @param {number} col
   */
  function addEntry(text, row, col) {
    entryText.push(text);
    entryRow.push(row);
    entryCol.push(col);
  }

  function clearEntries() {
    entryText.length = 0;
    entryRow.length = 0;
    entryCol.length = 0;
  }

  // Moves the cursor back to where an entry was drawn and clears
  // everything from there on: what followed it was only the typed line.
  /** @param {number} index */
  function eraseFrom(index) {
    const row = entryRow[index];
    const col = entryCol[index];
    if (col < 0) return '';
    let text = '';
    const up = cursor.row - row;
    if (up > 0) text += `\x1b[${up}A`;
    text += `\x1b[${col + 1}G\x1b[J`;
    cursor.row = row;
    cursor.col = col;
    lastWidth = 0;
    return text;
  }

  function eraseLast() {
    const text = eraseFrom(entryText.length - 1);
    entryText.pop();
    entryRow.pop();
    entryCol.pop();
    return text;
  }

  // Takes the whole typed line off the screen.
  function eraseLine() {
    const first = entryCol.findIndex((col) => col >= 0);
    const text = first >= 0 ? eraseFrom(first) : '';
    clearEntries();
    return text;
  }

  // Returns what to draw for one typed character.
  /**
   * @param {string} character
   * @param {number} codePoint
   */
  function echoCharacter(character, codePoint) {
    if (codePoint === 0x09) {
      // With no column left to move to, the tab is sent but not drawn,
      // so erasing it has nothing to put back.
      if (cursor.col >= cols - 1) {
        addEntry(character, cursor.row, -1);
        return '';
      }
      addEntry(character, cursor.row, cursor.col);
      tab();
      return character;
    }
    if (codePoint === NEVER_DRAWN) {
      if (entryText.length > 0) entryText[entryText.length - 1] += character;
      else addEntry(character, cursor.row, -1);
      return '';
    }
    const width = columnsOf(codePoint);
    if (joins(width, lastWidth)) {
      // The terminal puts it in the cell of what it drew last: the line's
      // last character, which Backspace then takes back with it. Drawn
      // after a character not of this line (the prompt's last), it would
      // stay on the screen when erased, so it is sent but not drawn.
      const last = entryText.length - 1;
      if (last < 0) {
        addEntry(character, cursor.row, -1);
        return '';
      }
      entryText[last] += character;
      return entryCol[last] >= 0 ? character : '';
    }
    if (width === 0) {
      const last = entryText.length - 1;
      if (last >= 0) {
        // The terminal joins it to nothing (the line's last character is a
        // tab or zero-width, or an erasure's escape sequences came since
        // it was drawn), but it goes with that character all the same, as
        // Backspace takes it: what the line holds does not depend on what
        // was typed and erased before.
        entryText[last] += character;
        if (entryCol[last] < 0) return '';
        const before = columnsOf(/** @type {number} */ (entryText[last].codePointAt(0)));
        if (before > 0) {
          // Drawn again with it, so the terminal joins them, as when they
          // are typed one after the other.
          const text = eraseFrom(last) + entryText[last];
          cursor.col += before;
          lastWidth = before;
          return text;
        }
        if (cursor.col >= cols) return '';
        cursor.col += 1;
        return character;
      }
      // Nothing to join: a cell of its own, with no wrapping before it, so
      // none is left for it at the end of a row.
      if (cursor.col >= cols) {
        addEntry(character, cursor.row, -1);
        return '';
      }
      addEntry(character, cursor.row, cursor.col);
      cursor.col += 1;
      lastWidth = 0;
      return character;
    }
    if (cursor.col + width > cols) {
      cursor.row += 1;
      cursor.col = 0;
    }
    addEntry(character, cursor.row, cursor.col);
    cursor.col += width;
    lastWidth = width;
    return character;
  }

  // Hands over the typed line; `ending` is "\n" for Enter, "" for Ctrl-D.
  /** @param {string} ending */
  function takeLine(ending) {
    const text = entryText.join('') + ending;
    clearEntries();
    return text;
  }

  // Escape sequences arrive whole within one report of the terminal
  // (arrow keys, function keys, Alt with a key, or pasted ones): they are
  // skipped, never echoed nor sent. A control character ends a sequence
  // and is not part of it: an ESC typed into a text field and then Enter,
  // or Alt with Enter, still ends the line. Returns the index after the
  // sequence.
  /**
   * @param {string} data
   * @param {number} start
   */
  function skipEscape(data, start) {
    let i = start + 1;
    if (i >= data.length || isControl(data.charCodeAt(i))) return i;
    const introducer = data[i];
    i += 1;
    if (introducer === '[') {
      while (i < data.length) {
        const code = data.charCodeAt(i);
        if (isControl(code)) return i;
        i += 1;
        if (code >= 0x40 && code <= 0x7e) break;
      }
      return i;
    }
    if (introducer === 'O') return i < data.length && !isControl(data.charCodeAt(i)) ? i + 1 : i;
    if (']P_^X'.includes(introducer)) {
      while (i < data.length) {
        const code = data.charCodeAt(i);
        if (code === 0x07) return i + 1;
        if (code === ESC) return data[i + 1] === '\\' ? i + 2 : i + 1;
        if (isControl(code)) return i;
        i += 1;
      }
      return i;
    }
    return i;
  }

  // What the terminal reports the person typed or pasted. Returns the text
  // to draw and the input to send: byte arrays, in order, with
  // END_OF_INPUT where Ctrl-D ended the input. The lines of a paste go out
  // together, as they would through a pipe.
  /**
   * @param {string} data
   * @returns {{ echo: string, sent: Input[] }}
   */
  function type(data) {
    // Typing ends output still being drawn: the line comes back first.
    const echo = [outputEnds()];
    /** @type {Input[]} */
    const sent = [];
    let text = '';
    let afterCarriageReturn = false;
    // Characters drawn as they were typed go to the echo as one slice.
    let runStart = -1;
    for (let i = 0; i < data.length;) {
      const codePoint = /** @type {number} */ (data.codePointAt(i));
      if (runStart >= 0 && (codePoint < 0x20 || codePoint >= 0x7f)) {
        echo.push(data.slice(runStart, i));
        runStart = -1;
      }
      if (codePoint >= 0x20 && codePoint < 0x7f) {
        echoCharacter(data[i], codePoint);
        if (runStart < 0) runStart = i;
        i += 1;
        afterCarriageReturn = false;
        continue;
      }
      if (codePoint === ESC) {
        i = skipEscape(data, i);
        afterCarriageReturn = false;
        continue;
      }
      const character = codePoint < 0x80 ? data[i] : String.fromCodePoint(codePoint);
      i += character.length;
      const crlf = afterCarriageReturn && codePoint === 0x0a;
      afterCarriageReturn = codePoint === 0x0d;
      if (crlf) continue;
      switch (codePoint) {
        case 0x0d: // Enter; a pasted line end
        case 0x0a:
          echo.push('\n');
          newline();
          text += takeLine('\n');
          break;
        case 0x7f: // Backspace
        case 0x08: // Ctrl-H
          if (entryText.length > 0) echo.push(eraseLast());
          break;
        case 0x15: // Ctrl-U
          echo.push(eraseLine());
          break;
        case 0x04: // Ctrl-D
          if (entryText.length > 0) {
            text += takeLine('');
          } else {
            if (text !== '') sent.push(encoder.encode(text));
            text = '';
            sent.push(END_OF_INPUT);
          }
          break;
        default:
          if (codePoint === 0x09 || !isControl(codePoint)) echo.push(echoCharacter(character, codePoint));
      }
    }
    if (runStart >= 0) echo.push(data.slice(runStart));
    if (text !== '') sent.push(encoder.encode(text));
    return { echo: echo.join(''), sent };
  }

  /** @param {number} byte */
  function observeOutputByte(byte) {
    if (pendingBytes > 0) {
      if ((byte & 0xc0) === 0x80) {
        pendingCodePoint = (pendingCodePoint << 6) | (byte & 0x3f);
        pendingBytes -= 1;
        if (pendingBytes === 0) advance(pendingCodePoint);
        return;
      }
      // A cut sequence is drawn as one replacement character.
      pendingBytes = 0;
      advance(0xfffd);
    }
    if (byte < 0x80) {
      if (byte === 0x0a) newline();
      else if (byte === 0x0d) cursor.col = 0;
      else if (byte === 0x09) tab();
      else if (byte === 0x08) cursor.col = Math.max(0, Math.min(cursor.col, cols - 1) - 1);
      // A control character, acted on or not, leaves nothing to join.
      advance(byte);
    } else if (byte >= 0xc2 && byte <= 0xf4) {
      pendingBytes = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : 1;
      pendingCodePoint = byte & (0x3f >> pendingBytes);
    } else {
      advance(0xfffd);
    }
  }

  // The tutor's output. It goes to the screen unchanged, between what
  // outputBegins() and outputEnds() return: a half-typed line is taken off
  // the screen before the output and drawn again after it, so that it
  // stays at the end of the screen, where Backspace expects it, as
  // readline keeps it. Output that comes in many small writes (one between
  // each two notes) is best drawn between one begin and one end: the line
  // is drawn again once, not once for each write.
  /** @type {string | null} */
  let held = null; // the line taken off the screen, while output is being drawn

  function outputBegins() {
    if (held !== null) return '';
    held = pending();
    return eraseLine();
  }

  /** @param {Uint8Array} bytes */
  function outputBytes(bytes) {
    for (const byte of bytes) observeOutputByte(byte);
  }

  function outputEnds() {
    if (held === null) return '';
    const line = held;
    held = null;
    const after = [];
    for (const character of line)
      after.push(echoCharacter(character, /** @type {number} */ (character.codePointAt(0))));
    return after.join('');
  }

  /** @param {Uint8Array} bytes */
  function output(bytes) {
    const before = outputBegins();
    outputBytes(bytes);
    return { before, after: outputEnds() };
  }

  // The line typed so far and not yet sent.
  function pending() {
    return held !== null ? held : entryText.join('');
  }

  return { type, output, outputBegins, outputBytes, outputEnds, pending };
}

// A long paste is worked through in slices this long, a task each, so the
// page goes on answering meanwhile.
const TYPED_SLICE = 1 << 16;

// Where the slice of a long report that starts at `start` ends: after a
// line end if there is one, never inside a character or an escape
// sequence.
/**
 * @param {string} data
 * @param {number} start
 */
function sliceEnd(data, start) {
  if (data.length - start <= TYPED_SLICE) return data.length;
  let end = start + TYPED_SLICE;
  const lineEnd = Math.max(data.lastIndexOf('\r', end - 1), data.lastIndexOf('\n', end - 1));
  if (lineEnd >= start) {
    end = lineEnd + 1;
    if (data[lineEnd] === '\r' && data[end] === '\n') end += 1;
    return end;
  }
  const code = data.charCodeAt(end - 1);
  if (code >= 0xd800 && code < 0xdc00) end -= 1;
  const escape = data.lastIndexOf('\x1b', end - 1);
  if (escape > start && end - escape < 64) end = escape;
  return end;
}

// Key reports and pastes waiting to be worked through, oldest first, a
// long one in slices, a task each, so the page goes on answering
// meanwhile. work(text) takes each slice in turn; while canGo() is false
// the queue waits, until the next push or drain.
/**
 * @param {(text: string) => void} work
 * @param {() => boolean} [canGo]
 */
function createTypingQueue(work, canGo = () => true) {
  /** @type {{ data: string, start: number }[]} */
  const reports = [];
  let working = false;

  function step() {
    const report = reports[0];
    const end = sliceEnd(report.data, report.start);
    const text = report.data.slice(report.start, end);
    report.start = end;
    if (report.start >= report.data.length) reports.shift();
    work(text);
  }

  function later() {
    if (canGo() && reports.length > 0) step();
    if (canGo() && reports.length > 0) setTimeout(later, 0);
    else working = false;
  }

  return {
    /** @param {string} data */
    push(data) {
      reports.push({ data, start: 0 });
      if (working) return;
      working = true;
      later();
    },
    // Works through everything queued at once.
    drain() {
      while (reports.length > 0) step();
    },
    clear() {
      reports.length = 0;
    },
  };
}

export { createLineDiscipline, sliceEnd, createTypingQueue, END_OF_INPUT };
