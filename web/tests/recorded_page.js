// What the property test and the soak share: each view of the page, as a
// test types into it, and a page whose runs of the tutor are recorded: the
// bytes each run read and wrote, kept by a wrapper around runTreviko that the
// test's server adds to treviko.js, so the page itself carries no hook.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { SITE, openPage } = require('./harness.js');
const { terminal, plain, pasteInto } = require('./views.js');

// Each view: the address that chooses it, the element that has the focus
// while it takes keys, and how keys, typed text and pastes reach it.
// `cooked` says whether its keys are a terminal's, edited by the page's own
// cooked mode (the plain view's field edits as a text field does).
const VIEWS = {
  terminal: {
    hash: terminal.address,
    input: terminal.input,
    cooked: true,
    key: (page, key) => page.keyboard.press(key),
    text: (page, text) => page.keyboard.type(text),
    paste: (page, text) => pasteInto(page, terminal.input, text),
  },
  // The answer field: Tab would leave it, so it is typed as a character;
  // Ctrl-U is select all and Backspace, Ctrl-D the End input button. A paste
  // with line ends is the page's to take apart; one without goes into the
  // field as the browser puts it.
  plain: {
    hash: plain.address,
    input: plain.input,
    cooked: false,
    key: async (page, key) => {
      if (key === 'Tab') return page.keyboard.insertText('\t');
      if (key === 'Control+KeyD') return page.click('#end-input');
      if (key !== 'Control+KeyU') return page.keyboard.press(key);
      await page.keyboard.press('Control+KeyA');
      return page.keyboard.press('Backspace');
    },
    text: (page, text) => page.keyboard.type(text),
    paste: (page, text) => (/[\r\n]/.test(text) ? pasteInto(page, plain.input, text) : page.keyboard.insertText(text)),
  },
};

// Runs in the page after treviko.js. For every run, when `keep`: its input
// and output, copied as they pass, whether it read the end of input,
// whether a new run began while it still ran, its exit status once it ends,
// and the test's step at which it began (the test sets `step` before each
// thing it does). For all runs: how many began and
// ended, the bytes written, the reads begun, and since when the tutor waits
// for input (null while it has some).
function recorder(keep) {
  const run = runTreviko;
  const runs = [];
  const all = { runs, began: 0, ended: 0, written: 0, readsBegun: 0, waitingSince: null };
  globalThis.trevikoRecord = all;
  runTreviko = function (io) {
    const record = { read: [], wrote: [], sawEnd: false, replaced: false, status: null, startedAt: all.step };
    if (all.latest && all.latest.status === null) all.latest.replaced = true;
    all.latest = record;
    all.began += 1;
    if (keep) runs.push(record);
    const tapped = Object.assign({}, io, {
      read: () => {
        all.readsBegun += 1;
        all.waitingSince = performance.now();
        return io.read().then((bytes) => {
          all.waitingSince = null;
          if (!keep) return bytes;
          if (bytes.length === 0) record.sawEnd = true;
          record.read.push(bytes.slice());
          return bytes;
        });
      },
      // Only what the page took is kept: a replaced run's writes are refused.
      write: (bytes) => {
        const copy = keep ? bytes.slice() : null;
        const taken = io.write(bytes);
        if (taken === false) return taken;
        all.written += bytes.length;
        if (keep) record.wrote.push(copy);
        return taken;
      },
    });
    return run(tapped).then((status) => {
      record.status = status;
      all.ended += 1;
      return status;
    });
  };
}

// Opens the view over http from `base`, with the recorder in treviko.js;
// `keep` false records no bytes, only the counts.
async function openRecordedPage(browser, base, view, { keep = true, ...options } = {}) {
  const opened = await openPage(browser, 'about:blank', options);
  const module = fs.readFileSync(path.join(SITE, 'treviko.js'), 'utf8');
  await opened.context.route(`${base}treviko.js`, (route) =>
    route.fulfill({ contentType: 'text/javascript; charset=utf-8', body: `${module}\n;(${recorder})(${keep});\n` }),
  );
  await opened.page.goto(`${base}index.html${VIEWS[view].hash}`);
  await opened.page.waitForFunction(() => globalThis.trevikoRecord);
  return opened;
}

// Takes the records of the runs that have ended out of the page, and of the
// one still running too when `all`; each as { read, wrote, sawEnd,
// replaced, status, startedAt } with Buffers of the bytes.
async function takeRuns(page, all = false) {
  const taken = await page.evaluate((everything) => {
    const runs = globalThis.trevikoRecord.runs;
    const count = everything ? runs.length : runs.findIndex((record) => record.status === null);
    const binary = (chunks) => {
      const parts = [];
      for (const chunk of chunks) {
        for (let at = 0; at < chunk.length; at += 8192)
          parts.push(String.fromCharCode(...chunk.subarray(at, at + 8192)));
      }
      return parts.join('');
    };
    return runs
      .splice(0, count < 0 ? runs.length : count)
      .map((record) => ({ ...record, read: binary(record.read), wrote: binary(record.wrote) }));
  }, all);
  return taken.map((record) => ({
    ...record,
    read: Buffer.from(record.read, 'latin1'),
    wrote: Buffer.from(record.wrote, 'latin1'),
  }));
}

module.exports = { VIEWS, openRecordedPage, takeRuns };
