// @ts-check
// The page's browser tests, written once for every engine and view: the
// page opened from disk and over http, and the single-file page alone in a
// folder, opened from disk; after each answer the view must
// show what the native program writes for the same clock, with the typed
// lines echoed where they were typed. Also the keys of the line
// discipline, the end of a session and a new one, a pasted megabyte, that
// the page asks for nothing outside its folder, and that a page that
// cannot run the tutor says why.
//
// pageCases(engine) registers the tests with node:test; `engine` is one of
// the adapters in engines/ (see engines/common.js for what they do). The
// browser starts once, before the first test, and stops after the last.
import test from 'node:test';
import assert from 'node:assert/strict';
import { nativeOutput, answers, transcripts } from './native_session.js';
import { required } from './frozen.js';
import { poll } from './engines/common.js';
import { serveSite, copySite, pageScript, pageErrors, until, expectShown } from './harness.js';
import { VIEWS, terminal, plain } from './views.js';

/** @typedef {import('./engines/common.js').DrivenPage} Page */
/** @typedef {import('./views.js').View} View */
/**
 * A step of the session: its lines, typed (or pasted together), and the
 * verdicts the native program gives them.
 * @typedef {{ lines: string[], verdicts?: ('right' | 'wrong')[], typo?: boolean, paste?: boolean, screenshot?: boolean, ends?: boolean }} Step
 */

const VIEWPORT = { width: 1000, height: 1100 };
// Where the page comes from: the site from disk and over http, and
// treviko.html, the whole page in one file, from disk.
/** @type {('file' | 'http' | 'single')[]} */
const ORIGINS = ['file', 'http', 'single'];
const ORIGIN_NAMES = { file: 'from file', http: 'from http', single: 'in the single file from file' };
// How long the page may take to show what it should.
const SHOW_LIMIT_MS = 10000;

// What the native program has written when it waits for the line after
// these.
const outputBefore = (/** @type {string[]} */ lines) => nativeOutput(lines, false);

// The session: each step types (or pastes) its lines and ends with the
// verdicts the native program gives them. At the step with `typo`, the
// view's typo (see views.js) is typed after the line and erased with
// Backspace before Enter.
/**
 * @param {{ right: string[], nodes: string[] }} probed
 * @returns {Step[]}
 */
function session({ right, nodes }) {
  // An answer that names a node the question's set lacks, so is wrong.
  const wrong = (/** @type {number} */ question) =>
    right[question] === '' ? nodes[question] : right[question].split(' ')[0] + ' ' + nodes[question];
  return [
    { lines: ['1'] },
    { lines: [right[0]], typo: true, verdicts: ['right'] },
    { lines: [wrong(1)], verdicts: ['wrong'] },
    { lines: ['3'] },
    { lines: [right[2].toUpperCase() || 'Q'], verdicts: ['wrong'] }, // capitals are not labels
    { lines: ['4'] },
    { lines: ['é'], verdicts: ['wrong'] }, // two bytes, neither a label
    { lines: [right[4]], verdicts: ['right'] },
    { lines: ['6'], screenshot: true },
    { lines: [right[5], `${right[6]},`], paste: true, verdicts: ['right', 'wrong'] },
    { lines: ['7'], ends: true },
  ];
}

// What the view shows after each step: the native output up to the point
// where the program waits, with each step's lines echoed before the output
// they brought, as a terminal echoes a line when it is typed.
/**
 * @param {View} view
 * @param {Step[]} steps
 */
