// The page around the tutor: a terminal drawn by xterm.js, the cooked-mode
// line discipline between the keyboard and the tutor, and the status line
// that says when a session has ended.
(function () {
  'use strict';

  const COLS = 80;
  const ROWS = 30;
  // The tutor gets at most this many bytes a read, so the output it makes
  // before it asks again stays small enough for the screen to keep up.
  const READ_LIMIT = 4096;
  // A long paste is worked through in slices this long, a task each, so the
  // page goes on answering meanwhile.
  const TYPED_SLICE = 1 << 16;

  const status = document.getElementById('status');
  const restart = document.getElementById('restart');
  const screenReader = document.getElementById('screen-reader');
  const container = document.getElementById('terminal');

  function say(text, problem) {
    status.textContent = text;
    status.parentElement.classList.toggle('problem', Boolean(problem));
  }

  function cannotRun(text) {
    say(text, true);
    container.hidden = true;
    screenReader.disabled = true;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotRun(
      'This browser cannot run the tutor, because it does not support WebAssembly. ' +
        'A current version of Firefox, Chrome, Edge or Safari can.',
    );
    return;
  }
  if (typeof Terminal !== 'function' || typeof TrevikoLineDiscipline !== 'object') {
    cannotRun('The terminal could not be loaded: xterm.js or line_discipline.js is missing from this folder.');
    return;
  }
  if (typeof runTreviko !== 'function') {
    cannotRun('The tutor could not be loaded: treviko.js is missing from this folder or failed to load.');
    return;
  }

  const { createLineDiscipline, END_OF_INPUT } = TrevikoLineDiscipline;

  const term = new Terminal({
    cols: COLS,
    rows: ROWS,
    tabStopWidth: 8,
    convertEol: true,
    scrollback: 1000,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace',
    fontSize: 15,
    theme: { background: '#101418', foreground: '#e8e6e1', cursor: '#f2c14e' },
  });
  term.open(container);
  // Tab types a tab, as at a terminal; Shift+Tab, which sends nothing the
  // tutor could use, moves the focus out of the terminal instead.
  term.attachCustomKeyEventHandler((event) => !(event.key === 'Tab' && event.shiftKey));

  // One run of the tutor and what stands between it and the screen.
  let session = null;

  function newSession() {
    return {
      line: createLineDiscipline({ cols: COLS }),
      input: [], // byte arrays and END_OF_INPUT, oldest first
      typed: [], // reports of the terminal not yet worked through
      typing: false,
      waiting: null, // the pending read's resolve
      drawn: Promise.resolve(), // settles once the screen shows all so far
      ended: false,
    };
  }

  function draw(current, data) {
    current.drawn = new Promise((resolve) => term.write(data, resolve));
  }

  function write(current, bytes) {
    if (current !== session) return false;
    const around = current.line.output(bytes);
    if (around.before) draw(current, around.before);
    draw(current, bytes);
    if (around.after) draw(current, around.after);
    return true;
  }

  function deliver(current) {
    if (!current.waiting || current.input.length === 0) return;
    let chunk = current.input[0];
    if (chunk !== END_OF_INPUT && chunk.length > READ_LIMIT) {
      current.input[0] = chunk.subarray(READ_LIMIT);
      chunk = chunk.subarray(0, READ_LIMIT);
    } else {
      current.input.shift();
    }
    const resolve = current.waiting;
    current.waiting = null;
    resolve(chunk === END_OF_INPUT ? new Uint8Array(0) : chunk);
  }

  async function read(current) {
    // The screen first catches up with everything written so far, so a
    // flood of output waits in the tutor rather than piling up here.
    for (let seen = null; seen !== current.drawn;) {
      seen = current.drawn;
      await seen;
    }
    return new Promise((resolve) => {
      current.waiting = resolve;
      deliver(current);
    });
  }

  // Where the slice of a long report that starts at `start` ends: after a
  // line end if there is one, never inside a character or an escape
  // sequence.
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

  function workThroughTyped(current) {
    if (current !== session || current.ended) return;
    const report = current.typed[0];
    const end = sliceEnd(report.data, report.start);
    const result = current.line.type(report.data.slice(report.start, end));
    report.start = end;
    if (report.start >= report.data.length) current.typed.shift();
    if (result.echo) draw(current, result.echo);
    for (const chunk of result.sent) current.input.push(chunk);
    deliver(current);
    if (current.typed.length > 0) setTimeout(() => workThroughTyped(current), 0);
    else current.typing = false;
  }

  function typeIn(current, data) {
    current.typed.push({ data, start: 0 });
    if (current.typing) return;
    current.typing = true;
    workThroughTyped(current);
  }

  function ended(current) {
    if (current !== session) return;
    current.ended = true;
    say('This session has ended. Press Enter, or the button, to start a new one.');
    restart.hidden = false;
  }

  function failed(current, error) {
    if (current !== session) return;
    current.ended = true;
    say(`The tutor could not start in this browser (${error && error.message ? error.message : error}).`, true);
  }

  function start() {
    term.reset();
    const current = newSession();
    session = current;
    restart.hidden = true;
    say('A session is running; Ctrl-D on an empty line ends it.');
    const io = {
      read: () => read(current),
      write: (bytes) => write(current, bytes),
    };
    Promise.resolve()
      .then(() => runTreviko(io))
      .then(
        () => ended(current),
        (error) => failed(current, error),
      );
  }

  term.onData((data) => {
    if (session.ended) {
      if (data.includes('\r')) start();
      return;
    }
    typeIn(session, data);
  });

  restart.addEventListener('click', () => {
    start();
    term.focus();
  });

  screenReader.addEventListener('change', () => {
    term.options.screenReaderMode = screenReader.checked;
  });

  start();
  term.focus();
})();
