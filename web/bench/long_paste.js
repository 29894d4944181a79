// @ts-check
// Times a long paste answered line by line (a benchmark, not a test), in
// Chromium, in each view: at the menu, `entries` times "1" (the dominance
// exercise) and ten empty lines (its two answers, then eight wrong choices
// at the menu), then "7" to quit; from the paste to the line that says
// the session has ended. The tutor writes a tree, two feedbacks and nine
// menus an entry: a flood of output that the page must keep up with.
//
//   TREVIKO_SITE=build/web/site node web/bench/long_paste.js [entries]

import { serveSite, pageScript, until } from '../tests/harness.js';
import * as chromium from '../tests/engines/chromium.js';
import { VIEWS } from '../tests/views.js';

const ENTRIES = Number(process.argv[2] || 8000);
const ENDED_MS = 600000;

async function main() {
  const text = `${`1\n${'\n'.repeat(10)}`.repeat(ENTRIES)}7\n`;
  const server = await serveSite({ inject: pageScript() });
  const browser = await chromium.launch();
  try {
    console.log(`${browser.version}, ${ENTRIES} entries pasted at the menu (${text.length} bytes), a desk 1280×800:`);
    for (const view of VIEWS) {
      const page = await browser.open(`${server.base}index.html${view.address}`, {
        viewport: { width: 1280, height: 800 },
      });
      try {
        await until(
          page,
          () => !!document.querySelector('.xterm-rows, #plain-log')?.textContent?.includes('Please make your choice'),
          undefined,
          'the menu',
        );
        const started = Date.now();
        await view.paste(page, text);
        await until(
          page,
          () => !!document.getElementById('status')?.textContent?.includes('has ended'),
          undefined,
          'the end of the session',
          ENDED_MS,
        );
        console.log(
          `  the ${view.name} view: ${((Date.now() - started) / 1000).toFixed(1)} s to the end of the session`,
        );
      } finally {
        await page.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();
