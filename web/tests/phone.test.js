// The page on phones, in narrow and zoomed windows, and with soft keyboards,
// in headless Chromium: a whole session through every exercise, typed as
// each device types, must show what the native program writes for the same
// clock, with each line echoed where it was typed, in the view that opens
// there; with a soft Backspace on the way, End input, and a new session.
// The plain view must also fit the width, keep its text legible, and keep
// the latest question and the answer field in view.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { devices } = require('playwright-core');
const { sharedBrowserAndServer, openPageIn, pasteInto, readRows, readPlainLines } = require('./harness.js');
const { terminal } = require('./views.js');
const { nativeOutput, everyExercise, rightAnswers, transcripts, plainLines } = require('./native_session.js');

// The picture of the page on a phone, at a question of the sister exercise.
const SCREENSHOT = process.env.TREVIKO_SCREENSHOT;
const DESK = { viewport: { width: 1000, height: 1100 } };
// Each device or window, the view that must open there, and how text is
// typed: keys, text inserted with no key event (a suggestion, dictation),
// or an IME's composition committed (keyCode 229, as Android keyboards do).
const CASES = [
  { name: 'iPhone 13', context: devices['iPhone 13'], view: 'plain', input: 'insertText', screenshot: true },
  { name: 'Pixel 7', context: devices['Pixel 7'], view: 'plain', input: 'composition' },
  { name: 'Pixel 7 held sideways', context: devices['Pixel 7 landscape'], view: 'plain', input: 'insertText' },
  { name: 'a window 320 px wide', context: { viewport: { width: 320, height: 640 } }, view: 'plain', input: 'keys' },
  {
    name: 'a desk at 200% zoom',
    context: { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 },
    view: 'plain',
    input: 'keys',
  },
  { name: 'a desk, the terminal', context: DESK, hash: terminal.address, view: 'terminal', input: 'insertText' },
  { name: 'a desk, the terminal', context: DESK, hash: terminal.address, view: 'terminal', input: 'composition' },
];

const LINES = everyExercise();
const { waiting, ended } = transcripts(LINES);
const EXPECTED = {
  plain: (chunks) => plainLines(chunks),
  terminal: (chunks) => terminal.shows(chunks),
};
const READ = { plain: readPlainLines, terminal: readRows };

async function typeText(page, cdp, input, text) {
  if (text === '') return;
  if (input === 'keys') {
    await page.keyboard.type(text);
  } else if (input === 'insertText') {
    await page.keyboard.insertText(text);
  } else {
    const half = text.slice(0, Math.ceil(text.length / 2));
    await cdp.send('Input.imeSetComposition', { text: half, selectionStart: half.length, selectionEnd: half.length });
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await cdp.send('Input.insertText', { text });
  }
}

// A soft keyboard's Backspace: an erasure with no key event.
const softBackspace = (page) => page.evaluate(() => document.execCommand('delete'));

// Where the plain view's text and its answer field are on the screen.
function plainLayout() {
  const log = document.getElementById('plain-log');
  const field = document.getElementById('answer');
  const range = document.createRange();
  range.selectNodeContents(log);
  const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
  if (rects.length === 0) return null;
  const fieldBox = field.getBoundingClientRect();
  return {
    sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    left: Math.min(...rects.map((rect) => rect.left)),
    right: Math.max(...rects.map((rect) => rect.right)),
    width: document.documentElement.clientWidth,
    height: innerHeight,
    latest: { top: rects.at(-1).top, bottom: rects.at(-1).bottom },
    field: { top: fieldBox.top, bottom: fieldBox.bottom },
    textPx: parseFloat(getComputedStyle(log).fontSize),
    fieldPx: parseFloat(getComputedStyle(field).fontSize),
  };
}

function layoutFaults(layout) {
  if (!layout) return ['no text'];
  const faults = [];
  if (layout.sideways > 0) faults.push(`the page scrolls sideways by ${layout.sideways} px`);
  if (layout.left < 0 || layout.right > layout.width) faults.push(`text from ${layout.left} to ${layout.right} px`);
  for (const [what, box] of [
    ['the latest line', layout.latest],
    ['the answer field', layout.field],
  ]) {
    if (box.top < 0 || box.bottom > layout.height)
      faults.push(`${what} at ${box.top}-${box.bottom} px of ${layout.height}`);
  }
  if (layout.textPx < 12) faults.push(`text of ${layout.textPx} px`);
  if (layout.fieldPx < 16) faults.push(`an answer field of ${layout.fieldPx} px`);
  return faults;
}

// Waits for the view to show these lines and, in the plain view, to have
// them laid out as they should be.
async function expectView(page, view, expected, label) {
  const deadline = Date.now() + 10000;
  let shown;
  let faults;
  do {
    shown = await READ[view](page);
    faults = view === 'plain' ? layoutFaults(await page.evaluate(plainLayout)) : [];
    if (JSON.stringify(shown) === JSON.stringify(expected) && faults.length === 0) return;
    await page.waitForTimeout(20);
  } while (Date.now() < deadline);
  assert.deepEqual(shown, expected, label);
  assert.deepEqual(faults, [], `${label}: the layout`);
}

