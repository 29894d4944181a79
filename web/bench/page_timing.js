// Times the page in each engine and view (a benchmark, not a test): from
// navigation to the first prompt on screen, from Enter to the feedback on
// screen, and the bytes of everything the page loads. The engines are the
// browser tests' (Chromium, Firefox, WebKit), each started once, with its
// version; the views are theirs too (views.js). page_limits.js uses its
// measures against the page's limits.
//
//   TREVIKO_SITE=build/web/site node web/bench/page_timing.js [runs] [engine...]
'use strict';

const { serveSite, pageScript, until } = require('../tests/harness.js');
const { VIEWS } = require('../tests/views.js');

const ENGINES = ['chromium', 'firefox', 'webkit'];
const RUNS = Number(process.argv[2] || 15);
const CHOSEN = process.argv.length > 3 ? process.argv.slice(3) : ENGINES;
const VIEWPORT = { width: 1000, height: 1100 };

// In the page, before its scripts: the time (from navigation) at which the
// view (the terminal's rows or the plain view's log) first shows each
// awaited text, and of the last Enter.
function watchScreen() {
  const seen = {};
  window.benchmark = { seen, enter: 0, wanted: [] };
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'Enter') window.benchmark.enter = performance.now();
    },
    true,
  );
  new MutationObserver(() => {
    const text = [...document.querySelectorAll('.xterm-rows, #plain-log')].map((shown) => shown.textContent).join('\n');
    for (const wanted of window.benchmark.wanted) {
      if (!(wanted in seen) && text.includes(wanted)) seen[wanted] = performance.now();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
  window.benchmark.wanted.push('Please make your choice', 'is a sister of which');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds from navigation to the first prompt on screen.
async function firstPrompt(page) {
  await until(page, () => 'Please make your choice' in window.benchmark.seen, undefined, 'the first prompt');
  return page.evaluate(() => window.benchmark.seen['Please make your choice']);
}

// Milliseconds from Enter to the feedback on screen, for an answer to the
// first question of the sister exercise, typed into `input` with page's
// type(selector, text) and press(selector, key).
async function feedback(page, input) {
  await page.type(input, '3');
  await page.press(input, 'Enter');
  await until(page, () => 'is a sister of which' in window.benchmark.seen, undefined, 'the question');
  await page.evaluate(() => window.benchmark.wanted.push('Congratulations', 'Sorry'));
  await page.type(input, 'q');
  await page.press(input, 'Enter');
  await until(
    page,
    () => 'Congratulations' in window.benchmark.seen || 'Sorry' in window.benchmark.seen,
    undefined,
    'the feedback',
  );
  return page.evaluate(
    () => (window.benchmark.seen.Congratulations ?? window.benchmark.seen.Sorry) - window.benchmark.enter,
  );
}

async function timeView(browser, view, server) {
  const prompts = [];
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

async function timeEngine(name, server) {
  const browser = await require(`../tests/engines/${name}.js`).launch();
  try {
    console.log(`${browser.version}:`);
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
    let loaded = {};
    for (const name of CHOSEN) loaded = await timeEngine(name, server);
    for (const [view, files] of Object.entries(loaded)) {
      const total = files.reduce((sum, file) => sum + file.bytes, 0);
      console.log(`everything the page loads in the ${view} view: ${total} bytes (${(total / 1024).toFixed(0)} KiB)`);
      for (const file of files) console.log(`  ${file.path}: ${file.bytes} bytes`);
    }
  } finally {
    await server.close();
  }
}

module.exports = { watchScreen, median, firstPrompt, feedback };

if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
