// @ts-check
// What the engines' adapters share: finding a browser's program, the limits
// every wait has, the one wait for a condition (poll) and the one limit on
// a promise (within). Each adapter (chromium.js, firefox.js, webkit.js)
// exports { name, launch } and, if its driver cannot do something as a
// person would, `cannot` (what, with the reason), so that no case rests on
// it. launch() starts the browser once and gives a Browser (below); its
// open(url, options) gives a page with the same few operations in every
// engine (DrivenPage, below).
//
// One escape, for the tests that only Chromium can run (devices, CDP,
// Lighthouse, the accessibility tree): `page.native`, the driver's own page
// object (Chromium: playwright's Page; Firefox: puppeteer's Page; WebKit:
// the `webdriver` client of its session). A test that uses it runs in that
// engine alone; everything else goes through the operations.

import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

/**
 * What open() takes. Every engine takes the viewport; only Chromium takes
 * the rest, and the others refuse them rather than open a different page.
 * @typedef {object} OpenOptions
 * @property {{ width: number, height: number }} [viewport] the window's size in CSS px
 * @property {string} [device] a playwright device's name ('Pixel 7', 'iPhone 13 landscape'): its viewport, touch and scale
 * @property {'light' | 'dark'} [colorScheme] the preference the page's media queries see
 * @property {'active' | 'none'} [forcedColors] forced colours (a high contrast theme)
 * @property {number} [zoom] CSS px per device pixel, as a desk's zoom gives
 * @property {number} [cpuSlowdown] the CPU slowed this many times, from before the page loads
 */

/**
 * A page in a browser, as every test drives it.
 * @template [N=unknown]
 * @typedef {object} DrivenPage
 * @property {<A, R>(fn: (arg: A) => R, arg?: A) => Promise<Awaited<R>>} evaluate fn(arg) run in the page; its result (JSON) back
 * @property {(selector: string, text: string) => Promise<void>} type text typed as keys into the element
 * @property {(selector: string, chord: string) => Promise<void>} press one key, into the element: 'Enter', 'Backspace', 'Control+u', ...
 * @property {(selector: string) => Promise<void>} click
 * @property {(file: string) => Promise<void>} screenshot what the window shows, as PNG
 * @property {() => Promise<string[]>} requests every URL the engine says the page asked for (Firefox says none for files; WebKit's driver nothing, so there the page's Resource Timing)
 * @property {() => Promise<void>} close
 * @property {N} native the driver's own page object: the one escape, for Chromium-only tests
 */

/**
 * A browser started for a test file.
 * @template [N=unknown]
 * @typedef {object} Browser
 * @property {string} version the engine and its version, as a test prints it
 * @property {(url: string, options?: OpenOptions) => Promise<DrivenPage<N>>} open a new page (a context of its own where the driver has them) at url
 * @property {() => Promise<void>} close
 */

/**
 * An engine's adapter, as engines/*.js export it.
 * @template [N=unknown]
 * @typedef {object} Engine
 * @property {string} name
 * @property {() => Promise<Browser<N>>} launch
 * @property {{ [what: string]: string }} [cannot] what its driver cannot do as a person would, with the reason
 */

// The longest any one step with a browser may take: starting it, loading
// a page, one command, or the page coming to a state it must come to (see
// poll). Generous, for a machine whose every core is busy with other work:
// a page that never gets there fails only this late, and one that gets
// there passes however slow the machine.
export const STEP_LIMIT_MS = 60000;

export const sleep = (/** @type {number} */ ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Rejects, saying `label`, once ms have passed without promise settling;
 * leaves no timer behind.
 * @template T
 * @param {Promise<T>} promise
 * @param {number} ms
 * @param {string} label
 * @returns {Promise<T>}
 */
export function within(promise, ms, label) {
  /** @type {NodeJS.Timeout | undefined} */
  let timer;
  /** @type {Promise<never>} */
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${label}: not within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

/**
 * The one wait for a condition: read() again and again, every intervalMs,
 * until done(value) or limitMs (STEP_LIMIT_MS unless told) have passed;
 * the last value read, and whether done() held for it.
 * @template T
 * @param {() => Promise<T>} read
 * @param {(value: T) => boolean} done
 * @param {{ limitMs?: number, intervalMs?: number }} [options]
 * @returns {Promise<{ value: T, met: boolean }>}
 */
export async function poll(read, done, { limitMs = STEP_LIMIT_MS, intervalMs = 20 } = {}) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const value = await read();
    if (done(value)) return { value, met: true };
    if (Date.now() >= deadline) return { value, met: false };
    await sleep(intervalMs);
  }
}

