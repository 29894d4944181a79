// The page under random typing, in headless Chromium, in each view: keys,
// pastes of up to a megabyte, pauses, sessions ended and begun again, and
// reloads, from a seeded generator. The page must never throw, must answer
// every Enter in time, and each run of the tutor must have written exactly
// what the native program writes for the input that run read, with the same
// frozen clock; at a terminal, that input must be what a terminal's cooked
// mode makes of the keys.
//
// TREVIKO_PROPERTY_STEPS sets how many keys and pastes each view gets,
// TREVIKO_PROPERTY_SEED repeats a run; a failure names its seed.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { required, runFrozen } = require('./frozen.js');
const { sharedBrowserAndServer } = require('./harness.js');
const { VIEWS, openRecordedPage, takeRuns } = require('./recorded_page.js');

const NATIVE = required('TREVIKO_NATIVE');
const STEPS = Number(process.env.TREVIKO_PROPERTY_STEPS || 400);
const SEED = Number(process.env.TREVIKO_PROPERTY_SEED || crypto.randomInt(2 ** 31));
// How long the tutor may take to answer an Enter; a megabyte takes a few
// seconds at worst.
const ANSWER_MS = 20000;
// A line that brings no output (a blank line at the menu) is answered once
// the tutor has read it and waits this long for more.
const QUIET_MS = 100;
const MEGABYTE = 1 << 20;

// A small seeded generator (mulberry32), so that a seed repeats a run.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
  const below = (n) => Math.floor(next() * n);
  const pick = (list) => list[below(list.length)];
  // Weighted choice among [weight, value] pairs.
  const weighed = (pairs) => {
    let at = next() * pairs.reduce((sum, [weight]) => sum + weight, 0);
    for (const [weight, value] of pairs) {
      at -= weight;
      if (at < 0) return value;
    }
    return pairs[pairs.length - 1][1];
  };
  return { next, below, pick, weighed };
}

const LETTERS = 'abcdefghijklmnopqrstuvwxyz';
const COMBINING = ['\u0301', '\u0308', '\u0327', '\u20d7', '\ufe0f'];
const WIDE = ['世', '界', '한', '字', '\u{1f600}', '\u{20000}', 'ｗ'];
// With Ctrl; U and D have their own weight, and none is one a browser
// might take for itself (closing, printing, finding).
const CONTROLS = 'ABCEGHIKXYZ';
const OTHER_KEYS = ['ArrowLeft', 'ArrowUp', 'Home', 'End', 'Delete', 'Escape', 'F2', 'PageUp', 'Alt+KeyX'];

// One character of pasted text: what a key gives, and line ends of each kind.
function pastedCharacter(random, lineEnds) {
  return random.weighed([
    [60, () => random.pick(LETTERS)],
    [15, () => ' '],
    [3, () => '\t'],
    [4, () => random.pick('1234567')],
    [lineEnds, () => random.pick(['\r', '\n', '\r\n'])],
    [1, () => random.pick(['\x7f', '\b', '\x15'])],
    [0.2, () => '\x04'],
    [1, () => String.fromCharCode(random.pick([...Array(32).keys()].filter((code) => code !== 0x1b)))],
    [0.2, () => random.pick(['\u0085', '\u009b'])],
    [2, () => random.pick(COMBINING)],
    [2, () => random.pick(WIDE)],
    // Whole escape sequences, as keys send them (arrows, Delete, F1,
    // Alt with a letter): the page drops them.
    [0.5, () => random.pick(['\x1b[A', '\x1b[3~', '\x1bOP', `\x1b${random.pick(LETTERS)}`])],
  ])();
}

// A paste of random length, mostly short; one in twenty long, up to a
// megabyte. Long ones are long lines: few line ends, or the tutor would
// answer each of thousands of lines.
function pastedText(random) {
  const long = random.next() < 0.05;
  const length = long ? Math.floor(65536 * (MEGABYTE / 65536) ** random.next()) : Math.ceil(4096 ** random.next());
  const lineEnds = long ? 2000 / length : random.pick([0, 3, 10]);
  const parts = [];
  let size = 0;
  while (size < length) {
    const character = pastedCharacter(random, lineEnds);
    parts.push(character);
    size += character.length;
  }
  return parts.join('');
}

