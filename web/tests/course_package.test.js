// @ts-check
// The course package as a course platform plays it: its page in an iframe
// of the platform's page, which holds a real SCORM 1.2 runtime (scorm-again,
// as platforms embed one) as its window.API, wrapped to log every call;
// both served over http on the loopback, one origin, as a platform serves a
// package. A person answers sister questions in the plain view and ends
// the session: the platform has the score, an interaction a question and
// the lesson completed, with LMSFinish called once and nothing after it.
// A runtime that refuses leaves the tutor working, and the page says so
// once, under the tally; the plain site under the same runtime calls
// nothing.
//
// Frames are Chromium's: the test reaches them through `page.native`.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

import { required } from './frozen.js';
import * as chromium from './engines/chromium.js';
import { STEP_LIMIT_MS } from './engines/common.js';

const PACKAGE = path.resolve(required('TREVIKO_COURSE_PACKAGE'));
const SITE = path.resolve(required('TREVIKO_SITE'));
const RUNTIME = fileURLToPath(new URL('../node_modules/scorm-again/dist/scorm12.js', import.meta.url));
const SCREENSHOT = process.env.TREVIKO_SCREENSHOT;

// The page's line when the platform refused, and the tutor's texts waited for.
const REFUSED = 'The course did not take the score.';
const MENU = 'Please make your choice (1-7):';
const QUESTION = 'is a sister of which node(s)?';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };

/**
 * The platform's page: the runtime as window.API, each call logged with its
 * result in window.calls; `refuses` 'all' makes every call fail,
 * 'after-initialize' every call but LMSInitialize (and LMSGetLastError,
 * which has nothing to say after it). Then the package's page
 * in a frame, as the platform's player opens it.
 * @param {string} frame
 * @param {string} refuses
 */
const platformPage = (frame, refuses) => `<!DOCTYPE html><html lang="en"><title>A course</title>
<script src="/scorm12.js"></script>
<script>
  const refuses = ${JSON.stringify(refuses)};
  window.runtime = new Scorm12API({ autocommit: true, logLevel: 5 });
  window.calls = [];
  window.API = {};
  for (const name of ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSGetLastError',
    'LMSGetErrorString', 'LMSGetDiagnostic']) {
    window.API[name] = (...args) => {
      const refused =
        refuses === 'all' || (refuses === 'after-initialize' && !['LMSInitialize', 'LMSGetLastError'].includes(name));
      const result = refused ? (name === 'LMSGetLastError' ? '101' : 'false') : String(runtime[name](...args));
      calls.push([name, ...args, result]);
      return result;
    };
  }
</script>
<h1>Week 3: sisterhood</h1>
<iframe src="${frame}" title="treviko" width="420" height="900" style="border: 0"></iframe>`;

/**
 * Serves the platform's page at /, the runtime, and the package and the
 * site under /package/ and /site/.
 * @returns {Promise<{ origin: string, close: () => void }>}
 */
