// WebKit: Debian's WebKitWebDriver driving MiniBrowser (WebKitGTK), on a
// display of its own from xvfb-run, spoken to as plain W3C WebDriver (JSON
// over HTTP) with Node's fetch.
//
// xvfb-run, Xvfb, the driver, MiniBrowser and its web processes share one
// process group, which close() (or, failing that, the end of this process)
// takes down. The driver is stopped first so that xvfb-run can stop Xvfb
// and remove its files; what is left is then killed.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { STEP_LIMIT_MS, findProgram, cannotStart } = require('./common.js');

const NAME = 'WebKit';
const PACKAGE = 'webkit2gtk-driver';
// Without a display MiniBrowser exits and the driver never answers the
// request for a session: that request gets its own limit.
const SESSION_LIMIT_MS = 30000;
const STOP_LIMIT_MS = 5000;

// WebDriver's codes for the keys the tests press; '\t' typed as text would
// move the focus instead of pressing Tab.
const KEYS = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Tab: '\uE004',
  Shift: '\uE008',
  Control: '\uE009',
  Space: '\uE00D',
};

// A chord such as 'Control+u' as WebDriver's key actions: each key down in
// turn, then up in the reverse order.
function chordActions(chord) {
  const codes = chord.split('+').map((part) => KEYS[part] || part);
  const actions = [
    ...codes.map((value) => ({ type: 'keyDown', value })),
    ...codes.reverse().map((value) => ({ type: 'keyUp', value })),
  ];
  return [{ type: 'key', id: 'keyboard', actions }];
}

