// @ts-check
// Many sessions started and ended in one tab, in each view: nothing may pile
// up. After half of them and after all, with the garbage collected: every
// run's WebAssembly memory has been freed, the heap's objects are within 3%
// of what they were at half-way, and the renderer's memory has not grown
// by as much as one run's memory.
//
// TREVIKO_SOAK_SESSIONS sets how many sessions each view gets.
//
// The heap, the collector and the renderers' processes are Chromium's, read
// over CDP through its page, `page.native`.

import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { sharedBrowserAndServer, pageScript, pageErrors, until } from './harness.js';
import { recordedFiles, openRecordedPage } from './recorded_page.js';
import { VIEWS } from './views.js';

/** @typedef {import('playwright-core').CDPSession} CDPSession */
/** @typedef {import('./engines/common.js').DrivenPage<import('playwright-core').Page>} Page */
/**
 * @typedef {{ usedSize: number, objects: number, memories: { alive: number, made: number }, renderers: Map<number, number> }} Measure
 */

const SESSIONS = Number(process.env.TREVIKO_SOAK_SESSIONS || 40);
// A run's WebAssembly memory starts at 16 MiB.
const RUN_MEMORY = 16 << 20;
const MB = (/** @type {number} */ bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// In the page, before its scripts: a weak reference to every WebAssembly
// memory that an instance brings, to count those still alive.
function watchMemories() {
  const instantiate = WebAssembly.instantiate;
  /** @type {WeakRef<WebAssembly.Memory>[]} */
  const memories = [];
  Object.assign(globalThis, { trevikoMemories: memories });
  /** @type {any} */ (WebAssembly).instantiate = function (/** @type {any[]} */ ...args) {
    return /** @type {any} */ (instantiate).apply(this, args).then((/** @type {any} */ result) => {
      const instance = result instanceof WebAssembly.Instance ? result : result.instance;
      for (const value of Object.values(instance.exports)) {
        if (value instanceof WebAssembly.Memory) memories.push(new WeakRef(value));
      }
      return result;
    });
  };
}

// Bytes of private memory of the browser's renderer processes, by process id.
/**
 * @param {CDPSession} browserSession
 * @returns {Promise<Map<number, number>>}
 */
async function rendererMemory(browserSession) {
  /** @type {{ processInfo: { type: string, id: number }[] }} */
  const { processInfo } = /** @type {any} */ (await browserSession.send('SystemInfo.getProcessInfo'));
  const sizes = new Map();
  for (const { type, id } of processInfo) {
    if (type !== 'renderer') continue;
    const rollup = fs.readFileSync(`/proc/${id}/smaps_rollup`, 'utf8');
    const kilobytes = [...rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)].reduce(
      (sum, m) => sum + Number(m[1]),
      0,
    );
    sizes.set(id, kilobytes * 1024);
  }
  return sizes;
}

// The heap once the garbage is collected: all it holds, and its objects
// apart from compiled code, which the engine adds for a long while as it
// optimises more of the page's functions, leak or no leak.
/**
 * @param {Page} page
 * @param {CDPSession} pageSession
 * @param {CDPSession} browserSession
 * @returns {Promise<Measure>}
 */
async function measure(page, pageSession, browserSession) {
  await pageSession.send('HeapProfiler.collectGarbage');
  const { usedSize } = await pageSession.send('Runtime.getHeapUsage');
  /** @type {string[]} */
  const chunks = [];
  const collect = (/** @type {{ chunk: string }} */ { chunk }) => chunks.push(chunk);
  pageSession.on('HeapProfiler.addHeapSnapshotChunk', collect);
  await pageSession.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false });
  pageSession.off('HeapProfiler.addHeapSnapshotChunk', collect);
  const snapshot = JSON.parse(chunks.join(''));
  const {
    node_fields: fields,
    node_types: [types],
  } = snapshot.snapshot.meta;
  const typeAt = fields.indexOf('type');
  const sizeAt = fields.indexOf('self_size');
  let objects = 0;
  for (let at = 0; at < snapshot.nodes.length; at += fields.length) {
    if (types[snapshot.nodes[at + typeAt]] !== 'code') objects += snapshot.nodes[at + sizeAt];
  }
  const memories = await page.evaluate(() => {
    /** @type {WeakRef<object>[]} */
    const made = /** @type {any} */ (globalThis).trevikoMemories;
    return { alive: made.filter((memory) => memory.deref()).length, made: made.length };
  });
  return { usedSize, objects, memories, renderers: await rendererMemory(browserSession) };
}

