// @ts-check
// The page for assistive technology and the keyboard alone, in headless
// Chromium, in both views: axe-core finds nothing wrong at load or after an
// exercise; the accessibility tree holds each tree the tutor drew, once, in
// bracket notation where the drawing stands, the drawing itself hidden, and
// each answer's feedback; every control is reached with Tab and Shift+Tab,
// shows its focus, and the focus starts, and comes back after a restart, in
// the answer field, and goes into the terminal clicked into while it
// loads, where the keys typed meanwhile go once it has; a switch of view
// half-way keeps the session.
//
// axe-core and the accessibility tree are read through Chromium's page,
// `page.native`.

import test from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { sharedBrowserAndServer, expectShown, pageErrors, until } from './harness.js';
import { VIEWS, terminal, plain, focused } from './views.js';
import { nativeOutput, rightAnswers, transcripts, drawnTrees } from './native_session.js';

/** @typedef {import('./engines/common.js').DrivenPage<import('playwright-core').Page>} Page */
/** @typedef {import('./views.js').View} View */

const AXE = fileURLToPath(new URL('../node_modules/axe-core/axe.min.js', import.meta.url));
const DESK = { viewport: { width: 1000, height: 1100 } };

// An exercise with a binary tree (dominance, two questions, one answered
// wrongly) and one with a phrase tree (government).
const right = rightAnswers();
const EXERCISE = ['1', right[0], `${right[1]} q`.trim()];
const GOVERNMENT = ['6', right[5], right[6]];
const MENU = transcripts([]).waiting[0];

/**
 * @param {Page} page
 * @param {View} view
 * @param {string[]} expected
 * @param {string} label
 */
const expectLines = (page, view, expected, label) => expectShown(page, view.read, expected, label);

/**
 * Types each line and Enter into the view, each once the tutor waits for
 * it; what the tutor has written then.
 * @param {Page} page
 * @param {View} view
 * @param {string[]} lines
 */
async function typeLines(page, view, lines) {
  const { waiting } = transcripts(lines);
  for (const [index, line] of lines.entries()) {
    await page.type(view.input, line);
    await page.press(view.input, 'Enter');
    await expectLines(page, view, view.shows(waiting[index + 1]), `after ${JSON.stringify(line)}`);
  }
  return waiting[lines.length];
}

