// @ts-check
// The plain view of a session: the transcript as text in the page, in a live
// region a screen reader reads as output arrives, and a native text field
// for the answer line, which every soft keyboard, dictation and screen
// reader already knows how to fill. What the field sends goes through the
// same cooked mode as a terminal's keys, so the tutor gets the same bytes.
import { createLineDiscipline } from '../core/line_discipline.js';
import { createTypingQueue, inNextTask } from '../core/schedule.js';
import { createTranscriptLog } from '../transcript/transcript_log.js';
import { createAnswerAids } from './answer_aids.js';

const LINE_END = /[\r\n]/;

/** @typedef {import('../session/session.js').TranscriptEntry} TranscriptEntry */

/**
 * @param {object} parts
 * @param {HTMLElement} parts.element
 * @param {HTMLElement} parts.log
 * @param {HTMLFormElement} parts.form
 * @param {HTMLInputElement} parts.field
 * @param {HTMLButtonElement} parts.send the form's submit button
 * @param {HTMLButtonElement} parts.endInput
 * @param {{ result: HTMLElement, label: HTMLElement, hint: HTMLElement, taps: HTMLElement,
 *   work?: import('../widgets/reasons.js').Work }} parts.aids
 *   the elements around the field (see answer_aids.js)
 * @param {HTMLElement} [parts.endLine] what must come into view with the form once the session has
 *   ended: the line that says so, and the button to start again
 * @param {import('../session/session.js').SessionHost} parts.host
 * @returns {import('../session/session.js').View & { sessionEnded(): void }}
 */