// The next thing the person does. `enter` marks an Enter, which the tutor
// must answer (as it must a paste with a line end).
function nextAction(random) {
  return random.weighed([
    [30, () => ({ text: random.pick(LETTERS) })],
    [8, () => ({ text: ' ' })],
    [2, () => ({ key: 'Tab' })],
    [3, () => ({ text: random.pick('1234567') })],
    [10, () => ({ key: 'Enter', enter: true })],
    [6, () => ({ key: 'Backspace' })],
    [1.5, () => ({ key: 'Control+KeyU' })],
    [1.5, () => ({ key: 'Control+KeyD' })],
    [1.5, () => ({ key: `Control+Key${random.pick(CONTROLS)}` })],
    [1, () => ({ key: random.pick(OTHER_KEYS) })],
    [2, () => ({ text: random.pick(COMBINING) })],
    [2, () => ({ text: random.pick(WIDE) })],
    [8, () => ({ paste: pastedText(random) })],
    [6, () => ({ pause: random.pick([1, 5, 20, 60, 200]) })],
    [1, () => ({ button: true })],
    [0.3, () => ({ reload: true })],
  ])();
}

// What the person expects the tutor to read, as a terminal's cooked mode
// gives it: the terminal's report for each action, then line editing. A
// line goes out at Enter with its newline, or at Ctrl-D without one; Ctrl-D
// on an empty line ends the input (END). Backspace takes the last character
// with its combining marks, Ctrl-U the whole line; escape sequences and
// other controls are dropped.
const END = Symbol('end of input');
const KEY_REPORTS = { Enter: '\r', Backspace: '\x7f', Tab: '\t', Escape: '\x1b', 'Alt+KeyX': '\x1bx' };

function report(action) {
  if (action.text !== undefined) return action.text;
  if (action.paste !== undefined) return action.paste.replace(/\r?\n/g, '\r'); // as the terminal pastes
  if (action.key === undefined) return '';
  const control = /^Control\+Key([A-Z])$/.exec(action.key);
  if (control) return String.fromCharCode(control[1].charCodeAt(0) - 64);
  return KEY_REPORTS[action.key] ?? '\x1b['; // other keys send escape sequences
}

function cookedInput(actions) {
  const sent = [];
  let line = [];
  for (const action of actions) {
    const data = report(action);
    for (let i = 0; i < data.length;) {
      const character = String.fromCodePoint(data.codePointAt(i));
      i += character.length;
      if (character === '\x1b') {
        // An escape sequence: ESC [ up to a final byte, ESC O and one more,
        // or ESC and one character.
        if (data[i] === '[') {
          i += 1;
          while (i < data.length && !/[@-~]/.test(data[i])) i += 1;
        } else if (data[i] === 'O') {
          i += 1;
        }
        i += 1;
      } else if (character === '\r') {
        sent.push(line.join('') + '\n');
        line = [];
      } else if (character === '\x7f' || character === '\b') {
        line.pop();
      } else if (character === '\x15') {
        line = [];
      } else if (character === '\x04') {
        if (line.length > 0) sent.push(line.join(''));
        else sent.push(END);
        line = [];
      } else if (COMBINING.includes(character) && line.length > 0) {
        line[line.length - 1] += character;
      } else if (character === '\t' || !/[\x00-\x1f\x7f-\x9f]/.test(character)) {
        line.push(character);
      }
    }
  }
  const end = sent.indexOf(END);
  return { bytes: Buffer.from(sent.slice(0, end < 0 ? sent.length : end).join('')), ended: end >= 0 };
}

function describe(action) {
  if (action.paste !== undefined) {
    const shown = JSON.stringify(action.paste.slice(0, 40));
    return `a paste of ${action.paste.length} characters, ${shown}${action.paste.length > 40 ? '...' : ''}`;
  }
  return JSON.stringify(action);
}

