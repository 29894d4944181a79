// @ts-check
// What the browser tests and the page benchmarks share: the site folder, a
// static server for it on the loopback, a copy of it on disk, the few lines
// that go into the page before its own scripts (the one frozen clock, a
// record of uncaught errors, and whatever a test adds), and the waits for
// what a page shows. The same lines go into the page in every engine:
// WebKit's WebDriver has no way to run a script before a page's own, so
// the page itself carries them.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { required, FROZEN_MS } from './frozen.js';
import * as chromium from './engines/chromium.js';
import { poll, STEP_LIMIT_MS } from './engines/common.js';

/** @typedef {import('./engines/common.js').DrivenPage} Page */

export const SITE = path.resolve(required('TREVIKO_SITE'));

/** @type {{ [extension: string]: string }} */
const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
};

// Where the page keeps what went wrong in it, for every engine alike.
const ERRORS = '__trevikoTestErrors';

/**
 * The script that goes first into the page: Date.now stands still at
 * FROZEN_MS, uncaught errors and rejections are kept, and then each of
 * `init` (functions of no arguments, run in the page) runs.
 * @param {(() => void)[]} [init]
 * @returns {string}
 */
export function pageScript(init = []) {
  const record = (/** @type {string} */ errors) => {
    /** @type {string[]} */
    const kept = [];
    Object.assign(window, { [errors]: kept });
    window.addEventListener('error', (event) => kept.push(String(event.message)));
    window.addEventListener('unhandledrejection', (event) => kept.push(String(event.reason)));
  };
  return [
    `Date.now = () => ${FROZEN_MS};`,
    `(${record})(${JSON.stringify(ERRORS)});`,
    ...init.map((fn) => `(${fn})();`),
  ].join('\n');
}

/**
 * The page's HTML with `script` run before anything the page loads: after
 * its <meta charset>, or first in its <head>.
 * @param {string} html
 * @param {string} script
 */
export function inject(html, script) {
  if (!script) return html;
  const tag = `<script>${script.replace(/<\/script/gi, '<\\/script')}</script>`;
  const place = /<meta charset[^>]*>/i.exec(html) || /<head[^>]*>/i.exec(html);
  if (!place) throw new Error('the page has no <meta charset> or <head> to put the test script in');
  const at = place.index + place[0].length;
  return html.slice(0, at) + tag + html.slice(at);
}

/**
 * The static server of serveSite.
 * @typedef {object} Site
 * @property {string} base its address, ending in '/'
 * @property {{ path: string, bytes?: number, missing?: boolean }[]} served every request since the test emptied it
 * @property {string} inject the script that goes into every HTML page
 * @property {Set<string>} hidden the names of files answered with 404
 * @property {Map<string, Promise<unknown>>} held the names of files answered only once their promise settles, as a slow network answers
 * @property {() => Promise<void>} close
 */

/**
 * Serves the site folder on 127.0.0.1 at a port of the system's choosing.
 * Every request is kept in `served` (with the bytes of the file as the
 * site has it, or `missing`); `inject` (a script, see pageScript; the
 * frozen clock and the record of errors unless told otherwise) goes into
 * every HTML page, and the files named in `hidden` are answered with 404,
 * as if missing, those in `held` once their promise settles. `files` (name: text) are served as if they were in the
 * folder too, or in place of the folder's. With `gzip`, a browser that
 * accepts it gets every file compressed, as static hosts send them.
 * @param {{ inject?: string, files?: { [name: string]: string }, gzip?: boolean }} [options]
 * @returns {Promise<Site>}
 */
