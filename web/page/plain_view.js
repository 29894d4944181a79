// @ts-check
// The plain view of a session: the transcript as text in the page, in a live
// region a screen reader reads as output arrives, and a native text field
// for the answer line, which every soft keyboard, dictation and screen
// reader already knows how to fill. What the field sends goes through the
// same cooked mode as a terminal's keys, so the tutor gets the same bytes.
import { createLineDiscipline, createTypingQueue } from './line_discipline.js';
import { createTranscriptLog } from './transcript_log.js';

const LINE_END = /[\r\n]/;

// host: { send(chunk) -> the typed entry or null, ended: boolean, restart() }
function createPlainView({ element, log, form, field, endInput, host }) {
  // A long session's last few hundred exercises: far more than a
  // terminal's scrollback, and little enough that a flood of output
  // costs the page little to lay out.
  const transcript = createTranscriptLog(log, 1 << 18);
  // Only its filtering counts here: a line handed to it whole comes back
  // as what a terminal would send for it, and nothing stays behind.
  let cooked = createLineDiscipline({ cols: 80 });
  let shown = false;

  // The latest question is the end of the log, just above the form:
  // brought into view once a frame, before the page is painted.
  let frame = null;
  function inView() {
    if (frame !== null) return;
    frame = requestAnimationFrame(() => {
      frame = null;
      if (shown) form.scrollIntoView({ block: 'nearest' });
    });
  }

  // The next task, with none of the delay browsers add to timers that
  // set timers.
  const channel = new MessageChannel();
  const nextTasks = [];
  channel.port1.onmessage = () => nextTasks.shift()();
  let lastYield = performance.now();

  // Settles once the new text is on the page, so that the tutor waits for
  // the page rather than the page for the tutor: at once, or, once the
  // tutor has had the page for a few milliseconds, in a task of its own,
  // so the page goes on answering and painting through a flood of output.
  let pending = null;
  function drawn() {
    if (pending) return pending;
    pending = new Promise((resolve) => {
      const done = () => {
        pending = null;
        transcript.flush();
        inView();
        resolve();
      };
      if (performance.now() - lastYield < 8) {
        queueMicrotask(done);
      } else {
        nextTasks.push(() => {
          lastYield = performance.now();
          done();
        });
        channel.port2.postMessage(null);
      }
    });
    return pending;
  }

  // Sends what a terminal would for these keys or this paste, each line
  // echoed where it was typed.
  const keys = createTypingQueue((text) => {
    for (const chunk of cooked.type(text).sent) {
      if (host.ended) break;
      const entry = host.send(chunk);
      if (entry) transcript.entry(entry);
    }
  });

  function sendKeys(data) {
    if (host.ended) return;
    keys.push(data);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const line = field.value;
    field.value = '';
    if (host.ended) host.restart();
    else sendKeys(`${line}\r`);
  });

  // End input is Ctrl-D on an empty line: a line begun goes first, whole.
  endInput.addEventListener('click', () => {
    const line = field.value;
    field.value = '';
    sendKeys(line === '' ? '\x04' : `${line}\x04\x04`);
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
    const before = value.slice(0, field.selectionStart) + data;
    const cut = Math.max(before.lastIndexOf('\n'), before.lastIndexOf('\r')) + 1;
    field.value = before.slice(cut) + value.slice(field.selectionEnd);
    field.setSelectionRange(before.length - cut, before.length - cut);
    sendKeys(before.slice(0, cut));
  });

  function show(entries, draft) {
    keys.clear();
    cooked = createLineDiscipline({ cols: 80 });
    shown = true;
    element.hidden = false;
    transcript.clear();
    for (const entry of entries) transcript.entry(entry);
    field.value = draft;
    return drawn();
  }

  function output(entry) {
    transcript.entry(entry);
    return drawn();
  }

  // Takes the view off the page; returns the line begun in it, once
  // everything pasted so far has been sent.
  function hide() {
    keys.drain();
    shown = false;
    element.hidden = true;
    const draft = field.value;
    field.value = '';
    return draft;
  }

  return { show, output, hide, focus: () => field.focus(), input: () => field, statusHint: 'End input ends it' };
}

export { createPlainView };
