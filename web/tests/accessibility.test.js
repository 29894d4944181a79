// The page for assistive technology and the keyboard alone, in headless
// Chromium, in both views: axe-core finds nothing wrong at load or after an
// exercise; the accessibility tree holds each tree the tutor drew, once, in
// bracket notation where the drawing stands, the drawing itself hidden, and
// each answer's feedback; every control is reached with Tab and Shift+Tab,
// shows its focus, and the focus starts, and comes back after a restart, in
// the answer field; a switch of view half-way keeps the session.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { sharedBrowserAndServer, openPageIn, readRows, readPlainLines, expectShown } = require('./harness.js');
const { terminal, plain } = require('./views.js');
const { nativeOutput, rightAnswers, transcripts, plainLines, drawnTrees } = require('./native_session.js');

const AXE = path.join(__dirname, '..', 'node_modules', 'axe-core', 'axe.min.js');
const DESK = { viewport: { width: 1000, height: 1100 } };
const VIEWS = {
  plain: { hash: plain.address, read: readPlainLines, expected: (chunks) => plainLines(chunks), field: 'answer' },
  terminal: { hash: terminal.address, read: readRows, expected: (chunks) => terminal.shows(chunks), field: 'terminal' },
};

// An exercise with a binary tree (dominance, two questions, one answered
// wrongly) and one with a phrase tree (government).
const right = rightAnswers();
const EXERCISE = ['1', right[0], `${right[1]} q`.trim()];
const GOVERNMENT = ['6', right[5], right[6]];

const expectLines = (page, view, expected, label) => expectShown(page, VIEWS[view].read, expected, label);

async function typeLines(page, view, lines) {
  const { waiting } = transcripts(lines);
  for (const [index, line] of lines.entries()) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
    await expectLines(page, view, VIEWS[view].expected(waiting[index + 1]), `after ${JSON.stringify(line)}`);
  }
  return waiting.at(-1);
}

async function axeViolations(page) {
  await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map(
    (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
  );
}

const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    if (!element) return null;
    const style = getComputedStyle(element);
    return {
      id: element.classList.contains('xterm-helper-textarea') ? 'terminal' : element.id,
      // A ring of 2 px or more that is not transparent, or a shadow.
      ring:
        style.boxShadow !== 'none'
          ? 'shadow'
          : style.outlineStyle !== 'none' &&
              parseFloat(style.outlineWidth) >= 2 &&
              !/rgba\(.*, 0\)$/.test(style.outlineColor)
            ? 'outline'
            : 'none',
    };
  });

const shared = sharedBrowserAndServer(test);

