// @ts-check
// The terminal view at a desk, in headless Chromium: its rows fit the window
// and the cursor's row is inside it at every prompt, without the student
// scrolling; after each answer the tree the question was asked on is marked
// (the node asked about, the right nodes, the wrong picks) exactly where
// those names stand; in light and dark, and in forced colours the cursor
// and the marks stay visible.
// A window that comes to a desk's width before it is used shows the
// terminal. Text that comes with no key reaches the terminal after Tab or
// Shift+Tab has taken the focus out and back. A click on a node of the tree
// drawn beside the terminal types its name and a space, as keys would.
//
// Colour schemes, forced colours and a resized window are Chromium's: the
// resize reaches its page through `page.native`.

import test from 'node:test';
import assert from 'node:assert/strict';
import { sleep } from './engines/common.js';
import { sharedBrowserAndServer, pageErrors, until, expectShown } from './harness.js';
import { terminal } from './views.js';
import { answers, transcripts } from './native_session.js';

// Pictures of the terminal after a wrong answer, one for each desk and
// scheme, in this folder if it is named.
const SCREENSHOTS = process.env.TREVIKO_SCREENSHOTS;

const DESKS = [
  { width: 1280, height: 800 },
  { width: 1366, height: 768 },
  { width: 1920, height: 1080 },
];
/** @type {('light' | 'dark')[]} */
const SCHEMES = ['light', 'dark'];
/** @type {{ name: string, viewport: { width: number, height: number }, colorScheme: 'light' | 'dark', forcedColors?: 'active' }[]} */
const CASES = [
  ...DESKS.flatMap((viewport) =>
    SCHEMES.map((colorScheme) => ({
      name: `${viewport.width}x${viewport.height} ${colorScheme}`,
      viewport,
      colorScheme,
    })),
  ),
  { name: '1366x768 forced colours', viewport: DESKS[1], colorScheme: 'dark', forcedColors: 'active' },
];

// The government exercise first: with the frozen clock it asks about the
// phrase np, which governs nothing and is governed by k. Each question is
// answered np, which is wrong both times.
const GOVERNMENT = answers([['6', 2]]);

// Where the terminal, its cursor's row and the given lines stand in the
// window, and what is marked where.
/** @param {string[]} lines */
function measure(lines) {
  const screen = /** @type {HTMLElement} */ (document.querySelector('#terminal-box .xterm-screen'));
  const rows = [...document.querySelectorAll('#terminal-box .xterm-rows > div')];
  const box = screen.getBoundingClientRect();
  const cell = { width: box.width / 80, height: box.height / rows.length };
  const texts = rows.map((row) => (row.textContent || '').replace(/\u00a0/g, ' '));
  const cursor = document.querySelector('#terminal-box .xterm-cursor');
  const rowAt = (/** @type {number} */ y) => Math.floor((y - box.top) / cell.height);
  const marks = [...document.querySelectorAll('#terminal-box .treviko-mark')].map((mark) => {
    const at = mark.getBoundingClientRect();
    const row = rowAt(at.top + at.height / 2);
    const column = Math.round((at.left - box.left) / cell.width);
    const width = Math.round(at.width / cell.width);
    const style = getComputedStyle(mark);
    const after = getComputedStyle(mark, '::after');
    return {
      // Only the marks on rows in view are drawn where they stand.
      inView: row >= 0 && row < rows.length,
      kind: [...mark.classList].find((name) => name.startsWith('treviko-') && name !== 'treviko-mark'),
      shown: texts[row]?.slice(column - 1, column + width + 1),
      line: row,
      drawn:
        parseFloat(style.borderBottomWidth) > 0 ||
        parseFloat(style.borderTopWidth) > 0 ||
        parseFloat(after.borderTopWidth) > 0,
      colour: mark.classList.contains('treviko-wrong') ? after.borderTopColor : style.borderBottomColor,
    };
  });
  const found = Object.fromEntries(
    lines.map((/** @type {string} */ text) => {
      let row = texts.length - 1;
      while (row >= 0 && !texts[row].includes(text)) row -= 1;
      return [text, row < 0 ? null : box.top + row * cell.height];
    }),
  );
  const cursorBox = cursor?.getBoundingClientRect();
  return {
    rows: rows.length,
    top: box.top,
    bottom: box.bottom,
    window: innerHeight,
    cursor: cursorBox ? { top: cursorBox.top, bottom: cursorBox.bottom } : null,
    cursorColour: cursor ? getComputedStyle(cursor).backgroundColor : null,
    background: getComputedStyle(/** @type {Element} */ (document.getElementById('terminal-box'))).backgroundColor,
    text: getComputedStyle(/** @type {Element} */ (document.querySelector('#terminal-box .xterm-rows'))).color,
    found,
    marks,
  };
}

const inWindow = (/** @type {number} */ top, /** @type {number} */ bottom, /** @type {number} */ height) =>
  top >= 0 && bottom <= height;

