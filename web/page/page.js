// @ts-check
// The page around the tutor: which view of the session is on show (the
// terminal at a wide screen with a mouse, the plain view elsewhere, or as
// the address's #plain or #terminal says), the one control that switches
// between them, the status line, and starting a new session. The page
// keeps nothing: no cookies, no storage.
import { tutor } from './core/globals.js';
import { createPlainView } from './plain/plain_view.js';
import { createSessions } from './session/session.js';
import { createTerminalView } from './terminal/terminal_view.js';
import { createTally } from './widgets/tally.js';
import { parseNote } from './core/notes.js';
import { createNoteTracker, newVerdict } from './core/note_tracker.js';
import { createWalkOpener } from './walk/walk_opener.js';
import { createTerminalAside } from './terminal/terminal_aside.js';
import { createTerminalTree } from './terminal/terminal_tree.js';

/**
 * The elements of index.html that the page takes, by id, each of its kind.
 * @typedef {{ status: HTMLElement, restart: HTMLButtonElement, 'plain-choice': HTMLInputElement,
 *   tally: HTMLElement, 'terminal-aside': HTMLElement, 'plain-view': HTMLElement, 'plain-log': HTMLElement,
 *   'answer-form': HTMLFormElement, answer: HTMLInputElement, send: HTMLButtonElement,
 *   'end-input': HTMLButtonElement, result: HTMLElement, 'answer-label': HTMLElement,
 *   'answer-hint': HTMLElement, 'answer-taps': HTMLElement, 'terminal-view': HTMLElement,
 *   'terminal-box': HTMLElement, 'terminal-log': HTMLElement, 'terminal-files': HTMLTemplateElement,
 *   'plain-tally-place': HTMLElement, 'terminal-tally-place': HTMLElement,
 *   'walk-files': HTMLTemplateElement, 'terminal-tree-place': HTMLElement }} PageElements
 * @typedef {import('./session/session.js').View & { sessionEnded?: () => void }} PageView
 */

/**
 * @template {keyof PageElements} K
 * @param {K} id
 */
const byId = (id) => /** @type {PageElements[K]} */ (document.getElementById(id));

const status = byId('status');
// The line that says how the session stands, with the button beside it.
const statusLine = /** @type {HTMLElement} */ (status.parentElement);
const restart = byId('restart');
const plainChoice = byId('plain-choice');
const views = /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('.view'));

/**
 * @param {string} text
 * @param {boolean} [problem]
 */
function say(text, problem) {
  status.textContent = text;
  statusLine.classList.toggle('problem', Boolean(problem));
}

/** @param {string} text */
function cannotRun(text) {
  say(text, true);
  document.body.classList.add('cannot-run');
  for (const view of views) view.hidden = true;
  plainChoice.disabled = true;
}