function expectedViews(view, steps) {
  /** @type {import('./views.js').Chunks} */
  const chunks = [];
  /** @type {{ withTypo: string[], typed: string[], done: string[] }[]} */
  const after = [];
  /** @type {string[]} */
  let lines = [];
  let before = outputBefore(lines);
  chunks.push(before);
  const first = view.shows(chunks);
  for (const step of steps) {
    lines = [...lines, ...step.lines];
    const output = step.ends ? nativeOutput(lines) : outputBefore(lines);
    assert.ok(
      output.subarray(0, before.length).equals(before),
      `the output before ${JSON.stringify(step.lines)} is where the longer run's begins`,
    );
    const brought = output.subarray(before.length);
    const verdicts = [...brought.toString().matchAll(/Congratulations|Sorry/g)].map((m) =>
      m[0] === 'Sorry' ? 'wrong' : 'right',
    );
    assert.deepEqual(verdicts, step.verdicts || [], `verdicts of ${JSON.stringify(step.lines)}`);
    const withTypo = view.shows(chunks, step.lines[0] + (step.typo ? view.typo.text : ''));
    const typed = view.shows(chunks, step.lines[0]);
    for (const line of step.lines) chunks.push(line, '\n');
    chunks.push(brought);
    after.push({ withTypo, typed, done: view.shows(chunks) });
    before = output;
  }
  return { first, after };
}

// The view after typing these lines one at a time, each once the program
// waits for it.
/**
 * @param {View} view
 * @param {string[]} lines
 */
const viewFor = (view, lines) => view.shows(transcripts(lines).waiting[lines.length]);

/**
 * @param {Page} page
 * @param {View} view
 * @param {string[]} expected
 * @param {string} label
 */
const expectView = (page, view, expected, label) => expectShown(page, view.read, expected, label, SHOW_LIMIT_MS);

const statusText = (/** @type {Page} */ page) =>
  page.evaluate(() => document.getElementById('status')?.textContent || '');
const ended = (/** @type {Page} */ page) =>
  until(
    page,
    () => /ended/.test(document.getElementById('status')?.textContent || ''),
    undefined,
    'the session ends',
    SHOW_LIMIT_MS,
  );
/**
 * @param {Page} page
 * @param {string} selector
 */
const isShown = (page, selector) =>
  page.evaluate((chosen) => {
    const element = document.querySelector(chosen);
    return element instanceof HTMLElement && !element.hidden && element.getClientRects().length > 0;
  }, selector);

// A page that cannot run the tutor says why, in words, instead of an empty box.
/** @type {{ name: string, init?: (() => void)[], hidden?: string[], says: RegExp }[]} */
const CANNOT_RUN = [
  {
    name: 'a browser without WebAssembly',
    init: [() => delete (/** @type {any} */ (globalThis).WebAssembly)],
    says: /does not support WebAssembly/,
  },
  { name: 'a missing treviko.js', hidden: ['treviko.js'], says: /treviko\.js is missing/ },
];

/**
 * @param {import('./engines/common.js').Engine} engine
 * @param {{ views?: View[], screenshot?: string }} [options]
 */
