// Many sessions started and ended in one tab, in each view: nothing may pile
// up. After half of them and after all, with the garbage collected: every
// run's WebAssembly memory has been freed, the heap's objects are within 3%
// of what they were at half-way, and the renderer's memory has not grown
// by as much as one run's memory.
//
// TREVIKO_SOAK_SESSIONS sets how many sessions each view gets.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { sharedBrowserAndServer } = require('./harness.js');
const { VIEWS, openRecordedPage } = require('./recorded_page.js');

const SESSIONS = Number(process.env.TREVIKO_SOAK_SESSIONS || 40);
// A run's WebAssembly memory starts at 16 MiB.
const RUN_MEMORY = 16 << 20;
const MB = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// In the page, before its scripts: a weak reference to every WebAssembly
// memory that an instance brings, to count those still alive.
function watchMemories() {
  const instantiate = WebAssembly.instantiate;
  const memories = [];
  globalThis.trevikoMemories = memories;
  WebAssembly.instantiate = function (...args) {
    return instantiate.apply(this, args).then((result) => {
      const instance = result instanceof WebAssembly.Instance ? result : result.instance;
      for (const value of Object.values(instance.exports)) {
        if (value instanceof WebAssembly.Memory) memories.push(new WeakRef(value));
      }
      return result;
    });
  };
}

// Bytes of private memory of the browser's renderer processes, by process id.
async function rendererMemory(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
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
async function measure(page, pageSession, browserSession) {
  await pageSession.send('HeapProfiler.collectGarbage');
  const { usedSize } = await pageSession.send('Runtime.getHeapUsage');
  const chunks = [];
  const collect = ({ chunk }) => chunks.push(chunk);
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
  const memories = await page.evaluate(() => ({
    alive: globalThis.trevikoMemories.filter((memory) => memory.deref()).length,
    made: globalThis.trevikoMemories.length,
  }));
  return { usedSize, objects, memories, renderers: await rendererMemory(browserSession) };
}

const shared = sharedBrowserAndServer(test);

for (const view of Object.keys(VIEWS)) {
  test(`${SESSIONS} sessions in one tab of the ${view} view`, async () => {
    assert.ok(SESSIONS >= 2 && SESSIONS % 2 === 0, 'TREVIKO_SOAK_SESSIONS is an even number');
    const driver = VIEWS[view];
    const { context, page, errors } = await openRecordedPage(shared.browser, shared.server.base, view, {
      keep: false,
      init: watchMemories,
    });
    try {
      const pageSession = await context.newCDPSession(page);
      const browserSession = await shared.browser.newBrowserCDPSession();
      const counts = () =>
        page.evaluate(() => ({ began: globalThis.trevikoRecord.began, ended: globalThis.trevikoRecord.ended }));
      const measured = {};
      for (let session = 1; session <= SESSIONS; session += 1) {
        // A new session by Enter or by the button, in turn.
        if (session > 1 && session % 2 === 0) await driver.key(page, 'Enter');
        else if (session > 1) await page.click('#restart');
        assert.deepEqual(await counts(), { began: session, ended: session - 1 }, `session ${session} began`);
        // An exercise, a wrong answer and an answer of its second question
        // left half-typed when Ctrl-D ends the line and then the input.
        await driver.text(page, '1');
        await driver.key(page, 'Enter');
        await driver.text(page, 'a b');
        await driver.key(page, 'Enter');
        await driver.text(page, 'c');
        await driver.key(page, 'Control+KeyD');
        await driver.key(page, 'Control+KeyD');
        await page.waitForFunction((count) => globalThis.trevikoRecord.ended === count, session, { timeout: 10000 });
        if (session === 1 || session === SESSIONS / 2 || session === SESSIONS) {
          measured[session] = await measure(page, pageSession, browserSession);
        }
      }
      await browserSession.detach();

      const half = measured[SESSIONS / 2];
      const all = measured[SESSIONS];
      const renderers = (sizes) => [...sizes.values()].reduce((sum, size) => sum + size, 0);
      // Only the processes there both times: one may come or go as spare.
      let growth = 0;
      for (const [id, size] of all.renderers) if (half.renderers.has(id)) growth += size - half.renderers.get(id);
      console.log(
        `${view}: after sessions ${Object.keys(measured).join(', ')}: ` +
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
      assert.deepEqual(errors, [], 'errors in the page');
    } finally {
      await context.close();
    }
  });
}
