// @ts-check
// The page under random typing, in headless Chromium, in each view: keys,
// pastes of up to a megabyte, pauses, sessions ended and begun again, and
// reloads, as fast-check's model-based commands. The model is what the
// person did; the page must never throw, must answer every Enter in time,
// and each run of the tutor must have written exactly what the native
// program writes for the input that run read, with the same frozen clock;
// at a terminal, that input must be what a terminal's cooked mode makes of
// the keys the model holds.
//
// TREVIKO_PROPERTY_STEPS sets the most keys and pastes a run gets,
// TREVIKO_PROPERTY_RUNS how many runs each view gets, besides one of each
// kept seed (below), TREVIKO_PROPERTY_RUN_MS how long a run goes on taking
// them, and TREVIKO_PROPERTY_SHRINK_MS how long a failure is shrunk (each
// try is a new page, typed again: slow) before the smallest failure found
// is reported. TREVIKO_PROPERTY_SEED repeats a run, alone; with
// TREVIKO_PROPERTY_PATH and TREVIKO_PROPERTY_REPLAY (fast-check's path and
// replayPath, which a failure names), its shrunk case. A failure, once
// mended, stays as a case of its own in the tests of the part that was
// wrong (line_discipline.test.js for the line discipline).

import test, { describe as suite } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fc from 'fast-check';
import { required, runFrozen } from './frozen.js';
import { poll, sleep, STEP_LIMIT_MS } from './engines/common.js';
import { sharedBrowserAndServer, pageErrors } from './harness.js';
import { recordedFiles, openRecordedPage, recorderReady, takeRuns } from './recorded_page.js';
import { VIEWS } from './views.js';

/** @typedef {import('./engines/common.js').DrivenPage<import('playwright-core').Page>} Page */
/** @typedef {import('./views.js').View} View */
/**
 * What the person does: types text, presses a key (`enter` for an Enter,
 * which the tutor must answer, as it must a paste with a line end),
 * pastes, pauses, presses the restart button, or reloads the page.
 * @typedef {{ text?: string, key?: string, enter?: boolean, paste?: string, pause?: number, button?: boolean, reload?: boolean }} Action
 */

const NATIVE = required('TREVIKO_NATIVE');
const STEPS = Number(process.env.TREVIKO_PROPERTY_STEPS || 400);
const RUNS = Number(process.env.TREVIKO_PROPERTY_RUNS || 2);
const SHRINK_MS = Number(process.env.TREVIKO_PROPERTY_SHRINK_MS || 300000);
const SEED = Number(process.env.TREVIKO_PROPERTY_SEED || crypto.randomInt(2 ** 31));
// A run's time depends on what it happens to get: a megabyte pasted at the
// menu is answered by hundreds of megabytes of menus, and a megabyte left
// in the plain view's field makes every key after it slow. Once a run has
// gone on this long it takes no more keys or pastes and ends as any run
// does, checked whole; what it took is checked all the same, whatever the
// machine's load made of its pace (TREVIKO_PROPERTY_RUN_MS=Infinity takes
// them all, to repeat a long run to its end).
const RUN_MS = Number(process.env.TREVIKO_PROPERTY_RUN_MS || 15000);
// Seeds that once made the slowest runs, kept: each view runs the first run
// of each, as well as those of the seed of the day, unless a seed is given.
const KEPT_SEEDS = [
  1176383444, // a megabyte pasted into the plain view's field, and 200 MB of menus
];
const PATH = process.env.TREVIKO_PROPERTY_PATH;
const REPLAY = process.env.TREVIKO_PROPERTY_REPLAY;
// A line that brings no output (a blank line at the menu) is answered once
// the tutor has read it and waits this long for more.
const QUIET_MS = 100;
const MEGABYTE = 1 << 20;

const LETTERS = 'abcdefghijklmnopqrstuvwxyz';
const COMBINING = ['\u0301', '\u0308', '\u0327', '\u20d7', '\ufe0f'];
const WIDE = ['世', '界', '한', '字', '\u{1f600}', '\u{20000}', 'ｗ'];
// With Ctrl; U and D have their own weight, and none is one a browser
// might take for itself (closing, printing, finding).
const CONTROLS = 'ABCEGHIKXYZ';
const OTHER_KEYS = ['ArrowLeft', 'ArrowUp', 'Home', 'End', 'Delete', 'Escape', 'F2', 'PageUp', 'Alt+KeyX'];