for (const view of Object.keys(VIEWS)) {
  test(`the ${view} view: axe-core, and the trees and feedback in the accessibility tree`, async () => {
    const { context, page, errors } = await openPageIn(
      shared.browser,
      `${shared.server.base}index.html${VIEWS[view].hash}`,
      DESK,
    );
    try {
      await expectLines(page, view, VIEWS[view].expected(transcripts([]).waiting[0]), 'the menu');
      assert.deepEqual(await axeViolations(page), [], 'axe-core at load');

      const lines = [...EXERCISE, ...GOVERNMENT];
      await typeLines(page, view, lines);
      assert.deepEqual(await axeViolations(page), [], 'axe-core after the exercises');

      const tree = await page.locator('body').ariaSnapshot();
      const output = nativeOutput(lines, false).toString();
      const trees = drawnTrees(output);
      assert.equal(trees.length, 4, 'two drawings an exercise');
      const named = [...tree.matchAll(/img "Tree: ([^"]*)"/g)].map((match) => match[1]);
      assert.deepEqual(named, trees, 'each tree in bracket notation, once, in order');
      assert.doesNotMatch(tree, /\/\\|\/ +\\/, 'no drawing in the accessibility tree');
      for (const feedback of output.match(/Congratulations[^\n]*|Sorry, the node[^\n:]*/g)) {
        assert.ok(tree.includes(feedback.trim()), `the feedback ${JSON.stringify(feedback)} in the accessibility tree`);
      }
      if (view === 'terminal') {
        assert.match(
          await page.getAttribute('.xterm-helper-textarea', 'aria-label'),
          /plain view/,
          'the terminal names the way out',
        );
      }
      const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
      assert.deepEqual(kept, ['', 0, 0], 'the page stores nothing');
      assert.deepEqual(errors, [], 'errors in the page');
    } finally {
      await context.close();
    }
  });

  test(`the ${view} view with the keyboard alone`, async () => {
    const { context, page } = await openPageIn(
      shared.browser,
      `${shared.server.base}index.html${VIEWS[view].hash}`,
      DESK,
    );
    try {
      const { field } = VIEWS[view];
      await expectLines(page, view, VIEWS[view].expected(transcripts([]).waiting[0]), 'the menu');
      assert.equal((await focused(page)).id, field, 'the focus starts in the answer field');
      // Round the page's controls and back; the terminal keeps Tab for
      // itself while the session runs.
      const topics = ['1', '2', '3', '4', '5', '6', '7'].map((number) => `topic-${number}`);
      const order =
        view === 'plain' ? ['plain-choice', ...topics, 'answer', 'send', 'end-input'] : ['plain-choice', 'terminal'];
      for (let step = 0; step < order.indexOf(field); step += 1) await page.keyboard.press('Shift+Tab');
      const reached = [await focused(page)];
      for (let step = 1; step < order.length; step += 1) {
        await page.keyboard.press('Tab');
        reached.push(await focused(page));
      }
      assert.deepEqual(
        reached.map((place) => place.id),
        order,
        'the order of the controls',
      );
      for (const place of reached)
        if (place.id !== 'terminal') assert.notEqual(place.ring, 'none', `a focus ring on ${place.id}`);
      for (let back = order.length - 1; back > order.indexOf(field); back -= 1) await page.keyboard.press('Shift+Tab');
      assert.equal((await focused(page)).id, field, 'back in the answer field');

      await typeLines(page, view, ['3', right[2]]);
      // End the input from the keyboard: the button in the plain view,
      // Ctrl-D in the terminal; then Tab reaches the restart button.
      if (view === 'plain') {
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        assert.equal((await focused(page)).id, 'end-input');
        await page.keyboard.press('Enter');
      } else {
        await page.keyboard.press('Control+d');
      }
      await page.waitForFunction(() => /ended/.test(document.getElementById('status').textContent));
      for (let step = 0; step < 4 && (await focused(page)).id !== 'restart'; step += 1)
        await page.keyboard.press('Tab');
      const restart = await focused(page);
      assert.equal(restart.id, 'restart', 'Tab reaches the restart button');
      assert.notEqual(restart.ring, 'none', 'a focus ring on restart');
      await page.keyboard.press('Enter');
      await expectLines(page, view, VIEWS[view].expected(transcripts([]).waiting[0]), 'a new session');
      assert.equal((await focused(page)).id, field, 'the focus back in the answer field');
    } finally {
      await context.close();
    }
  });
}

test('a switch of view half-way keeps the session, and the line begun', async () => {
  const { context, page, errors } = await openPageIn(shared.browser, `${shared.server.base}index.html#terminal`, DESK);
  try {
    const lines = ['3'];
    const chunks = await typeLines(page, 'terminal', lines);
    await page.keyboard.type('ab');
    await page.click('#plain-choice');
    await expectLines(page, 'plain', plainLines(chunks), 'the plain view shows the whole session');
    assert.equal(await page.inputValue('#answer'), 'ab', 'the line begun moves to the answer field');
    await page.focus('#answer');
    await page.keyboard.type('c');
    await page.click('#plain-choice');
    await expectLines(page, 'terminal', terminal.shows(chunks, 'abc'), 'the terminal again, with the line begun');
    await page.focus('.xterm-helper-textarea');
    for (let count = 0; count < 3; count += 1) await page.keyboard.press('Backspace');
    const more = transcripts([...lines, right[2]]).waiting.at(-1);
    await page.keyboard.type(right[2]);
    await page.keyboard.press('Enter');
    await expectLines(page, 'terminal', terminal.shows(more), 'the session goes on');
    await page.click('#plain-choice');
    await expectLines(page, 'plain', plainLines(more), 'and the plain view has it all');
    assert.deepEqual(errors, [], 'errors in the page');
  } finally {
    await context.close();
  }
});

test('a desk whose terminal cannot load says why and runs the plain view', async () => {
  const { context, page, errors } = await openPageIn(shared.browser, 'about:blank', DESK);
  try {
    await context.route('**/xterm.js', (route) => route.abort());
    await page.goto(`${shared.server.base}index.html`);
    await page.waitForFunction(() => /xterm\.js is missing/.test(document.getElementById('status').textContent));
    assert.equal(await page.isVisible('#terminal'), false);
    await expectLines(page, 'plain', plainLines(transcripts([]).waiting[0]), 'the menu in the plain view');
    assert.deepEqual(errors, [], 'errors in the page');
  } finally {
    await context.close();
  }
});
