// @ts-check
// The terminal view of a session: an 80-column terminal drawn by xterm.js,
// which this view loads the first time it is shown, and the cooked-mode line
// discipline between the keyboard and the tutor. Beside the terminal, out of
// sight, the same transcript as text for assistive technology, each tree in
// bracket notation where its drawing stands; the terminal's own rows are
// hidden from assistive technology, and would read a drawing as a run of
// letters and slashes.
import { createLineDiscipline, createTypingQueue } from './line_discipline.js';
import { useWidths } from './char_widths.js';
import { joinBytes } from './session.js';
import { registeredTerminal } from './globals.js';
import { createTranscriptLog } from './transcript_log.js';

const COLS = 80;
// Rows as the window's height gives them, never fewer than this: from a
// wrong answer's feedback to the next question's cursor takes 25.
const MIN_ROWS = 28;
// The rows a terminal starts with, before the view fits them to the window.
const ROWS = 30;
// Room kept between the terminal and the window's edges, in CSS pixels.
const EDGE = 8;
const DEL = '\x7f';

/**
 * The terminal's colours for each colour scheme, every text at WCAG AA
 * contrast or better; and the colours of the marks on a tree's drawing,
 * which their shapes tell apart as well (see xterm.css).
 * @typedef {{ background: string, foreground: string, cursor: string, cursorAccent: string,
 *   selectionBackground: string, asked: string, right: string, wrong: string }} Scheme
 * @type {{ dark: Scheme, light: Scheme }}
 */
const SCHEMES = {
  dark: {
    background: '#101418',
    foreground: '#e8e6e1',
    cursor: '#f2c14e',
    cursorAccent: '#101418',
    selectionBackground: '#3a4a5c',
    asked: '#f2c14e',
    right: '#5fd37a',
    wrong: '#ff8a80',
  },
  light: {
    background: '#fbfaf7',
    foreground: '#1c1b18',
    cursor: '#7a4f00',
    cursorAccent: '#fbfaf7',
    selectionBackground: '#cfd8e3',
    asked: '#7a4f00',
    right: '#1a7f37',
    wrong: '#c62828',
  },
};
const DARK = '(prefers-color-scheme: dark)';

/**
 * The terminal as this view makes it, of xterm.js's class or, in the tests,
 * of @xterm/headless's: drawing characters as wide as the line discipline
 * counts them (whose widths are xterm.js's proposed API).
 * @template {import('./char_widths.js').UnicodeTerminal} T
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

// Makes live the files of a <template>, in order: a page that never shows
// the terminal loads none. Stylesheets and scripts with a source are all
// asked for at once and the scripts run in order (a script the page makes
// is otherwise run as soon as it arrives); a script with text of its own
// runs once those before it have. Settles when everything has loaded.
async function loadTemplate(template) {
  const loads = [];
  for (const inert of template.content.children) {
    const tag = inert.tagName.toLowerCase();
    const source = inert.getAttribute(tag === 'link' ? 'href' : 'src');
    let live;
    if (tag === 'link' && inert.rel === 'stylesheet') {
      live = document.createElement('link');
      live.rel = 'stylesheet';
      live.href = source;
    } else if (tag === 'script' && source) {
      live = document.createElement('script');
      live.async = false;
      live.src = source;
    } else if (tag === 'style' || tag === 'script') {
      if (tag === 'script') await Promise.all(loads);
      live = document.createElement(tag);
      live.textContent = inert.textContent;
      document.head.appendChild(live);
      continue;
    } else {
      continue;
    }
    loads.push(
      new Promise((resolve, reject) => {
        live.addEventListener('load', resolve, { once: true });
        live.addEventListener('error', () => reject(new Error(`${source} is missing from this folder`)), {
          once: true,
        });
      }),
    );
    document.head.appendChild(live);
  }
  await Promise.all(loads);
}

/**
 * @param {object} parts
 * @param {HTMLElement} parts.element
 * @param {HTMLElement} parts.container the terminal's box
 * @param {HTMLElement} parts.log
 * @param {HTMLTemplateElement} parts.template the terminal's files, made live when it is first shown
 * @param {import('./session.js').SessionHost} parts.host
 * @returns {import('./session.js').View}
 */