/**
 * An arbitrary with its weight among others (fast-check takes whole
 * numbers: tenths here).
 * @template T
 * @param {number} weight
 * @param {fc.Arbitrary<T>} arbitrary
 */
const weighed = (weight, arbitrary) => ({ weight: Math.round(weight * 10), arbitrary });
const letter = fc.constantFrom(...LETTERS);
const digit = fc.constantFrom(...'1234567');

/**
 * One character of pasted text: what a key gives, and line ends of each
 * kind with weight `lineEnds`.
 * @param {number} lineEnds
 * @returns {fc.Arbitrary<string>}
 */
function pastedCharacter(lineEnds) {
  return fc.oneof(
    weighed(60, letter),
    weighed(15, fc.constant(' ')),
    weighed(3, fc.constant('\t')),
    weighed(4, digit),
    ...(lineEnds > 0 ? [weighed(lineEnds, fc.constantFrom('\r', '\n', '\r\n'))] : []),
    weighed(1, fc.constantFrom('\x7f', '\b', '\x15')),
    weighed(0.2, fc.constant('\x04')),
    weighed(
      1,
      fc
        .integer({ min: 0, max: 31 })
        .filter((code) => code !== 0x1b)
        .map((code) => String.fromCharCode(code)),
    ),
    weighed(0.2, fc.constantFrom('\u0085', '\u009b')),
    weighed(2, fc.constantFrom(...COMBINING)),
    weighed(2, fc.constantFrom(...WIDE)),
    // Whole escape sequences, as keys send them (arrows, Delete, F1,
    // Alt with a letter): the page drops them.
    weighed(
      0.5,
      fc.oneof(
        fc.constantFrom('\x1b[A', '\x1b[3~', '\x1bOP'),
        letter.map((key) => `\x1b${key}`),
      ),
    ),
  );
}

// Fractions as whole numbers of parts: fast-check's doubles crowd near 0.
const FINE = 1 << 20;
const fraction = fc.integer({ min: 0, max: FINE - 1 }).map((part) => part / FINE);

/**
 * A length from `least` to `most`, as likely in each power of two.
 * @param {number} least
 * @param {number} most
 */
const lengthUpTo = (least, most) =>
  fc.integer({ min: 0, max: FINE }).map((at) => Math.floor(least * (most / least) ** (at / FINE)));

/**
 * A paste: a piece of up to 64 characters, repeated to its length, and
 * line ends put in at `breaks` (fractions of the length). Mostly short,
 * with line ends in the piece or none; one in twenty long, up to a
 * megabyte, a long line or a few: the tutor would answer each of
 * thousands of lines. (The text of a megabyte as fast-check's values, one
 * a character, would take longer to make than to type.)
 */
const pastedText = fc
  .oneof(
    weighed(
      19,
      fc.record({
        piece: fc
          .constantFrom(0, 3, 10)
          .chain((lineEnds) => fc.array(pastedCharacter(lineEnds), { minLength: 1, maxLength: 64 })),
        length: lengthUpTo(1, 4096),
        breaks: fc.constant(/** @type {number[]} */ ([])),
      }),
    ),
    weighed(
      1,
      fc.record({
        piece: fc.array(pastedCharacter(0), { minLength: 1, maxLength: 64 }),
        length: lengthUpTo(65536, MEGABYTE),
        breaks: fc.array(fraction, { maxLength: 20 }),
      }),
    ),
  )
  .map(({ piece, length, breaks }) => {
    const unit = piece.join('');
    let text = unit.repeat(Math.ceil(length / unit.length)).slice(0, length);
    for (const at of [...breaks].sort((a, b) => b - a)) {
      const place = Math.floor(at * text.length);
      text = `${text.slice(0, place)}\n${text.slice(place)}`;
    }
    return text;
  });