// Where two outputs first differ, and a little of each from there.
function firstDifference(actual, expected) {
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) at += 1;
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 80).toString());
  return (
    `they differ from byte ${at} (${actual.length} bytes against ${expected.length}):\n` +
    `  page:     ${around(actual)}\n  expected: ${around(expected)}`
  );
}

// What a run read: in a view of terminal keys, what the actions since it
// began give, as far as the run read, and all of it up to the end of input
// when the run read that far; in any view, no control character but the
// tab and the newline, and no text that is not UTF-8. What it wrote: when
// it ended, exactly what the native program writes for that input; when it
// was cut off (by a reload, or by a new session that ended its input), what
// the native program writes before it, the same input ended there.
function checkRun(run, { actions, cooked, ended, label }) {
  if (cooked) {
    const typed = cookedInput(actions);
    const read = typed.bytes.subarray(0, run.read.length);
    assert.ok(
      run.read.equals(read),
      `${label}: what the tutor read and what was typed, ${firstDifference(run.read, read)}`,
    );
    if (run.sawEnd && ended) {
      assert.ok(
        typed.ended && run.read.length === typed.bytes.length,
        `${label}: the end of input came where Ctrl-D ended it`,
      );
    }
  }
  // Reads are cut at a byte count, so a run may end having read part of a
  // character, the rest of it unread.
  const text = new TextDecoder('utf-8', { fatal: true }).decode(run.read, { stream: true });
  const control = /[\x00-\x08\x0b-\x1f\x7f-\x9f]/.exec(text);
  assert.equal(control, null, `${label}: the tutor read a control character at ${control?.index}`);
  const result = runFrozen([NATIVE], run.read);
  if (result.error) throw result.error;
  assert.equal(result.status, 0, `${label}: the native program failed: ${result.stderr}`);
  const expected = ended ? result.stdout : result.stdout.subarray(0, run.wrote.length);
  assert.ok(run.wrote.equals(expected), `${label}: page and native program, ${firstDifference(run.wrote, expected)}`);
  if (ended) assert.equal(run.status, 0, `${label}: the run's exit status`);
}

const isEnded = (page) => page.evaluate(() => globalThis.trevikoRecord.ended === globalThis.trevikoRecord.began);

const shared = sharedBrowserAndServer(test);