const shared = sharedBrowserAndServer(test, { inject: pageScript([watchMemories]), files: recordedFiles(false) });

for (const view of VIEWS) {
  test(`${SESSIONS} sessions in one tab of the ${view.name} view`, async () => {
    assert.ok(SESSIONS >= 2 && SESSIONS % 2 === 0, 'TREVIKO_SOAK_SESSIONS is an even number');
    const page = await openRecordedPage(shared.browser, shared.server.base, view);
    try {
      const pageSession = await page.native.context().newCDPSession(page.native);
      const browserSession = await /** @type {import('playwright-core').Browser} */ (
        page.native.context().browser()
      ).newBrowserCDPSession();
      const counts = () =>
        page.evaluate(() => {
          const { began, ended } = /** @type {any} */ (globalThis).trevikoRecord;
          return { began, ended };
        });
      /** @type {{ [session: number]: Measure }} */
      const measured = {};
      for (let session = 1; session <= SESSIONS; session += 1) {
        // A new session by Enter or by the button, in turn.
        if (session > 1 && session % 2 === 0) await view.press(page, 'Enter');
        else if (session > 1) await page.click('#restart');
        assert.deepEqual(await counts(), { began: session, ended: session - 1 }, `session ${session} began`);
        // An exercise, a wrong answer and an answer of its second question
        // left half-typed when Ctrl-D ends the line and then the input.
        await page.type(view.input, '1');
        await view.press(page, 'Enter');
        await page.type(view.input, 'a b');
        await view.press(page, 'Enter');
        await page.type(view.input, 'c');
        await view.press(page, 'Control+KeyD');
        await view.press(page, 'Control+KeyD');
        await until(
          page,
          (count) => /** @type {any} */ (globalThis).trevikoRecord.ended === count,
          session,
          `session ${session} ends`,
        );
        if (session === 1 || session === SESSIONS / 2 || session === SESSIONS) {
          measured[session] = await measure(page, pageSession, browserSession);
        }
      }
      await browserSession.detach();

      const half = measured[SESSIONS / 2];
      const all = measured[SESSIONS];
      const renderers = (/** @type {Map<number, number>} */ sizes) =>
        [...sizes.values()].reduce((sum, size) => sum + size, 0);
      // Only the processes there both times: one may come or go as spare.
      let growth = 0;
      for (const [id, size] of all.renderers) growth += size - (half.renderers.get(id) ?? size);
      console.log(
        `${view.name}: after sessions ${Object.keys(measured).join(', ')}: ` +
          `heap ${Object.values(measured)
            .map((m) => MB(m.usedSize))
            .join(', ')}; ` +
          `its objects apart from compiled code ${Object.values(measured)
            .map((m) => MB(m.objects))
            .join(', ')}; ` +
          `renderers' private memory ${Object.values(measured)
            .map((m) => MB(renderers(m.renderers)))
            .join(', ')}; ` +
          `WebAssembly memories alive ${Object.values(measured)
            .map((m) => `${m.memories.alive} of ${m.memories.made}`)
            .join(', ')}`,
      );

      for (const [session, { memories }] of Object.entries(measured)) {
        assert.equal(memories.made, Number(session), `one WebAssembly memory a run, after session ${session}`);
        assert.equal(memories.alive, 0, `WebAssembly memories not freed after session ${session}`);
      }
      assert.ok(
        all.objects <= half.objects * 1.03,
        `the heap's objects grew from ${MB(half.objects)} after session ${SESSIONS / 2} to ${MB(all.objects)} after ${SESSIONS}`,
      );
      assert.ok(
        growth < RUN_MEMORY,
        `the renderer grew by ${MB(growth)} over sessions ${SESSIONS / 2} to ${SESSIONS}, as much as a run's memory`,
      );
      assert.deepEqual(await pageErrors(page), [], 'errors in the page');
    } finally {
      await page.close();
    }
  });
}