/** @type {fc.Arbitrary<Action>} */
const action = fc.oneof(
  weighed(
    30,
    letter.map((text) => ({ text })),
  ),
  weighed(8, fc.constant({ text: ' ' })),
  weighed(2, fc.constant({ key: 'Tab' })),
  weighed(
    3,
    digit.map((text) => ({ text })),
  ),
  weighed(10, fc.constant({ key: 'Enter', enter: true })),
  weighed(6, fc.constant({ key: 'Backspace' })),
  weighed(1.5, fc.constant({ key: 'Control+KeyU' })),
  weighed(1.5, fc.constant({ key: 'Control+KeyD' })),
  weighed(
    1.5,
    fc.constantFrom(...CONTROLS).map((control) => ({ key: `Control+Key${control}` })),
  ),
  weighed(
    1,
    fc.constantFrom(...OTHER_KEYS).map((key) => ({ key })),
  ),
  weighed(
    2,
    fc.constantFrom(...COMBINING).map((text) => ({ text })),
  ),
  weighed(
    2,
    fc.constantFrom(...WIDE).map((text) => ({ text })),
  ),
  weighed(
    8,
    pastedText.map((paste) => ({ paste })),
  ),
  weighed(
    6,
    fc.constantFrom(1, 5, 20, 60, 200).map((pause) => ({ pause })),
  ),
  weighed(1, fc.constant({ button: true })),
  weighed(0.3, fc.constant({ reload: true })),
);

// What the person expects the tutor to read, as a terminal's cooked mode
// gives it: the terminal's report for each action, then line editing. A
// line goes out at Enter with its newline, or at Ctrl-D without one; Ctrl-D
// on an empty line ends the input (END). Backspace takes the last character
// with its combining marks, Ctrl-U the whole line; escape sequences and
// other controls are dropped.
const END = Symbol('end of input');
/** @type {{ [key: string]: string }} */
const KEY_REPORTS = { Enter: '\r', Backspace: '\x7f', Tab: '\t', Escape: '\x1b', 'Alt+KeyX': '\x1bx' };

/** @param {Action} action */
function report(action) {
  if (action.text !== undefined) return action.text;
  if (action.paste !== undefined) return action.paste.replace(/\r?\n/g, '\r'); // as the terminal pastes
  if (action.key === undefined) return '';
  const control = /^Control\+Key([A-Z])$/.exec(action.key);
  if (control) return String.fromCharCode(control[1].charCodeAt(0) - 64);
  return KEY_REPORTS[action.key] ?? '\x1b['; // other keys send escape sequences
}

/**
 * Whether a character is a control character, C0 or C1.
 * @param {string} character
 */
const isControl = (character) => {
  const code = /** @type {number} */ (character.codePointAt(0));
  return code < 0x20 || (code >= 0x7f && code <= 0x9f);
};

/** @param {Action[]} actions */
function cookedInput(actions) {
  /** @type {(string | typeof END)[]} */
  const sent = [];
  /** @type {string[]} */
  let line = [];
  for (const action of actions) {
    const data = report(action);
    for (let i = 0; i < data.length;) {
      const character = String.fromCodePoint(/** @type {number} */ (data.codePointAt(i)));
      i += character.length;
      if (character === '\x1b') {
        // An escape sequence: ESC [ up to a final byte, ESC O and one more,
        // or ESC and one character; a control character ends it and counts
        // on its own, as an Enter after an ESC does.
        const goesOn = () => i < data.length && !isControl(data[i]);
        if (data[i] === '[') {
          i += 1;
          while (goesOn() && !/[@-~]/.test(data[i])) i += 1;
          if (goesOn()) i += 1;
        } else if (data[i] === 'O') {
          i += 1;
          if (goesOn()) i += 1;
        } else if (goesOn()) {
          i += 1;
        }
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
      } else if (character === '\t' || !isControl(character)) {
        line.push(character);
      }
    }
  }
  const end = sent.indexOf(END);
  const lines = /** @type {string[]} */ (sent.slice(0, end < 0 ? sent.length : end));
  return { bytes: Buffer.from(lines.join('')), ended: end >= 0 };
}

