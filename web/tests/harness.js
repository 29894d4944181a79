// What the browser tests and the page benchmark share: the site folder, a
// static server for it on the loopback, Chromium, the page's frozen clock,
// pasting into the terminal and reading its rows off the page.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const { required, FROZEN_MS } = require('./frozen.js');

const SITE = path.resolve(required('TREVIKO_SITE'));

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
};

// Serves the site folder on 127.0.0.1 at a port of the system's choosing,
// and counts the bytes of every response.
async function serveSite() {
  const served = [];
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(SITE, pathname === '/' ? 'index.html' : pathname);
    if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    served.push({ path: pathname, bytes: body.length });
    response.writeHead(200, { 'Content-Type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { base, served, close: () => new Promise((resolve) => server.close(resolve)) };
}

function fileBase() {
  return pathToFileURL(SITE + path.sep).href;
}

function findOnPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, name);
    if (folder && fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`${name} is not on PATH; set TREVIKO_CHROMIUM to the browser`);
}

// Headless Chromium, kept off the network: this machine's is closed, and
// the page must need none of it. Playwright itself turns the sandbox off.
function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.TREVIKO_CHROMIUM || findOnPath('chromium'),
    headless: true,
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-gpu',
      '--disable-quic',
    ],
  });
}

// A page whose clock stands still at FROZEN_MS from before its scripts run.
async function openPage(browser, url, { viewport = { width: 1000, height: 1100 }, init } = {}) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript((frozen) => {
    Date.now = () => frozen;
  }, FROZEN_MS);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(url);
  return { context, page, requests, errors };
}

// Pastes text into the element, as the browser does from the clipboard.
async function pasteInto(page, selector, text) {
  await page.evaluate(
    ([where, data]) => {
      const clipboard = new DataTransfer();
      clipboard.setData('text/plain', data);
      const target = document.querySelector(where);
      target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: clipboard, bubbles: true, cancelable: true }));
    },
    [selector, text],
  );
}

// Pastes text into the terminal.
const paste = (page, text) => pasteInto(page, '.xterm-helper-textarea', text);

// The terminal's rows as the page shows them, trailing spaces trimmed.
function readRows(page) {
  return page.$$eval('.xterm-rows > div', (rows) =>
    rows.map((row) => row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, '')),
  );
}

module.exports = { SITE, FROZEN_MS, serveSite, fileBase, launchBrowser, openPage, paste, pasteInto, readRows };

// The plain view's lines as a screen too wide to wrap shows them: its log's
// text split at line ends, tabs expanded to stops of 8, trailing spaces
// trimmed.
// Only page.evaluate(function), so it also reads a page of another engine.
function readPlainLines(page) {
  return page.evaluate(() =>
    document
      .getElementById('plain-log')
      .textContent.split('\n')
      .map((line) => {
        let expanded = '';
        for (const character of line) {
          expanded += character === '\t' ? ' '.repeat(8 - (expanded.length % 8)) : character;
        }
        return expanded.replace(/ +$/, '');
      }),
  );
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

module.exports.readPlainLines = readPlainLines;
module.exports.openPageIn = openPageIn;
module.exports.sharedBrowserAndServer = sharedBrowserAndServer;
