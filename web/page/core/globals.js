// @ts-check
// The page's globals, all of them. Every other name stays inside its bundle.
//
// runTreviko: the tutor, defined by treviko.js, emscripten's output, which
//   stays a classic script of its own for the npm package and the Node.js
//   console.
// trevikoTerminal: the hand-off by which the terminal's bundle (xterm.js in
//   the site, loaded only when the terminal view is first shown) gives the
//   page's bundle what it needs of xterm.js: { Terminal }.
// trevikoWalk: the same from the walk's bundle (walk_files.js, loaded only
//   when a walk is first opened): { createWalkPanel }.

const TERMINAL = 'trevikoTerminal';
const WALK = 'trevikoWalk';

/** @typedef {{ Terminal: typeof import('@xterm/xterm').Terminal }} TerminalBundle */
/**
 * The walk's dialog, put in `place`, giving the focus `back` once left, and
 * opened on a judged answer from the element that asked for it.
 * @typedef {{ open: (judged: import('./note_tracker.js').Judged, from: HTMLElement | null, typing: boolean) => void }} WalkPanel
 * @typedef {{ createWalkPanel: (parts: { place: HTMLElement, back: () => void }) => WalkPanel }} WalkBundle
 */

/** @type {Record<string, unknown>} */
const global = globalThis;

// The tutor's entry point, or undefined while treviko.js has not loaded.
export const tutor = () =>
  /** @type {typeof import('../../run_treviko.js').runTreviko | undefined} */ (global.runTreviko);

// Called once by the terminal's bundle as it runs.
export function registerTerminal(/** @type {TerminalBundle} */ xterm) {
  global[TERMINAL] = xterm;
}

// What the terminal's bundle registered, or undefined before it has run.
export const registeredTerminal = () => /** @type {TerminalBundle | undefined} */ (global[TERMINAL]);

// Called once by the walk's bundle as it runs.
export function registerWalk(/** @type {WalkBundle} */ walk) {
  global[WALK] = walk;
}

// What the walk's bundle registered, or undefined before it has run.
export const registeredWalk = () => /** @type {WalkBundle | undefined} */ (global[WALK]);