/** @param {Action} action */
function describe(action) {
  if (action.paste !== undefined) {
    const shown = JSON.stringify(action.paste.slice(0, 40));
    return `a paste of ${action.paste.length} characters, ${shown}${action.paste.length > 40 ? '...' : ''}`;
  }
  return JSON.stringify(action);
}

// Where two outputs first differ, and a little of each from there.
/**
 * @param {Buffer} actual
 * @param {Buffer} expected
 */
function firstDifference(actual, expected) {
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) at += 1;
  const around = (/** @type {Buffer} */ bytes) =>
    JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 80).toString());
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
/**
 * @param {import('./recorded_page.js').Run} run
 * @param {{ actions: Action[], cooked: boolean, ended: boolean, label: string }} how
 */
async function checkRun(run, { actions, cooked, ended, label }) {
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
  const control = [...text].findIndex((character) => character !== '\t' && character !== '\n' && isControl(character));
  assert.equal(control, -1, `${label}: the tutor read a control character at ${control}`);
  const result = runFrozen([NATIVE], run.read);
  if (result.error) throw result.error;
  assert.equal(result.status, 0, `${label}: the native program failed: ${result.stderr}`);
  const expected = ended ? result.stdout : result.stdout.subarray(0, run.wrote.length);
  const same =
    run.wrote.length === expected.length &&
    run.wrote.sha256 === crypto.createHash('sha256').update(expected).digest('hex');
  if (!same) assert.fail(`${label}: page and native program, ${firstDifference(await run.wrote.bytes(), expected)}`);
  if (ended) assert.equal(run.status, 0, `${label}: the run's exit status`);
}

/**
 * What the person did so far: every action, and the step of the last
 * reload; the runs the page recorded are checked against it. Until when it
 * takes more, and how many it was given after that.
 * @typedef {{ actions: Action[], loadedAt: number, until: number, untaken: number }} Model
 */

/**
 * The page, as a run of commands drives it: does an action and checks
 * what the tutor did.
 */
class Typist {
  /**
   * @param {Page} page
   * @param {View} view
   */
  constructor(page, view) {
    this.page = page;
    this.view = view;
    this.counts = { runs: 0, cut: 0, enters: 0, pastes: 0, pasted: 0, longest: 0, reloads: 0, refocused: 0 };
    this.slowest = 0;
    // Only Tab, which at some moments moves on to the page's controls, may
    // take the focus away from the view's input.
    this.tabbed = false;
    /** @type {string[]} */
    this.errors = [];
  }

  /**
   * The actions a run got: those after the one that started it, up to the
   * one given.
   * @param {Model} model
   * @param {import('./recorded_page.js').Run} run
   * @param {number} last
   */
  actionsOf(model, run, last) {
    return model.actions.slice((run.startedAt ?? model.loadedAt) + 1, last + 1);
  }

  /** @param {Model} model */
  async checkEndedRuns(model) {
    for (const run of await takeRuns(this.page)) {
      this.counts.runs += 1;
      await checkRun(run, {
        actions: this.actionsOf(model, run, model.actions.length - 1),
        cooked: this.view.cooked,
        ended: !run.replaced,
        label: `run ${this.counts.runs}`,
      });
    }
  }

  /**
   * The view's input has the focus, or gets it within waitMs (after a
   * load); if Tab took it away, the person clicks back into the view.
   * @param {number} waitMs
   */
  async expectFocus(waitMs) {
    const { met } = await poll(
      () => this.page.evaluate((input) => document.activeElement === document.querySelector(input), this.view.input),
      Boolean,
      { limitMs: waitMs, intervalMs: 10 },
    );
    if (met) return;
    assert.ok(this.tabbed, `the focus left ${this.view.input}, not by Tab`);
    await this.page.evaluate(
      (input) => /** @type {HTMLElement} */ (document.querySelector(input)).focus(),
      this.view.input,
    );
    this.counts.refocused += 1;
  }

