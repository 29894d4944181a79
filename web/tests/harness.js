// What the browser tests and the page benchmark share: the site folder, a
// static server for it on the loopback, a copy of it on disk, and the few
// lines that go into the page before its own scripts (the frozen clock, a
// record of uncaught errors, and whatever a test adds). The same lines go
// into the page in every engine: WebKit's WebDriver has no way to run a
// script before a page's own, so the page itself carries them.
//
// launchBrowser and openPage are Chromium's, for the tests that use
// playwright directly; readRows, readPlainLines, paste and pasteInto work
// on a page of any engine.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const zlib = require('node:zlib');

const { required, FROZEN_MS } = require('./frozen.js');
const { launchBrowser, openPage } = require('./engines/chromium.js');
const { terminal, readPlainLines, pasteInto } = require('./views.js');

const SITE = path.resolve(required('TREVIKO_SITE'));

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
};

// Where the page keeps what went wrong in it, for every engine alike.
const ERRORS = '__trevikoTestErrors';

// The script that goes first into the page: Date.now stands still at
// FROZEN_MS, uncaught errors and rejections are kept, and then each of
// `init` (functions of no arguments, run in the page) runs.
function pageScript(init = []) {
  const record = (errors) => {
    const kept = (window[errors] = []);
    window.addEventListener('error', (event) => kept.push(String(event.message)));
    window.addEventListener('unhandledrejection', (event) => kept.push(String(event.reason)));
  };
  return [
    `Date.now = () => ${FROZEN_MS};`,
    `(${record})(${JSON.stringify(ERRORS)});`,
    ...init.map((fn) => `(${fn})();`),
  ].join('\n');
}

// The page's HTML with `script` run before anything the page loads.
function inject(html, script) {
  if (!script) return html;
  const tag = `<script>${script.replace(/<\/script/gi, '<\\/script')}</script>`;
  const charset = /<meta charset[^>]*>/i.exec(html);
  if (!charset) throw new Error('the page has no <meta charset> to put the test script after');
  return html.slice(0, charset.index + charset[0].length) + tag + html.slice(charset.index + charset[0].length);
}

// Serves the site folder on 127.0.0.1 at a port of the system's choosing.
// Every request is kept in `served` (with the bytes of the file as the
// site has it, or `missing`);
// `inject` (a script, see pageScript) goes into every HTML page, and the
// files named in `hidden` are answered with 404, as if missing. `files`
// (name: text) are served as if they were in the folder too. With `gzip`,
// a browser that accepts it gets every file compressed, as static hosts
// send them.
async function serveSite({ inject: script = '', files = {}, gzip = false } = {}) {
  const served = [];
  const site = { base: '', served, inject: script, hidden: new Set() };
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const name = pathname === '/' ? 'index.html' : pathname.slice(1);
    const file = path.join(SITE, name);
    const made = Object.hasOwn(files, name);
    if (
      !made &&
      (!file.startsWith(SITE + path.sep) ||
        site.hidden.has(path.basename(file)) ||
        !fs.existsSync(file) ||
        !fs.statSync(file).isFile())
    ) {
      served.push({ path: pathname, missing: true });
      response.writeHead(404).end();
      return;
    }
    let body = made ? Buffer.from(files[name]) : fs.readFileSync(file);
    served.push({ path: pathname, bytes: body.length });
    if (path.extname(file) === '.html') body = Buffer.from(inject(body.toString(), site.inject));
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
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  site.base = `http://127.0.0.1:${server.address().port}/`;
  site.close = () =>
    new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    });
  return site;
}

// A copy of the site in a new temporary folder, `script` injected into its
// HTML pages, for a page opened from disk; remove() takes it away. With
// `only`, that one file is copied, alone in the folder.
function copySite(script, { only } = {}) {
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

// The errors the page's first script kept (see pageScript).
function pageErrors(page) {
  return page.evaluate((errors) => window[errors] || ['the test script did not run in the page'], ERRORS);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until fn(arg), run in the page, is true, for at most limitMs.
async function until(page, fn, arg, label, limitMs = 10000) {
  const deadline = Date.now() + limitMs;
  while (!(await page.evaluate(fn, arg))) {
    if (Date.now() > deadline) throw new Error(`${label}: not within ${limitMs} ms`);
    await sleep(20);
  }
}

// Waits until read(page) gives what is expected, for at most limitMs, and
// fails with what it gives then.
async function expectShown(page, read, expected, label, limitMs = 10000) {
  const deadline = Date.now() + limitMs;
  let shown = await read(page);
  while (JSON.stringify(shown) !== JSON.stringify(expected) && Date.now() < deadline) {
    await sleep(20);
    shown = await read(page);
  }
  assert.deepEqual(shown, expected, label);
}

// A page as openPage opens it, in a context of these options (a device's
// descriptor, a zoom's viewport and scale).
function openPageIn(browser, url, contextOptions) {
  const withOptions = { newContext: (options) => browser.newContext({ ...options, ...contextOptions }) };
  return openPage(withOptions, url, { viewport: contextOptions.viewport });
}

// One browser and one static server for a whole test file, started before
// its first test and stopped after its last, also when one fails.
function sharedBrowserAndServer(test) {
  const shared = {};
  test.before(async () => {
    shared.browser = await launchBrowser();
    shared.server = await serveSite();
  });
  test.after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

module.exports = {
  SITE,
  FROZEN_MS,
  serveSite,
  copySite,
  pageScript,
  pageErrors,
  until,
  sleep,
  expectShown,
  launchBrowser,
  openPage,
  openPageIn,
  sharedBrowserAndServer,
  // The terminal's rows as the page shows them, trailing spaces trimmed.
  readRows: terminal.read,
  readPlainLines,
  // A paste into an element.
  pasteInto,
};