export async function serveSite({ inject: script = pageScript(), files = {}, gzip = false } = {}) {
  /** @type {Site['served']} */
  const served = [];
  /** @type {Site} */
  const site = { base: '', served, inject: script, hidden: new Set(), held: new Map(), close: async () => {} };
  const server = http.createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url || '/', 'http://host').pathname);
    const name = pathname === '/' ? 'index.html' : pathname.slice(1);
    await site.held.get(name)?.catch(() => {});
    const file = path.join(SITE, name);
    const made = Object.hasOwn(files, name);
    if (
      site.hidden.has(path.basename(file)) ||
      (!made && (!file.startsWith(SITE + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()))
    ) {
      served.push({ path: pathname, missing: true });
      response.writeHead(404).end();
      return;
    }
    let body = made ? Buffer.from(files[name]) : fs.readFileSync(file);
    served.push({ path: pathname, bytes: body.length });
    if (path.extname(file) === '.html') body = Buffer.from(inject(body.toString(), site.inject));
    /** @type {http.OutgoingHttpHeaders} */
    const headers = { 'Content-Type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream' };
    if (gzip) {
      headers.Vary = 'Accept-Encoding';
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        body = zlib.gzipSync(body);
      }
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
  site.base = `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}/`;
  site.close = () =>
    new Promise((resolve) => {
      server.close(() => resolve());
      server.closeAllConnections();
    });
  return site;
}

/**
 * A copy of the site in a new temporary folder, `script` injected into its
 * HTML pages, for a page opened from disk; remove() takes it away. With
 * `only`, that one file is copied, alone in the folder.
 * @param {string} script
 * @param {{ only?: string }} [options]
 */
export function copySite(script, { only } = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'treviko-site-'));
  if (only) fs.copyFileSync(only, path.join(folder, path.basename(only)));
  else fs.cpSync(SITE, folder, { recursive: true });
  for (const name of fs.readdirSync(folder).filter((name) => name.endsWith('.html'))) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, inject(fs.readFileSync(file, 'utf8'), script));
  }
  return {
    base: pathToFileURL(folder + path.sep).href,
    remove: () => fs.rmSync(folder, { recursive: true, force: true }),
  };
}

/**
 * The errors the page's first script kept (see pageScript).
 * @param {Page} page
 * @returns {Promise<string[]>}
 */
export function pageErrors(page) {
  return page.evaluate(
    (errors) => /** @type {any} */ (window)[errors] || ['the test script did not run in the page'],
    ERRORS,
  );
}

/**
 * Waits until fn(arg), run in the page, is true, for at most limitMs.
 * @template A
 * @param {Page} page
 * @param {(arg: A) => unknown} fn
 * @param {A} arg
 * @param {string} label
 * @param {number} [limitMs]
 */
export async function until(page, fn, arg, label, limitMs = STEP_LIMIT_MS) {
  const { met } = await poll(() => page.evaluate(fn, arg), Boolean, { limitMs });
  if (!met) throw new Error(`${label}: not within ${limitMs} ms`);
}

/**
 * Waits until read(page) gives what is expected, for at most limitMs, and
 * fails with what it gives then.
 * @template T
 * @param {Page} page
 * @param {(page: Page) => Promise<T>} read
 * @param {T} expected
 * @param {string} label
 * @param {number} [limitMs]
 */
export async function expectShown(page, read, expected, label, limitMs = STEP_LIMIT_MS) {
  const wanted = JSON.stringify(expected);
  const { value } = await poll(
    () => read(page),
    (shown) => JSON.stringify(shown) === wanted,
    { limitMs },
  );
  assert.deepEqual(value, expected, label);
}

/**
 * One Chromium and one static server (serveSite's options) for a whole
 * test file, started before its first test and stopped after its last,
 * also when one fails.
 * @param {typeof import('node:test')} test
 * @param {Parameters<typeof serveSite>[0]} [serverOptions]
 */
export function sharedBrowserAndServer(test, serverOptions) {
  /** @type {{ browser: import('./engines/common.js').Browser<import('playwright-core').Page>, server: Site }} */
  const shared = /** @type {any} */ ({});
  test.before(async () => {
    shared.browser = await chromium.launch();
    shared.server = await serveSite(serverOptions);
  });
  test.after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}
