// @ts-check
// The page as a tutor, in headless Chromium. On each screen a student uses,
// in the view that opens there, after every answer of a session through the
// four exercises (right and wrong answers both): the feedback, the next
// prompt and the place to answer are in the window together without a
// scroll, and the tree asked about too where the window is 600 px tall or
// more. For each way to answer (typed, tapped on the drawn tree, a tap
// joining a line half typed, picked on it by arrow keys): the page shows
// what the native program writes for the same bytes, the tree shows as
// picked what the field names, each wrong answer's tree marks the asked
// node, the right nodes and the wrong picks as the native feedback names
// them, in words too, and in the marked tree's names for assistive
// technology, and the tally counts the feedback's "Congratulations".
//
// Devices, taps, the field filled and forced colours are Chromium's: these
// tests open their pages through its adapter and work them through its
// page, `page.native`.
import test from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { sharedBrowserAndServer, expectShown, pageErrors, until } from './harness.js';
import { answers, transcripts, plainLines, nativeOutput } from './native_session.js';
import { terminal, plain } from './views.js';
import { SCREENS } from './screens.js';

/** @typedef {import('./engines/common.js').DrivenPage} Page */
/** @typedef {import('./views.js').Chunks} Chunks */

// The plain view's log as lines, without its answer field's.
const logLines = async (/** @type {Page} */ page) => (await plain.read(page)).slice(0, -1);

/** @type {[string, number][]} */
const EXERCISES = [
  ['1', 2],
  ['3', 1],
  ['4', 2],
  ['6', 2],
];
const { right, nodes } = answers(EXERCISES);
// A wrong answer: the asked node itself, which no question's set holds.
const wrong = (/** @type {number} */ question) => nodes[question];

// The session every screen goes through: each exercise, answered right and
// wrong by turns, the government's wrong answer among them (its feedback
// and the next question are the terminal's longest stretch), then quit.
const SESSION = ['1', right[0], wrong(1), '3', wrong(2), '4', right[3], wrong(4), '6', wrong(5), right[6], '7'];
const ANSWERED = new Set([1, 2, 4, 6, 7, 9, 10]);

const shared = sharedBrowserAndServer(test);

// Where the pictures of each screen go, if anywhere: after the first wrong
// answer, its tree marked.
const PICTURES = process.env.TREVIKO_SCREENSHOTS;
const picture = (/** @type {Page} */ page, /** @type {string} */ name) =>
  PICTURES ? page.screenshot(`${PICTURES}/tutor-${name.replace(/[^a-z0-9]+/gi, '-')}.png`) : null;

// What is in the window, measured from the boxes: for each of the things a
// student must see, where it is and whether it is all inside.
/** @param {string} view */
function inSight(view) {
  const height = window.innerHeight;
  const place = (/** @type {Element | null | undefined} */ element) => {
    if (!element) return null;
    const box = element.getBoundingClientRect();
    if (box.height === 0) return null;
    return {
      top: Math.round(box.top),
      bottom: Math.round(box.bottom),
      inside: box.top >= -1 && box.bottom <= height + 1,
    };
  };
  if (view === 'plain') {
    return {
      feedback: place(document.querySelector('#result:not([hidden]) .feedback')),
      prompt: place(document.getElementById('answer-label')),
      field: place(document.getElementById('answer')),
      tree: place(document.getElementById('answer-tree')),
      height,
    };
  }
  const rows = [...document.querySelectorAll('.xterm-rows > div')];
  const cursor = document.querySelector('.xterm-rows .xterm-cursor')?.closest('.xterm-rows > div');
  const last = rows.filter((row) => row.textContent.trim() !== '').at(-1);
  return {
    feedback: place(rows.filter((row) => /Congratulations|Sorry/.test(row.textContent)).at(-1)),
    prompt: place(last),
    field: place(cursor ?? last),
    // The page's words beside the terminal for a wrong answer.
    aside: place(document.querySelector('#terminal-aside:not([hidden])')),
    tree: null,
    height,
  };
}

