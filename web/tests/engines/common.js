// What the engines' adapters share: finding a browser's program, and the
// limits every wait has. Each adapter (chromium.js, firefox.js, webkit.js)
// exports { name, launch } and, if its driver cannot do something as a
// person would, `cannot` (what, with the reason), so that no case rests on
// it. launch() starts the browser once and gives
//
//   { version, open(url, { viewport }) -> page, close() }
//
// and each page has the same few operations:
//
//   evaluate(fn, arg)   fn(arg) run in the page, its result (JSON) back
//   type(selector, t)   text typed as keys into the element
//   press(selector, k)  one key: 'Enter', 'Backspace', 'Control+u', ...
//   click(selector)
//   screenshot(file)    what the window shows, as PNG
//   requests()          every URL the engine says the page asked for
//                       (Firefox says none for files; WebKit's driver
//                       nothing, so there the page's Resource Timing)
//   close()
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// The longest any one step with a browser may take: starting it, loading
// a page, one command.
const STEP_LIMIT_MS = 30000;

// The program named by environment variable `variable`, else the first of
// `names` on PATH or of `candidates` that exists; a missing one is an
// error that names the engine and the Debian package to install.
function findProgram({ engine, pkg, variable, names = [], candidates = [] }) {
  const given = process.env[variable];
  const tried = given
    ? [given]
    : [
        ...names.flatMap((name) =>
          (process.env.PATH || '')
            .split(path.delimiter)
            .filter(Boolean)
            .map((folder) => path.join(folder, name)),
        ),
        ...candidates,
      ];
  const found = tried.find((file) => fs.existsSync(file) && fs.statSync(file).isFile());
  if (!found) {
    throw new Error(
      `${engine}: ${given || names[0] || candidates[0]} is missing; install Debian's ${pkg} (tools/bootstrap does)` +
        (given ? '' : ` or set ${variable}`),
    );
  }
  return found;
}

// The error for a browser that did not start.
function cannotStart(engine, pkg, error) {
  return new Error(`${engine} did not start (Debian's ${pkg}; tools/bootstrap installs it): ${error.message}`, {
    cause: error,
  });
}

// Goes to url in a page of playwright or puppeteer, whose APIs agree on
// most of what the tests do, and gives the page's operations; `press`
// (a chord such as 'Control+u', for the focused element) and `close`
// are the driver's own.
async function drivenPage(page, url, { press, close }) {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    async type(selector, text) {
      await page.focus(selector);
      await page.keyboard.type(text);
    },
    async press(selector, chord) {
      await page.focus(selector);
      await press(chord);
    },
    click: (selector) => page.click(selector),
    screenshot: (file) => page.screenshot({ path: file }),
    requests: async () => [...requests],
    close,
  };
}

module.exports = { STEP_LIMIT_MS, findProgram, cannotStart, drivenPage };
