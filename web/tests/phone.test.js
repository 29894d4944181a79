// @ts-check
// The page on phones, in narrow and zoomed windows, and with soft keyboards,
// in headless Chromium: a whole session through every exercise, typed as
// each device types, must show what the native program writes for the same
// clock, with each line echoed where it was typed, in the view that opens
// there; with a soft Backspace on the way, End input, and a new session.
// The plain view must also fit the width, keep its text legible, and keep
// the latest question and the answer field in view. A paste of lines into
// the plain view answers as many questions.
//
// Devices, touch and the soft keyboards' input with no key events are
// Chromium's: these tests reach its page through `page.native`.

import test from 'node:test';
import assert from 'node:assert/strict';
import { poll } from './engines/common.js';
import { sharedBrowserAndServer, pageErrors, until } from './harness.js';
import { terminal, plain, focused, pasteInto } from './views.js';
import { nativeOutput, everyExercise, transcripts, answers } from './native_session.js';

/** @typedef {import('./engines/common.js').DrivenPage<import('playwright-core').Page>} Page */
/** @typedef {import('./views.js').View} View */

// The picture of the page on a phone, at a question of the sister exercise.
const SCREENSHOT = process.env.TREVIKO_SCREENSHOT;
const DESK = { viewport: { width: 1000, height: 1100 } };
// Each device or window, the view that must open there, and how text is
// typed: keys, text inserted with no key event (a suggestion, dictation),
// or an IME's composition committed (keyCode 229, as Android keyboards do).
/** @type {{ name: string, open: import('./engines/common.js').OpenOptions, address?: string, view: View, input: 'keys' | 'insertText' | 'composition', screenshot?: boolean }[]} */
const CASES = [
  { name: 'iPhone 13', open: { device: 'iPhone 13' }, view: plain, input: 'insertText', screenshot: true },
  { name: 'Pixel 7', open: { device: 'Pixel 7' }, view: plain, input: 'composition' },
  { name: 'Pixel 7 held sideways', open: { device: 'Pixel 7 landscape' }, view: plain, input: 'insertText' },
  { name: 'a window 320 px wide', open: { viewport: { width: 320, height: 640 } }, view: plain, input: 'keys' },
  { name: 'a desk at 200% zoom', open: { viewport: { width: 640, height: 360 }, zoom: 2 }, view: plain, input: 'keys' },
  { name: 'a desk, the terminal', open: DESK, address: terminal.address, view: terminal, input: 'insertText' },
  { name: 'a desk, the terminal', open: DESK, address: terminal.address, view: terminal, input: 'composition' },
];

const LINES = everyExercise();
const { waiting, ended } = transcripts(LINES);

/**
 * Text typed as the case's device types it.
 * @param {Page} page
 * @param {View} view
 * @param {'keys' | 'insertText' | 'composition'} input
 * @param {string} text
 * @param {import('playwright-core').CDPSession} cdp
 */
async function typeText(page, view, input, text, cdp) {
  if (text === '') return;
  if (input === 'keys') {
    await page.type(view.input, text);
  } else if (input === 'insertText') {
    await page.native.keyboard.insertText(text);
  } else {
    const half = text.slice(0, Math.ceil(text.length / 2));
    await cdp.send('Input.imeSetComposition', { text: half, selectionStart: half.length, selectionEnd: half.length });
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await cdp.send('Input.insertText', { text });
  }
}

// A soft keyboard's Backspace: an erasure with no key event.
const softBackspace = (/** @type {Page} */ page) => page.evaluate(() => document.execCommand('delete'));

/**
 * Where the plain view's text and its answer field are on the screen.
 * @typedef {{ sideways: number, left: number, right: number, width: number, height: number, latest: { top: number, bottom: number }, field: { top: number, bottom: number }, textPx: number, fieldPx: number }} Layout
 * @returns {Layout | null}
 */
