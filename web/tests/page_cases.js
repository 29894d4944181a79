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
import { SCREENS, viewportOf } from './screens.js';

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

// What the native program has written when it waits for the line after
// these.
const outputBefore = (/** @type {string[]} */ lines) => nativeOutput(lines, false);

// An answer that names a node the question's set lacks, so is wrong.
/** @param {{ right: string[], nodes: string[] }} probed */
const wrongAnswer =
  ({ right, nodes }) =>
  (/** @type {number} */ question) =>
    right[question] === '' ? nodes[question] : right[question].split(' ')[0] + ' ' + nodes[question];

// The session: each step types (or pastes) its lines and ends with the
// verdicts the native program gives them. At the step with `typo`, the
// view's typo (see views.js) is typed after the line and erased with
// Backspace before Enter.
/**
 * @param {{ right: string[], nodes: string[] }} probed
 * @returns {Step[]}
 */
function session(probed) {
  const { right } = probed;
  const wrong = wrongAnswer(probed);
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
const expectView = (page, view, expected, label) => expectShown(page, view.read, expected, label);

const statusText = (/** @type {Page} */ page) =>
  page.evaluate(() => document.getElementById('status')?.textContent || '');
const ended = (/** @type {Page} */ page) =>
  until(page, () => /ended/.test(document.getElementById('status')?.textContent || ''), undefined, 'the session ends');
/**
 * @param {Page} page
 * @param {string} selector
 */
const isShown = (page, selector) =>
  page.evaluate((chosen) => {
    const element = document.querySelector(chosen);
    return element instanceof HTMLElement && !element.hidden && element.getClientRects().length > 0;
  }, selector);

// The tutor's paragraphs and the lines that stand alone among them, each
// by its first words and its last.
const PARAGRAPHS = [
  ['the dominance definition', 'Remember: A node X dominates', 'occurs within X.'],
  ['the sister definition', 'Remember: X is a sister', 'immediately dominates Y.'],
  ['the c-command definition', 'Remember: X c-commands', 'dominates the other.'],
  ['the government definition', 'Remember: A governs B iff', 'B iff'],
  ['its clause a', 'a) A syntactically', 'c-commands B,'],
  ['its clause c', 'c) there is no closeer', 'C governs B,'],
  ['its clause d', 'd) B is the closest', 'of A.'],
  ['the answer instructions', 'Please answer the following question:', 'question:'],
  ['their second paragraph', '(Enter lower case', '<Return>.)'],
];

// In the page: each word of the plain view's log but the drawings', read
// off its box: its left edge, its row's top and bottom, the line of the
// text it is on and its column there after the tabs, and, in a line led
// by tabs, how many columns of text after the tabs that line's rows have
// room for; and a column's width.
function laidWords() {
  const log = /** @type {HTMLElement} */ (document.getElementById('plain-log'));
  const probe = log.appendChild(document.createElement('span'));
  probe.textContent = '0'.repeat(10);
  probe.style.whiteSpace = 'pre';
  const column = probe.getBoundingClientRect().width / 10;
  probe.remove();
  const words = [];
  let line = 0;
  // The line's text so far.
  let before = '';
  const walker = document.createTreeWalker(log, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = /** @type {Text} */ (node).data;
    const hang = node.parentElement?.closest('.hang');
    let room = null;
    if (hang) {
      const style = getComputedStyle(hang);
      room = (hang.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)) / column;
    }
    const inDrawing = node.parentElement?.closest('.drawing');
    let at = 0;
    for (const match of text.matchAll(/\n|\S+/g)) {
      before += text.slice(at, match.index);
      at = match.index + match[0].length;
      if (match[0] === '\n') {
        line += 1;
        before = '';
        continue;
      }
      const column = before.replace(/^\t+/, '').length;
      before += match[0];
      if (inDrawing) continue;
      const range = document.createRange();
      range.setStart(node, match.index);
      range.setEnd(node, at);
      const box = range.getClientRects()[0];
      words.push({ word: match[0], line, column, left: box.left, top: box.top, bottom: box.bottom, room });
    }
    before += text.slice(at);
  }
  return { words, width: column };
}

/** @typedef {{ word: string, line: number, column: number, left: number, top: number, bottom: number, room: number | null }} LaidWord */