async function servePlatform() {
  const folders = { '/package/': PACKAGE, '/site/': SITE };
  const server = http.createServer((request, response) => {
    const url = new URL(request.url || '/', 'http://host');
    if (url.pathname === '/') {
      const page = platformPage(url.searchParams.get('frame') || '', url.searchParams.get('refuses') || '');
      response.writeHead(200, { 'Content-Type': TYPES['.html'] }).end(page);
      return;
    }
    const prefix = Object.keys(folders).find((folder) => url.pathname.startsWith(folder));
    const root = prefix ? folders[/** @type {keyof folders} */ (prefix)] : '';
    const file =
      url.pathname === '/scorm12.js'
        ? RUNTIME
        : prefix
          ? path.join(root, decodeURIComponent(url.pathname.slice(prefix.length)))
          : '';
    if (!file || (file !== RUNTIME && !file.startsWith(root + path.sep)) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const type = TYPES[/** @type {keyof TYPES} */ (path.extname(file))] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type }).end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
  const address = server.address();
  assert.ok(address && typeof address === 'object');
  return {
    origin: `http://127.0.0.1:${address.port}`,
    close: () => {
      server.closeAllConnections();
      server.close();
    },
  };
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

/**
 * Waits until the plain view's log holds `text` `times` times.
 * @param {import('playwright-core').Frame} frame
 * @param {string} text
 * @param {number} times
 */
const untilTold = (frame, text, times) =>
  until(
    frame,
    ({ text, times }) => (document.getElementById('plain-log')?.textContent || '').split(text).length - 1 === times,
    { text, times },
    `${JSON.stringify(text)} ${times} times`,
  );

/**
 * The sister of `name` in a tree in labelled bracket notation, as the
 * page labels its drawings ("[x [m t d] n]"); '' for the root's.
 * @param {string} notation
 * @param {string} name
 */
function sisterOf(notation, name) {
  const tokens = notation.match(/\[|\]|[^\s[\]]+/g) || [];
  let at = 0;
  /** @type {string[]} */
  let sisters = [];
  /** @returns {string} the constituent's label */
  const constituent = () => {
    if (tokens[at] !== '[') return tokens[at++];
    const label = tokens[at + 1];
    at += 2;
    /** @type {string[]} */
    const daughters = [];
    while (tokens[at] !== ']') daughters.push(constituent());
    at += 1;
    if (daughters.includes(name)) sisters = daughters.filter((daughter) => daughter !== name);
    return label;
  };
  constituent();
  return sisters.join(' ');
}

/**
 * The sister exercise, once an answer: `right` answered rightly (the node
 * the tree shows as its sister) or wrongly (the node asked about itself,
 * never its own sister). Starts at the menu, its `menus`th time on show.
 * @param {import('playwright-core').Frame} frame
 * @param {number} menus
 * @param {boolean} right
 */
async function answerSister(frame, menus, right) {
  await untilTold(frame, MENU, menus);
  await frame.fill('#answer', '3');
  await frame.press('#answer', 'Enter');
  await untilTold(frame, QUESTION, menus);
  const { notation, node } = await frame.evaluate(() => {
    const drawings = document.querySelectorAll('#plain-log [aria-label^="Tree: "]');
    const prompts = [...(document.getElementById('plain-log')?.textContent || '').matchAll(/Node (\S+) is a sister/g)];
    return {
      notation: drawings[drawings.length - 1]?.getAttribute('aria-label')?.slice('Tree: '.length) || '',
      node: prompts[prompts.length - 1]?.[1] || '',
    };
  });
  assert.ok(notation && node, 'the question and its tree on show');
  // A wrong answer the judge reads otherwise than typed: the platform is
  // told the line itself.
  const line = right ? sisterOf(notation, node) : `${node},  ${node}`;
  await frame.fill('#answer', line);
  await frame.press('#answer', 'Enter');
  await untilTold(frame, MENU, menus + 1);
  return line;
}

/** @param {string} id */
const shown = (id) => !(/** @type {HTMLElement} */ (document.getElementById(id)).hidden);

/**
 * End session pressed, and the session's end on show.
 * @param {import('playwright-core').Frame} frame
 */
async function endSession(frame) {
  await frame.click('#end-input');
  await until(frame, shown, 'restart', 'the end of the session');
}

/**
 * The platform's page opened with `frame` in its frame.
 * @param {Awaited<ReturnType<typeof chromium.launch>>} browser
 * @param {string} origin
 * @param {string} frame
 * @param {string} [refuses]
 */
async function openPlatform(browser, origin, frame, refuses = '') {
  const opened = await browser.open('about:blank', { viewport: { width: 600, height: 1000 } });
  const page = /** @type {import('playwright-core').Page} */ (opened.native);
  /** @type {string[]} */
  const reports = [];
  page.on('pageerror', (error) => reports.push(error.message));
  await page.goto(`${origin}/?frame=${encodeURIComponent(frame)}&refuses=${refuses}`);
  const found = page.frames().find((candidate) => candidate.url().startsWith(`${origin}${frame.split('#')[0]}`));
  assert.ok(found, 'the page is in the frame');
  /** @type {() => Promise<string[][]>} */
  const calls = () => page.evaluate(() => /** @type {any} */ (window).calls); // any: the platform page's own
  return { opened, page, frame: found, calls, reports };
}

test('the course package in a frame of a SCORM 1.2 runtime', async (t) => {
  const browser = await chromium.launch();
  t.after(() => browser.close());
  const platform = await servePlatform();
  t.after(platform.close);

  await t.test('three questions, two right: the score, the interactions, completed, one LMSFinish', async (t) => {
    const { opened, page, frame, calls, reports } = await openPlatform(
      browser,
      platform.origin,
      '/package/index.html#plain',
    );
    t.after(() => opened.close());
    const lines = [await answerSister(frame, 1, true), await answerSister(frame, 2, true)];
    lines.push(await answerSister(frame, 3, false));
    // 7 at the menu ends it here; End session, and the page closing, below.
    await frame.fill('#answer', '7');
    await frame.press('#answer', 'Enter');
    await until(frame, shown, 'restart', 'the end of the session');

    const log = await calls();
    assert.deepEqual(log[0], ['LMSInitialize', '', 'true'], 'LMSInitialize first');
    assert.deepEqual(
      log.filter(([name]) => name === 'LMSFinish'),
      [['LMSFinish', '', 'true']],
      'LMSFinish once',
    );
    assert.equal(log.at(-1)?.[0], 'LMSFinish', 'nothing after LMSFinish');
    assert.deepEqual(
      log.filter((call) => call.at(-1) !== (call[0] === 'LMSGetLastError' ? '0' : 'true')),
      [],
      'every call taken',
    );
    const cmi = await page.evaluate(() => /** @type {any} */ (window).runtime.renderCMIToJSONObject().cmi);
    assert.ok(Math.abs(Number(cmi.core.score.raw) - 66.7) < 0.05, `score.raw ${cmi.core.score.raw}`);
    assert.deepEqual([cmi.core.score.min, cmi.core.score.max], ['0', '100']);
    assert.equal(cmi.core.lesson_status, 'completed');
    const [time] = log.filter(([name, element]) => name === 'LMSSetValue' && element === 'cmi.core.session_time');
    assert.match(time[2], /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/, 'the session time as HHHH:MM:SS.SS');
    const interactions = Object.values(cmi.interactions).filter((value) => typeof value === 'object' && value.id);
    assert.deepEqual(
      interactions.map(({ id, type, student_response, result }) => [id, type, student_response, result]),
      [
        ['q1-sister-1', 'fill-in', lines[0], 'correct'],
        ['q2-sister-1', 'fill-in', lines[1], 'correct'],
        ['q3-sister-1', 'fill-in', lines[2], 'wrong'],
      ],
    );

    // The page closing after the end calls nothing more.
    const before = log.length;
    await frame.goto('about:blank');
    assert.equal((await calls()).length, before, 'nothing called as the page closes');
    assert.deepEqual(reports, []);
  });

  await t.test('the page closing mid-session ends it for the platform', async (t) => {
    const { opened, page, frame, calls } = await openPlatform(browser, platform.origin, '/package/index.html#plain');
    t.after(() => opened.close());
    await answerSister(frame, 1, true);
    await frame.goto('about:blank');
    const names = (await calls()).map(([name]) => name);
    assert.equal(names.filter((name) => name === 'LMSFinish').length, 1);
    assert.equal(names.at(-1), 'LMSFinish');
    const cmi = await page.evaluate(() => /** @type {any} */ (window).runtime.renderCMIToJSONObject().cmi);
    assert.deepEqual([cmi.core.lesson_status, cmi.core.score.raw], ['completed', '100']);
  });

  for (const refuses of ['all', 'after-initialize']) {
    await t.test(
      `a runtime that refuses ${refuses === 'all' ? 'every call' : 'every call after LMSInitialize'}`,
      async (t) => {
        const { opened, page, frame, calls, reports } = await openPlatform(
          browser,
          platform.origin,
          '/package/index.html#plain',
          refuses,
        );
        t.after(() => opened.close());
        await answerSister(frame, 1, true);
        await answerSister(frame, 2, false);
        await until(frame, (text) => document.body.textContent?.includes(text), REFUSED, 'the quiet line');
        /** The lines that say so, each with what comes just before it. */
        const said = () =>
          frame.evaluate((text) => {
            const lines = [...document.querySelectorAll('p')].filter((line) => line.textContent === text);
            return lines.map((line) => line.previousElementSibling?.id);
          }, REFUSED);
        assert.deepEqual(await said(), ['tally'], 'said once, just under the tally');
        assert.ok(
          !(await frame.evaluate(() => document.getElementById('plain-log')?.textContent))?.includes(REFUSED),
          "never in the tutor's text",
        );
        if (SCREENSHOT && refuses === 'after-initialize') await page.screenshot({ path: SCREENSHOT });
        // The tally moves to the terminal's side, and the line with it.
        await frame.click('label[for="plain-choice"]');
        await until(frame, shown, 'terminal-view', 'the terminal view');
        assert.deepEqual(await said(), ['tally'], 'under the tally in the terminal view too');
        await frame.click('label[for="plain-choice"]');
        await endSession(frame);
        const names = (await calls()).map(([name]) => name);
        if (refuses === 'all') assert.deepEqual(names, ['LMSInitialize'], 'nothing after a refused LMSInitialize');
        else assert.equal(names.at(-1), 'LMSFinish');
        assert.deepEqual(reports, []);
      },
    );
  }

  await t.test('the plain site under the same runtime calls nothing', async (t) => {
    const { opened, frame, calls } = await openPlatform(browser, platform.origin, '/site/index.html#plain');
    t.after(() => opened.close());
    await answerSister(frame, 1, true);
    await endSession(frame);
    await frame.goto('about:blank');
    assert.deepEqual(await calls(), []);
  });
});