  /**
   * Does the next action, and waits for the tutor's answer to it when it
   * must answer.
   * @param {Model} model
   * @param {Action} next
   */
  async perform(model, next) {
    await this.expectFocus(0);
    this.tabbed = false;
    model.actions.push(next);
    const step = model.actions.length - 1;
    const { page, view } = this;
    const before = await page.evaluate((current) => {
      const record = /** @type {any} */ (globalThis).trevikoRecord;
      record.step = current;
      const { began, ended, written, readsBegun, waitingSince } = record;
      return { began, ended, written, readsBegun, waitingSince };
    }, step);
    if (next.text !== undefined) await page.type(view.input, next.text);
    else if (next.key !== undefined) await view.press(page, next.key);
    else if (next.paste !== undefined) {
      await view.paste(page, next.paste);
      this.counts.pastes += 1;
      this.counts.pasted += next.paste.length;
      this.counts.longest = Math.max(this.counts.longest, next.paste.length);
    } else if (next.pause !== undefined) await sleep(next.pause);
    else if (next.button) {
      const shown = await page.evaluate(() => {
        const button = document.getElementById('restart');
        return Boolean(button && !button.hidden && button.getClientRects().length > 0);
      });
      if (shown) await page.click('#restart');
    } else if (next.reload) {
      await this.checkEndedRuns(model);
      for (const run of await takeRuns(page, true)) {
        this.counts.cut += 1;
        await checkRun(run, {
          actions: this.actionsOf(model, run, step - 1),
          cooked: view.cooked,
          ended: false,
          label: `the run cut off by reload ${this.counts.reloads + 1}`,
        });
      }
      this.errors.push(...(await pageErrors(page)));
      // A reload is Chromium's own: its page, reached through `native`.
      await page.native.reload();
      await recorderReady(page);
      await this.expectFocus(STEP_LIMIT_MS);
      model.loadedAt = step;
      this.counts.reloads += 1;
    }
    if (next.key === 'Tab') this.tabbed = true;
    if (next.enter || (next.paste !== undefined && /[\r\n]/.test(next.paste))) await this.expectAnswer(model, before);
  }

  /**
   * After an Enter: the tutor answers, or a new session starts, or the
   * session ends, or the tutor has read on and waits for more.
   * @param {Model} model
   * @param {any} before the record's counts from before the action
   */
  async expectAnswer(model, before) {
    this.counts.enters += 1;
    const started = Date.now();
    const { met, value } = await poll(
      () =>
        this.page.evaluate(
          ([earlier, quiet]) => {
            const now = /** @type {any} */ (globalThis).trevikoRecord;
            const answered =
              now.written > earlier.written ||
              now.ended === now.began ||
              (now.readsBegun > earlier.readsBegun &&
                now.waitingSince !== null &&
                performance.now() - now.waitingSince > quiet);
            return { answered, written: now.written, began: now.began, ended: now.ended, readsBegun: now.readsBegun };
          },
          [before, QUIET_MS],
        ),
      (now) => now.answered,
      { limitMs: STEP_LIMIT_MS, intervalMs: 10 },
    );
    assert.ok(
      met,
      `no answer in ${STEP_LIMIT_MS} ms: before the Enter ${JSON.stringify(before)}, now ${JSON.stringify(value)}`,
    );
    this.slowest = Math.max(this.slowest, Date.now() - started);
    await this.checkEndedRuns(model);
  }

  /**
   * The last session ends at Ctrl-U and Ctrl-D, once the tutor has read
   * what came before; then every run is checked, and the page's errors.
   * @param {Model} model
   */
  async finish(model) {
    const isEnded = () =>
      this.page.evaluate(
        () =>
          /** @type {any} */ (globalThis).trevikoRecord.ended === /** @type {any} */ (globalThis).trevikoRecord.began,
      );
    for (let tries = 0; !(await isEnded()); tries += 1) {
      assert.ok(tries < 50, 'the session ends');
      await this.perform(model, { key: 'Control+KeyU' });
      await this.perform(model, { key: 'Control+KeyD' });
      await sleep(20);
    }
    await this.checkEndedRuns(model);
    this.errors.push(...(await pageErrors(this.page)));
    assert.deepEqual(this.errors, [], 'errors in the page');
    assert.ok(this.counts.runs > 0, 'at least one run ended');
  }
}

/**
 * One action as a command of fast-check's model-based runs.
 * @implements {fc.AsyncCommand<Model, Typist>}
 */