for (const view of Object.keys(VIEWS)) {
  test(`the ${view} view under ${STEPS} random keys and pastes`, async () => {
    const driver = VIEWS[view];
    const random = generator(SEED);
    const opened = await openRecordedPage(shared.browser, shared.server.base, view);
    const counts = { runs: 0, cut: 0, enters: 0, pastes: 0, pasted: 0, longest: 0, reloads: 0, refocused: 0 };
    let slowest = 0;
    const actions = [];
    let step = -1;
    let action = null;
    let loadedAt = -1; // the step of the last reload

    // The actions a run got: those after the one that started it, up to
    // the one given.
    const actionsOf = (run, last) => actions.slice((run.startedAt ?? loadedAt) + 1, last + 1);

    async function checkEndedRuns() {
      for (const run of await takeRuns(opened.page)) {
        counts.runs += 1;
        checkRun(run, {
          actions: actionsOf(run, step),
          cooked: driver.cooked,
          ended: !run.replaced,
          label: `run ${counts.runs}`,
        });
      }
    }

    // The view's input has the focus, or gets it within a limit (after a
    // load). Only Tab, which at some moments moves on to the page's
    // controls, may take it away; then the person clicks back into the view.
    let tabbed = false;
    async function expectFocus(waitMs) {
      const page = opened.page;
      const focused = () =>
        page.evaluate((input) => document.activeElement === document.querySelector(input), driver.input);
      const deadline = Date.now() + waitMs;
      while (!(await focused()) && Date.now() < deadline) await page.waitForTimeout(10);
      if (await focused()) return;
      assert.ok(tabbed, `the focus left ${driver.input}, not by Tab`);
      await page.focus(driver.input);
      counts.refocused += 1;
    }

    // Does the next action; returns the counts of the record from before it.
    async function perform(next) {
      await expectFocus(0);
      tabbed = false;
      action = next;
      actions.push(action);
      step += 1;
      const page = opened.page;
      const before = await page.evaluate((current) => {
        globalThis.trevikoRecord.step = current;
        return { ...globalThis.trevikoRecord, runs: null, latest: null };
      }, step);
      if (action.text !== undefined) await driver.text(page, action.text);
      else if (action.key !== undefined) await driver.key(page, action.key);
      else if (action.paste !== undefined) {
        await driver.paste(page, action.paste);
        counts.pastes += 1;
        counts.pasted += action.paste.length;
        counts.longest = Math.max(counts.longest, action.paste.length);
      } else if (action.pause !== undefined) await page.waitForTimeout(action.pause);
      else if (action.button) {
        if (await page.isVisible('#restart')) await page.click('#restart');
      } else if (action.reload) {
        await checkEndedRuns();
        for (const run of await takeRuns(page, true)) {
          counts.cut += 1;
          checkRun(run, {
            actions: actionsOf(run, step - 1),
            cooked: driver.cooked,
            ended: false,
            label: `the run cut off by reload ${counts.reloads + 1}`,
          });
        }
        await page.reload();
        await page.waitForFunction(() => globalThis.trevikoRecord);
        await expectFocus(10000);
        loadedAt = step;
        counts.reloads += 1;
      }
      if (action.key === 'Tab') tabbed = true;
      return before;
    }

    // After an Enter: the tutor answers, or a new session starts, or the
    // session ends, or the tutor has read on and waits for more.
    async function expectAnswer(before) {
      counts.enters += 1;
      const started = Date.now();
      const answered = await opened.page
        .waitForFunction(
          ([earlier, quiet]) => {
            const now = globalThis.trevikoRecord;
            return (
              now.written > earlier.written ||
              now.ended === now.began ||
              (now.readsBegun > earlier.readsBegun &&
                now.waitingSince !== null &&
                performance.now() - now.waitingSince > quiet)
            );
          },
          [before, QUIET_MS],
          { timeout: ANSWER_MS, polling: 10 },
        )
        .then(
          () => true,
          () => false,
        );
      if (!answered) {
        const now = await opened.page.evaluate(() => ({ ...globalThis.trevikoRecord, runs: null, latest: null }));
        assert.fail(
          `no answer in ${ANSWER_MS} ms: before the Enter ${JSON.stringify(before)}, now ${JSON.stringify(now)}`,
        );
      }
      slowest = Math.max(slowest, Date.now() - started);
      await checkEndedRuns();
    }

    try {
      await expectFocus(10000);
      while (step + 1 < STEPS) {
        const next = nextAction(random);
        const before = await perform(next);
        if (next.enter || (next.paste !== undefined && /[\r\n]/.test(next.paste))) await expectAnswer(before);
      }
      // The last session ends at Ctrl-U and Ctrl-D, once the tutor has
      // read what came before.
      for (let tries = 0; !(await isEnded(opened.page)); tries += 1) {
        assert.ok(tries < 50, 'the session ends');
        await perform({ key: 'Control+KeyU' });
        await perform({ key: 'Control+KeyD' });
        await opened.page.waitForTimeout(20);
      }
      await checkEndedRuns();
      assert.deepEqual(opened.errors, [], 'errors in the page');
      assert.ok(counts.runs > 0, 'at least one run ended');
      console.log(
        `${view}: seed ${SEED}, ${step + 1} steps: ${counts.runs} runs ended and checked, ${counts.cut} cut off by ` +
          `${counts.reloads} reloads; the focus brought back ${counts.refocused} times after a Tab; ${counts.enters} Enters answered, the slowest (or the quiet after it) in ${slowest} ms; ` +
          `${counts.pastes} pastes of ${counts.pasted} characters in all, the longest ${counts.longest}`,
      );
    } catch (error) {
      error.message =
        `seed ${SEED} (TREVIKO_PROPERTY_SEED=${SEED} repeats it), ${view} view, step ${step}` +
        `${action ? ` (${describe(action)})` : ''}: ${error.message}`;
      throw error;
    } finally {
      await opened.context.close();
    }
  });
}