export function pageCases(engine, { views = VIEWS, screenshot = process.env.TREVIKO_SCREENSHOT } = {}) {
  const probed = answers([
    ['1', 2],
    ['3', 1],
    ['4', 2],
    ['6', 2],
  ]);
  const steps = session(probed);
  const right = probed.right;
  const megabyte = (right[0] === '' ? ' ' : `${right[0]} `).repeat(Math.ceil((1 << 20) / (right[0].length + 1)));

  /** @type {import('./engines/common.js').Browser} */
  let browser;
  /** @type {import('./harness.js').Site} */
  let server;
  /** @type {ReturnType<typeof copySite>} */
  let copy;
  /** @type {ReturnType<typeof copySite>} */
  let single;
  test.before(async () => {
    // The page from disk is a copy of the site with the test's first
    // script in it; over http the server puts it in (see open). The
    // single file has nothing beside it, so it can load nothing but itself.
    server = await serveSite();
    copy = copySite(pageScript());
    single = copySite(pageScript(), { only: required('TREVIKO_SINGLE_FILE') });
    browser = await engine.launch();
    console.log(browser.version);
  });
  test.after(async () => {
    await browser?.close();
    await server?.close();
    copy?.remove();
    single?.remove();
  });

  // A page in a view, from one of ORIGINS; `init` (functions) runs in it
  // before its scripts and the files in `hidden` are missing (over http
  // only). `base` is what its requests may begin with.
  /**
   * @param {'file' | 'http' | 'single'} origin
   * @param {View} view
   * @param {{ init?: (() => void)[], hidden?: string[] }} [options]
   */
  async function open(origin, view, { init = [], hidden = [] } = {}) {
    const base = { file: copy.base, http: server.base, single: `${single.base}treviko.html` }[origin];
    const file = origin === 'single' ? '' : 'index.html';
    if (origin !== 'http') assert.ok(init.length === 0 && hidden.length === 0, 'a page from disk is the copy as it is');
    server.inject = pageScript(init);
    server.hidden = new Set(hidden);
    server.served.length = 0;
    return { base, page: await browser.open(`${base}${file}${view.address}`, { viewport: VIEWPORT }) };
  }

  for (const view of views) {
    const { first, after } = expectedViews(view, steps);

    for (const origin of ORIGINS) {
      test(`the ${view.name} view: a whole session ${ORIGIN_NAMES[origin]}`, async () => {
        const { base, page } = await open(origin, view);
        try {
          await expectView(page, view, first, 'the banner and the menu');
          await until(
            page,
            (selector) => document.activeElement?.matches(selector),
            view.input,
            'the view has the focus',
            SHOW_LIMIT_MS,
          );

          for (const [index, step] of steps.entries()) {
            const label = `step ${index}: ${JSON.stringify(step.lines)}`;
            if (step.paste) {
              await view.paste(page, step.lines.map((line) => `${line}\r\n`).join(''));
            } else {
              await page.type(view.input, step.lines[0]);
              if (step.typo) {
                await page.type(view.input, view.typo.text);
                await expectView(page, view, after[index].withTypo, `${label}, with ${JSON.stringify(view.typo.text)}`);
                for (let count = 0; count < view.typo.backspaces; count += 1) await page.press(view.input, 'Backspace');
              }
              await expectView(page, view, after[index].typed, `${label}, typed`);
              await page.press(view.input, 'Enter');
            }
            await expectView(page, view, after[index].done, label);
            if (step.screenshot && screenshot && origin === 'http' && view === views[0])
              await page.screenshot(screenshot);
          }
          await ended(page);
          assert.ok(await isShown(page, '#restart'), 'the button to start again');

          // Enter starts a new session; a line typed is cleared; the end of
          // input at the menu ends the session.
          await page.press(view.input, 'Enter');
          await expectView(page, view, first, 'a new session');
          assert.doesNotMatch(await statusText(page), /ended/);
          await page.type(view.input, '3 q');
          await expectView(page, view, view.shows([outputBefore([])], '3 q'), 'a line typed at the menu');
          await view.clearLine(page);
          await expectView(page, view, first, 'the line cleared (Ctrl-U)');
          await view.endInput(page);
          await ended(page);
          await expectView(page, view, view.shows([nativeOutput([])]), 'the end of input at the menu (Ctrl-D)');

          // A pasted megabyte: the page keeps answering and the feedback comes.
          await page.click('#restart');
          await page.type(view.input, '1');
          await page.press(view.input, 'Enter');
          // A view that keeps only the end of a long session must show at
          // least all that the megabyte's line brought.
          const brought = outputBefore(['1', megabyte]).subarray(outputBefore(['1']).length);
          assert.match(brought.toString(), /Congratulations/);
          const expected = view.keepsTheEnd ? view.shows(['\n', brought]).slice(1) : viewFor(view, ['1', megabyte]);
          const started = Date.now();
          await view.paste(page, `${megabyte}\r`);
          let slowest = 0;
          const wanted = JSON.stringify(expected);
          const { value: shown } = await poll(
            async () => {
              const asked = Date.now();
              const lines = (await view.read(page)).slice(-expected.length);
              slowest = Math.max(slowest, Date.now() - asked);
              return lines;
            },
            (lines) => JSON.stringify(lines) === wanted,
            { limitMs: 30000, intervalMs: 0 },
          );
          assert.deepEqual(shown, expected, 'the feedback to a pasted megabyte');
          assert.ok(slowest < 2000, `the page went ${slowest} ms without answering`);
          console.log(
            `${origin}: a pasted megabyte answered in ${Date.now() - started} ms, the page at worst ${slowest} ms late`,
          );

          // A line of eight thousand words at the menu: a menu for each,
          // all of its lines led by tabs. A view that keeps only the end of
          // a long session keeps that end, not the megabytes before it.
          if (view.keepsTheEnd) {
            await view.paste(page, `\r${'x '.repeat(8000)}\r7\r`);
            await ended(page);
            const kept = await page.evaluate(() => document.getElementById('plain-log')?.textContent?.length ?? 0);
            const written = nativeOutput(['1', megabyte, '', 'x '.repeat(8000), '7'], true).length;
            assert.ok(kept < written / 10, `the log keeps ${kept} characters of the ${written} written`);
          }

          // Requests: what the engine reports (data: URLs carry what they
          // load in themselves), and over http what reached the server.
          const requests = await page.requests();
          console.log(`${origin}: the engine reports ${requests.length} requests`);
          const outside = requests.filter((url) => !url.startsWith(base) && !url.startsWith('data:'));
          const allowed = origin === 'single' ? 'anything but the file itself' : 'outside the site folder';
          assert.deepEqual(outside, [], `requests for ${allowed}`);
          if (origin === 'http') {
            assert.deepEqual(
              server.served.filter((request) => request.missing),
              [],
              'requests for files the site lacks',
            );
          }
          assert.deepEqual(await pageErrors(page), [], 'errors in the page');
        } finally {
          await page.close();
        }
      });
    }
  }

  // Tab types a tab in the terminal, so Shift+Tab is the way out of it, to
  // the switch of view just before it.
  const cannotShiftTab = engine.cannot?.shiftTab;
  /** @type {(name: string, fn: () => Promise<void>) => unknown} */
  const shiftTab = cannotShiftTab
    ? (name) => console.log(`not in this engine: ${name} (${cannotShiftTab})`)
    : (name, fn) => test(name, fn);
  shiftTab('Shift+Tab leaves the terminal for the switch of view, and Tab comes back', async () => {
    const { page } = await open('http', terminal);
    try {
      const inTerminal = () => page.evaluate((selector) => document.activeElement?.matches(selector), terminal.input);
      await expectView(page, terminal, terminal.shows([outputBefore([])]), 'the banner and the menu');
      await page.press(terminal.input, 'Shift+Tab');
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'plain-choice', 'the focus on the switch');
      await page.press(':focus', 'Tab');
      assert.equal(await inTerminal(), true, 'the focus came back');
      await page.type(terminal.input, '3');
      await page.press(terminal.input, 'Enter');
      await expectView(page, terminal, viewFor(terminal, ['3']), 'typing after the focus came back');
    } finally {
      await page.close();
    }
  });

  // The switch of view, worked from the keyboard, shows the same session
  // in the other view and back, a line half typed going along.
  test('the switch of view and back, half-way through a line', async () => {
    const { page } = await open('http', terminal);
    try {
      const before = [outputBefore([])];
      await expectView(page, terminal, terminal.shows(before), 'the banner and the menu');
      await page.type(terminal.input, '3');
      await page.press('#plain-choice', 'Space');
      await expectView(page, plain, plain.shows(before, '3'), 'the plain view, the line in its field');
      await page.press('#plain-choice', 'Space');
      await expectView(page, terminal, terminal.shows(before, '3'), 'the terminal again, as it was');
      await page.press(terminal.input, 'Enter');
      await expectView(page, terminal, viewFor(terminal, ['3']), 'the line entered in the terminal');
    } finally {
      await page.close();
    }
  });

  for (const { name, init, hidden, says } of CANNOT_RUN) {
    test(`the page explains ${name}`, async () => {
      const { page } = await open('http', views[0], { init, hidden });
      try {
        const loaded = () => !/Loading/.test(document.getElementById('status')?.textContent || '');
        await until(page, loaded, undefined, 'the status', SHOW_LIMIT_MS);
        assert.match(await statusText(page), says);
        assert.equal(await isShown(page, '#terminal-box'), false, 'the terminal is hidden');
      } finally {
        await page.close();
      }
    });
  }
}
