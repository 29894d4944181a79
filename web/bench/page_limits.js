// @ts-check
// The page against its limits (a benchmark, not a test), in Chromium: how
// far the page is from the fastest it could be, on a phone and at a desk.
//
// The limit is a page that shows the same first screen without the tutor:
// the site's own index.html and files, with treviko.js replaced by a stub
// runTreviko that writes, at once and in one write, the bytes the tutor
// writes before it first waits for input (the banner and the menu, got
// here from the site's treviko.js under Node.js for the same frozen
// clock), then reads until the end of input. Everything else (the page's
// scripts, the session, the view drawing the text, the terminal loading
// xterm.js) is the page's own, so the difference is what the module costs:
// loading, compiling, instantiating and running the tutor up to its menu.
//
// Measured in one run, loads of the page, the limit and the floor taking
// turns:
// - the plain view on a Pixel 7 (as a phone gets it): everything loaded,
//   navigation to the first prompt on screen, also with the CPU slowed
//   4 times (CDP Emulation.setCPUThrottlingRate, a mid-range phone), and
//   Enter to the feedback on screen;
// - the terminal view at a desk: the same but the throttled CPU.
//
//   TREVIKO_SITE=build/web/site node web/bench/page_limits.js [runs]

import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { FROZEN_MS } from '../tests/frozen.js';
import { SITE, serveSite, pageScript } from '../tests/harness.js';
import * as chromium from '../tests/engines/chromium.js';
import { terminal, plain } from '../tests/views.js';
import { watchScreen, median, firstPrompt, feedback } from './page_timing.js';

/** @typedef {import('../tests/harness.js').Site} Site */
/** @typedef {import('../tests/views.js').View} View */
/** @typedef {import('../tests/engines/common.js').OpenOptions} OpenOptions */

const RUNS = Number(process.argv[2] || 15);
/** @type {OpenOptions} */
const PHONE = { device: 'Pixel 7' };
/** @type {OpenOptions} */
const DESK = { viewport: { width: 1000, height: 1100 } };

// The aims.
const MOST_BYTES = 275000;
const MOST_TIMES_THE_LIMIT = 2;
const MOST_THROTTLED_MS = 600;
const MOST_FEEDBACK_MS = 50;

// What the tutor writes before it first reads, for the frozen clock.
/** @returns {Promise<Buffer>} */
async function menuBytes() {
  // emscripten's output is a CommonJS script, as the npm package runs it.
  const { runTreviko } = createRequire(import.meta.url)(path.join(SITE, 'treviko.js'));
  const realNow = Date.now;
  Date.now = () => FROZEN_MS;
  try {
    /** @type {Buffer[]} */
    const written = [];
    /** @type {Buffer | null} */
    let first = null;
    await runTreviko({
      write(/** @type {Uint8Array} */ bytes) {
        if (first === null) written.push(Buffer.from(bytes));
        return true;
      },
      read() {
        if (first === null) first = Buffer.concat(written);
        return Promise.resolve(new Uint8Array(0));
      },
    });
    if (!first) throw new Error('the tutor read nothing');
    return first;
  } finally {
    Date.now = realNow;
  }
}

// The limit page's files: index.html with the stub in treviko.js's place;
// and the floor, a page of nothing but the first screen's text, put there
// by a script of one line: what the browser itself takes, and the harness
// with it, to show any text a script writes.
/** @param {Buffer} menu */
function limitFiles(menu) {
  const html = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  const tag = '<script defer src="treviko.js"></script>';
  if (!html.includes(tag)) throw new Error(`index.html has no ${tag} to replace`);
  const stub = `async function runTreviko(io) {
  io.write(Uint8Array.from(atob(${JSON.stringify(menu.toString('base64'))}), (c) => c.charCodeAt(0)));
  while ((await io.read()).length > 0);
  return 0;
}
`;
  const floor = `<!doctype html>
<html lang="en"><head><meta charset="utf-8" /><meta name="viewport" content="width=device-width, initial-scale=1" />
<title>floor</title></head><body><pre id="plain-log"></pre>
<script>document.getElementById('plain-log').textContent = ${JSON.stringify(menu.toString('latin1')).replace(/</g, '\\u003c')};</script>
</body></html>
`;
  return {
    'limit.html': html.replace(tag, '<script defer src="limit_tutor.js"></script>'),
    'limit_tutor.js': stub,
    'floor.html': floor,
  };
}