function plainLayout() {
  const log = /** @type {HTMLElement} */ (document.getElementById('plain-log'));
  const field = /** @type {HTMLElement} */ (document.getElementById('answer'));
  const range = document.createRange();
  range.selectNodeContents(log);
  const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
  const last = rects.at(-1);
  if (!last) return null;
  const fieldBox = field.getBoundingClientRect();
  return {
    sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    left: Math.min(...rects.map((rect) => rect.left)),
    right: Math.max(...rects.map((rect) => rect.right)),
    width: document.documentElement.clientWidth,
    height: innerHeight,
    latest: { top: last.top, bottom: last.bottom },
    field: { top: fieldBox.top, bottom: fieldBox.bottom },
    textPx: parseFloat(getComputedStyle(log).fontSize),
    fieldPx: parseFloat(getComputedStyle(field).fontSize),
  };
}

/** @param {Layout | null} layout */
function layoutFaults(layout) {
  if (!layout) return ['no text'];
  const faults = [];
  if (layout.sideways > 0) faults.push(`the page scrolls sideways by ${layout.sideways} px`);
  if (layout.left < 0 || layout.right > layout.width) faults.push(`text from ${layout.left} to ${layout.right} px`);
  for (const [what, box] of /** @type {const} */ ([
    ['the latest line', layout.latest],
    ['the answer field', layout.field],
  ])) {
    if (box.top < 0 || box.bottom > layout.height)
      faults.push(`${what} at ${box.top}-${box.bottom} px of ${layout.height}`);
  }
  if (layout.textPx < 12) faults.push(`text of ${layout.textPx} px`);
  if (layout.fieldPx < 16) faults.push(`an answer field of ${layout.fieldPx} px`);
  return faults;
}

/**
 * Waits for the view to show these lines and, in the plain view, to have
 * them laid out as they should be.
 * @param {Page} page
 * @param {View} view
 * @param {string[]} expected
 * @param {string} label
 */
async function expectView(page, view, expected, label) {
  const wanted = JSON.stringify(expected);
  const { value } = await poll(
    async () => ({
      shown: await view.read(page),
      faults: view === plain ? layoutFaults(await page.evaluate(plainLayout)) : [],
    }),
    ({ shown, faults }) => JSON.stringify(shown) === wanted && faults.length === 0,
  );
  assert.deepEqual(value.shown, expected, label);
  assert.deepEqual(value.faults, [], `${label}: the layout`);
}

const shared = sharedBrowserAndServer(test);

for (const { name, open, address = '', view, input, screenshot } of CASES) {
  test(`${name}: the ${view.name} view, typed as ${input}`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${address}`, open);
    try {
      const cdp = await page.native.context().newCDPSession(page.native);
      await expectView(page, view, view.shows(waiting[0]), 'the menu');
      assert.equal((await focused(page))?.id, view.focus, 'the focus starts in the answer field');

      for (const [index, line] of LINES.entries()) {
        await typeText(page, view, input, line, cdp);
        if (index % 3 === 1) {
          await typeText(page, view, input, 'q', cdp);
          await softBackspace(page);
        }
        await page.press(view.input, 'Enter');
        await expectView(page, view, view.shows(waiting[index + 1]), `after ${JSON.stringify(line)}`);
        if (screenshot && SCREENSHOT && line === '3' && index > 0) await page.screenshot(SCREENSHOT);
      }

      // A finger taps where a mouse clicks.
      const touch = await page.evaluate(() => navigator.maxTouchPoints > 0);
      const tap = (/** @type {string} */ selector) => (touch ? page.native.tap(selector) : page.click(selector));
      if (view === plain) await tap('#end-input');
      else await view.endInput(page);
      await until(page, () => /ended/.test(document.getElementById('status')?.textContent || ''), undefined, 'the end');
      await expectView(page, view, view.shows(ended), 'the end of input');

      await tap('#restart');
      await expectView(page, view, view.shows(waiting[0]), 'a new session');
      assert.equal((await focused(page))?.id, view.focus, 'the focus back in the answer field');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
      const requests = await page.requests();
      const loaded = requests.map((url) => url.slice(shared.server.base.length));
      assert.equal(
        loaded.some((file) => file.startsWith('xterm')),
        view === terminal,
        `xterm.js's files loaded: ${loaded}`,
      );
      assert.deepEqual(
        requests.filter((url) => !url.startsWith(shared.server.base)),
        [],
        'requests outside the site folder',
      );
    } finally {
      await page.close();
    }
  });
}

