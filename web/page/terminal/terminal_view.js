// @ts-check
// The terminal view of a session: an 80-column terminal drawn by xterm.js,
// which this view loads the first time it is shown, and the cooked-mode line
// discipline between the keyboard and the tutor. Beside the terminal, out of
// sight, the same transcript as text for assistive technology, each tree in
// bracket notation where its drawing stands; the terminal's own rows are
// hidden from assistive technology, and would read a drawing as a run of
// letters and slashes. Its parts: the writes (terminal_writes.js), the
// trees' marks (terminal_marks.js), the rows' fit to the window
// (terminal_fit.js), the colours (terminal_scheme.js), the soft keyboards'
// Backspace (soft_backspace.js) and the terminal's files (load_template.js).
import { createLineDiscipline } from '../core/line_discipline.js';
import { createTypingQueue } from '../core/schedule.js';
import { useWidths } from '../core/char_widths.js';
import { registeredTerminal } from '../core/globals.js';
import { createTranscriptLog } from '../transcript/transcript_log.js';
import { loadTemplate } from '../widgets/load_template.js';
import { catchSoftBackspace } from './soft_backspace.js';
import { followScheme } from './terminal_scheme.js';
import { createTerminalFit } from './terminal_fit.js';
import { createTerminalMarks } from './terminal_marks.js';
import { createTerminalWrites } from './terminal_writes.js';

const COLS = 80;
// The rows a terminal starts with, before the view fits them to the window.
const ROWS = 30;
const DEL = '\x7f';

/** @typedef {import('../session/session.js').TranscriptEntry} TranscriptEntry */

/**
 * The terminal as this view makes it, of xterm.js's class or, in the tests,
 * of @xterm/headless's: drawing characters as wide as the line discipline
 * counts them (whose widths are xterm.js's proposed API).
 * @template {import('../core/char_widths.js').UnicodeTerminal} T
 * @param {new (options: object) => T} Terminal
 * @returns {T}
 */
export function newTerminal(Terminal) {
  const terminal = new Terminal({
    cols: COLS,
    rows: ROWS,
    tabStopWidth: 8,
    convertEol: true,
    scrollback: 1000,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace',
    fontSize: 15,
    // The line discipline's widths and the marks on the trees (decorations)
    // are xterm.js's proposed API; the view sets the colours.
    allowProposedApi: true,
  });
  useWidths(terminal);
  return terminal;
}

/**
 * @param {object} parts
 * @param {HTMLElement} parts.element
 * @param {HTMLElement} parts.container the terminal's box
 * @param {HTMLElement} parts.log
 * @param {HTMLTemplateElement} parts.template the terminal's files, made live when it is first shown
 * @param {import('../session/session.js').SessionHost} parts.host
 * @returns {import('../session/session.js').View & { type(keys: string): void }} type: keys typed at the terminal
 */
