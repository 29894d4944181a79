// @ts-check
// What the random-typing test and the soak share: a page whose runs of the
// tutor are recorded: the bytes each run read and wrote, kept by a wrapper
// around runTreviko that the test's server adds to treviko.js, so the page
// itself carries no hook.

import fs from 'node:fs';
import path from 'node:path';
import { SITE } from './harness.js';
import { poll } from './engines/common.js';

/** @typedef {import('./engines/common.js').DrivenPage} Page */
/**
 * A run of the tutor as the tests see it: what it read, and the length and
 * SHA-256 of what it wrote, with a way to have the bytes; whether it read
 * the end of input, whether a new run began while it still ran, its exit
 * status once it ended, and the test's step at which it began.
 * @typedef {{ read: Buffer, wrote: { length: number, sha256: string, bytes: () => Promise<Buffer> }, sawEnd: boolean, replaced: boolean, status: number | null, startedAt: number | undefined }} Run
 */

// Runs in the page after treviko.js. For every run, when `keep`: its input
// and output, copied as they pass, whether it read the end of input,
// whether a new run began while it still ran, its exit status once it ends,
// and the test's step at which it began (the test sets `step` before each
// thing it does). For all runs: how many began and
// ended, the bytes written, the reads begun, and since when the tutor waits
// for input (null while it has some).
/**
 * @param {boolean} keep
 */
function recorder(keep) {
  const scope = /** @type {any} */ (globalThis);
  const run = scope.runTreviko;
  /** @type {any[]} */
  const runs = [];
  /** @type {any} */
  const all = { runs, began: 0, ended: 0, written: 0, readsBegun: 0, waitingSince: null };
  scope.trevikoRecord = all;
  scope.runTreviko = function (/** @type {any} */ io) {
    /** @type {{ read: Uint8Array[], wrote: Uint8Array[], sawEnd: boolean, replaced: boolean, status: number | null, startedAt: number | undefined }} */
    const record = { read: [], wrote: [], sawEnd: false, replaced: false, status: null, startedAt: all.step };
    if (all.latest && all.latest.status === null) all.latest.replaced = true;
    all.latest = record;
    all.began += 1;
    if (keep) runs.push(record);
    const tapped = Object.assign({}, io, {
      read: () => {
        all.readsBegun += 1;
        all.waitingSince = performance.now();
        return io.read().then((/** @type {Uint8Array} */ bytes) => {
          all.waitingSince = null;
          if (!keep) return bytes;
          if (bytes.length === 0) record.sawEnd = true;
          record.read.push(bytes.slice());
          return bytes;
        });
      },
      // Only what the page took is kept: a replaced run's writes are refused.
      write: (/** @type {Uint8Array} */ bytes) => {
        const copy = keep ? bytes.slice() : null;
        const taken = io.write(bytes);
        if (taken === false) return taken;
        all.written += bytes.length;
        if (copy) record.wrote.push(copy);
        return taken;
      },
    });
    return run(tapped).then((/** @type {number} */ status) => {
      record.status = status;
      all.ended += 1;
      return status;
    });
  };
}

/**
 * The files a test's server serves in place of the site's (serveSite's
 * `files`): treviko.js with the recorder after it; `keep` false records no
 * bytes, only the counts.
 * @param {boolean} keep
 */
export function recordedFiles(keep) {
  const module = fs.readFileSync(path.join(SITE, 'treviko.js'), 'utf8');
  return { 'treviko.js': `${module}\n;(${recorder})(${keep});\n` };
}

/**
 * Opens the view from `base` (a server of recordedFiles) in the browser,
 * once the recorder is there.
 * @template N
 * @param {import('./engines/common.js').Browser<N>} browser
 * @param {string} base
 * @param {import('./views.js').View} view
 */
export async function openRecordedPage(browser, base, view) {
  const page = await browser.open(`${base}index.html${view.address}`);
  await recorderReady(page);
  return page;
}

/**
 * Waits for the recorder, after a load.
 * @param {Page} page
 */
export async function recorderReady(page) {
  const { met } = await poll(
    () => page.evaluate(() => Boolean(/** @type {any} */ (globalThis).trevikoRecord)),
    Boolean,
  );
  if (!met) throw new Error('the recorder is not in the page');
}

// Takes the records of the runs that have ended out of the page, and of the
// one still running too when `all`; each as { read, wrote, sawEnd,
// replaced, status, startedAt }: what it read as a Buffer, what it wrote as
// its length and SHA-256. A run may write hundreds of megabytes, which take
// seconds to come out of the page: wrote.bytes() brings them, from the runs
// taken last.
/**
 * @param {Page} page
 * @param {boolean} [all]
 * @returns {Promise<Run[]>}
 */
export async function takeRuns(page, all = false) {
  const taken = await page.evaluate(async (everything) => {
    const record = /** @type {any} */ (globalThis).trevikoRecord;
    /** @type {any[]} */
    const runs = record.runs;
    const count = everything ? runs.length : runs.findIndex((run) => run.status === null);
    const joined = (/** @type {Uint8Array[]} */ chunks) => {
      const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes;
    };
    // Bytes as a string of one character each, which comes out whole.
    const binary = (/** @type {Uint8Array} */ bytes) => {
      /** @type {string[]} */
      const parts = [];
      for (let at = 0; at < bytes.length; at += 8192) parts.push(String.fromCharCode(...bytes.subarray(at, at + 8192)));
      return parts.join('');
    };
    const wrote = runs.splice(0, count < 0 ? runs.length : count).map((run) => ({ run, bytes: joined(run.wrote) }));
    record.wroteOf = (/** @type {number} */ index) => binary(wrote[index].bytes);
    return Promise.all(
      wrote.map(async ({ run, bytes }) => {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        const hex = [...digest].map((byte) => byte.toString(16).padStart(2, '0')).join('');
        return { ...run, read: binary(joined(run.read)), wrote: { length: bytes.length, sha256: hex } };
      }),
    );
  }, all);
  return taken.map((record, index) => ({
    ...record,
    read: Buffer.from(record.read, 'latin1'),
    wrote: {
      ...record.wrote,
      bytes: async () =>
        Buffer.from(
          await page.evaluate((at) => /** @type {any} */ (globalThis).trevikoRecord.wroteOf(at), index),
          'latin1',
        ),
    },
  }));
}