// A paste into the plain view's field reaches the tutor as a terminal would
// send it: the lines of a paste answer as many questions, a control
// character is dropped, and what follows the last line end stays in the
// field. (A pasted megabyte is one of page_cases.js's, in every engine.)
test('a paste of lines and odd characters into the plain view', async () => {
  const page = await shared.browser.open(`${shared.server.base}index.html${plain.address}`, DESK);
  try {
    await expectView(page, plain, plain.shows(transcripts([]).waiting[0]), 'the menu');
    await pasteInto(page, plain.input, '1\r\n\u0007é\tx\nab');
    // A paste's lines are echoed together, before the output they bring.
    const menu = nativeOutput([], false);
    const pasted = [menu, '1\né\tx\n', nativeOutput(['1', 'é\tx'], false).subarray(menu.length)];
    await expectView(page, plain, plain.shows(pasted, 'ab'), 'two lines pasted, the bell dropped, "ab" left');
    assert.deepEqual(await pageErrors(page), [], 'errors in the page');
  } finally {
    await page.close();
  }
});

// The walk on every screen: the tree's copy and the step, its question, the
// nodes to tap, the field and the verdict, all in the window at once with
// nothing to scroll, at every step, each target at least 44 px; in light,
// dark and forced colours, the scheme changed half-way through a walk at
// a laptop. A c-command walk on the binary tree and a
// government walk on the phrase tree, worked through by taps (by keys in
// the terminal).
/** @type {{ name: string, open: import('./engines/common.js').OpenOptions, address?: string }[]} */
const SCREENS = [
  { name: 'iPhone 13', open: { device: 'iPhone 13' } },
  { name: 'iPhone 13 sideways', open: { device: 'iPhone 13 landscape' } },
  { name: 'Pixel 7', open: { device: 'Pixel 7' } },
  { name: 'Pixel 7 sideways, dark', open: { device: 'Pixel 7 landscape', colorScheme: 'dark' } },
  { name: '390x500', open: { viewport: { width: 390, height: 500 } } },
  { name: '320x568, forced colours', open: { viewport: { width: 320, height: 568 }, forcedColors: 'active' } },
  { name: 'a desk at 200% zoom', open: { viewport: { width: 640, height: 360 }, zoom: 2 } },
  { name: 'a laptop, the terminal', open: { viewport: { width: 1366, height: 768 } }, address: terminal.address },
  {
    name: 'a laptop 1280x720, the terminal, dark',
    open: { viewport: { width: 1280, height: 720 }, colorScheme: 'dark' },
    address: terminal.address,
  },
];
const PROBED = answers([
  ['4', 2],
  ['6', 2],
]);
const wrongTo = (/** @type {number} */ question) =>
  PROBED.right[question] === ''
    ? PROBED.nodes[question]
    : `${PROBED.right[question].split(' ')[0]} ${PROBED.nodes[question]}`;
// c-command's first question answered wrongly, its second rightly, and
// government's second wrongly: a walk after each wrong answer.
const WALKS = [
  { lines: ['4', wrongTo(0)], right: PROBED.right[0] },
  { lines: [PROBED.right[1], '6', PROBED.right[2], wrongTo(3)], right: PROBED.right[3] },
];

