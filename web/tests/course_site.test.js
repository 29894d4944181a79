// @ts-check
// The page as a course site embeds it: in an iframe of a page on another
// origin (a platform at localhost, the page at 127.0.0.1, each served from
// the loopback), the site folder or the one file, with and without the
// Content-Security-Policy that docs/course-site.md gives, and in a
// sandboxed frame. In each, a frame's width chooses the view; a person
// clicks into it, types answers and uses every button; the page asks for
// nothing outside its folder and the browser reports no error and nothing
// blocked.
//
// Frames and the browser's console are Chromium's: the test opens its page
// through the adapter and reaches them through `page.native`.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import test from 'node:test';

import { required } from './frozen.js';
import * as chromium from './engines/chromium.js';
import { STEP_LIMIT_MS } from './engines/common.js';

const SITE = path.resolve(required('TREVIKO_SITE'));
const SINGLE_FILE = path.resolve(required('TREVIKO_SINGLE_FILE'));

// The policies docs/course-site.md gives, measured: the least that lets
// each form of the page run with no report of anything blocked.
const SITE_POLICY =
  "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src data:";
const SINGLE_FILE_POLICY =
  "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; img-src data:";

// The folder the page is put in on its host.
const FOLDER = '/course/treviko/';

/**
 * @typedef {{ name: string, page: string, policy?: string, sandbox?: string }} Setting
 * `page` is index.html (the site) or treviko.html (the one file alone);
 * `policy` the page's Content-Security-Policy header, `sandbox` the frame's
 * sandbox attribute.
 */
/** @type {Setting[]} */
const SETTINGS = [
  { name: 'the site', page: 'index.html' },
  { name: 'the site under its policy', page: 'index.html', policy: SITE_POLICY },
  { name: 'the site in a sandboxed frame', page: 'index.html', sandbox: 'allow-scripts' },
  { name: 'the one file under its policy', page: 'treviko.html', policy: SINGLE_FILE_POLICY },
];

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };

/**
 * Serves `respond` on the loopback at a port of the system's choosing.
 * @param {http.RequestListener} respond
 * @returns {Promise<{ port: number, close: () => void }>}
 */
async function serve(respond) {
  const server = http.createServer(respond);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
  const address = server.address();
  assert.ok(address && typeof address === 'object');
  return {
    port: address.port,
    close: () => {
      server.closeAllConnections();
      server.close();
    },
  };
}

/**
 * The page's host: the site's files (or the one file alone) in FOLDER, the
 * HTML with the setting's policy.
 * @param {Setting} setting
 */
function host(setting) {
  return serve((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url || '/', 'http://host').pathname);
    const name = pathname.startsWith(FOLDER) ? pathname.slice(FOLDER.length) : '';
    const file = setting.page === 'treviko.html' ? (name === 'treviko.html' ? SINGLE_FILE : '') : path.join(SITE, name);
    if (!name || (!file.startsWith(SITE + path.sep) && file !== SINGLE_FILE) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    /** @type {Record<string, string>} */
    const headers = {
      'Content-Type': TYPES[/** @type {keyof TYPES} */ (path.extname(file))] || 'application/octet-stream',
    };
    if (setting.policy && file.endsWith('.html')) headers['Content-Security-Policy'] = setting.policy;
    response.writeHead(200, headers).end(fs.readFileSync(file));
  });
}

/**
 * The platform's page, on another origin: the page in an iframe as
 * docs/course-site.md writes it, the platform's own policy allowing the
 * frame.
 * @param {string} src
 * @param {number} width
 * @param {string | undefined} sandbox
 */
function platform(src, width, sandbox) {
  const origin = new URL(src).origin;
  const html = `<!DOCTYPE html><html lang="en"><title>A course</title><h1>Week 3: government</h1>
<iframe src="${src}" title="treviko, the syntax tree tutor" width="${width}" height="720" style="border: 0"
  ${sandbox === undefined ? '' : `sandbox="${sandbox}"`}></iframe>`;
  return serve((request, response) => {
    response
      .writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Security-Policy': `frame-src ${origin}` })
      .end(html);
  });
}

/**
 * Waits until fn(arg), run in the frame, is true.
 * @param {import('playwright-core').Frame} frame
 * @param {(arg: any) => boolean} fn   any: playwright's type of what reaches the page
 * @param {unknown} arg
 * @param {string} label
 */
async function until(frame, fn, arg, label) {
  try {
    await frame.waitForFunction(fn, arg, { timeout: STEP_LIMIT_MS, polling: 50 });
  } catch (error) {
    throw new Error(`${label}: not within ${STEP_LIMIT_MS} ms`, { cause: error });
  }
}

