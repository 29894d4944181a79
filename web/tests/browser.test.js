// The page in headless Chromium, opened from disk and over http: after each
// answer its terminal must show what the native program writes for the same
// clock, with the typed lines echoed where they were typed, as a terminal
// shows it. Also the keys of the line discipline, the end of a session and
// a new one, a pasted megabyte, and that the page asks for nothing outside
// its folder.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { runFrozen } = require('./frozen.js');
const { serveSite, fileBase, launchBrowser, openPage, paste, readRows } = require('./harness.js');
const { render } = require('./screen.js');

const NATIVE = process.env.TREVIKO_NATIVE;
const SCREENSHOT = process.env.TREVIKO_SCREENSHOT;
const COLS = 80;
const ROWS = 30;

// The native program's whole output for this input, its clock frozen at
// the page's.
function nativeOutput(lines) {
  const input = Buffer.from(lines.map((line) => `${line}\n`).join(''));
  const result = runFrozen([NATIVE], input);
  if (result.error) throw result.error;
  assert.equal(result.status, 0, result.stderr.toString());
  return result.stdout;
}

// What the native program has written when it waits for the line after
// these: its output for them alone, less the newline with which the end of
// input ends the last line.
function outputBefore(lines) {
  const output = nativeOutput(lines);
  assert.equal(output.at(-1), 0x0a, 'the end of input ends the last line');
  return output.subarray(0, -1);
}

// The right answers of one run that answers every question wrongly, read
// off the feedback, which names the right nodes after a colon, up to a
// blank line or the definition; and each question's node.
function probeAnswers(menuChoices) {
  const lines = [];
  for (const [choice, questions] of menuChoices) lines.push(choice, ...Array(questions).fill(','));
  const output = nativeOutput([...lines, '7']).toString();
  const right = [...output.matchAll(/Sorry, the node \S+ [^:\n]*:((?:[^\n]|\n(?![\n\t]))*)/g)].map((match) =>
    match[1].trim().split(/\s+/).filter(Boolean).join(' '),
  );
  const nodes = [...output.matchAll(/Node (\S+) /g)].map((match) => match[1]);
  return { right, nodes };
}

const { right, nodes } = probeAnswers([
  ['1', 2],
  ['3', 1],
  ['4', 2],
  ['6', 2],
]);
// An answer that names a node the question's set lacks, so is wrong.
const wrong = (question) => (right[question] === '' ? nodes[question] : right[question].split(' ')[0] + ' ' + nodes[question]);
const MEGABYTE = (right[0] === '' ? ' ' : `${right[0]} `).repeat(Math.ceil((1 << 20) / (right[0].length + 1)));