// The tutor's lines led by tabs that wrap to the left of their own text:
// each line box of a line's text, or of a paragraph's, must start no
// further left than its first character after the tabs. A paragraph's
// lines go on past the line ends between them, which the page marks
// `.soft`.
function hangingFaults() {
  const faults = [];
  const log = /** @type {HTMLElement} */ (document.getElementById('plain-log'));
  const walker = document.createTreeWalker(log, NodeFilter.SHOW_TEXT);
  let lineStart = true;
  let textLeft = null;
  let line = '';
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = /** @type {Text} */ (node).data;
    if (node.parentElement?.closest('.drawing')) {
      lineStart = true;
      continue;
    }
    if (node.parentElement?.closest('.soft')) continue;
    for (let at = 0; at < text.length; at += 1) {
      if (text[at] === '\n') {
        lineStart = true;
        textLeft = null;
        line = '';
        continue;
      }
      line += text[at];
      if (lineStart && text[at] === '\t') continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + 1);
      const box = range.getBoundingClientRect();
      if (box.width === 0) continue;
      if (textLeft === null) textLeft = box.left;
      else if (lineStart === false && box.left < textLeft - 1 && faults.length < 5) {
        faults.push(
          `${JSON.stringify(line)} wraps to ${Math.round(box.left)} px, left of its text at ${Math.round(textLeft)}`,
        );
      }
      lineStart = false;
    }
  }
  return faults;
}

// The last feedback the native program has written.
const lastFeedback = (/** @type {Chunks} */ chunks) =>
  plainLines(chunks)
    .filter((line) => /Congratulations|Sorry/.test(line))
    .at(-1) ?? '';

// The last line the native program has written when it waits, for a view
// whose rows this test does not model.
const lastLine = (/** @type {Chunks} */ chunks) =>
  plainLines(chunks)
    .filter((line) => line !== '')
    .at(-1);

for (const { name, context: options, view } of SCREENS) {
  test(`${name}: the ${view} view keeps each answer's result in sight`, async () => {
    const driven = await shared.browser.open(`${shared.server.base}index.html`, options);
    try {
      const { waiting } = transcripts(SESSION.slice(0, -1));
      const input = view === 'plain' ? '#answer' : terminal.input;
      const shows = async (/** @type {Chunks} */ chunks, /** @type {string} */ label) => {
        if (view === 'plain') {
          await expectShown(driven, logLines, plainLines(chunks), label);
        } else {
          const want = lastLine(chunks);
          await expectShown(
            driven,
            async (shown) => (await terminal.read(shown)).filter((row) => row !== '').at(-1),
            want,
            label,
          );
        }
      };
      await shows(waiting[0], 'the menu');
      for (const [index, line] of SESSION.entries()) {
        if (index === SESSION.length - 1) break;
        await driven.type(input, line);
        await driven.press(input, 'Enter');
        const label = `after ${JSON.stringify(line)} (line ${index})`;
        await shows(waiting[index + 1], label);
        await driven.evaluate(
          () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
        );
        const sight = await driven.evaluate(inSight, view);
        const faults = [];
        /** @type {('prompt' | 'field' | 'feedback' | 'aside' | 'tree')[]} */
        const must = ['prompt', 'field'];
        if (ANSWERED.has(index)) must.push('feedback');
        if (view === 'terminal' && /Sorry/.test(lastFeedback(waiting[index + 1]))) must.push('aside');
        const asks = !/choice/.test(String(lastLine(waiting[index + 1])));
        if (view === 'plain' && asks && sight.height >= 600) must.push('tree');
        for (const what of must) {
          const box = sight[what];
          if (!box || !box.inside)
            faults.push(`${what} at ${box ? `${box.top}-${box.bottom}` : 'nowhere'} of ${sight.height}`);
        }
        assert.deepEqual(faults, [], label);
        if (index === 2) await picture(driven, name);
      }
      if (view === 'plain') assert.deepEqual(await driven.evaluate(hangingFaults), [], 'wrapped lines');
      // Quit: the ended line, the tally and the way to start again come
      // into view.
      await driven.type(input, /** @type {string} */ (SESSION.at(-1)));
      await driven.press(input, 'Enter');
      await until(
        driven,
        () => /ended/.test(document.getElementById('status')?.textContent ?? ''),
        undefined,
        'the end',
      );
      await driven.evaluate(
        () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
      );
      const ending = await driven.evaluate(() =>
        ['status', 'restart', 'tally'].map((id) => {
          const box = document.getElementById(id)?.getBoundingClientRect();
          return box && box.height > 0 && box.top >= -1 && box.bottom <= window.innerHeight + 1
            ? id
            : `${id} out of sight`;
        }),
      );
      assert.deepEqual(ending, ['status', 'restart', 'tally'], 'the end of the session');
      assert.deepEqual(await pageErrors(driven), [], 'errors in the page');
    } finally {
      await driven.close();
    }
  });
}