// What is wrong with the layout of the log's words: in each of the
// tutor's paragraphs, a row but the last with a word alone, more than one
// row more than its words need at that width, or, where all its lines
// fit, rows other than its lines or lines not at their columns; outside
// them, a line of the tutor's that does not start a row. And the
// paragraphs of PARAGRAPHS found.
/** @param {{ words: LaidWord[], width: number }} laid */
function layoutFaults({ words, width }) {
  const faults = [];
  const found = new Set();
  /** @type {Set<number>} */
  const inParagraph = new Set();
  const startsAt = (/** @type {string} */ text, /** @type {number} */ at) =>
    text.split(' ').every((word, index) => words[at + index]?.word === word);
  for (const [name, first, last] of PARAGRAPHS) {
    const lastWords = last.split(' ');
    for (let start = 0; start < words.length; start += 1) {
      if (!startsAt(first, start)) continue;
      let end = start;
      while (end < words.length && !startsAt(last, end)) end += 1;
      end += lastWords.length;
      const paragraph = words.slice(start, end);
      for (let at = start + 1; at < end; at += 1) inParagraph.add(at);
      found.add(name);
      /** @type {LaidWord[][]} */
      const rows = [];
      for (const word of paragraph) {
        const row = rows.at(-1);
        if (row && word.top < row[0].bottom - 1) row.push(word);
        else rows.push([word]);
      }
      const room = paragraph[0].room ?? Infinity;
      let fewest = 0;
      let used = Infinity;
      for (const { word } of paragraph) {
        if (used + 1 + word.length > room + 0.01) {
          fewest += 1;
          used = word.length;
        } else used += 1 + word.length;
      }
      const shown = JSON.stringify(rows.map((row) => row.map(({ word }) => word).join(' ')));
      const label = `${name} in ${Math.floor(room)} columns: ${shown}`;
      if (rows.slice(0, -1).some((row) => row.length === 1)) faults.push(`a word alone on a row, ${label}`);
      if (rows.length > fewest + 1) faults.push(`${rows.length} rows where ${fewest} would do, ${label}`);
      /** @type {LaidWord[][]} */
      const lines = [];
      for (const word of paragraph) {
        if (lines.at(-1)?.[0].line === word.line) lines.at(-1)?.push(word);
        else lines.push([word]);
      }
      const asWritten = JSON.stringify(lines.map((line) => line.map(({ word }) => word).join(' ')));
      const fits = lines.every((line) => {
        const end = /** @type {LaidWord} */ (line.at(-1));
        return end.column + end.word.length <= room + 0.01;
      });
      if (fits && asWritten !== shown) faults.push(`lines that fit, not as written, ${label}`);
      const [{ left, column }] = paragraph;
      if (fits && lines.some(([word]) => Math.abs(word.left - left - (word.column - column) * width) > 1.5))
        faults.push(`lines that fit, not at their columns, ${label}`);
    }
  }
  for (let at = 1; at < words.length; at += 1) {
    if (inParagraph.has(at) || words[at].line === words[at - 1].line) continue;
    if (words[at].top < words[at - 1].bottom - 1) faults.push(`a line goes on in the row before: ${words[at].word}`);
  }
  return { faults, found: [...found] };
}

// In the page: the characters of each drawing in the plain view's log
// that are not where their column puts them, at a column's width from
// the drawing's left edge, on their line's row.
function drawingFaults() {
  const faults = [];
  for (const drawing of document.querySelectorAll('#plain-log .drawing')) {
    let line = 0;
    let column = 0;
    /** @type {{ left: number, top: number, column: number }[][]} */
    const lines = [[]];
    const walker = document.createTreeWalker(drawing, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = /** @type {Text} */ (node).data;
      for (let at = 0; at < text.length; at += 1) {
        if (text[at] === '\n') {
          line += 1;
          column = 0;
          lines.push([]);
          continue;
        }
        if (text[at] !== ' ') {
          const range = document.createRange();
          range.setStart(node, at);
          range.setEnd(node, at + 1);
          const box = range.getBoundingClientRect();
          lines[line].push({ left: box.left, top: box.top, column });
        }
        column += 1;
      }
    }
    const placed = lines.flat();
    if (placed.length < 2) continue;
    const [first, last] = [placed[0], placed.reduce((far, place) => (place.column > far.column ? place : far))];
    const width = (last.left - first.left) / (last.column - first.column);
    for (const [index, places] of lines.entries()) {
      for (const place of places) {
        const off = place.left - (first.left + (place.column - first.column) * width);
        if ((Math.abs(off) > 1 || Math.abs(place.top - places[0].top) > 1) && faults.length < 5)
          faults.push(
            `line ${index}, column ${place.column}: ${Math.round(off)} px off, ${place.top - places[0].top} px down`,
          );
      }
    }
  }
  return faults;
}