// WCAG's contrast ratio of two computed colours, "rgb(r, g, b)".
function contrast(/** @type {string} */ one, /** @type {string} */ other) {
  const luminance = (/** @type {string} */ colour) => {
    const [r, g, b] = (colour.match(/[\d.]+/g) || []).map(Number).map((channel) => {
      const c = channel / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [dark, light] = [luminance(one), luminance(other)].sort((a, b) => a - b);
  return (light + 0.05) / (dark + 0.05);
}

/**
 * Waits until a row of the terminal shows `text`.
 * @param {import('./engines/common.js').DrivenPage} page
 * @param {string} text
 */
const onTerminal = (page, text) =>
  until(
    page,
    (wanted) =>
      [...document.querySelectorAll('#terminal-box .xterm-rows > div')].some((row) =>
        row.textContent?.replace(/\u00a0/g, ' ').includes(wanted),
      ),
    text,
    `"${text}" on the terminal`,
  );

const shared = sharedBrowserAndServer(test);

for (const { name, viewport, colorScheme, forcedColors } of CASES) {
  test(`the terminal at ${name}`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${terminal.address}`, {
      viewport,
      colorScheme: /** @type {'light' | 'dark'} */ (colorScheme),
      ...(forcedColors ? { forcedColors: /** @type {'active'} */ (forcedColors) } : {}),
    });
    try {
      const typeLine = async (/** @type {string} */ text) => {
        await page.type(terminal.input, text);
        await page.press(terminal.input, 'Enter');
      };
      const waitFor = (/** @type {string} */ text) => onTerminal(page, text);
      // At a prompt: the terminal fits the window, and its cursor's row is
      // inside it; so are these lines.
      const atPrompt = async (/** @type {string} */ label, /** @type {string[]} */ lines = []) => {
        await sleep(100);
        const seen = await page.evaluate(measure, lines);
        assert.ok(seen.rows >= 28, `${label}: ${seen.rows} rows`);
        assert.ok(seen.bottom - seen.top <= seen.window, `${label}: the terminal is ${seen.bottom - seen.top} px high`);
        assert.ok(
          seen.cursor && inWindow(seen.cursor.top, seen.cursor.bottom, seen.window),
          `${label}: the cursor at ${JSON.stringify(seen.cursor)}`,
        );
        for (const text of lines) {
          const top = seen.found[text];
          assert.ok(top !== null && inWindow(top, top + 1, seen.window), `${label}: "${text}" at ${top}`);
        }
        return seen;
      };

      await waitFor('Please make your choice (1-7):');
      await atPrompt('the menu');
      await typeLine('6');
      await waitFor('1. Node np governs which node(s)?');
      const asked = await atPrompt('the first question');
      assert.deepEqual(
        asked.marks.map(({ kind, shown }) => [kind, shown]),
        [['treviko-asked', ' np ']],
        'the node asked about, marked where its name stands',
      );

      await typeLine(GOVERNMENT.nodes[0]);
      await waitFor('2. Node np is governed by which node(s)?');
      // From the feedback to the next question's cursor: 25 rows.
      const first = await atPrompt('the second question', ['Sorry, the node np governs:']);
      // The first drawing is in view where the terminal has the rows for it.
      const firstMarks = first.marks.filter(({ inView }) => inView).map(({ kind, shown }) => [kind, shown]);
      assert.deepEqual(
        firstMarks,
        [
          ['treviko-asked', ' np '],
          ['treviko-wrong', ' np '],
          ['treviko-asked', ' np '],
        ].slice(firstMarks.length === 1 ? 2 : 0),
        'the first drawing: asked and picked wrongly; the second: asked',
      );
      if (first.rows >= 40) assert.equal(firstMarks.length, 3, 'the first drawing in view');

      await typeLine(GOVERNMENT.nodes[1]);
      await waitFor('Sorry, the node np is governed by:  k');
      const second = await atPrompt('the menu again', ['Sorry, the node np is governed by:  k']);
      // The first drawing may have gone above the terminal's top by now.
      assert.deepEqual(
        second.marks
          .filter(({ inView }) => inView)
          .slice(-3)
          .map(({ kind, shown }) => [kind, shown]),
        [
          ['treviko-asked', ' np '],
          ['treviko-right', ` ${GOVERNMENT.right[1]} `],
          ['treviko-wrong', ' np '],
        ],
        'the second drawing: asked, the right node and the wrong pick, where their names stand',
      );
      const inView = second.marks.filter((mark) => mark.inView);
      for (const mark of inView) assert.ok(mark.drawn, `${mark.kind} is drawn`);
      // The cursor and the marks stand out from the background.
      assert.ok(contrast(second.text, second.background) >= 4.5, `text ${second.text} on ${second.background}`);
      assert.ok(
        contrast(String(second.cursorColour), second.background) >= 3,
        `the cursor ${second.cursorColour} stands out`,
      );
      for (const mark of inView) {
        assert.ok(contrast(mark.colour, second.background) >= 3, `${mark.kind} ${mark.colour} stands out`);
      }
      // The log beside the terminal, for assistive technology, says the
      // marks in words on each tree a question was asked on.
      const said = await page.evaluate(() =>
        [...document.querySelectorAll('#terminal-log [aria-description]')].map((tree) =>
          tree.getAttribute('aria-description'),
        ),
      );
      assert.deepEqual(said, ['Right: no node. Yours: np.', `Right: ${GOVERNMENT.right[1]}. Yours: np.`]);
      if (SCREENSHOTS) {
        await page.screenshot(`${SCREENSHOTS}/terminal-${name.replace(/\W+/g, '-')}.png`);
      }
      // Another window's height: the rows are fitted to it again.
      const other = DESKS[(DESKS.indexOf(viewport) + 1) % DESKS.length];
      await page.native.setViewportSize(other);
      await sleep(200);
      const resized = await atPrompt(`the menu in a window of ${other.width}x${other.height}`);
      assert.notEqual(resized.rows, second.rows, 'the rows fitted to the new height');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}

test("a window that comes to a desk's width before anything is done in it shows the terminal", async () => {
  // As a frame of a course site on another origin may: it learns its
  // size from the page around it, late on a busy machine.
  const page = await shared.browser.open(`${shared.server.base}index.html`, { viewport: { width: 600, height: 800 } });
  try {
    await until(
      page,
      () => /Please make your choice/.test(document.getElementById('plain-log')?.textContent || ''),
      undefined,
      'the menu in the plain view, at 600 px',
    );
    await page.native.setViewportSize(DESKS[0]);
    await until(
      page,
      () =>
        document.getElementById('plain-view')?.hidden === true &&
        document.activeElement?.classList.contains('xterm-helper-textarea') === true,
      undefined,
      'the terminal, with the focus, at a desk',
    );
    assert.deepEqual(await pageErrors(page), [], 'errors in the page');
  } finally {
    await page.close();
  }
});

// Tab at a session's end, and Shift+Tab at any time, take the focus out of
// the terminal, and the key comes up wherever the focus went. Text that then
// comes with no key of its own (an emoji picker's, an input method's,
// dictation's), once the student is back in the terminal, reaches it all
// the same: drawn, and a new session's like any key typed into it.
const LEAVING = [
  { name: 'Tab, at the end of a session, then a new one by a pasted Enter', key: 'Tab', ended: true },
  { name: 'Shift+Tab, while a session runs', key: 'Shift+Tab', ended: false },
];

for (const { name, key, ended } of LEAVING) {
  test(`text with no key reaches the terminal after ${name}`, async () => {
    const page = await shared.browser.open(`${shared.server.base}index.html${terminal.address}`, {
      viewport: DESKS[0],
    });
    try {
      await onTerminal(page, 'Please make your choice');
      if (ended) {
        await terminal.endInput(page);
        await until(page, () => document.getElementById('restart')?.hidden === false, undefined, 'the session ended');
      }
      await page.press(terminal.input, key);
      await until(
        page,
        () => !document.activeElement?.classList.contains('xterm-helper-textarea'),
        undefined,
        'the focus out of the terminal',
      );
      await page.evaluate(
        (input) => /** @type {HTMLElement} */ (document.querySelector(input)).focus(),
        terminal.input,
      );
      if (ended) {
        await terminal.paste(page, '\r');
        await until(page, () => document.getElementById('restart')?.hidden === true, undefined, 'a new session');
      }
      await page.native.keyboard.insertText('世');
      await onTerminal(page, '世');
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}

test('a click on the tree beside the terminal types the node and a space, as keys would', async () => {
  const page = await shared.browser.open(`${shared.server.base}index.html${terminal.address}`, { viewport: DESKS[0] });
  try {
    const { right, nodes } = answers([['1', 2]]);
    // The second question, whose right answer names nodes: they are
    // clicked, and the asked node clicked and taken back by Backspace; the
    // line the tutor reads is the names, each with a space.
    const names = right[1].split(' ').filter(Boolean);
    assert.ok(names.length > 1);
    const lines = ['1', right[0], names.map((name) => `${name} `).join('')];
    const { waiting } = transcripts(lines);
    for (const line of lines.slice(0, 2)) {
      await page.type(terminal.input, line);
      await page.press(terminal.input, 'Enter');
    }
    await expectShown(page, terminal.read, terminal.shows(waiting[2]), 'the second question');
    const click = (/** @type {string} */ name) => page.click(`#terminal-tree [data-node="${name}"] .label`);
    for (const name of names) await click(name);
    await click(nodes[1]);
    assert.ok(
      await page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea')),
      'the focus back in the terminal after a click',
    );
    for (let typed = 0; typed < nodes[1].length + 1; typed += 1) await page.press(terminal.input, 'Backspace');
    await page.press(terminal.input, 'Enter');
    await expectShown(page, terminal.read, terminal.shows(waiting[3]), 'the clicked answer, as the native program');
    assert.deepEqual(await pageErrors(page), [], 'errors in the page');
  } finally {
    await page.close();
  }
});
