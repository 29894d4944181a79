// @ts-check
// A terminal's cooked mode for the page: what a keystroke echoes, when a
// line goes to the tutor, and how an erased character leaves the screen.
// It knows nothing of the page: keystrokes come in as the strings the
// terminal reports, output as the tutor's bytes, and what it returns is text
// to draw and input to send. It keeps its own picture of the cursor
// (screen_cursor.js), which the echo and the tutor's output both move, so
// that Backspace can put the screen back as it was before the erased
// character was typed.

import { columnsOf } from './char_widths.js';
import { createScreenCursor, NEVER_DRAWN, NOT_DRAWN, isControl } from './screen_cursor.js';

// Marks the end of input in the list of what is sent.
const END_OF_INPUT = null;
/** @typedef {Uint8Array | typeof END_OF_INPUT} Input a byte array, or the end of input */

const ESC = 0x1b;

/**
 * What one report of keys has made so far: the echo, what is sent, and
 * the lines ended but not yet sent.
 * @typedef {{ echo: string[], sent: Input[], text: string }} Typing
 */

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

/** @param {{ cols: number }} options */
function createLineDiscipline(options) {
  const cols = options.cols;
  const encoder = new TextEncoder();

  // The cursor as the terminal will have it once everything returned so
  // far is drawn.
  const cursor = createScreenCursor(cols);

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
    cursor.moveTo(row, col);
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
      cursor.tab();
      return character;
    }
    const last = entryText.length - 1;
    if (codePoint === NEVER_DRAWN) {
      if (last >= 0) entryText[last] += character;
      else addEntry(character, cursor.row, -1);
      return '';
    }
    if (last >= 0 && columnsOf(codePoint) === 0) {
      // It goes with the line's last character, as Backspace takes it,
      // whether the terminal joins it to that (it puts it in the cell of
      // what it drew last) or to nothing (the line's last character is a
      // tab or zero-width, or an erasure's escape sequences came since it
      // was drawn): what the line holds does not depend on what was typed
      // and erased before.
      entryText[last] += character;
      if (entryCol[last] < 0) return '';
      const base = /** @type {number} */ (entryText[last].codePointAt(0));
      if (!cursor.joinsNext() && columnsOf(base) > 0) {
        // Drawn again with it, so the terminal joins them, as when they
        // are typed one after the other.
        const text = eraseFrom(last) + entryText[last];
        cursor.draw(base);
        return text;
      }
      return cursor.draw(codePoint) === NOT_DRAWN ? '' : character;
    }
    // Drawn after a character not of this line (the prompt's last), a
    // character the terminal joins would stay on the screen when erased,
    // so it is sent but not drawn; as is one with no cell left.
    const at = cursor.draw(codePoint);
    addEntry(character, cursor.row, at < 0 ? -1 : at);
    return at < 0 ? '' : character;
  }

  // Hands over the typed line; `ending` is "\n" for Enter, "" for Ctrl-D.
  /** @param {string} ending */
  function takeLine(ending) {
    const text = entryText.join('') + ending;
    clearEntries();
    return text;
  }

  // What the keys the line discipline acts on do, by code point.
  /** @type {Map<number, (typing: Typing) => void>} */
  const KEYS = new Map();
  // Enter; a pasted line end.
  const enter = (/** @type {Typing} */ typing) => {
    typing.echo.push('\n');
    cursor.newline();
    typing.text += takeLine('\n');
  };
  // Backspace, Ctrl-H.
  const erase = (/** @type {Typing} */ typing) => {
    if (entryText.length > 0) typing.echo.push(eraseLast());
  };
  KEYS.set(0x0d, enter).set(0x0a, enter).set(0x7f, erase).set(0x08, erase);
  // Ctrl-U.
  KEYS.set(0x15, (typing) => typing.echo.push(eraseLine()));
  // Ctrl-D: the line begun goes as it is; on an empty line, the end of input.
  KEYS.set(0x04, (typing) => {
    if (entryText.length > 0) {
      typing.text += takeLine('');
      return;
    }
    if (typing.text !== '') typing.sent.push(encoder.encode(typing.text));
    typing.text = '';
    typing.sent.push(END_OF_INPUT);
  });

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
    /** @type {Typing} */
    const typing = { echo: [outputEnds()], sent: [], text: '' };
    const { echo } = typing;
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
      const key = KEYS.get(codePoint);
      if (key) key(typing);
      else if (codePoint === 0x09 || !isControl(codePoint)) echo.push(echoCharacter(character, codePoint));
    }
    if (runStart >= 0) echo.push(data.slice(runStart));
    if (typing.text !== '') typing.sent.push(encoder.encode(typing.text));
    return { echo: echo.join(''), sent: typing.sent };
  }

  /** @param {number} byte */
  function observeOutputByte(byte) {
    if (pendingBytes > 0) {
      if ((byte & 0xc0) === 0x80) {
        pendingCodePoint = (pendingCodePoint << 6) | (byte & 0x3f);
        pendingBytes -= 1;
        if (pendingBytes === 0) cursor.draw(pendingCodePoint);
        return;
      }
      // A cut sequence is drawn as one replacement character.
      pendingBytes = 0;
      cursor.draw(0xfffd);
    }
    if (byte < 0x80) {
      if (byte === 0x0a) cursor.newline();
      else if (byte === 0x0d) cursor.carriageReturn();
      else if (byte === 0x09) cursor.tab();
      else if (byte === 0x08) cursor.backspace();
      // A control character, acted on or not, leaves nothing to join.
      cursor.draw(byte);
    } else if (byte >= 0xc2 && byte <= 0xf4) {
      pendingBytes = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : 1;
      pendingCodePoint = byte & (0x3f >> pendingBytes);
    } else {
      cursor.draw(0xfffd);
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

export { createLineDiscipline, END_OF_INPUT };
