// @ts-check
// Times the page in each engine and view (a benchmark, not a test): from
// navigation to the first prompt on screen, from Enter to the feedback on
// screen, from a question's note to its tree drawn and from a tap on the
// tree to the node shown picked, and the bytes of everything the page loads. The engines are the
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
/**
 * @typedef {{ seen: { [text: string]: number }, enter: number, tap: number, wanted: string[],
 *   question: number, tree: number, treeFrame: number, picked: number, pickedFrame: number }} Benchmark
 */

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
  const watched = { seen, enter: 0, tap: 0, wanted: [], question: 0, tree: 0, treeFrame: 0, picked: 0, pickedFrame: 0 };
  Object.assign(window, { benchmark: watched });
  // The time of each question's note: the page starts the tutor once the
  // document has loaded, after this listener has put itself between them.
  document.addEventListener('DOMContentLoaded', () => {
    const real = /** @type {any} */ (window).runTreviko;
    if (typeof real !== 'function') return;
    Object.assign(window, {
      runTreviko: (/** @type {any} */ io) =>
        real({
          ...io,
          note: (/** @type {any} */ note) => {
            if (note?.kind === 'question') {
              watched.question = performance.now();
              watched.tree = 0;
              watched.treeFrame = 0;
            }
            io.note?.(note);
          },
        }),
    });
  });
  // When a drawn tree to answer on is in the page after the question's
  // note, and the frame that paints it; when a node shows picked after a
  // tap, and its frame.
  const inFrame = (/** @type {(at: number) => void} */ then) => requestAnimationFrame(() => then(performance.now()));
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'Enter') watched.enter = performance.now();
    },
    true,
  );
  // A walk's step is checked by a click, the tap's.
  document.addEventListener('click', () => (watched.tap = performance.now()), true);
  new MutationObserver(() => {
    if (
      watched.question > 0 &&
      watched.tree === 0 &&
      document.querySelector('#answer-tree .tree-node, #terminal-tree .tree-node')?.isConnected
    ) {
      watched.tree = performance.now();
      inFrame((at) => (watched.treeFrame = at));
    }
    if (watched.tap > 0 && watched.picked === 0 && document.querySelector('#answer-tree .tree-node.picked')) {
      watched.picked = performance.now();
      inFrame((at) => (watched.pickedFrame = at));
    }
    const text = [...document.querySelectorAll('.xterm-rows, #plain-log, #result, #terminal-aside, #walk-verdict')]
      .map((shown) => shown.textContent)
      .join('\n');
    for (const wanted of watched.wanted) {
      if (!(wanted in seen) && text.includes(wanted)) seen[wanted] = performance.now();
    }
  }).observe(document, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
    attributeFilter: ['class'],
  });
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
  await until(page, () => /** @type {any} */ (window).benchmark.treeFrame > 0, undefined, 'the tree drawn');
  // In the plain view, a tap on the tree's root, which the answer keeps.
  if (await page.evaluate(() => document.querySelector('#answer-tree .tree-node') !== null)) {
    await page.click('#answer-tree .tree-node .label');
    await until(page, () => /** @type {any} */ (window).benchmark.pickedFrame > 0, undefined, 'the pick shown');
  }
  await page.evaluate(() =>
    /** @type {any} */ (window).benchmark.wanted.push('Congratulations', 'Sorry', 'Work it through'),
  );
  await page.type(input, 'q');
  await page.press(input, 'Enter');
  await untilSeen(page, ['Congratulations', 'Sorry'], 'the feedback');
  // The reasons and the button that works the answer through come with it.
  await untilSeen(page, ['Work it through'], 'the reasons');
  return page.evaluate(() => {
    /** @type {Benchmark} */
    const { seen, enter } = /** @type {any} */ (window).benchmark;
    return Math.max(seen.Congratulations ?? seen.Sorry, seen['Work it through']) - enter;
  });
}

/**
 * Waits until the page has shown one of `texts`, which it has been told to
 * watch for.
 * @param {Page} page
 * @param {string[]} texts
 * @param {string} label
 */
function untilSeen(page, texts, label) {
  return until(
    page,
    (/** @type {string[]} */ wanted) => wanted.some((text) => text in /** @type {any} */ (window).benchmark.seen),
    texts,
    label,
  );
}

// Milliseconds from the question's note to its tree in the page and to the
// frame that paints it, and from the tap on it to the node shown picked in
// its frame (NaN in the terminal view, whose tree types and shows no
// picks), as feedback() found them.
/** @param {Page} page */
export function treeTimes(page) {
  return page.evaluate(() => {
    /** @type {Benchmark} */
    const { question, tree, treeFrame, tap, pickedFrame } = /** @type {any} */ (window).benchmark;
    return { drawn: tree - question, painted: treeFrame - question, picked: pickedFrame > 0 ? pickedFrame - tap : NaN };
  });
}

// Milliseconds from the tap that checks a walk's first step to its verdict
// on screen, the walk opened on the answer feedback() gave, from `work`.
/**
 * @param {Page} page
 * @param {string} work the selector of the button that opens the walk
 */
export async function stepVerdict(page, work) {
  // Once the view has been placed in its frame: WebDriver clicks at a place.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.click(work);
  await until(page, () => document.querySelector('#walk-taps .tree-node') !== null, undefined, 'the walk');
  await page.evaluate(() => /** @type {any} */ (window).benchmark.wanted.push('Not quite', 'Right.'));
  await page.click('#walk-taps .tree-node .label');
  await page.click('#walk-check');
  await untilSeen(page, ['Not quite', 'Right.'], "the step's verdict");
  return page.evaluate(() => {
    /** @type {Benchmark} */
    const { seen, tap } = /** @type {any} */ (window).benchmark;
    return (seen['Not quite'] ?? seen['Right.']) - tap;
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
  /** @type {number[]} */
  const steps = [];
  /** @type {{ drawn: number, painted: number, picked: number }[]} */
  const trees = [];
  for (let run = 0; run < RUNS; run += 1) {
    server.served.length = 0;
    const page = await browser.open(`${server.base}index.html${view.address}`, { viewport: VIEWPORT });
    try {
      prompts.push(await firstPrompt(page));
      feedbacks.push(await feedback(page, view.input));
      trees.push(await treeTimes(page));
      steps.push(
        await stepVerdict(page, view.name === 'plain' ? '#result button.work' : '#terminal-aside button.work'),
      );
    } finally {
      await page.close();
    }
  }
  console.log(`  the ${view.name} view:`);
  console.log(
    `    navigation to the first prompt: median ${median(prompts).toFixed(0)} ms, worst ${Math.max(...prompts).toFixed(0)} ms`,
  );
  console.log(
    `    Enter to the feedback and its reasons: median ${median(feedbacks).toFixed(1)} ms, worst ${Math.max(...feedbacks).toFixed(1)} ms`,
  );
  const figure = (/** @type {'drawn' | 'painted' | 'picked'} */ what) =>
    `median ${median(trees.map((tree) => tree[what])).toFixed(1)} ms, worst ${Math.max(...trees.map((tree) => tree[what])).toFixed(1)} ms`;
  console.log(`    a question's note to its tree in the page: ${figure('drawn')}; painted: ${figure('painted')}`);
  if (view.name === 'plain')
    console.log(`    a tap on the tree to the node shown picked, painted: ${figure('picked')}`);
  console.log(
    `    a walk's tap to the step's verdict: median ${median(steps).toFixed(1)} ms, worst ${Math.max(...steps).toFixed(1)} ms`,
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