class Act {
  /** @param {Action} chosen */
  constructor(chosen) {
    this.action = chosen;
  }

  /** @param {Readonly<Model>} model */
  check(model) {
    if (Date.now() < model.until) return true;
    /** @type {Model} */ (model).untaken += 1;
    return false;
  }

  /**
   * @param {Model} model
   * @param {Typist} typist
   */
  async run(model, typist) {
    await typist.perform(model, this.action);
  }

  toString() {
    return describe(this.action);
  }
}

const shared = sharedBrowserAndServer(test, { files: recordedFiles(true) });

/**
 * fast-check's runs of the view from one seed.
 * @param {View} view
 * @param {number} seed
 * @param {number} numRuns
 */
async function runsOf(view, seed, numRuns) {
  // Unbiased: fast-check leans its first runs to small values (a paste of
  // one letter, a few steps), and a browser affords only a few runs.
  const commands = fc.noBias(
    fc.commands([action.map((chosen) => new Act(chosen))], { maxCommands: STEPS, size: 'max', replayPath: REPLAY }),
  );
  let tries = 0;
  // Once a run has failed, fast-check tries smaller ones; those it would
  // start after this time are skipped, and the smallest failure found is
  // reported.
  let shrinkUntil = Infinity;
  const property = fc.asyncProperty(commands, async (acts) => {
    fc.pre(Date.now() < shrinkUntil);
    tries += 1;
    const page = /** @type {Page} */ (await openRecordedPage(shared.browser, shared.server.base, view));
    const typist = new Typist(page, view);
    const started = Date.now();
    /** @type {Model} */
    const model = { actions: [], loadedAt: -1, until: started + RUN_MS, untaken: 0 };
    try {
      await typist.expectFocus(STEP_LIMIT_MS);
      await fc.asyncModelRun(() => ({ model, real: typist }), acts);
      await typist.finish(model);
      const { counts } = typist;
      console.log(
        `${view.name}, seed ${seed}, try ${tries}: ${model.actions.length} steps` +
          `${model.untaken > 0 ? ` (${model.untaken} more not taken after ${RUN_MS} ms)` : ''}, ` +
          `${((Date.now() - started) / 1000).toFixed(1)} s: ${counts.runs} runs ended and checked, ` +
          `${counts.cut} cut off by ${counts.reloads} reloads; the focus brought back ${counts.refocused} times ` +
          `after a Tab; ${counts.enters} Enters answered, the slowest (or the quiet after it) in ${typist.slowest} ms; ` +
          `${counts.pastes} pastes of ${counts.pasted} characters in all, the longest ${counts.longest}`,
      );
    } catch (error) {
      shrinkUntil = Math.min(shrinkUntil, Date.now() + SHRINK_MS);
      const last = model.actions.at(-1);
      if (error instanceof Error)
        error.message = `step ${model.actions.length - 1}${last ? ` (${describe(last)})` : ''}: ${error.message}`;
      throw error;
    } finally {
      await page.close();
    }
  });
  try {
    await fc.assert(property, { seed, path: PATH, numRuns });
  } catch (error) {
    if (error instanceof Error)
      error.message =
        `the ${view.name} view, seed ${seed} (TREVIKO_PROPERTY_SEED=${seed} repeats it; with fast-check's path ` +
        `and replayPath below as TREVIKO_PROPERTY_PATH and TREVIKO_PROPERTY_REPLAY, the shrunk case): ${error.message}` +
        (error.cause instanceof Error ? `\nthe failure: ${error.cause.message}` : '');
    throw error;
  }
}

// Each view and seed in a page of its own, side by side: a run waits on
// its page far more than it works.
suite('random typing', { concurrency: true }, () => {
  for (const view of VIEWS) {
    if (!process.env.TREVIKO_PROPERTY_SEED) {
      for (const seed of KEPT_SEEDS)
        test(`the ${view.name} view, the first run of kept seed ${seed}`, () => runsOf(view, seed, 1));
    }
    test(`the ${view.name} view under runs of up to ${STEPS} random keys and pastes`, () => runsOf(view, SEED, RUNS));
  }
});