const focusedId = (page) =>
  page.evaluate(() =>
    document.activeElement?.classList.contains('xterm-helper-textarea') ? 'terminal' : document.activeElement?.id,
  );
const ANSWER_FIELD = { plain: 'answer', terminal: 'terminal' };

const shared = sharedBrowserAndServer(test);

for (const { name, context: options, hash = '', view, input, screenshot } of CASES) {
  test(`${name}: the ${view} view, typed as ${input}`, async () => {
    const { context, page, requests, errors } = await openPageIn(
      shared.browser,
      `${shared.server.base}index.html${hash}`,
      options,
    );
    try {
      const cdp = await context.newCDPSession(page);
      const expected = EXPECTED[view];
      await expectView(page, view, expected(waiting[0]), 'the menu');
      assert.equal(await focusedId(page), ANSWER_FIELD[view], 'the focus starts in the answer field');

      for (const [index, line] of LINES.entries()) {
        await typeText(page, cdp, input, line);
        if (index % 3 === 1) {
          await typeText(page, cdp, input, 'q');
          await softBackspace(page);
        }
        await page.keyboard.press('Enter');
        await expectView(page, view, expected(waiting[index + 1]), `after ${JSON.stringify(line)}`);
        if (screenshot && SCREENSHOT && line === '3' && index > 0) await page.screenshot({ path: SCREENSHOT });
      }

      const press = async (selector) => (options.hasTouch ? page.tap(selector) : page.click(selector));
      if (view === 'plain') await press('#end-input');
      else await page.keyboard.press('Control+d');
      await page.waitForFunction(() => /ended/.test(document.getElementById('status').textContent));
      await expectView(page, view, expected(ended), 'the end of input');

      await press('#restart');
      await expectView(page, view, expected(waiting[0]), 'a new session');
      assert.equal(await focusedId(page), ANSWER_FIELD[view], 'the focus back in the answer field');
      assert.deepEqual(errors, [], 'errors in the page');
      const loaded = requests.map((url) => url.slice(shared.server.base.length));
      assert.equal(
        loaded.some((file) => file.startsWith('xterm')),
        view === 'terminal',
        `xterm.js's files loaded: ${loaded}`,
      );
      assert.deepEqual(
        requests.filter((url) => !url.startsWith(shared.server.base)),
        [],
        'requests outside the site folder',
      );
    } finally {
      await context.close();
    }
  });
}

// A paste into the plain view's field reaches the tutor as a terminal would
// send it: the lines of a paste answer as many questions, a control
// character is dropped, and a megabyte's answer is worked through while the
// page goes on answering.
test('a paste of lines, odd characters and a megabyte into the plain view', async () => {
  const { context, page, errors } = await openPageIn(shared.browser, `${shared.server.base}index.html#plain`, DESK);
  try {
    const right = rightAnswers()[0];
    const megabyte = `${right} `.repeat(Math.ceil((1 << 20) / (right.length + 1)));
    const { waiting } = transcripts(['1', 'é\tx', megabyte]);
    await expectView(page, 'plain', plainLines(waiting[0]), 'the menu');
    const paste = (text) => pasteInto(page, '#answer', text);
    await paste('1\r\n\u0007é\tx\nab');
    // A paste's lines are echoed together, before the output they bring.
    const menu = nativeOutput([], false);
    const pasted = [menu, '1\né\tx\n', nativeOutput(['1', 'é\tx'], false).subarray(menu.length)];
    await expectView(page, 'plain', plainLines(pasted), 'two lines pasted, the bell dropped');
    assert.equal(await page.inputValue('#answer'), 'ab', 'what follows the last line end stays in the field');
    await page.fill('#answer', '');
    const started = Date.now();
    await paste(`${megabyte}\n`);
    let slowest = 0;
    let lines = [];
    // The view keeps the end of a long session, as a terminal does: the
    // feedback and all that follows the megabyte's line.
    const expected = plainLines(['\n', waiting[3].at(-1)]).slice(1);
    // How late the page answers is timed by a question that takes it no
    // time, apart from reading its long lines.
    while (JSON.stringify(lines.slice(-expected.length)) !== JSON.stringify(expected) && Date.now() - started < 30000) {
      const asked = Date.now();
      await page.evaluate(() => 0);
      slowest = Math.max(slowest, Date.now() - asked);
      lines = await readPlainLines(page);
    }
    lines = lines.slice(-expected.length);
    assert.deepEqual(lines, expected, 'the feedback to a pasted megabyte');
    assert.ok(slowest < 2000, `the page went ${slowest} ms without answering`);
    console.log(
      `# plain view: a pasted megabyte answered in ${Date.now() - started} ms, the page at worst ${slowest} ms late`,
    );
    assert.deepEqual(errors, [], 'errors in the page');
  } finally {
    await context.close();
  }
});