/** @param {Page} page */
async function axeViolations(page) {
  await page.native.addScriptTag({ path: AXE });
  /** @type {{ id: string, nodes: { target: string[] }[] }[]} */
  const violations = await page.evaluate(async () => (await /** @type {any} */ (window).axe.run(document)).violations);
  return violations.map(
    (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
  );
}

const statusSays = (/** @type {RegExp} */ pattern) => (/** @type {Page} */ page) =>
  until(
    page,
    (source) => new RegExp(source).test(document.getElementById('status')?.textContent || ''),
    pattern.source,
    `the status says ${pattern}`,
  );

// The words of a log in the accessibility tree, each drawing's name
// apart; and the words of its text, each drawing's lines apart.
const logWords = async (/** @type {Page} */ page, /** @type {string} */ log) =>
  (await page.native.locator(log).ariaSnapshot())
    .split('\n')
    .flatMap((line) => {
      const text = /^ *- text: (.*)$/.exec(line)?.[1] ?? '';
      if (text.startsWith('"')) return [JSON.parse(text)];
      return [text.startsWith("'") ? text.slice(1, -1).replace(/''/g, "'") : text];
    })
    .join(' ')
    .split(/\s+/)
    .filter(Boolean);
const textWords = (/** @type {Page} */ page, /** @type {string} */ log) =>
  page.evaluate((selector) => {
    const copy = /** @type {HTMLElement} */ (document.querySelector(selector)?.cloneNode(true));
    for (const drawing of copy.querySelectorAll('.drawing')) drawing.remove();
    return (copy.textContent ?? '').split(/\s+/).filter(Boolean);
  }, log);

/** @param {import('./engines/common.js').DrivenPage} page */
const focusedId = async (page) => (await focused(page))?.id;

const shared = sharedBrowserAndServer(test);

for (const view of VIEWS) {
  test(`the ${view.name} view: axe-core, and the trees and feedback in the accessibility tree`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${view.address}`, DESK);
    try {
      await expectLines(page, view, view.shows(MENU), 'the menu');
      assert.deepEqual(await axeViolations(page), [], 'axe-core at load');

      const lines = [...EXERCISE, ...GOVERNMENT];
      await typeLines(page, view, lines);
      assert.deepEqual(await axeViolations(page), [], 'axe-core after the exercises');

      const tree = await page.native.locator('body').ariaSnapshot();
      const output = nativeOutput(lines, false).toString();
      const trees = drawnTrees(output);
      assert.equal(trees.length, 4, 'two drawings an exercise');
      const named = [...tree.matchAll(/img "Tree: ([^"]*)"/g)].map((match) => match[1]);
      assert.deepEqual(named, trees, 'each tree in bracket notation, once, in order');
      assert.doesNotMatch(tree, /\/\\|\/ +\\/, 'no drawing in the accessibility tree');
      for (const feedback of output.match(/Congratulations[^\n]*|Sorry, the node[^\n:]*/g) || []) {
        assert.ok(tree.includes(feedback.trim()), `the feedback ${JSON.stringify(feedback)} in the accessibility tree`);
      }
      // The log reads the words of its text, in order, the drawings' but
      // for their names; in the plain view also where a phone's width
      // makes its paragraphs flow.
      const log = view === plain ? '#plain-log' : '#terminal-log';
      const widths = view === plain ? [DESK.viewport, { width: 390, height: 664 }] : [DESK.viewport];
      for (const viewport of widths) {
        await page.native.setViewportSize(viewport);
        assert.deepEqual(
          await logWords(page, log),
          await textWords(page, log),
          `the words read at ${viewport.width} px`,
        );
      }
      if (view === terminal) {
        assert.match(
          await page.evaluate(
            (selector) => document.querySelector(selector)?.getAttribute('aria-label') || '',
            view.input,
          ),
          /plain view/,
          'the terminal names the way out',
        );
      }
      // At a question, its tree drawn to answer on.
      await page.type(view.input, '3');
      await page.press(view.input, 'Enter');
      await until(
        page,
        () => document.querySelector('#answer-tree .tree-node, #terminal-tree .tree-node') !== null,
        undefined,
        'the tree drawn',
      );
      assert.deepEqual(await axeViolations(page), [], 'axe-core at a question, its tree drawn');
      const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
      assert.deepEqual(kept, ['', 0, 0], 'the page stores nothing');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  });

  test(`the ${view.name} view with the keyboard alone`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${view.address}`, DESK);
    // A key pressed wherever the focus is, as a keyboard does.
    const key = (/** @type {string} */ chord) => page.press(':focus', chord);
    try {
      await expectLines(page, view, view.shows(MENU), 'the menu');
      // The view takes the focus by the frame that first paints the menu
      // (the plain view, which comes into sight with it, in that frame),
      // which on a busy machine may come a while after the menu is in the
      // page.
      await expectShown(page, focusedId, view.focus, 'the focus starts in the answer field');
      // Round the page's controls and back; the terminal keeps Tab for
      // itself while the session runs.
      const topics = ['1', '2', '3', '4', '5', '6', '7'].map((number) => `topic-${number}`);
      const order =
        view === plain ? ['plain-choice', ...topics, 'answer', 'send', 'end-input'] : ['plain-choice', 'terminal'];
      for (let step = 0; step < order.indexOf(view.focus); step += 1) await key('Shift+Tab');
      const reached = [await focused(page)];
      for (let step = 1; step < order.length; step += 1) {
        await key('Tab');
        reached.push(await focused(page));
      }
      assert.deepEqual(
        reached.map((place) => place?.id),
        order,
        'the order of the controls',
      );
      for (const place of reached)
        if (place && place.id !== 'terminal') assert.notEqual(place.ring, 'none', `a focus ring on ${place.id}`);
      for (let back = order.length - 1; back > order.indexOf(view.focus); back -= 1) await key('Shift+Tab');
      assert.equal(await focusedId(page), view.focus, 'back in the answer field');

      await typeLines(page, view, ['3', right[2]]);
      // End the input from the keyboard: the button in the plain view,
      // Ctrl-D in the terminal; then Tab reaches the restart button.
      if (view === plain) {
        await key('Tab');
        await key('Tab');
        assert.equal(await focusedId(page), 'end-input');
        await key('Enter');
      } else {
        await key('Control+d');
      }
      await statusSays(/ended/)(page);
      for (let step = 0; step < 4 && (await focusedId(page)) !== 'restart'; step += 1) await key('Tab');
      const restart = await focused(page);
      assert.equal(restart?.id, 'restart', 'Tab reaches the restart button');
      assert.notEqual(restart?.ring, 'none', 'a focus ring on restart');
      await key('Enter');
      await expectLines(page, view, view.shows(MENU), 'a new session');
      await expectShown(page, focusedId, view.focus, 'the focus back in the answer field');
    } finally {
      await page.close();
    }
  });
}