// Everything below runs only where WebAssembly does.
function runPage() {
  /** @type {PageView | null} */
  let active = null;
  // The tally hears the verdicts of the session on show, whichever view
  // shows it, and sits beside that view's answer place.
  const tally = createTally(byId('tally'));
  // The notes of the session going, from the note hook below, for what
  // the page shows beside its views.
  const tracker = createNoteTracker();
  const walk = createWalkOpener({
    template: byId('walk-files'),
    place: /** @type {HTMLElement} */ (document.querySelector('main')),
    back: () => active?.focus(),
  });
  /** @type {import('./widgets/reasons.js').Work} */
  const work = (judged, from, typing) => {
    void walk.open(judged, from, typing);
  };
  const aside = createTerminalAside(byId('terminal-aside'), work);
  // Beside the terminal too, the tree of the question in hand, to click.
  const terminalTree = createTerminalTree({
    place: byId('terminal-tree-place'),
    type: (keys) => terminal.type(keys),
    focusTerminal: () => terminal.focus(),
  });
  tracker.subscribe((now, before) => {
    if (now.judged && newVerdict(now, before)) tally.verdict(now.judged.verdict);
    aside.noted(now, before);
    terminalTree.noted(now, before);
  });
  let runs = 0;
  const sessions = createSessions(
    (io) => {
      const run = ++runs;
      tally.clear();
      terminalTree.clear();
      aside.clear();
      tracker.clear();
      return /** @type {NonNullable<ReturnType<typeof tutor>>} */ (tutor())({
        ...io,
        // Each note is checked here, once: one the page does not know, or
        // not as its kind should be, goes no further.
        note: (value) => {
          const note = parseNote(value);
          if (!note) return;
          if (run === runs) tracker.note(note);
          io.note(note);
        },
      });
    },
    {
      onEnded(error) {
        if (error) {
          say(`The tutor could not start in this browser (${error.message || error}).`, true);
          return;
        }
        say('This session has ended. Press Enter, or the button, to start a new one.');
        restart.hidden = false;
        tally.end();
        // What says so, the tally and the button to start again, in sight.
        if (active?.sessionEnded) active.sessionEnded();
        else requestAnimationFrame(() => statusLine.scrollIntoView({ block: 'nearest' }));
      },
    },
  );

  /** @type {import('./session/session.js').SessionHost} */
  const host = {
    send: (chunk) => sessions.send(chunk),
    get ended() {
      return sessions.ended;
    },
    restart: () => startSession(),
  };

  const plain = createPlainView({
    element: byId('plain-view'),
    log: byId('plain-log'),
    form: byId('answer-form'),
    field: byId('answer'),
    send: byId('send'),
    endInput: byId('end-input'),
    aids: {
      result: byId('result'),
      label: byId('answer-label'),
      hint: byId('answer-hint'),
      taps: byId('answer-taps'),
      work,
    },
    endLine: statusLine,
    host,
  });
  const terminal = createTerminalView({
    element: byId('terminal-view'),
    container: byId('terminal-box'),
    log: byId('terminal-log'),
    template: byId('terminal-files'),
    host,
  });

  // Why the view on show is not the one asked for, if it is not.
  let notice = '';

  function sayRunning() {
    say(`${notice}A session is running; ${active?.statusHint}.`, notice !== '');
  }

  /** @param {PageView} next */
  function show(next) {
    if (next === active) return;
    const draft = active ? active.hide() : '';
    active = next;
    plainChoice.checked = next === plain;
    byId(next === plain ? 'plain-tally-place' : 'terminal-tally-place').append(byId('tally'));
    notice = '';
    sessions.showIn(next, draft).catch((/** @type {Error} */ error) => {
      if (active !== terminal) return;
      show(plain);
      notice = `The terminal could not be loaded (${error.message}); this is the plain view. `;
      if (sessions.ended) say(notice, true);
      else sayRunning();
    });
    if (!sessions.ended) sayRunning();
    else if (runs > 0) next.sessionEnded?.();
  }

  // The browser keeps what is typed into a text field for undo, up to a
  // thousand edits, and xterm.js's textarea takes each space typed as one;
  // taking the field out of the page and putting it back drops them, so a
  // new session starts with none.
  /** @param {HTMLElement | null | undefined} field */
  function forgetEdits(field) {
    if (!field) return;
    const focused = document.activeElement === field;
    const parent = /** @type {ParentNode} */ (field.parentNode);
    const next = field.nextSibling;
    field.remove();
    parent.insertBefore(field, next);
    if (focused) field.focus();
  }

  function startSession() {
    restart.hidden = true;
    forgetEdits(active?.input());
    // Shows the view on show afresh, empty, for the new run.
    sessions.start();
    sayRunning();
    active?.focus();
  }

  // A narrow screen, or a touch screen with no mouse or touchpad beside it,
  // gets the plain view: an 80-column terminal needs about 800 CSS pixels,
  // and a soft keyboard works best with a text field of the page's own.
  const desk = matchMedia('(min-width: 50rem) and (any-pointer: fine)');
  function chosenView() {
    if (location.hash === '#plain') return plain;
    if (location.hash === '#terminal') return terminal;
    return desk.matches ? terminal : plain;
  }

  // A frame of a course site on another origin learns its size from the
  // page around it, which on a busy machine may come after this script has
  // chosen the view by a size of nothing. Until the student has done
  // anything, the view follows the window as it turns out to be.
  let untouched = true;
  for (const event of ['keydown', 'pointerdown', 'input']) {
    addEventListener(event, () => (untouched = false), { capture: true, once: true });
  }
  desk.addEventListener('change', () => {
    if (!untouched || chosenView() === active) return;
    const focused = document.activeElement;
    const hadFocus = !focused || focused === document.body || active?.input()?.contains(focused);
    show(chosenView());
    if (hadFocus) active?.focus();
  });

  plainChoice.addEventListener('change', () => show(plainChoice.checked ? plain : terminal));
  // The terminal's box is on show while its files still load, the first
  // time the terminal is shown: a click into it then gives the terminal the
  // focus once it is there, as a click does once it is.
  byId('terminal-box').addEventListener('click', () => {
    if (active === terminal) terminal.focus();
  });
  window.addEventListener('hashchange', () => {
    if (location.hash === '#plain' || location.hash === '#terminal') {
      show(chosenView());
      active?.focus();
    }
  });
  restart.addEventListener('click', startSession);
  // "#plain" and "#terminal" in the address choose a view and name no
  // element: a browser that scrolls to the element an address names may
  // take the focus with it, late (WebKit clears the focus when it scrolls
  // to an element that cannot take it). Should nothing have the focus once
  // the page has loaded, the view takes it.
  window.addEventListener('load', () => {
    if (document.activeElement === document.body) active?.focus();
  });

  // The view is on show before treviko.js has loaded, which comes after this
  // script, so that the terminal's files load alongside the module.
  show(chosenView());
  document.addEventListener('DOMContentLoaded', () => {
    if (typeof tutor() !== 'function') {
      cannotRun('The tutor could not be loaded: treviko.js is missing from this folder or failed to load.');
      return;
    }
    startSession();
  });
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  cannotRun(
    'This browser cannot run the tutor, because it does not support WebAssembly. ' +
      'A current version of Firefox, Chrome, Edge or Safari can.',
  );
} else {
  runPage();
}