/** @param {string} id */
const shows = (id) => !(/** @type {HTMLElement} */ (document.getElementById(id)).hidden);

/**
 * Waits until the view's transcript (the plain view's log, or the one
 * beside the terminal that assistive technology reads) holds `text`
 * `times` times.
 * @param {import('playwright-core').Frame} frame
 * @param {'plain' | 'terminal'} view
 * @param {string} text
 * @param {number} times
 * @param {string} label
 */
function untilTold(frame, view, text, times, label) {
  return until(
    frame,
    ({ id, text, times }) => (document.getElementById(id)?.textContent || '').split(text).length - 1 === times,
    { id: `${view}-log`, text, times },
    label,
  );
}

// The menu's prompt and the sister question, as the tutor writes them.
const MENU = 'Please make your choice (1-7):';
const QUESTION = 'is a sister of which node(s)?';

/**
 * Whether the focus is in the element `selector` names, or is that element.
 * @param {string} selector
 */
function hasFocus(selector) {
  const focused = document.activeElement;
  return focused !== null && (document.querySelector(selector)?.contains(focused) ?? false);
}

/**
 * A sister exercise answered, the input ended, a new session started and
 * the view switched, as a person does it in the view the frame opened
 * with: in the plain view with its field and buttons, in the terminal with
 * its keys and the restart button.
 * @param {import('playwright-core').Page} page
 * @param {import('playwright-core').Frame} frame
 * @param {'plain' | 'terminal'} view
 */
async function useView(page, frame, view) {
  const input = view === 'plain' ? '#answer' : '#terminal-box';
  await untilTold(frame, view, MENU, 1, 'the menu');
  await frame.click(input);
  await until(frame, hasFocus, input, `the focus in the ${view} view`);
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await untilTold(frame, view, QUESTION, 1, 'the question');
  await page.keyboard.type('a');
  if (view === 'plain') await frame.click('#send');
  else await page.keyboard.press('Enter');
  await untilTold(frame, view, MENU, 2, 'the menu again');
  if (view === 'plain') await frame.click('#end-input');
  else await page.keyboard.press('Control+d');
  await until(frame, shows, 'restart', 'the end of the session');
  await frame.click('#restart');
  await untilTold(frame, view, MENU, 1, 'a new session');

  const other = view === 'plain' ? 'terminal' : 'plain';
  await frame.click('label[for="plain-choice"]');
  await until(frame, shows, `${other}-view`, `the ${other} view, switched to`);
  await frame.click(other === 'plain' ? '#answer' : '#terminal-box');
  // The terminal's files may still be loading when it is first clicked: it
  // takes the focus once they have come, and a person types once it has.
  await until(frame, hasFocus, other === 'plain' ? '#answer' : '#terminal-box', `the focus in the ${other} view`);
  await page.keyboard.type('7');
  await page.keyboard.press('Enter');
  await until(frame, shows, 'restart', `the end of the session, in the ${other} view`);
}

test('the page in a frame of a course site, in each setting and width', async (t) => {
  const browser = await chromium.launch();
  t.after(() => browser.close());
  for (const setting of SETTINGS) {
    for (const [width, view] of /** @type {const} */ ([
      [1000, 'terminal'],
      [360, 'plain'],
    ])) {
      await t.test(`${setting.name}, a frame ${width} px wide`, async (t) => {
        const pageHost = await host(setting);
        t.after(pageHost.close);
        const folder = `http://127.0.0.1:${pageHost.port}${FOLDER}`;
        const course = await platform(folder + setting.page, width, setting.sandbox);
        t.after(course.close);

        // A blank page first, so that the console is heard from the start.
        const opened = await browser.open('about:blank', { viewport: { width: 1200, height: 900 } });
        t.after(() => opened.close());
        const page = opened.native;
        /** @type {string[]} */
        const reports = [];
        page.on('console', (message) => {
          if (message.type() === 'error' || message.type() === 'warning') reports.push(message.text());
        });
        page.on('pageerror', (error) => reports.push(error.message));
        const platformPage = `http://localhost:${course.port}/`;
        await page.goto(platformPage);
        const frame = page.frames().find((candidate) => candidate.url().startsWith(folder));
        assert.ok(frame, 'the page is in a frame');

        await until(frame, shows, `${view}-view`, `the ${view} view, for a frame ${width} px wide`);
        await useView(page, frame, view);

        assert.deepEqual(reports, [], 'the browser reports nothing blocked and no error');
        assert.deepEqual(
          (await opened.requests()).filter((url) => url !== platformPage && !url.startsWith(folder)),
          [],
          'the page asks for nothing outside its folder',
        );
      });
    }
  }
});