// Runs in the page before its scripts: keeps each walk note the tutor
// gives, counts the tutor's runs, and follows each walk note with a note
// of a kind no page knows, which the page must pass over.
const HEAR_WALKS = () => {
  /** @type {unknown[]} */
  const walks = [];
  let runs = 0;
  Object.assign(window, { walkNotes: walks, tutorRuns: () => runs });
  document.addEventListener('DOMContentLoaded', () => {
    const global = /** @type {any} */ (window);
    const run = global.runTreviko;
    if (typeof run !== 'function') return;
    global.runTreviko = (/** @type {any} */ io) => {
      runs += 1;
      return run({
        ...io,
        note: (/** @type {any} */ note) => {
          io.note?.(note);
          if (note?.kind !== 'walk') return;
          walks.push(note);
          io.note?.({ kind: 'a kind no page knows', steps: 'none' });
        },
      });
    };
  });
};

/**
 * The walk note of the answer given `count`-th in this page (from 0).
 * @typedef {{ topic: string, node: string, steps: { asks: boolean, of: string[], right: string[] }[] }} HeardWalk
 * @param {Page} page
 * @param {number} count
 * @returns {Promise<HeardWalk>}
 */
async function walkNote(page, count) {
  await until(page, (index) => /** @type {any} */ (window).walkNotes.length > index, count, 'the walk note');
  return page.evaluate((index) => /** @type {any} */ (window).walkNotes[index], count);
}

const walkOpen = (/** @type {Page} */ page) =>
  until(
    page,
    () => /** @type {HTMLDialogElement | null} */ (document.getElementById('walk'))?.open === true,
    undefined,
    'the walk open',
  );
const walkText = (/** @type {Page} */ page, /** @type {string} */ id) =>
  page.evaluate((chosen) => document.getElementById(chosen)?.textContent ?? '', id);

/**
 * Works the walk open on the page through, by taps in the plain view and
 * by keys in the terminal's: the first step answered with the node it
 * asks about (never its right answer), the others rightly; at the end, the
 * tree shows the tutor's right answer. Leaves the walk open at its end.
 * @param {Page} page
 * @param {View} view
 * @param {HeardWalk} walk
 * @param {string} right the tutor's right answer, names with spaces between
 */