// Each way to answer in the plain view, on a phone: the lines a student
// means, and how they reach the field.
const METHODS = [
  { name: 'typed', how: 'type' },
  { name: 'tapped', how: 'tap' },
  { name: 'tapped into a line half typed', how: 'join' },
  { name: 'picked by arrow keys', how: 'keys' },
];

/**
 * Moves the focus on the drawn tree to the node named `name` by the arrow
 * keys alone, as a student finds a node: from the root (Home), down to a
 * first daughter, right to a sister, and up again where there is neither,
 * each key checked to move the focus as the tree is drawn.
 * @param {import('playwright-core').Page} page
 * @param {string} name
 */
async function arrowTo(page, name) {
  const at = () => page.evaluate(() => /** @type {SVGElement | null} */ (document.activeElement)?.dataset?.node);
  await page.keyboard.press('Home');
  /** @type {string[]} the nodes above the focused one, nearest last */
  const above = [];
  let here = await at();
  assert.ok(here, 'Home: the focus on the root');
  for (let steps = 0; here !== name && steps < 64; steps += 1) {
    await page.keyboard.press('ArrowDown');
    let next = await at();
    if (next !== here) {
      above.push(/** @type {string} */ (here));
      here = next;
      continue;
    }
    // No daughter: the next sister of this node or of the nearest node
    // above that has one.
    for (;;) {
      await page.keyboard.press('ArrowRight');
      next = await at();
      if (next !== here) break;
      await page.keyboard.press('ArrowUp');
      next = await at();
      assert.equal(next, above.pop(), 'ArrowUp: the focus on the mother');
      here = next;
    }
    await page.keyboard.press('ArrowLeft');
    assert.equal(await at(), here, 'ArrowLeft: back on the sister drawn left of it');
    await page.keyboard.press('ArrowRight');
    here = next;
  }
  assert.equal(here, name, `the arrow keys reach ${name}`);
}

// The nodes of an answer, as the buttons name them.
const words = (/** @type {string} */ line) => line.split(' ').filter(Boolean);