function miniBrowserCandidates() {
  const lib = '/usr/lib';
  if (!fs.existsSync(lib)) return [];
  return fs
    .readdirSync(lib)
    .flatMap((arch) =>
      ['webkit2gtk-4.1', 'webkit2gtk-4.0'].map((folder) => path.join(lib, arch, folder, 'MiniBrowser')),
    );
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for promise, for at most ms, leaving no timer behind.
function within(promise, ms) {
  let timer;
  const limit = new Promise((resolve) => {
    timer = setTimeout(resolve, ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// Starts xvfb-run with the driver in a new process group; resolves once
// the driver answers, with what stop() needs.
async function startDriver(xvfbRun, driver) {
  const port = await freePort();
  // The shell says its process id, which the driver's becomes by exec.
  const child = spawn(
    xvfbRun,
    [
      '-a',
      '-s',
      '-screen 0 1280x1200x24 -nolisten tcp',
      'sh',
      '-c',
      'echo $$; exec "$0" --port="$1"',
      driver,
      String(port),
    ],
    { detached: true, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  let said = '';
  let driverPid = 0;
  const keep = (chunk) => {
    output = (output + chunk).slice(-4000);
  };
  child.stdout.on('data', (chunk) => {
    if (driverPid) {
      keep(chunk);
      return;
    }
    said += chunk;
    const first = /^(\d+)\n/.exec(said);
    if (first) {
      driverPid = Number(first[1]);
      keep(said.slice(first[0].length));
    }
  });
  child.stderr.on('data', keep);
  let exited = false;
  const exit = new Promise((resolve) => {
    child.on('exit', resolve);
    child.on('error', (error) => {
      keep(`${error.message}\n`);
      resolve();
    });
  }).then(() => {
    exited = true;
  });
  const killGroup = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // Nothing of it is left.
    }
  };
  // A test ended from outside (Ctrl-C, a time-out) takes the group along:
  // it is not in the test's own process group, which gets the signal.
  const signals = ['SIGINT', 'SIGTERM', 'SIGHUP'];
  const onSignal = async (signal) => {
    await stop();
    process.kill(process.pid, signal);
  };
  process.on('exit', killGroup);
  for (const signal of signals) process.on(signal, onSignal);

  async function stop() {
    if (!exited && driverPid) {
      try {
        process.kill(driverPid, 'SIGTERM');
      } catch {
        // Already gone.
      }
      await within(exit, STOP_LIMIT_MS);
    }
    killGroup();
    await within(exit, STOP_LIMIT_MS);
    process.removeListener('exit', killGroup);
    for (const signal of signals) process.removeListener(signal, onSignal);
  }

  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + STEP_LIMIT_MS;
  for (;;) {
    if (exited || Date.now() > deadline) {
      await stop();
      throw new Error(
        `${exited ? 'the driver or xvfb-run exited' : `the driver did not answer in ${STEP_LIMIT_MS} ms`}` +
          ` (xvfb-run needs Debian's xvfb and xauth): ${output.trim()}`,
      );
    }
    try {
      const response = await fetch(`${base}/status`, { signal: AbortSignal.timeout(1000) });
      if (response.ok && driverPid) break;
    } catch {
      // Not listening yet.
    }
    await sleep(50);
  }
  return { base, stop, output: () => output };
}

async function command(base, method, route, body, limit = STEP_LIMIT_MS) {
  let response;
  try {
    response = await fetch(base + route, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(limit),
    });
  } catch (error) {
    throw new Error(`${NAME}: ${method} ${route}: ${error.message}`, { cause: error });
  }
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${NAME}: ${method} ${route}: ${value.error}: ${value.message}`);
  return value;
}

async function launch() {
  const xvfbRun = findProgram({ engine: NAME, pkg: 'xvfb', variable: 'TREVIKO_XVFB_RUN', names: ['xvfb-run'] });
  const driverProgram = findProgram({
    engine: NAME,
    pkg: PACKAGE,
    variable: 'TREVIKO_WEBKIT_DRIVER',
    names: ['WebKitWebDriver'],
  });
  const binary = findProgram({
    engine: NAME,
    pkg: PACKAGE,
    variable: 'TREVIKO_MINIBROWSER',
    candidates: miniBrowserCandidates(),
  });
  let driver;
  let session;
  try {
    driver = await startDriver(xvfbRun, driverProgram);
    // Given args, the driver passes exactly these: without --automation
    // MiniBrowser never answers.
    const capabilities = {
      alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary, args: ['--automation'] } },
    };
    session = await command(driver.base, 'POST', '/session', { capabilities }, SESSION_LIMIT_MS).catch((error) => {
      throw new Error(
        `${error.message} (MiniBrowser gave no session in ${SESSION_LIMIT_MS} ms: ${driver.output().trim()})`,
      );
    });
  } catch (error) {
    await driver?.stop();
    throw cannotStart(NAME, PACKAGE, error);
  }
  const at = `/session/${session.sessionId}`;
  const send = (method, route, body) => command(driver.base, method, at + route, body);
  const evaluate = (fn, arg) =>
    send('POST', '/execute/sync', {
      script: `return (${fn}).apply(null, arguments);`,
      args: arg === undefined ? [] : [arg],
    });
  const element = async (selector) => {
    const found = await send('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  };
  const { browserName, browserVersion } = session.capabilities;

  return {
    version: `WebKitGTK ${browserVersion} (${browserName})`,
    async open(url, { viewport }) {
      await send('POST', '/window/rect', viewport);
      await send('POST', '/url', { url });
      return {
        evaluate,
        async type(selector, text) {
          if (text === '') return;
          await send('POST', `/element/${await element(selector)}/value`, { text: text.replace(/\t/g, KEYS.Tab) });
        },
        async press(selector, chord) {
          await evaluate((chosen) => document.querySelector(chosen).focus(), selector);
          await send('POST', '/actions', { actions: chordActions(chord) });
        },
        async click(selector) {
          await send('POST', `/element/${await element(selector)}/click`, {});
        },
        async screenshot(file) {
          fs.writeFileSync(file, Buffer.from(await send('GET', '/screenshot'), 'base64'));
        },
        // WebDriver without BiDi reports no requests; the page's Resource
        // Timing, which is the engine's own record, lists what it loaded.
        requests: () => evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name)),
        async close() {
          // One window serves every page: what a page kept goes with it.
          await evaluate(() => {
            localStorage.clear();
            sessionStorage.clear();
          }).catch(() => {});
          await send('POST', '/url', { url: 'about:blank' });
        },
      };
    },
    async close() {
      await command(driver.base, 'DELETE', at, undefined, STOP_LIMIT_MS).catch(() => {});
      await driver.stop();
    },
  };
}

// What this driver cannot do as a keyboard does: its Shift+Tab comes as a
// key "Unidentified" (code Tab), which a page looking for the Tab key does
// not know, and the focus stays.
const CANNOT = { shiftTab: 'WebKitGTK\'s WebDriver sends Shift+Tab as the key "Unidentified"' };

module.exports = { name: 'webkit', launch, cannot: CANNOT };