function createPlainView({ element, log, form, field, send, endInput, aids: aidParts, endLine, host }) {
  // A long session's last few dozen exercises, as much as the terminal's
  // scrollback: a flood of output (a long paste of answers) is laid out
  // anew at each read of the tutor's, and the cost is by the character.
  const transcript = createTranscriptLog(log, 1 << 16, { drawn: logDrawn });
  // Only its filtering counts here: a line handed to it whole comes back
  // as what a terminal would send for it, and nothing stays behind.
  let cooked = createLineDiscipline({ cols: 80 });
  let shown = false;

  let ended = false;
  // The view was asked to take the focus while it had nothing to show.
  let focusWanted = false;
  // The view has been in sight.
  let seen = false;

  // The latest question is the end of the log, just above the form, and
  // the form holds the last answer's result: the form's foot at the foot of
  // the window (what room is left above it shows the log's end, the tree
  // asked about with it where there is room), but never its head above the
  // window's top. Once a frame, before the page is painted.
  /** @type {number | null} */
  let frame = null;
  function inView() {
    if (frame !== null) return;
    frame = requestAnimationFrame(() => {
      // What waits to be drawn goes on the page first, so the measures are
      // of what will be painted; this frame is the one that places it.
      if (shown) transcript.flush();
      frame = null;
      if (!shown) return;
      const height = window.visualViewport?.height ?? window.innerHeight;
      // The copy of a marked tree in the result goes where it would take
      // the room of the log's last lines.
      const copy = form.querySelector('.tree-copy');
      const tall = () => form.getBoundingClientRect().height > height - 48;
      if (copy && tall()) copy.remove();
      // So does a right answer's line of why, for assistive technology
      // alone.
      form.classList.remove('tight');
      if (tall()) form.classList.add('tight');
      const box = form.getBoundingClientRect();
      const margin = 8;
      let by;
      if (ended && endLine) {
        // The line that says so and the button to start again at the
        // window's foot, the tally just above them.
        by = endLine.getBoundingClientRect().bottom + margin - height;
      } else {
        by = box.bottom + margin - height;
        if (box.top - by < margin) by = box.top - margin;
      }
      if (Math.abs(by) >= 1) window.scrollBy(0, by);
      // The focus the view was given while out of sight, unless the student
      // has put it elsewhere meanwhile: taken here, where the page has just
      // been laid out for the measures above, it costs no layout of its
      // own, and the scroll is the one just made.
      if (focusWanted && !element.hidden) {
        focusWanted = false;
        if (document.activeElement === document.body || !document.activeElement) field.focus({ preventScroll: true });
      }
    });
  }

  let lastYield = performance.now();

  // What the log has just drawn brings with it the result and the taps,
  // in step with it, as a reader of both, between two tasks, finds them.
  function logDrawn() {
    aids.render();
    if (shown && element.hidden && log.firstChild) {
      element.hidden = false;
      seen = true;
    }
    aids.showTree(transcript.marked());
    inView();
  }

  // Settles once the tutor may go on, so that it waits for the page rather
  // than the page for it: at once, or, once the tutor has had the page for
  // a few milliseconds, in a task of its own, with the new text drawn, so
  // the page goes on answering and painting through a flood of output.
  // What comes meanwhile is drawn at the next such task, at the log's own,
  // or in the frame, whichever is first: nothing is painted in between,
  // and a flood's text that would not be kept is not drawn at all.
  /** @type {Promise<void> | null} */
  let pending = null;
  function drawn() {
    if (pending) return pending;
    pending = new Promise((/** @type {() => void} */ resolve) => {
      if (performance.now() - lastYield < 8) {
        queueMicrotask(() => {
          pending = null;
          inView();
          resolve();
        });
      } else {
        inNextTask(() => {
          lastYield = performance.now();
          pending = null;
          transcript.flush();
          resolve();
        });
      }
    });
    return pending;
  }

  // Sends what a terminal would for these keys or this paste, each line
  // echoed where it was typed.
  const keys = createTypingQueue((/** @type {string} */ text) => {
    for (const chunk of cooked.type(text).sent) {
      if (host.ended) break;
      const entry = host.send(chunk);
      if (entry) transcript.entry(entry);
    }
  });

  /** @param {string} data */
  function sendKeys(data) {
    if (host.ended) return;
    keys.push(data);
  }

  const aids = createAnswerAids({ ...aidParts, field, sendLine: (line) => sendKeys(`${line}\r`) });

  function sendField() {
    const line = field.value;
    field.value = '';
    const typed = aids.sent();
    if (host.ended) host.restart();
    else sendKeys(`${line}\r`);
    aids.sync();
    // After Send as after Enter the next answer goes into the field, if
    // it was typed there; a line made by taps leaves the focus on Send, so
    // that a phone does not open its keyboard for a student who taps.
    if (typed) field.focus();
  }

  // Enter and Send are taken before they submit the form: a frame that a
  // course site sandboxes without allowing forms drops a submission before
  // the form hears of it. The submit event stays for whatever else submits.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    sendField();
  });
  field.addEventListener('keydown', (event) => {
    // An Enter that ends an input method's composition is the method's.
    if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    sendField();
  });
  send.addEventListener('click', (event) => {
    event.preventDefault();
    sendField();
  });

  // End input is Ctrl-D on an empty line: a line begun goes first, whole.
  endInput.addEventListener('click', () => {
    const line = field.value;
    field.value = '';
    sendKeys(line === '' ? '\x04' : `${line}\x04\x04`);
    aids.sync();
    field.focus();
  });

  // A text field drops the line ends of a paste: a paste of several lines
  // answers as many questions, and what follows its last line end stays in
  // the field, as it would on a terminal's line.
  field.addEventListener('paste', (event) => {
    const data = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (!LINE_END.test(data)) return;
    event.preventDefault();
    const value = field.value;
    const before = value.slice(0, /** @type {number} */ (field.selectionStart)) + data;
    const cut = Math.max(before.lastIndexOf('\n'), before.lastIndexOf('\r')) + 1;
    field.value = before.slice(cut) + value.slice(/** @type {number} */ (field.selectionEnd));
    field.setSelectionRange(before.length - cut, before.length - cut);
    sendKeys(before.slice(0, cut));
    aids.sync();
  });

  /**
   * @param {TranscriptEntry[]} entries
   * @param {string} draft
   */
  function show(entries, draft) {
    keys.clear();
    cooked = createLineDiscipline({ cols: 80 });
    shown = true;
    // The page's first view comes into sight with its first text, the field
    // and the log at once: nothing on the screen moves as the tutor starts.
    // Once it has been in sight, a new session does not take it away.
    element.hidden = !seen && entries.every((entry) => entry.text === '');
    if (!element.hidden) seen = true;
    transcript.clear();
    aids.clear();
    ended = false;
    for (const entry of entries) {
      transcript.entry(entry);
      if (entry.kind === 'note') aids.note(entry.note);
    }
    field.value = draft;
    aids.sync();
    return drawn();
  }

  /** @param {TranscriptEntry} entry */
  function output(entry) {
    transcript.entry(entry);
    if (entry.kind === 'note') aids.note(entry.note);
    return drawn();
  }

  // The session has ended: what says so comes into view, and the field
  // takes no more lines.
  function sessionEnded() {
    ended = true;
    // A student who tapped the way here goes on by tap: to the button that
    // starts again, not to a field that would open a phone's keyboard.
    const tapping = document.activeElement instanceof HTMLButtonElement && form.contains(document.activeElement);
    aids.ended();
    if (tapping) /** @type {HTMLElement | null} */ (endLine?.querySelector('button:not([hidden])'))?.focus();
    inView();
  }

  // Takes the view off the page; returns the line begun in it, once
  // everything pasted so far has been sent.
  function hide() {
    keys.drain();
    shown = false;
    element.hidden = true;
    focusWanted = false;
    const draft = field.value;
    field.value = '';
    aids.sync();
    return draft;
  }

  return {
    show,
    output,
    hide,
    sessionEnded,
    focus() {
      if (element.hidden) focusWanted = true;
      else field.focus();
    },
    input: () => field,
    statusHint: 'End session ends it',
  };
}

export { createPlainView };