// The walk of a wrong answer, for assistive technology and the keyboard
// alone: axe-core finds nothing wrong with it open, each step's question
// and verdict reach the live region with the tree in bracket notation and
// the marks in words, every control of it is reached with Tab and shows its
// focus, a step is answered by typing, and Escape goes back to where the
// student answers, so that the next answer typed reaches the tutor. The
// walk is reached by Shift+Tab from where the answer was typed: once from
// the terminal.
for (const view of VIEWS) {
  test(`the ${view.name} view: the walk for a screen reader and the keyboard alone`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${view.address}`, DESK);
    const key = (/** @type {string} */ chord) => page.press(':focus', chord);
    const spoken = () => page.evaluate(() => document.getElementById('walk-spoken')?.textContent ?? '');
    try {
      await expectLines(page, view, view.shows(MENU), 'the menu');
      const output = await typeLines(page, view, EXERCISE);
      const work = view === plain ? '#result button.work' : '#terminal-aside button.work';
      const onWork = () => page.evaluate((selector) => document.activeElement?.matches(selector) === true, work);
      await until(page, (selector) => document.querySelector(selector) !== null, work, 'the way to work it through');
      let presses = 0;
      for (; presses < 8 && !(await onWork()); presses += 1) await page.native.keyboard.press('Shift+Tab');
      assert.equal(await onWork(), true, 'Shift+Tab reaches "Work it through"');
      if (view === terminal) assert.equal(presses, 1, 'from the terminal, at once');
      await page.native.keyboard.press('Enter');
      await until(
        page,
        () => /Step 1 of \d: /.test(document.getElementById('walk-spoken')?.textContent ?? ''),
        undefined,
        'the walk said its first step',
      );
      const tree = drawnTrees(nativeOutput(EXERCISE, false).toString())[0];
      assert.match(await spoken(), /Step 1 of \d: \S.*\?/, 'the step said');
      assert.ok((await spoken()).includes(`The tree: ${tree}.`), 'the tree said in bracket notation');
      assert.equal(await focusedId(page), 'walk-answer', "opened by keyboard, the focus in the walk's field");
      assert.deepEqual(await axeViolations(page), [], 'axe-core with the walk open');

      // Round the walk's controls, a ring on each.
      /** @type {string[]} */
      const reached = [];
      for (let step = 0; step < 20; step += 1) {
        await page.native.keyboard.press('Tab');
        // Past its last control the focus goes to the browser's own, as
        // from any modal dialog, and Tab brings it back to the first.
        if (await page.evaluate(() => document.activeElement === document.body)) continue;
        const place = await focused(page);
        assert.notEqual(place?.ring, 'none', `a focus ring on ${place?.id || 'a node'}`);
        if (place?.id === 'walk-answer') break;
        reached.push(place?.id || 'a node');
      }
      assert.ok(reached.includes('walk-check') && reached.includes('walk-leave'), `the walk's controls: ${reached}`);
      assert.ok(reached.includes('a node'), 'the nodes of the tree');

      await page.type('#walk-answer', 'q');
      await key('Enter');
      await until(
        page,
        () => (document.getElementById('walk-spoken')?.textContent ?? '').startsWith('Not quite.'),
        undefined,
        "the step's verdict said",
      );
      assert.match(await spoken(), /^Not quite\. .*Right: .*\. Yours: q\./, 'the verdict and the marks in words');
      assert.equal(await focusedId(page), 'walk-next', 'the focus on the next step');
      await key('Escape');
      assert.equal(await focusedId(page), view.focus, 'the focus back where the student answers');
      await expectLines(page, view, view.shows(output), 'the session as it was');
      // The next answer, typed at once, reaches the tutor.
      await page.native.keyboard.type('3');
      await page.native.keyboard.press('Enter');
      await expectLines(page, view, view.shows(transcripts([...EXERCISE, '3']).waiting[4]), 'the next answer');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}

test('a switch of view half-way keeps the session, and the line begun', async () => {
  const page = await shared.browser.open(`${shared.server.base}index.html${terminal.address}`, DESK);
  try {
    const lines = ['3'];
    const chunks = await typeLines(page, terminal, lines);
    await page.type(terminal.input, 'ab');
    await page.click('#plain-choice');
    await expectLines(page, plain, plain.shows(chunks, 'ab'), 'the plain view: the whole session, the line begun');
    await page.type(plain.input, 'c');
    await page.click('#plain-choice');
    await expectLines(page, terminal, terminal.shows(chunks, 'abc'), 'the terminal again, with the line begun');
    for (let count = 0; count < 3; count += 1) await page.press(terminal.input, 'Backspace');
    const more = transcripts([...lines, right[2]]).waiting.at(-1) || [];
    await page.type(terminal.input, right[2]);
    await page.press(terminal.input, 'Enter');
    await expectLines(page, terminal, terminal.shows(more), 'the session goes on');
    await page.click('#plain-choice');
    await expectLines(page, plain, plain.shows(more), 'and the plain view has it all');
    assert.deepEqual(await pageErrors(page), [], 'errors in the page');
  } finally {
    await page.close();
  }
});

test('a click into the terminal while its files load gives it the focus once they have come, and the keys typed meanwhile', async () => {
  /** @type {(value?: unknown) => void} */
  let release = () => {};
  shared.server.held.set(
    'xterm.js',
    new Promise((resolve) => {
      release = resolve;
    }),
  );
  try {
    const page = await shared.browser.open(`${shared.server.base}index.html${plain.address}`, DESK);
    try {
      await expectLines(page, plain, plain.shows(MENU), 'the menu in the plain view');
      await page.click('#plain-choice');
      await page.click('#terminal-box');
      await page.native.keyboard.type('3');
      await page.native.keyboard.press('Enter');
      release();
      await expectShown(page, focusedId, terminal.focus, 'the focus in the terminal');
      await expectLines(page, terminal, terminal.shows(transcripts(['3']).waiting[1]), 'the line typed meanwhile');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  } finally {
    release();
    shared.server.held.clear();
  }
});

test('a desk whose terminal cannot load says why and runs the plain view', async () => {
  shared.server.hidden = new Set(['xterm.js']);
  try {
    const page = await shared.browser.open(`${shared.server.base}index.html`, DESK);
    try {
      await statusSays(/xterm\.js is missing/)(page);
      assert.equal(
        await page.evaluate(() => (document.getElementById('terminal-box')?.getClientRects().length ?? 0) > 0),
        false,
        'the terminal is hidden',
      );
      await expectLines(page, plain, plain.shows(MENU), 'the menu in the plain view');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  } finally {
    shared.server.hidden = new Set();
  }
});
