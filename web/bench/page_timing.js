// Times the page in headless Chromium (a benchmark, not a test): from
// navigation to the first prompt on screen, from Enter to the feedback on
// screen, and the bytes of everything the page loads.
//
//   TREVIKO_SITE=build/web/site node web/bench/page_timing.js [runs]
'use strict';

const { serveSite, launchBrowser, openPage } = require('../tests/harness.js');

const RUNS = Number(process.argv[2] || 15);

// In the page, before its scripts: the time (from navigation) at which the
// terminal's rows first show each awaited text, and of the last Enter.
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
    const rows = document.querySelector('.xterm-rows');
    if (!rows) return;
    const text = rows.textContent;
    for (const wanted of window.benchmark.wanted) {
      if (!(wanted in seen) && text.includes(wanted)) seen[wanted] = performance.now();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
  window.benchmark.wanted.push('Please make your choice');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const browser = await launchBrowser();
  const server = await serveSite();
  const firstPrompt = [];
  const feedback = [];
  let loaded = [];
  for (let run = 0; run < RUNS; run += 1) {
    server.served.length = 0;
    const { context, page } = await openPage(browser, `${server.base}index.html`, { init: watchScreen });
    await page.waitForFunction(() => 'Please make your choice' in window.benchmark.seen);
    firstPrompt.push(await page.evaluate(() => window.benchmark.seen['Please make your choice']));
    loaded = [...server.served];

    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /is a sister of which/.test(document.querySelector('.xterm-rows').textContent));
    await page.evaluate(() => window.benchmark.wanted.push('Congratulations', 'Sorry'));
    await page.keyboard.type('q');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => 'Congratulations' in window.benchmark.seen || 'Sorry' in window.benchmark.seen);
    feedback.push(
      await page.evaluate(
        () => (window.benchmark.seen.Congratulations ?? window.benchmark.seen.Sorry) - window.benchmark.enter,
      ),
    );
    await context.close();
  }
  await browser.close();
  await server.close();

  const total = loaded.reduce((sum, file) => sum + file.bytes, 0);
  console.log(`runs: ${RUNS}`);
  console.log(`navigation to the first prompt: median ${median(firstPrompt).toFixed(0)} ms, worst ${Math.max(...firstPrompt).toFixed(0)} ms`);
  console.log(`Enter to the feedback: median ${median(feedback).toFixed(1)} ms, worst ${Math.max(...feedback).toFixed(1)} ms`);
  console.log(`everything the page loads: ${total} bytes (${(total / 1024).toFixed(0)} KiB)`);
  for (const file of loaded) console.log(`  ${file.path}: ${file.bytes} bytes`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
