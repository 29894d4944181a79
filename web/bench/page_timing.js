// @ts-check
// Times the page in each engine and view (a benchmark, not a test): from
// navigation to the first prompt on screen, from Enter to the feedback on
// screen, and the bytes of everything the page loads. The engines are the
// browser tests' (Chromium, Firefox, WebKit), each started once, with its
// version; the views are theirs too (views.js). page_limits.js uses its
// measures against the page's limits.
//
//   TREVIKO_SITE=build/web/site node web/bench/page_timing.js [runs] [engine...]

import { pathToFileURL } from 'node:url';
import { serveSite, pageScript, until } from '../tests/harness.js';
import { VIEWS } from '../tests/views.js';

/** @typedef {import('../tests/engines/common.js').DrivenPage} Page */
/** @typedef {import('../tests/views.js').View} View */
/** @typedef {import('../tests/harness.js').Site} Site */
/** @typedef {{ seen: { [text: string]: number }, enter: number, wanted: string[] }} Benchmark */

const ENGINES = ['chromium', 'firefox', 'webkit'];
const RUNS = Number(process.argv[2] || 15);
const CHOSEN = process.argv.length > 3 ? process.argv.slice(3) : ENGINES;
const VIEWPORT = { width: 1000, height: 1100 };

// In the page, before its scripts: the time (from navigation) at which the
// view (the terminal's rows or the plain view's log) first shows each
// awaited text, and of the last Enter.
export function watchScreen() {
  /** @type {{ [text: string]: number }} */
  const seen = {};
  /** @type {Benchmark} */
  const watched = { seen, enter: 0, wanted: [] };
  Object.assign(window, { benchmark: watched });
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'Enter') watched.enter = performance.now();
    },
    true,
  );
  new MutationObserver(() => {
    const text = [...document.querySelectorAll('.xterm-rows, #plain-log')].map((shown) => shown.textContent).join('\n');
    for (const wanted of watched.wanted) {
      if (!(wanted in seen) && text.includes(wanted)) seen[wanted] = performance.now();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
  watched.wanted.push('Please make your choice', 'is a sister of which');
}

/** @param {number[]} values */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds from navigation to the first prompt on screen.
/** @param {Page} page */
export async function firstPrompt(page) {
  await until(
    page,
    () => 'Please make your choice' in /** @type {any} */ (window).benchmark.seen,
    undefined,
    'the first prompt',
  );
  return page.evaluate(() => /** @type {any} */ (window).benchmark.seen['Please make your choice']);
}

// Milliseconds from Enter to the feedback on screen, for an answer to the
// first question of the sister exercise, typed into `input` with page's
// type(selector, text) and press(selector, key).
/**
 * @param {Page} page
 * @param {string} input
 */
export async function feedback(page, input) {
  await page.type(input, '3');
  await page.press(input, 'Enter');
  await until(
    page,
    () => 'is a sister of which' in /** @type {any} */ (window).benchmark.seen,
    undefined,
    'the question',
  );
  await page.evaluate(() => /** @type {any} */ (window).benchmark.wanted.push('Congratulations', 'Sorry'));
  await page.type(input, 'q');
  await page.press(input, 'Enter');
  await until(
    page,
    () =>
      'Congratulations' in /** @type {any} */ (window).benchmark.seen ||
      'Sorry' in /** @type {any} */ (window).benchmark.seen,
    undefined,
    'the feedback',
  );
  return page.evaluate(() => {
    /** @type {Benchmark} */
    const { seen, enter } = /** @type {any} */ (window).benchmark;
    return (seen.Congratulations ?? seen.Sorry) - enter;
  });
}

/**
 * @param {import('../tests/engines/common.js').Browser} browser
 * @param {View} view
 * @param {Site} server
 */
async function timeView(browser, view, server) {
  /** @type {number[]} */
  const prompts = [];
  /** @type {number[]} */
  const feedbacks = [];
  for (let run = 0; run < RUNS; run += 1) {
    server.served.length = 0;
    const page = await browser.open(`${server.base}index.html${view.address}`, { viewport: VIEWPORT });
    try {
      prompts.push(await firstPrompt(page));
      feedbacks.push(await feedback(page, view.input));
    } finally {
      await page.close();
    }
  }
  console.log(`  the ${view.name} view:`);
  console.log(
    `    navigation to the first prompt: median ${median(prompts).toFixed(0)} ms, worst ${Math.max(...prompts).toFixed(0)} ms`,
  );
  console.log(
    `    Enter to the feedback: median ${median(feedbacks).toFixed(1)} ms, worst ${Math.max(...feedbacks).toFixed(1)} ms`,
  );
  return server.served.filter((file) => !file.missing);
}

/**
 * @param {string} name
 * @param {Site} server
 */
async function timeEngine(name, server) {
  /** @type {import('../tests/engines/common.js').Engine} */
  const engine = await import(`../tests/engines/${name}.js`);
  const browser = await engine.launch();
  try {
    console.log(`${browser.version}:`);
    /** @type {{ [view: string]: Site['served'] }} */
    const loaded = {};
    for (const view of VIEWS) loaded[view.name] = await timeView(browser, view, server);
    return loaded;
  } finally {
    await browser.close();
  }
}

async function main() {
  const unknown = CHOSEN.filter((name) => !ENGINES.includes(name));
  if (unknown.length > 0) throw new Error(`unknown engines ${unknown.join(', ')}; they are ${ENGINES.join(', ')}`);
  const server = await serveSite({ inject: pageScript([watchScreen]) });
  try {
    console.log(`runs: ${RUNS} in each engine, over http from the loopback`);
    /** @type {{ [view: string]: Site['served'] }} */
    let loaded = {};
    for (const name of CHOSEN) loaded = await timeEngine(name, server);
    for (const [view, files] of Object.entries(loaded)) {
      const total = files.reduce((sum, file) => sum + (file.bytes || 0), 0);
      console.log(`everything the page loads in the ${view} view: ${total} bytes (${(total / 1024).toFixed(0)} KiB)`);
      for (const file of files) console.log(`  ${file.path}: ${file.bytes} bytes`);
    }
  } finally {
    await server.close();
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