// What of the walk is out of the window, or too small.
function walkFaults() {
  const dialog = /** @type {HTMLDialogElement | null} */ (document.getElementById('walk'));
  if (!dialog?.open) return ['the walk is not open'];
  const faults = [];
  const width = document.documentElement.clientWidth;
  const height = innerHeight;
  if (dialog.scrollHeight > dialog.clientHeight + 1)
    faults.push(`the walk scrolls by ${dialog.scrollHeight - dialog.clientHeight} px`);
  for (const element of dialog.querySelectorAll('pre, p, button, input, [role="group"]')) {
    const box = element.getBoundingClientRect();
    if (box.width === 0) continue;
    const name = element.id || element.textContent;
    if (box.top < 0 || box.left < 0 || box.bottom > height + 0.5 || box.right > width + 0.5)
      faults.push(`${name} at ${box.left}-${box.right} x ${box.top}-${box.bottom} of ${width}x${height}`);
    if (element.matches('button, input') && (box.width < 44 || box.height < 44))
      faults.push(`${name}: ${box.width}x${box.height} px`);
  }
  const tree = document.getElementById('walk-tree');
  if (tree && parseFloat(getComputedStyle(tree).fontSize) < 12) faults.push('the tree in less than 12 px');
  return faults;
}

/** @param {Page} page */
async function expectWalkInView(page, /** @type {string} */ label) {
  const { value } = await poll(
    () => page.evaluate(walkFaults),
    (faults) => faults.length === 0,
  );
  assert.deepEqual(value, [], label);
}

for (const { name, open, address = '' } of SCREENS) {
  test(`${name}: the walk and its tree in view at every step`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${address}`, open);
    try {
      const view = address ? terminal : plain;
      const touch = await page.evaluate(() => navigator.maxTouchPoints > 0);
      const tap = (/** @type {string} */ selector) => (touch ? page.native.tap(selector) : page.click(selector));
      await expectView(page, view, view.shows(waiting[0]), 'the menu');
      /** @type {string[]} */
      const lines = [];
      for (const walk of WALKS) {
        for (const line of walk.lines) {
          lines.push(line);
          await page.type(view.input, line);
          await page.press(view.input, 'Enter');
          await expectView(page, view, view.shows(transcripts(lines).waiting[lines.length]), `after ${lines}`);
        }
        if (view === plain) await tap('#result button.work');
        else await page.press('#terminal-aside button.work', 'Enter');
        for (let step = 0; step < 6; step += 1) {
          await expectWalkInView(page, `step ${step + 1}, asked`);
          if (await page.evaluate(() => /^So /.test(document.getElementById('walk-question')?.textContent ?? '')))
            break;
          // The step's first node, right or not; then its verdict.
          if (view === plain) {
            await tap('#walk-taps .tree-node');
            await tap('#walk-check');
          } else {
            await page.type('#walk-answer', 'x');
            await page.press('#walk-answer', 'Enter');
          }
          await expectWalkInView(page, `step ${step + 1}, judged`);
          // The colour scheme changed half-way: the walk goes on as it was.
          if (step === 0 && walk === WALKS[0] && view === terminal)
            await page.native.emulateMedia({ colorScheme: open.colorScheme === 'dark' ? 'light' : 'dark' });
          if (step === 1 && SCREENSHOT && name === 'iPhone 13' && walk === WALKS[0])
            await page.screenshot(SCREENSHOT.replace(/\.png$/, '-walk.png'));
          if (view === plain) await tap('#walk-next');
          else await page.press('#walk-next', 'Enter');
        }
        const marked = await page.evaluate(() =>
          [...document.querySelectorAll('#walk-taps .tree-node.right')].map(
            (node) => /** @type {SVGElement} */ (node).dataset.node,
          ),
        );
        assert.deepEqual(marked.sort(), walk.right.split(' ').filter(Boolean).sort(), 'the answer marked');
        if (view === plain) await tap('#walk-leave');
        else await page.press('#walk-leave', 'Escape');
      }
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}