for (const { name, how } of METHODS) {
  test(`answers ${name}: the native program's transcript, the marks and the tally`, async () => {
    const driven = await shared.browser.open(`${shared.server.base}index.html#plain`, { device: 'Pixel 7' });
    const page = driven.native;
    try {
      // The menu's entries 2 and 5 on the way, which ask nothing.
      const lines = ['2', ...SESSION.slice(0, 3), '5', ...SESSION.slice(3)];
      const { waiting } = transcripts(lines.slice(0, -1));
      const before = nativeOutput(lines.slice(0, -1), false);
      const ended = [
        .../** @type {Chunks} */ (waiting.at(-1)),
        /** @type {string} */ (lines.at(-1)),
        '\n',
        nativeOutput(lines).subarray(before.length),
      ];
      await expectShown(driven, logLines, plainLines(waiting[0]), 'the menu');
      const menuButtons = await page.$$eval('#answer-taps button', (buttons) =>
        buttons.map((button) => button.textContent),
      );
      assert.equal(menuButtons.length, 7, `the menu's entries as buttons: ${menuButtons}`);
      assert.match(menuButtons[1], /^2\. immediately dominate.*no exercise/);
      assert.match(menuButtons[4], /^5\. head-complement.*no exercise/);
      let question = 0;
      for (const [index, line] of lines.entries()) {
        const atMenu = await page.$eval('#answer-taps', (taps) => taps.classList.contains('menu'));
        if (how === 'type' || (atMenu && line.length > 1) || (how === 'keys' && atMenu)) {
          await page.fill('#answer', line);
          await page.press('#answer', 'Enter');
        } else if (atMenu) {
          await page.tap(`#answer-taps button:nth-child(${line})`);
          const focus = await driven.evaluate(() => document.activeElement?.closest('#answer-taps, #restart')?.id);
          assert.equal(focus, index === lines.length - 1 ? 'restart' : 'answer-taps', 'the focus stays off the field');
        } else {
          const names = words(line);
          if (how === 'join' && names.length > 0) {
            // The first name typed, half the line; then the rest tapped.
            await page.fill('#answer', names[0]);
            assert.match(
              String(await page.getAttribute(`#answer-tree [data-node="${names[0]}"]`, 'aria-label')),
              /, picked$/,
              `${names[0]} typed shows picked`,
            );
            names.shift();
          }
          // The tree is one tab stop, just before the field.
          if (how === 'keys') {
            await page.focus('#answer');
            await page.keyboard.press('Shift+Tab');
          }
          for (const [picked, node] of names.entries()) {
            if (how === 'keys') {
              await arrowTo(page, node);
              await page.keyboard.press(picked % 2 === 0 ? 'Space' : 'Enter');
            } else {
              await page.tap(`#answer-tree [data-node="${node}"]`);
            }
            assert.match(
              String(await page.getAttribute(`#answer-tree [data-node="${node}"]`, 'aria-label')),
              new RegExp(`^${node}, level \\d, picked$`),
              `${node} picked`,
            );
          }
          assert.equal(await page.inputValue('#answer'), line, 'the field holds the line the taps make');
          const box = await page.$eval('#answer-tree .target', (target) => target.getBoundingClientRect().toJSON());
          assert.ok(box.width >= 44 && box.height >= 44, `a node's target of ${box.width}×${box.height} px`);
          if (how === 'keys') {
            await page.focus('#answer');
            await page.keyboard.press('Enter');
          } else {
            await page.tap('#send');
          }
          // A line typed in part brings the focus back to the field; one
          // made by taps alone leaves it off the field, keeping a phone's
          // keyboard closed.
          const typedInPart = (how === 'join' && words(line).length > 0) || how === 'keys';
          assert.equal(
            await driven.evaluate(() => document.activeElement?.id),
            typedInPart ? 'answer' : 'send',
            'where the focus is after Send',
          );
        }
        if (index === lines.length - 1) break;
        await expectShown(driven, logLines, plainLines(waiting[index + 1]), `after ${JSON.stringify(line)}`);

        // The verdict's marks, against the native feedback.
        const output = nativeOutput(lines.slice(0, index + 1), false).toString();
        const feedback = output.slice(nativeOutput(lines.slice(0, index), false).length);
        if (!/Congratulations|Sorry/.test(feedback)) continue;
        const correct = /Congratulations/.test(feedback);
        const expectedRight = correct ? words(line) : words(right[question]);
        const marks = await driven.evaluate(() => {
          const drawings = [...document.querySelectorAll('#plain-log .drawing')];
          const marked = drawings.filter((drawing) => drawing.querySelector('.node.asked')).at(-1);
          const names = (/** @type {string} */ selector) =>
            [...(marked?.querySelectorAll(selector) ?? [])].map((node) => node.textContent);
          return {
            asked: names('.node.asked'),
            right: names('.node.right'),
            wrong: names('.node.wrong'),
            said: document.querySelector('#result')?.textContent ?? '',
          };
        });
        const label = `the marks of question ${question}`;
        assert.deepEqual(marks.asked, [nodes[question]], label);
        assert.deepEqual(marks.right.sort(), [...expectedRight].sort(), label);
        assert.deepEqual(
          marks.wrong,
          correct ? [] : words(line).filter((node) => !expectedRight.includes(node)),
          label,
        );
        if (!correct) {
          const names = (/** @type {string[]} */ list) => (list.length > 0 ? list.join(' ') : 'no node');
          assert.ok(
            marks.said.includes(`Right: ${names(words(right[question]))}. Yours: ${names(words(line))}.`),
            `${label} in words: ${marks.said}`,
          );
          if (right[question] === '') assert.match(marks.said, /No node is right/);
        }
        // Once the menu has come, the result's tree, marked, its marks in
        // each node's name in the accessibility tree.
        if ((await page.locator('#result .tree-copy').count()) > 0) {
          const held = await page.locator('#result .tree-copy').ariaSnapshot();
          const yours = words(line);
          const said = [...new Set([nodes[question], ...expectedRight, ...yours])].map((node) =>
            [
              node,
              ...(node === nodes[question] ? ['asked about'] : []),
              ...(expectedRight.includes(node) ? ['right'] : yours.includes(node) ? ['wrong'] : []),
              ...(yours.includes(node) ? ['picked'] : expectedRight.includes(node) ? ['missed'] : []),
            ].join(', '),
          );
          for (const name of said) assert.ok(held.includes(`img "${name}"`), `${label}: "${name}" in ${held}`);
          // A wrong pick shows a cross, never a tick.
          for (const node of yours.filter((name) => !expectedRight.includes(name))) {
            const shown = await page.textContent(`#result .tree-copy [data-node="${node}"]`);
            assert.ok(!shown?.includes('✓') && shown?.includes('✗'), `${label}: ${node} shows ${shown}`);
          }
        }
        question += 1;
      }
      await expectShown(driven, logLines, plainLines(ended), 'the end of the session');
      const congratulations =
        nativeOutput(lines)
          .toString()
          .match(/Congratulations/g)?.length ?? 0;
      const tally = await page.textContent('#tally');
      assert.match(
        tally ?? '',
        new RegExp(`This session: ${congratulations} of ${question} answers right`),
        tally ?? '',
      );
      assert.equal(
        await page.getAttribute('#answer', 'readonly'),
        '',
        'the field takes no line once the session ended',
      );
      assert.equal(await page.isVisible('#restart'), true);
      assert.deepEqual(await pageErrors(driven), [], 'errors in the page');
    } finally {
      await driven.close();
    }
  });
}