function createTerminalView({ element, container, log, template, host }) {
  // As much as the terminal's own scrollback holds, about; for assistive
  // technology only, beside the terminal's own screen.
  const transcript = createTranscriptLog(log, 1 << 16, { shown: false });
  /**
   * The terminal, once loaded, and its parts: the marks and the writes are
   * those of the session as last shown.
   * @type {{ term: import('@xterm/xterm').Terminal, fit: ReturnType<typeof createTerminalFit> }
   *   & ReturnType<typeof partsFor> | null}
   */
  let screen = null;
  /** @type {Promise<void> | null} */
  let loading = null;
  /** @type {Promise<void>} */
  let ready = Promise.resolve();
  let shown = false;
  let line = createLineDiscipline({ cols: COLS });

  /**
   * The marks and the writes for a showing of the session.
   * @param {import('@xterm/xterm').Terminal} term
   * @param {ReturnType<typeof createTerminalFit>} fit
   */
  function partsFor(term, fit) {
    const marks = createTerminalMarks(term);
    const writes = createTerminalWrites(term, marks, {
      ends: () => line.outputEnds(),
      done: () => {
        marks.show();
        fit.cursorInViewSoon();
      },
    });
    return { marks, writes };
  }

  /**
   * @param {NonNullable<typeof screen>} on
   * @param {TranscriptEntry} entry
   */
  function drawOutput(on, entry) {
    if (entry.kind === 'note') {
      on.marks.note(entry.note);
      // The log beside the terminal says the same for assistive technology.
      transcript.entry(entry);
      return on.writes.drawn();
    }
    // Output: the line begun comes off the screen before the first output
    // of a task and back after the last (the writes' end), not around each.
    const { bytes } = /** @type {TranscriptEntry & { bytes: Uint8Array }} */ (entry);
    on.writes.draw(line.outputBegins());
    line.outputBytes(bytes);
    on.writes.draw(bytes);
    const tree = entry.kind === 'drawing' ? on.marks.drawn() : null;
    if (tree) on.writes.draw(tree);
    transcript.entry(entry);
    return on.writes.drawn();
  }

  // The terminal's key reports and pastes, worked through while it is on
  // show.
  const typed = createTypingQueue(
    (text) => {
      const result = line.type(text);
      screen?.writes.draw(result.echo);
      for (const chunk of result.sent) {
        const entry = host.send(chunk);
        if (entry) transcript.entry(entry);
      }
    },
    () => shown,
  );
  const typeIn = (/** @type {string} */ data) => typed.push(data);

  // Keys typed while the terminal's files still load, with the focus on
  // nothing else: kept, and typed into the terminal once it has come.
  let early = '';
  document.addEventListener('keydown', (event) => {
    if (screen || !shown || event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return;
    const at = document.activeElement;
    if (at && at !== document.body && !element.contains(at)) return;
    const key = event.key === 'Enter' ? '\r' : event.key === 'Backspace' ? DEL : event.key;
    if ([...key].length !== 1) return;
    event.preventDefault();
    early += key;
  });
  function typeEarly() {
    if (early && !host.ended) typeIn(early);
    early = '';
  }

  function createTerminal() {
    const xterm = registeredTerminal();
    if (!xterm) throw new Error('xterm.js is missing from this folder');
    const term = newTerminal(xterm.Terminal);
    term.open(container);
    followScheme(term, container);
    const fit = createTerminalFit(term, container, () => shown);
    screen = { term, fit, ...partsFor(term, fit) };
    const textarea = /** @type {HTMLTextAreaElement} */ (term.textarea);
    textarea.setAttribute(
      'aria-label',
      'Terminal input. With a screen reader or on a small screen, choose the plain view, the first control on this page.',
    );
    // Tab types a tab, as at a terminal; Shift+Tab, which sends nothing
    // the tutor could use, moves the focus out of the terminal instead, and
    // so does Tab once the session has ended, towards the button that
    // starts a new one. That key comes up wherever the focus went, and
    // xterm.js, which saw it go down, would go on taking a key as held and,
    // once the focus is back, drop the first text that comes with no key of
    // its own (an emoji picker's, an input method's, dictation's), as the
    // Backspace watch below would misread a soft keyboard's erasure. So the
    // terminal hears the key come up at once: a Tab that leaves, which goes
    // no further than the key it answers.
    // Shift+Tab goes first to the way to work the last answer through,
    // where the page offers one beside the terminal.
    const leaves = (/** @type {KeyboardEvent} */ event) => event.key === 'Tab' && (event.shiftKey || host.ended);
    term.attachCustomKeyEventHandler((event) => {
      if (!leaves(event)) return true;
      if (event.type !== 'keydown') return false;
      textarea.dispatchEvent(new KeyboardEvent('keyup', { key: 'Tab', shiftKey: true }));
      const work = /** @type {HTMLElement | null} */ (element.querySelector('button.work'));
      if (event.shiftKey && work && work.getClientRects().length > 0) {
        event.preventDefault();
        work.focus();
      }
      return false;
    });
    term.onData((data) => {
      if (!shown) return;
      if (host.ended) {
        if (data.includes('\r')) host.restart();
        return;
      }
      typeIn(data);
    });
    catchSoftBackspace(textarea, () => {
      if (!host.ended) typeIn(DEL);
    });
  }

  /**
   * @param {NonNullable<typeof screen>} on
   * @param {TranscriptEntry[]} entries
   * @param {string} draft
   */
  function redraw(on, entries, draft) {
    on.writes.dispose();
    on.marks.dispose();
    on.term.reset();
    line = createLineDiscipline({ cols: COLS });
    Object.assign(on, partsFor(on.term, on.fit));
    typed.clear();
    transcript.clear();
    for (const entry of entries) {
      if (entry.kind === 'typed') {
        // A line sent without its end (Ctrl-D) leaves nothing begun.
        const ended = /[\r\n]$/.test(entry.text);
        on.writes.draw(line.type(ended ? entry.text : `${entry.text}\x04`).echo);
        transcript.typed(entry.text);
      } else {
        drawOutput(on, entry);
      }
    }
    if (draft !== '') on.writes.draw(line.type(draft).echo);
    return on.writes.drawn();
  }

  /**
   * @param {TranscriptEntry[]} entries
   * @param {string} draft
   */
  function show(entries, draft) {
    shown = true;
    element.hidden = false;
    if (screen) {
      screen.fit.fitRows();
      return redraw(screen, entries, draft);
    }
    if (!loading) loading = loadTemplate(template).then(createTerminal);
    ready = loading.then(
      () => {
        const on = /** @type {NonNullable<typeof screen>} */ (screen);
        on.fit.fitRows();
        const drawn = redraw(on, entries, draft);
        typeEarly();
        return drawn;
      },
      (error) => {
        loading = null;
        throw error;
      },
    );
    return ready;
  }

  /** @param {TranscriptEntry} entry */
  function output(entry) {
    if (screen) return drawOutput(screen, entry);
    ready = ready.then(() => drawOutput(/** @type {NonNullable<typeof screen>} */ (screen), entry));
    return ready;
  }

  // Takes the view off the page; returns the line begun in it, once
  // everything typed so far has been worked through.
  function hide() {
    if (screen) typed.drain();
    shown = false;
    element.hidden = true;
    return line.pending();
  }

  function focus() {
    if (screen) screen.term.focus();
    else
      ready.then(
        () => shown && screen?.term.focus(),
        () => {},
      );
  }

  return {
    show,
    output,
    hide,
    focus,
    input: () => screen?.term.textarea ?? null,
    statusHint: 'Ctrl-D on an empty line ends it',
    type: typeIn,
  };
}

export { createTerminalView };