function createTerminalView({ element, container, log, template, host }) {
  // As much as the terminal's own scrollback holds, about; for assistive
  // technology only, beside the terminal's own screen.
  const transcript = createTranscriptLog(log, 1 << 16, { shown: false });
  let term = null;
  let loading = null;
  let ready = Promise.resolve();
  let shown = false;
  let line = createLineDiscipline({ cols: COLS });
  let lastDrawn = Promise.resolve();
  // What to draw, gathered while the tutor writes and handed to the
  // terminal once the task's writes are done: a drawing of a tree comes
  // as a write of its own, and xterm.js's cost is by the write. A tree
  // among them has its top line marked once the terminal has taken in
  // everything before it, with its cursor where that left it, if it is
  // still one of the trees kept by then.
  /** @type {(string | Uint8Array | Tree)[]} */
  let gathered = [];

  function writeGathered(resolve) {
    draw(line.outputEnds());
    // Byte arrays next to each other go as one.
    /** @type {(string | Uint8Array | (() => void))[]} */
    const writes = [];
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
      } else if (trees.includes(part)) {
        writeBytes();
        // The cursor is at the start of the line after the drawing. Later
        // writes may have left the tree behind by the time the terminal
        // gets here.
        writes.push(() => {
          if (trees.includes(part)) part.top = term.registerMarker(-7);
        });
      }
    }
    writeBytes();
    gathered = [];
    const done = () => {
      showMarks();
      cursorInViewSoon();
      resolve();
    };
    if (writes.length === 0) done();
    writes.forEach((part, index) => {
      const last = index === writes.length - 1;
      if (typeof part === 'function') term.write('', last ? () => (part(), done()) : part);
      else term.write(part, last ? done : undefined);
    });
  }

  /** @param {string | Uint8Array | Tree} data */
  function draw(data) {
    if ((typeof data === 'string' || data instanceof Uint8Array) && data.length === 0) return;
    if (gathered.length === 0) lastDrawn = new Promise((resolve) => queueMicrotask(() => writeGathered(resolve)));
    gathered.push(data);
  }

  // The marks on the trees. Each drawing is noted just before its lines;
  // once they are on the terminal, a marker on its top line keeps where it
  // is as the terminal scrolls. A question is asked on the last tree drawn,
  // and its verdict marked there: the node asked about, the right nodes
  // and the wrong picks, over the letters, which stay as the tutor wrote
  // them, each a decoration on a marker of its own line. The terminal
  // moves every marker at every line it scrolls, and a long paste of
  // answers draws thousands of trees: only the latest trees are kept, and
  // a mark is put on once the writes that hold its tree are done, so that
  // the trees gone by then cost nothing.
  const MARKED_TREES = 8;
  /**
   * @typedef {{ nodes: { name: string, line: number, column: number }[], top: any,
   *   marks: any[], coming: [string, string][] }} Tree
   *   coming: the marks to put on, as [name, kind]
   */
  /** @type {{ nodes: { name: string, line: number, column: number }[] } | null} */
  let comingDrawing = null;
  /** @type {Tree | null} */
  let askedOn = null;
  /** @type {Tree[]} */
  let trees = []; // oldest first: the last is the last drawn

  /** @param {Tree} tree */
  function forgetTree(tree) {
    for (const { decoration, marker } of tree.marks) {
      decoration.dispose();
      marker.dispose();
    }
    tree.top?.dispose();
  }

  function keepTree(note) {
    /** @type {Tree} */
    const tree = { nodes: note.nodes, top: null, marks: [], coming: [] };
    trees.push(tree);
    while (trees.length > MARKED_TREES) forgetTree(/** @type {Tree} */ (trees.shift()));
    return tree;
  }

  function mark(tree, name, kind) {
    const node = tree.nodes.find((each) => each.name === name);
    if (!node) return;
    // The node's line, as an offset from the cursor's.
    const buffer = term.buffer.active;
    const marker = term.registerMarker(tree.top.line + node.line - (buffer.baseY + buffer.cursorY));
    if (!marker) return;
    const decoration = term.registerDecoration({ marker, x: node.column, width: name.length, layer: 'top' });
    if (!decoration) {
      marker.dispose();
      return;
    }
    decoration.onRender((/** @type {HTMLElement} */ box) => box.classList.add('treviko-mark', `treviko-${kind}`));
    tree.marks.push({ decoration, marker });
  }

  function showMarks() {
    for (const tree of trees) {
      if (tree.coming.length === 0 || !tree.top || tree.top.isDisposed) continue;
      for (const [name, kind] of tree.coming) mark(tree, name, kind);
      tree.coming = [];
    }
  }

  function markNote(note) {
    if (note.kind === 'question') {
      askedOn = trees.at(-1) ?? null;
      askedOn?.coming.push([note.node, 'asked']);
    } else if (note.kind === 'verdict' && askedOn) {
      for (const name of note.right) askedOn.coming.push([name, 'right']);
      for (const name of note.wrong) askedOn.coming.push([name, 'wrong']);
    }
  }

  function forgetMarks() {
    for (const tree of trees) forgetTree(tree);
    trees = [];
    comingDrawing = null;
    askedOn = null;
  }

  function drawOutput(entry) {
    if (entry.kind === 'note') {
      const { note } = entry;
      if (note.kind === 'drawing') comingDrawing = note;
      else markNote(note);
      // The log beside the terminal says the same for assistive technology.
      transcript.entry(entry);
      return lastDrawn;
    }
    // The line begun comes off the screen before the first output of a
    // task and back after the last (writeGathered), not around each.
    draw(line.outputBegins());
    line.outputBytes(entry.bytes);
    draw(entry.bytes);
    if (entry.kind === 'drawing' && comingDrawing) {
      draw(keepTree(comingDrawing));
      comingDrawing = null;
    }
    transcript.entry(entry);
    return lastDrawn;
  }

  // The cursor's row, where the student answers, kept inside the window:
  // the page is scrolled just enough to show it. Looked at in the frame
  // that draws what was written, when the page is laid out anyway.
  let cursorCheck = 0;
  function cursorInViewSoon() {
    cancelAnimationFrame(cursorCheck);
    cursorCheck = requestAnimationFrame(keepCursorInView);
  }

  // The terminal's screen where the page has it, and the height of a row.
  function measured() {
    const screen = term && shown ? container.querySelector('.xterm-screen') : null;
    if (!screen) return null;
    const box = screen.getBoundingClientRect();
    return { box, cell: box.height / term.rows };
  }

  function keepCursorInView() {
    const screen = measured();
    if (!screen) return;
    const { box, cell } = screen;
    const buffer = term.buffer.active;
    const top = box.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * cell;
    if (top + cell > innerHeight - EDGE) scrollBy({ top: top + cell - innerHeight + EDGE, behavior: 'instant' });
    else if (top < EDGE) scrollBy({ top: top - EDGE, behavior: 'instant' });
  }

  // As many rows as fit the window below the terminal's place on the page,
  // or, where that leaves too few, in the whole window, which the page then
  // scrolls to the cursor.
  function fitRows() {
    const screen = measured();
    if (!screen || !(screen.cell > 0)) return;
    const { box, cell } = screen;
    const around = container.getBoundingClientRect();
    const chrome = around.height - box.height;
    const top = around.top + scrollY;
    const below = Math.floor((innerHeight - top - chrome - EDGE) / cell);
    const whole = Math.floor((innerHeight - chrome - 2 * EDGE) / cell);
    const rows = Math.max(MIN_ROWS, below >= MIN_ROWS ? below : whole);
    if (rows !== term.rows) term.resize(COLS, rows);
    keepCursorInView();
  }

  // The colours of the scheme the reader's system asks for, now and
  // whenever it changes.
  function applyScheme() {
    if (!term) return;
    const scheme = matchMedia(DARK).matches ? SCHEMES.dark : SCHEMES.light;
    const { asked, right, wrong, ...theme } = scheme;
    term.options.theme = theme;
    container.style.backgroundColor = scheme.background;
    container.style.setProperty('--treviko-asked', asked);
    container.style.setProperty('--treviko-right', right);
    container.style.setProperty('--treviko-wrong', wrong);
  }

  // The terminal's key reports and pastes, worked through while it is on
  // show.
  const typed = createTypingQueue(
    (text) => {
      const result = line.type(text);
      draw(result.echo);
      for (const chunk of result.sent) {
        const entry = host.send(chunk);
        if (entry) transcript.entry(entry);
      }
    },
    () => shown,
  );
  const typeIn = (data) => typed.push(data);

  // Soft keyboards. xterm.js turns a keydown into input, and text that
  // comes with no key (a suggestion, dictation, a committed composition)
  // through its input and composition events; but it ignores an `input`
  // of type deleteContentBackward, which is how a soft keyboard's
  // Backspace often arrives: with no key event at all, or after a keydown
  // of keyCode 229, for which xterm.js compares its textarea before and
  // after and sends a Backspace only if the textarea got shorter. Each
  // such erasure that xterm.js would not act on is one Backspace here.
  function catchSoftBackspace(textarea) {
    let valueAtKeyDown = null; // while a key is down: what xterm.js compares with
    let erased = false;
    const erase = () => {
      erased = true;
      if (!host.ended) typeIn(DEL);
    };
    textarea.addEventListener(
      'keydown',
      () => {
        valueAtKeyDown = textarea.value;
        erased = false;
      },
      true,
    );
    textarea.addEventListener(
      'keyup',
      () => {
        valueAtKeyDown = null;
      },
      true,
    );
    textarea.addEventListener(
      'beforeinput',
      (event) => {
        erased = false;
        if (event.inputType !== 'deleteContentBackward') return;
        // Nothing in the textarea to take away: xterm.js would see no change.
        if (valueAtKeyDown === null || textarea.value === '') {
          event.preventDefault();
          erase();
        }
      },
      true,
    );
    textarea.addEventListener(
      'input',
      (event) => {
        if (event.inputType !== 'deleteContentBackward') return;
        if (erased) {
          erased = false;
          return;
        }
        if (valueAtKeyDown === null || textarea.value.length >= valueAtKeyDown.length) erase();
      },
      true,
    );
  }

  function createTerminal() {
    const xterm = registeredTerminal();
    if (!xterm) throw new Error('xterm.js is missing from this folder');
    term = newTerminal(xterm.Terminal);
    term.open(container);
    applyScheme();
    matchMedia(DARK).addEventListener('change', applyScheme);
    let refit = 0;
    addEventListener('resize', () => {
      cancelAnimationFrame(refit);
      refit = requestAnimationFrame(fitRows);
    });
    // The font, once loaded, may give the rows another height.
    document.fonts?.ready.then(fitRows);
    term.textarea.setAttribute(
      'aria-label',
      'Terminal input. With a screen reader or on a small screen, choose the plain view, the first control on this page.',
    );
    // Tab types a tab, as at a terminal; Shift+Tab, which sends nothing
    // the tutor could use, moves the focus out of the terminal instead, and
    // so does Tab once the session has ended, towards the button that
    // starts a new one.
    term.attachCustomKeyEventHandler((event) => !(event.key === 'Tab' && (event.shiftKey || host.ended)));
    term.onData((data) => {
      if (!shown) return;
      if (host.ended) {
        if (data.includes('\r')) host.restart();
        return;
      }
      typeIn(data);
    });
    catchSoftBackspace(term.textarea);
  }

  function redraw(entries, draft) {
    gathered = [];
    forgetMarks();
    term.reset();
    line = createLineDiscipline({ cols: COLS });
    typed.clear();
    transcript.clear();
    lastDrawn = Promise.resolve();
    for (const entry of entries) {
      if (entry.kind === 'typed') {
        // A line sent without its end (Ctrl-D) leaves nothing begun.
        const ended = /[\r\n]$/.test(entry.text);
        draw(line.type(ended ? entry.text : `${entry.text}\x04`).echo);
        transcript.typed(entry.text);
      } else {
        drawOutput(entry);
      }
    }
    if (draft !== '') draw(line.type(draft).echo);
    return lastDrawn;
  }

  function show(entries, draft) {
    shown = true;
    element.hidden = false;
    if (term) {
      fitRows();
      return redraw(entries, draft);
    }
    if (!loading) loading = loadTemplate(template).then(createTerminal);
    ready = loading.then(
      () => {
        fitRows();
        return redraw(entries, draft);
      },
      (error) => {
        loading = null;
        throw error;
      },
    );
    return ready;
  }

  function output(entry) {
    if (term) return drawOutput(entry);
    ready = ready.then(() => drawOutput(entry));
    return ready;
  }

  // Takes the view off the page; returns the line begun in it, once
  // everything typed so far has been worked through.
  function hide() {
    if (term) typed.drain();
    shown = false;
    element.hidden = true;
    return line.pending();
  }

  function focus() {
    if (term) term.focus();
    else
      ready.then(
        () => term && shown && term.focus(),
        () => {},
      );
  }

  return {
    show,
    output,
    hide,
    focus,
    input: () => term && term.textarea,
    statusHint: 'Ctrl-D on an empty line ends it',
  };
}

export { createTerminalView };