/**
 * A port of the loopback that nothing listens on, for a program to take.
 * @returns {Promise<number>}
 */
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {net.AddressInfo} */ (probe.address());
      probe.close(() => resolve(port));
    });
  });
}

/**
 * The program named by environment variable `variable`, else the first of
 * `names` on PATH or of `candidates` that exists; a missing one is an
 * error that names the engine and the Debian package to install.
 * @param {{ engine: string, pkg: string, variable: string, names?: string[], candidates?: string[] }} wanted
 * @returns {string}
 */
export function findProgram({ engine, pkg, variable, names = [], candidates = [] }) {
  const given = process.env[variable];
  const tried = given
    ? [given]
    : [
        ...names.flatMap((name) =>
          (process.env.PATH || '')
            .split(path.delimiter)
            .filter(Boolean)
            .map((folder) => path.join(folder, name)),
        ),
        ...candidates,
      ];
  const found = tried.find((file) => fs.existsSync(file) && fs.statSync(file).isFile());
  if (!found) {
    throw new Error(
      `${engine}: ${given || names[0] || candidates[0]} is missing; install Debian's ${pkg} (tools/bootstrap does)` +
        (given ? '' : ` or set ${variable}`),
    );
  }
  return found;
}

/**
 * The error for a browser that did not start.
 * @param {string} engine
 * @param {string} pkg
 * @param {unknown} error
 */
export function cannotStart(engine, pkg, error) {
  const message = error instanceof Error ? error.message : String(error);
  return new Error(`${engine} did not start (Debian's ${pkg}; tools/bootstrap installs it): ${message}`, {
    cause: error,
  });
}

/**
 * Refuses the options of open() this engine cannot take.
 * @param {string} engine
 * @param {OpenOptions} options
 */
export function onlyViewport(engine, options) {
  const others = Object.keys(options).filter((key) => key !== 'viewport');
  if (others.length > 0) throw new Error(`${engine} opens a page only at a viewport, not with ${others.join(', ')}`);
}

/**
 * What playwright's and puppeteer's pages have alike, as the tests use it.
 * @typedef {object} ScriptedPage
 * @property {(event: 'request', listener: (request: { url(): string }) => void) => unknown} on
 * @property {(url: string) => Promise<unknown>} goto
 * @property {(fn: any, arg?: any) => Promise<any>} evaluate
 * @property {{ type(text: string): Promise<void> }} keyboard
 * @property {(selector: string) => Promise<void>} click
 * @property {(options: { path: string }) => Promise<unknown>} screenshot
 */

/**
 * Goes to url in a page of playwright or puppeteer, whose APIs agree on
 * most of what the tests do, and gives the page's operations; `press` (a
 * chord such as 'Control+u', for the focused element) and `close` are the
 * driver's own.
 * @template {ScriptedPage} N
 * @param {N} page
 * @param {string} url
 * @param {{ press: (chord: string) => Promise<void>, close: () => Promise<void> }} own
 * @returns {Promise<DrivenPage<N>>}
 */
export async function drivenPage(page, url, { press, close }) {
  /** @type {string[]} */
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  // The element gets the focus as a script gives it, unless it has it: the
  // drivers' own focus() waits for more than a keyboard needs, and a typing
  // test pays that at every key.
  const focus = (/** @type {string} */ selector) =>
    page.evaluate((/** @type {string} */ chosen) => {
      const element = document.querySelector(chosen);
      if (!(element instanceof HTMLElement || element instanceof SVGElement))
        throw new Error(`no element ${chosen} to type into`);
      if (document.activeElement !== element) element.focus();
    }, selector);
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    async type(selector, text) {
      await focus(selector);
      await page.keyboard.type(text);
    },
    async press(selector, chord) {
      await focus(selector);
      await press(chord);
    },
    click: (selector) => page.click(selector),
    async screenshot(file) {
      await page.screenshot({ path: file });
    },
    requests: async () => [...requests],
    close,
    native: page,
  };
}