// The session: each step types (or pastes) its lines and ends with the
// verdicts the native program gives them. `typo` is typed after the line
// and erased with one Backspace a character (an accent goes with its
// letter) before Enter.
const SESSION = [
  { lines: ['1'] },
  { lines: [right[0]], typo: { text: '\t世e\u0301x', characters: 4 }, verdicts: ['right'] },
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

// The screen after each step: the native output up to the point where the
// program waits, with each step's lines echoed before the output they
// brought, as a terminal echoes a line when it is typed.
function expectedScreens(steps) {
  const chunks = [];
  const screens = [];
  let lines = [];
  let before = outputBefore(lines);
  chunks.push(before);
  const firstScreen = render(chunks, COLS, ROWS);
  for (const step of steps) {
    lines = [...lines, ...step.lines];
    const after = step.ends ? nativeOutput(lines) : outputBefore(lines);
    assert.ok(after.subarray(0, before.length).equals(before), `the output before ${JSON.stringify(step.lines)} is where the longer run's begins`);
    const brought = after.subarray(before.length);
    const verdicts = [...brought.toString().matchAll(/Congratulations|Sorry/g)].map((m) => (m[0] === 'Sorry' ? 'wrong' : 'right'));
    assert.deepEqual(verdicts, step.verdicts || [], `verdicts of ${JSON.stringify(step.lines)}`);
    for (const line of step.lines) chunks.push(line, '\n');
    const typed = chunks.slice(0, -1);
    chunks.push(brought);
    screens.push({
      withTypo: render([...typed, step.typo?.text || ''], COLS, ROWS),
      typed: render(typed, COLS, ROWS),
      done: render(chunks, COLS, ROWS),
    });
    before = after;
  }
  return { firstScreen, screens };
}

// The screen after typing these lines one at a time, each once the
// program waits for it.
function screenFor(lines) {
  let before = outputBefore([]);
  const chunks = [before];
  for (let count = 1; count <= lines.length; count += 1) {
    const after = outputBefore(lines.slice(0, count));
    chunks.push(lines[count - 1], '\n', after.subarray(before.length));
    before = after;
  }
  return render(chunks, COLS, ROWS);
}

async function expectScreen(page, expected, label, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let rows = await readRows(page);
  while (JSON.stringify(rows) !== JSON.stringify(expected) && Date.now() < deadline) {
    await page.waitForTimeout(20);
    rows = await readRows(page);
  }
  assert.deepEqual(rows, expected, label);
}

const statusText = (page) => page.textContent('#status');

let browser;
let server;
test.before(async () => {
  assert.ok(NATIVE, 'TREVIKO_NATIVE names the native program');
  browser = await launchBrowser();
  server = await serveSite();
});
test.after(async () => {
  await browser?.close();
  await server?.close();
});

const { firstScreen, screens } = expectedScreens(SESSION);

for (const origin of ['file', 'http']) {
  test(`a whole session from ${origin}`, async () => {
    const base = origin === 'file' ? fileBase() : server.base;
    const { context, page, requests, errors } = await openPage(browser, `${base}index.html`);
    await expectScreen(page, firstScreen, 'the banner and the menu');
    assert.ok(
      await page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea')),
      'the terminal has the focus',
    );

    for (const [index, step] of SESSION.entries()) {
      const label = `step ${index}: ${JSON.stringify(step.lines)}`;
      if (step.paste) {
        await paste(page, step.lines.map((line) => `${line}\r\n`).join(''));
      } else {
        await page.keyboard.type(step.lines[0]);
        if (step.typo) {
          await page.keyboard.type(step.typo.text);
          await expectScreen(page, screens[index].withTypo, `${label}, with ${JSON.stringify(step.typo.text)}`);
          for (let count = 0; count < step.typo.characters; count += 1) await page.keyboard.press('Backspace');
        }
        await expectScreen(page, screens[index].typed, `${label}, typed`);
        await page.keyboard.press('Enter');
      }
      await expectScreen(page, screens[index].done, label);
      if (step.screenshot && SCREENSHOT && origin === 'http') await page.screenshot({ path: SCREENSHOT });
    }
    await page.waitForFunction(() => /ended/.test(document.getElementById('status').textContent));
    assert.ok(await page.isVisible('#restart'), 'the button to start again');

    // Enter starts a new session; Ctrl-D at its menu ends it.
    await page.keyboard.press('Enter');
    await expectScreen(page, firstScreen, 'a new session');
    assert.doesNotMatch(await statusText(page), /ended/);
    await page.keyboard.press('Control+d');
    await page.waitForFunction(() => /ended/.test(document.getElementById('status').textContent));
    await expectScreen(page, render([nativeOutput([])], COLS, ROWS), 'Ctrl-D at the menu');

    // A pasted megabyte: the page keeps answering and the feedback comes.
    await page.getByRole('button', { name: 'Start a new session' }).click();
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    const expected = screenFor(['1', MEGABYTE]);
    assert.match(outputBefore(['1', MEGABYTE]).subarray(outputBefore(['1']).length).toString(), /Congratulations/);
    const started = Date.now();
    await paste(page, `${MEGABYTE}\r`);
    let slowest = 0;
    let rows = [];
    while (JSON.stringify(rows) !== JSON.stringify(expected) && Date.now() - started < 30000) {
      const asked = Date.now();
      rows = await readRows(page);
      slowest = Math.max(slowest, Date.now() - asked);
    }
    assert.deepEqual(rows, expected, 'the feedback to a pasted megabyte');
    assert.ok(slowest < 2000, `the page went ${slowest} ms without answering`);
    console.log(`# ${origin}: a pasted megabyte answered in ${Date.now() - started} ms, the page at worst ${slowest} ms late`);

    const outside = requests.filter((url) => !url.startsWith(base));
    assert.deepEqual(outside, [], 'requests outside the site folder');
    assert.deepEqual(errors, [], 'errors in the page');
    await context.close();
  });
}

test('the switch of view and Shift+Tab out of the terminal', async () => {
  const { context, page } = await openPage(browser, `${server.base}index.html`);
  await expectScreen(page, firstScreen, 'the banner and the menu');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'plain-choice');
  await page.keyboard.press('Space');
  await page.waitForSelector('#plain-log', { state: 'visible' });
  await page.keyboard.press('Space');
  await expectScreen(page, firstScreen, 'the terminal again, as it was');
  await page.keyboard.press('Tab');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await expectScreen(page, screenFor(['3']), 'typing after the focus came back');
  await context.close();
});

// A page that cannot run the tutor says why, in words, instead of an empty box.
const CANNOT_RUN = [
  { name: 'a browser without WebAssembly', init: () => delete globalThis.WebAssembly, says: /does not support WebAssembly/ },
  { name: 'a missing treviko.js', blocked: '**/treviko.js', says: /treviko\.js is missing/ },
];
for (const { name, init, blocked, says } of CANNOT_RUN) {
  test(`the page explains ${name}`, async () => {
    const { context, page } = await openPage(browser, 'about:blank', { init });
    if (blocked) await context.route(blocked, (route) => route.abort());
    await page.goto(`${server.base}index.html`);
    await page.waitForFunction(() => !/Loading/.test(document.getElementById('status').textContent));
    assert.match(await statusText(page), says);
    assert.equal(await page.isVisible('#terminal'), false);
    await context.close();
  });
}