/**
 * One load of `file` in a new page: its first prompt, and the feedback too
 * if `answer`; the CPU slowed `cpu` times from before navigation.
 * @param {import('../tests/engines/common.js').Browser} browser
 * @param {Site} server
 * @param {{ file: string, view: View, open: OpenOptions, cpu?: number, answer?: boolean }} how
 */
async function load(browser, server, { file, view, open, cpu = 1, answer }) {
  server.served.length = 0;
  const page = await browser.open(`${server.base}${file}${view.address}`, {
    ...open,
    ...(cpu !== 1 && { cpuSlowdown: cpu }),
  });
  try {
    const prompt = await firstPrompt(page);
    const answered = answer ? await feedback(page, view.input) : 0;
    const bytes = server.served.reduce((sum, served) => sum + (served.bytes || 0), 0);
    return { prompt, feedback: answered, bytes };
  } finally {
    await page.close();
  }
}

const CASES = [
  { name: 'the plain view on a Pixel 7', view: plain, open: PHONE },
  { name: 'the same, the CPU slowed 4 times', view: plain, open: PHONE, cpu: 4 },
  { name: 'the terminal view at a desk', view: terminal, open: DESK },
];

const ms = (/** @type {number} */ value) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;
const verdict = (/** @type {boolean} */ met) => (met ? 'aim met' : 'AIM NOT MET');

async function main() {
  const menu = await menuBytes();
  const server = await serveSite({ inject: pageScript([watchScreen]), files: limitFiles(menu) });
  const browser = await chromium.launch();
  try {
    console.log(
      `${browser.version}, ${RUNS} loads of the page, the limit and the floor in each case, over http from the loopback`,
    );
    console.log(`the limit writes the tutor's first ${menu.length} bytes at once`);
    const figures = [];
    for (const shown of CASES) {
      /** @type {{ prompt: number[], feedback: number[], bytes: number }} */
      const page = { prompt: [], feedback: [], bytes: 0 };
      /** @type {{ prompt: number[] }} */
      const limit = { prompt: [] };
      /** @type {{ prompt: number[] }} */
      const floor = { prompt: [] };
      for (let run = 0; run < RUNS; run += 1) {
        const real = await load(browser, server, { ...shown, file: 'index.html', answer: true });
        page.prompt.push(real.prompt);
        page.feedback.push(real.feedback);
        page.bytes = real.bytes;
        limit.prompt.push((await load(browser, server, { ...shown, file: 'limit.html' })).prompt);
        floor.prompt.push((await load(browser, server, { ...shown, file: 'floor.html' })).prompt);
      }
      const figure = {
        ...shown,
        prompt: median(page.prompt),
        limit: median(limit.prompt),
        floor: median(floor.prompt),
        feedback: median(page.feedback),
        worstFeedback: Math.max(...page.feedback),
        bytes: page.bytes,
      };
      figures.push(figure);
      console.log(`${shown.name}:`);
      console.log(
        `  navigation to the first prompt: median ${ms(figure.prompt)}, the limit ${ms(figure.limit)} (${(figure.prompt / figure.limit).toFixed(2)} times), the floor ${ms(figure.floor)}`,
      );
      console.log(
        `  Enter to the feedback: median ${ms(figure.feedback)}, worst ${ms(figure.worstFeedback)}; ${verdict(figure.feedback <= MOST_FEEDBACK_MS)} (${MOST_FEEDBACK_MS} ms)`,
      );
      console.log(`  everything loaded: ${figure.bytes} bytes (${(figure.bytes / 1024).toFixed(0)} KiB)`);
    }
    const [phone, slowed] = figures;
    console.log('aims for the phone:');
    console.log(`  everything loaded at most ${MOST_BYTES} bytes: ${verdict(phone.bytes <= MOST_BYTES)}`);
    console.log(
      `  first prompt at most ${MOST_TIMES_THE_LIMIT} times the limit's: ${verdict(phone.prompt <= MOST_TIMES_THE_LIMIT * phone.limit)}`,
    );
    console.log(
      `  first prompt with the CPU slowed 4 times within ${MOST_THROTTLED_MS} ms: ${verdict(slowed.prompt <= MOST_THROTTLED_MS)}`,
    );
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