async function workThrough(page, view, walk, right) {
  const asking = walk.steps.filter((step) => step.asks);
  for (const [index, step] of asking.entries()) {
    assert.equal(await walkText(page, 'walk-count'), `Step ${index + 1} of ${asking.length}:`);
    const taps = index === 0 ? step.of.slice(0, 1) : step.right;
    if (view.name === 'plain') {
      // On the letter: a tap on it is a tap on its node.
      for (const name of taps) await page.click(`#walk-taps [data-node="${name}"] .label`);
      await page.click('#walk-check');
    } else {
      await page.type('#walk-answer', taps.join(' '));
      await page.press('#walk-answer', 'Enter');
    }
    const verdict = await walkText(page, 'walk-verdict');
    assert.match(verdict, index === 0 ? /^Not quite\. / : /^Right\. /, `step ${index + 1}: ${verdict}`);
    if (view.name === 'plain') await page.click('#walk-next');
    else await page.press('#walk-next', 'Enter');
  }
  assert.match(await walkText(page, 'walk-question'), /^So /, 'the walk has come to its end');
  const end = asking.length > 0 ? 'Done.' : '';
  assert.equal(await walkText(page, 'walk-count'), end, 'the end set apart from what follows');
  const marked = await page.evaluate(() =>
    [...document.querySelectorAll('#walk-taps .tree-node.right')].map(
      (node) => /** @type {SVGElement} */ (node).dataset.node,
    ),
  );
  assert.deepEqual(marked.sort(), right.split(' ').filter(Boolean).sort(), 'the right answer marked on the tree');
}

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
  const wrong = wrongAnswer(probed);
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
   * @param {{ init?: (() => void)[], hidden?: string[], viewport?: { width: number, height: number } }} [options]
   */
  async function open(origin, view, { init = [], hidden = [], viewport = VIEWPORT } = {}) {
    const base = { file: copy.base, http: server.base, single: `${single.base}treviko.html` }[origin];
    const file = origin === 'single' ? '' : 'index.html';
    if (origin !== 'http') assert.ok(init.length === 0 && hidden.length === 0, 'a page from disk is the copy as it is');
    server.inject = pageScript(init);
    server.hidden = new Set(hidden);
    server.served.length = 0;
    return { base, page: await browser.open(`${base}${file}${view.address}`, { viewport }) };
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
            { intervalMs: 0 },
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

  // The plain view on the narrow screens: a session through every
  // exercise, a wrong answer to each question bringing its definition
  // again, shown as the native program writes it; then every line led by
  // tabs, alone or a paragraph of them, laid out in rows with no word
  // alone but on its last, and within a row of the fewest its words need,
  // each paragraph of PARAGRAPHS among them whole; and every drawing's
  // characters at their columns.
  if (views.includes(plain)) {
    const { nodes } = probed;
    const lines = ['1', nodes[0], nodes[1], '3', nodes[2], '4', nodes[3], nodes[4], '6', nodes[5], nodes[6]];
    const { waiting } = transcripts(lines);
    for (const screen of SCREENS.filter((each) => each.view === 'plain')) {
      test(`the plain view on ${screen.name}: the tutor's paragraphs flow, the drawings keep their columns`, async () => {
        const { page } = await open('http', plain, { viewport: viewportOf(screen) });
        try {
          await expectView(page, plain, plain.shows(waiting[0]), 'the banner and the menu');
          for (const [index, line] of lines.entries()) {
            await page.type(plain.input, line);
            await page.press(plain.input, 'Enter');
            await expectView(page, plain, plain.shows(waiting[index + 1]), `after ${JSON.stringify(line)}`);
          }
          const { faults, found } = layoutFaults(await page.evaluate(laidWords));
          assert.deepEqual(faults, [], 'the layout of the text');
          assert.deepEqual(
            found,
            PARAGRAPHS.map(([name]) => name),
            'the paragraphs found',
          );
          assert.deepEqual(await page.evaluate(drawingFaults), [], 'the drawings');
          assert.deepEqual(await pageErrors(page), [], 'errors in the page');
        } finally {
          await page.close();
        }
      });
    }
  }

  // A wrong answer in each exercise, worked through to its end, in each
  // view; the session goes on as the native program's for the same lines.
  const work = (/** @type {View} */ view) =>
    view.name === 'plain' ? '#result button.work' : '#terminal-aside button.work';
  /**
   * @param {Page} page
   * @param {View} view
   */
  async function openWalk(page, view) {
    // Once the view has been placed in its frame: a driver that clicks at
    // a place (WebDriver) would miss a button the frame then moves.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    if (view.name === 'plain') await page.click(work(view));
    else await page.press(work(view), 'Enter');
    await walkOpen(page);
  }
  for (const view of views) {
    test(`the ${view.name} view: a wrong answer in each exercise, worked through`, async () => {
      const { page } = await open('http', view, { init: [HEAR_WALKS] });
      try {
        await expectView(page, view, viewFor(view, []), 'the banner and the menu');
        /** @type {string[]} */
        const lines = [];
        let question = 0;
        for (const [choice, count] of /** @type {const} */ ([
          ['1', 2],
          ['3', 1],
          ['4', 2],
          ['6', 2],
        ])) {
          lines.push(choice);
          await page.type(view.input, choice);
          await page.press(view.input, 'Enter');
          for (let index = 0; index < count; index += 1, question += 1) {
            const answer = wrong(question);
            lines.push(answer);
            await page.type(view.input, answer);
            await page.press(view.input, 'Enter');
            await expectView(page, view, viewFor(view, lines), `the answer ${JSON.stringify(answer)}`);
            await openWalk(page, view);
            await workThrough(page, view, await walkNote(page, question), right[question]);
            if (view.name === 'plain') await page.click('#walk-leave');
            else await page.press('#walk-leave', 'Enter');
            await until(page, (selector) => document.activeElement?.matches(selector), view.input, 'the focus back');
            await expectView(page, view, viewFor(view, lines), `after the walk of ${JSON.stringify(answer)}`);
          }
        }
        assert.equal(await page.evaluate(() => /** @type {any} */ (window).tutorRuns()), 1, 'one session');
        assert.deepEqual(await pageErrors(page), [], 'errors in the page');
      } finally {
        await page.close();
      }
    });

    // Names that are no node, in the reasons as typed: a "." quoted, and a
    // tab named, typed at the terminal (where Tab goes to the tutor, as a
    // terminal's does) or pasted into the plain view's field.
    test(`the ${view.name} view: names that are no node, shown as typed`, async () => {
      const { page } = await open('http', view);
      const reasons = view.name === 'plain' ? '#result' : '#terminal-aside';
      /** @param {string} said */
      const shown = (said) =>
        until(
          page,
          ([selector, text]) => (document.querySelector(selector)?.textContent ?? '').includes(text),
          [reasons, said],
          `the reasons say ${JSON.stringify(said)}`,
        );
      try {
        await expectView(page, view, viewFor(view, []), 'the banner and the menu');
        for (const line of ['1', '.']) {
          await page.type(view.input, line);
          await page.press(view.input, 'Enter');
        }
        await expectView(page, view, viewFor(view, ['1', '.']), 'after "."');
        await shown('“.”: no node of this tree is called that.');
        if (view.name === 'plain') await view.paste(page, '\t');
        else await page.press(view.input, 'Tab');
        await page.press(view.input, 'Enter');
        await expectView(page, view, viewFor(view, ['1', '.', '\t']), 'after a tab');
        await shown('A tab: no node of this tree is called that.');
        assert.deepEqual(await pageErrors(page), [], 'errors in the page');
      } finally {
        await page.close();
      }
    });

    // Left half-way, typed at while open, the view switched and the session
    // ended under it: the tutor's session waits as it was, and goes on.
    test(`the ${view.name} view: the walk left half-way, typed at, switched from and ended under`, async () => {
      const other = view === plain ? terminal : plain;
      const { page } = await open('http', view, { init: [HEAR_WALKS] });
      try {
        await expectView(page, view, viewFor(view, []), 'the banner and the menu');
        // The second question's walk asks (its node is no root, since it
        // has nodes above it).
        const lines = ['1', right[0], wrong(1)];
        // Each line once the tutor has answered the one before: a line
        // typed ahead goes on the screen where it was typed, as at a
        // terminal, not after the prompt it will answer.
        for (const [index, line] of lines.entries()) {
          await page.type(view.input, line);
          await page.press(view.input, 'Enter');
          await expectView(page, view, viewFor(view, lines.slice(0, index + 1)), `after ${JSON.stringify(line)}`);
        }
        await openWalk(page, view);
        await page.type('#walk-answer', 'zz');
        await page.press('#walk-answer', 'Enter');
        await page.press('#walk-next', 'Escape');
        await until(
          page,
          () => !(/** @type {HTMLDialogElement | null} */ (document.getElementById('walk'))?.open === true),
          undefined,
          'the walk left',
        );
        await expectView(page, view, viewFor(view, lines), 'the session as it was');

        // The next answer typed while the walk is open goes into the walk.
        await openWalk(page, view);
        await page.type(':focus', '3');
        await page.press(':focus', 'Enter');
        await expectView(page, view, viewFor(view, lines), 'nothing reached the tutor');
        // Nor can the tutor's field or buttons take the focus meanwhile.
        const reached = await page.evaluate(
          (selectors) =>
            selectors.filter((selector) => {
              const element = /** @type {HTMLElement | null} */ (document.querySelector(selector));
              element?.focus();
              return element !== null && document.activeElement === element;
            }),
          [view.input, '#send', '#plain-choice'],
        );
        assert.deepEqual(reached, [], 'what the tutor takes is out of reach under the walk');

        // The other view, chosen by the address while the walk is open,
        // shows the session as it was once the walk is left; and back.
        await page.evaluate((address) => (location.hash = address), other.address);
        assert.equal(
          await page.evaluate(
            () => /** @type {HTMLDialogElement | null} */ (document.getElementById('walk'))?.open === true,
          ),
          true,
          'the walk stays open',
        );
        await page.press('#walk-leave', 'Enter');
        await expectView(page, other, viewFor(other, lines), 'the other view, the walk left');
        await page.press('#plain-choice', 'Space');
        await expectView(page, view, viewFor(view, lines), 'this view again');
        for (const line of ['3', wrong(2)]) {
          await page.type(view.input, line);
          await page.press(view.input, 'Enter');
          lines.push(line);
        }
        await expectView(page, view, viewFor(view, lines), 'the next answers, typed after the walk');

        // The session ended while a walk is open: the walk goes on, and
        // leaving it finds the session ended, and no other begun.
        await openWalk(page, view);
        await page.evaluate(() => document.getElementById('end-input')?.click());
        await ended(page);
        await workThrough(page, view, await walkNote(page, 2), right[2]);
        await page.press('#walk-leave', 'Enter');
        await expectView(page, view, view.shows(transcripts(lines).ended), 'the session ended');
        assert.equal(await page.evaluate(() => /** @type {any} */ (window).tutorRuns()), 1, 'one session');
        assert.deepEqual(await pageErrors(page), [], 'errors in the page');
      } finally {
        await page.close();
      }
    });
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
        await until(page, loaded, undefined, 'the status');
        assert.match(await statusText(page), says);
        assert.equal(await isShown(page, '#terminal-box'), false, 'the terminal is hidden');
      } finally {
        await page.close();
      }
    });
  }
}