const AXE = fileURLToPath(new URL('../node_modules/axe-core/axe.min.js', import.meta.url));

// Dark: axe-core finds nothing wrong in either view, a wrong answer marked
// on the tree; in forced colours the marks keep their shapes.
for (const view of ['plain', 'terminal']) {
  test(`the ${view} view in the dark, and its marks in forced colours`, async () => {
    const hash = view === 'plain' ? '#plain' : terminal.address;
    const viewport = view === 'plain' ? { device: 'Pixel 7' } : { viewport: { width: 1280, height: 800 } };
    const driven = await shared.browser.open(`${shared.server.base}index.html${hash}`, {
      ...viewport,
      colorScheme: 'dark',
    });
    const page = driven.native;
    try {
      const lines = ['1', wrong(0), wrong(1)];
      const { waiting } = transcripts(lines);
      const input = view === 'plain' ? '#answer' : terminal.input;
      await expectShown(
        driven,
        view === 'plain' ? logLines : terminal.read,
        view === 'plain' ? plainLines(waiting[0]) : terminal.shows(waiting[0]),
        'the menu',
      );
      for (const line of lines) {
        await driven.type(input, line);
        await driven.press(input, 'Enter');
      }
      await until(driven, () => document.getElementById('tally')?.hidden === false, undefined, 'the tally');
      assert.equal(
        await driven.evaluate(() => getComputedStyle(document.body).backgroundColor),
        'rgb(21, 25, 30)',
        'the dark scheme',
      );
      await page.addScriptTag({ path: AXE });
      const result = await driven.evaluate(() => /** @type {any} */ (window).axe.run(document));
      const violations = result.violations.map(
        (/** @type {{ id: string, nodes: { target: string[] }[] }} */ violation) =>
          `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`,
      );
      assert.deepEqual(violations, [], 'axe-core in the dark');
      await picture(driven, `${view} dark`);
      if (view === 'plain') {
        await page.emulateMedia({ forcedColors: 'active' });
        const shapes = await driven.evaluate(() => {
          const style = (/** @type {string} */ selector) => {
            const element = document.querySelector(`#plain-log ${selector}`);
            if (!element) return 'missing';
            const computed = getComputedStyle(element);
            return [computed.outlineStyle, computed.textDecorationLine, computed.fontWeight].join(' ');
          };
          return { asked: style('.node.asked'), right: style('.node.right'), wrong: style('.node.wrong') };
        });
        assert.match(shapes.asked, /^solid /, 'the asked node boxed');
        assert.match(shapes.right, /underline 700$/, 'the right nodes bold and underlined');
        assert.match(shapes.wrong, /line-through/, 'the wrong ones struck through');
      }
      assert.deepEqual(await pageErrors(driven), [], 'errors in the page');
    } finally {
      await driven.close();
    }
  });
}
