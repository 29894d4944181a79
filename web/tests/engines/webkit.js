// @ts-check
// WebKit: Debian's WebKitWebDriver driving MiniBrowser (WebKitGTK), on a
// display of its own from xvfb-run, spoken to as W3C WebDriver (classic:
// the driver has no BiDi) through npm's `webdriver` client.
//
// xvfb-run, Xvfb, the driver, MiniBrowser and its web processes share one
// process group, which close() (or, failing that, the end of this process)
// takes down. The driver is stopped first so that xvfb-run can stop Xvfb
// and remove its files; what is left is then killed.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { STEP_LIMIT_MS, findProgram, cannotStart, freePort, onlyViewport, poll, within } from './common.js';

/** @typedef {import('webdriver').Client} Client */

export const name = 'webkit';
const NAME = 'WebKit';
const PACKAGE = 'webkit2gtk-driver';
// Without a display MiniBrowser exits and the driver never answers the
// request for a session: that request gets its own limit.
const SESSION_LIMIT_MS = 30000;
const STOP_LIMIT_MS = 5000;
// How WebDriver names an element in what it sends back.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// WebDriver's codes for the keys the tests press; '\t' typed as text would
// move the focus instead of pressing Tab.
/** @type {{ [key: string]: string }} */
const KEYS = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Tab: '\uE004',
  Shift: '\uE008',
  Control: '\uE009',
  Space: '\uE00D',
  Escape: '\uE00C',
};

/**
 * A chord such as 'Control+u' as WebDriver's key actions: each key down in
 * turn, then up in the reverse order.
 * @param {string} chord
 */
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

/**
 * Whether something listens on the port of the loopback.
 * @param {number} port
 * @returns {Promise<boolean>}
 */
function listening(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: '127.0.0.1', port });
    socket.setTimeout(1000);
    const answer = (/** @type {boolean} */ yes) => {
      socket.destroy();
      resolve(yes);
    };
    socket.on('connect', () => answer(true));
    socket.on('error', () => answer(false));
    socket.on('timeout', () => answer(false));
  });
}

/**
 * Starts xvfb-run with the driver in a new process group; resolves once
 * the driver listens, with its port and what stop() needs.
 * @param {string} xvfbRun
 * @param {string} driver
 */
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
  const keep = (/** @type {string | Buffer} */ chunk) => {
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
  const exit = new Promise((/** @type {(value?: unknown) => void} */ resolve) => {
    child.on('exit', () => resolve());
    child.on('error', (error) => {
      keep(`${error.message}\n`);
      resolve();
    });
  }).then(() => {
    exited = true;
  });
  const killGroup = () => {
    try {
      process.kill(-(/** @type {number} */ (child.pid)), 'SIGKILL');
    } catch {
      // Nothing of it is left.
    }
  };
  // A test ended from outside (Ctrl-C, a time-out) takes the group along:
  // it is not in the test's own process group, which gets the signal.
  /** @type {NodeJS.Signals[]} */
  const signals = ['SIGINT', 'SIGTERM', 'SIGHUP'];
  const onSignal = async (/** @type {NodeJS.Signals} */ signal) => {
    await stop();
    process.kill(process.pid, signal);
  };
  process.on('exit', killGroup);
  for (const signal of signals) process.on(signal, onSignal);

  const ended = () => within(exit, STOP_LIMIT_MS, 'the driver stopping').catch(() => {});
  async function stop() {
    if (!exited && driverPid) {
      try {
        process.kill(driverPid, 'SIGTERM');
      } catch {
        // Already gone.
      }
      await ended();
    }
    killGroup();
    await ended();
    process.removeListener('exit', killGroup);
    for (const signal of signals) process.removeListener(signal, onSignal);
  }

  const { met } = await poll(async () => exited || (driverPid !== 0 && (await listening(port))), Boolean, {
    limitMs: STEP_LIMIT_MS,
    intervalMs: 50,
  });
  if (exited || !met) {
    await stop();
    throw new Error(
      `${exited ? 'the driver or xvfb-run exited' : `the driver did not listen in ${STEP_LIMIT_MS} ms`}` +
        ` (xvfb-run needs Debian's xvfb and xauth): ${output.trim()}`,
    );
  }
  return { port, stop, output: () => output };
}

/**
 * What a WebDriver command sends back, its failure made an error.
 * @template T
 * @param {string} what
 * @param {Promise<T>} sent
 * @returns {Promise<T>}
 */
async function answer(what, sent) {
  try {
    return await sent;
  } catch (error) {
    throw new Error(`${NAME}: ${what}: ${error instanceof Error ? error.message : error}`, { cause: error });
  }
}

/** @returns {Promise<import('./common.js').Browser<Client>>} */
export async function launch() {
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
  // The client's loggers take their level from the environment when they
  // are made, on import; at their default they say every connection, and
  // a failed command is an error thrown here anyway.
  process.env.WDIO_LOG_LEVEL ??= 'silent';
  const { default: WebDriver } = await import('webdriver');
  let driver;
  /** @type {Client} */
  let client;
  try {
    driver = await startDriver(xvfbRun, driverProgram);
    const started = driver;
    // Given args, the driver passes exactly these: without --automation
    // MiniBrowser never answers. The client would ask for BiDi, which this
    // driver lacks, unless told to keep to classic WebDriver.
    const capabilities = {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
      'wdio:enforceWebDriverClassic': true,
    };
    client = await within(
      WebDriver.newSession({
        hostname: '127.0.0.1',
        port: started.port,
        path: '/',
        capabilities,
        connectionRetryTimeout: SESSION_LIMIT_MS,
        connectionRetryCount: 0,
      }),
      SESSION_LIMIT_MS + STOP_LIMIT_MS,
      'the session',
    ).catch((error) => {
      throw new Error(
        `${error.message} (MiniBrowser gave no session in ${SESSION_LIMIT_MS} ms: ${started.output().trim()})`,
      );
    });
  } catch (error) {
    await driver?.stop();
    throw cannotStart(NAME, PACKAGE, error);
  }
  const session = client;
  const stopDriver = driver.stop;
  /**
   * @template A, R
   * @param {(arg: A) => R} fn
   * @param {A} [arg]
   * @returns {Promise<Awaited<R>>}
   */
  const evaluate = (fn, arg) =>
    answer(
      'a script',
      session.executeScript(
        `return (${fn}).apply(null, arguments);`,
        arg === undefined ? [] : [/** @type {any} */ (arg)],
      ),
    );
  /** @param {string} selector */
  const element = async (selector) => {
    const found = await answer(`finding ${selector}`, session.findElement('css selector', selector));
    return /** @type {{ [ELEMENT]: string }} */ (found)[ELEMENT];
  };
  const { browserName, browserVersion } = /** @type {WebdriverIO.Capabilities} */ (session.capabilities);

  return {
    version: `WebKitGTK ${browserVersion} (${browserName})`,
    async open(url, options = {}) {
      onlyViewport(NAME, options);
      const { viewport } = options;
      if (viewport) await answer('the window', session.setWindowRect(null, null, viewport.width, viewport.height));
      await answer(`going to ${url}`, session.navigateTo(url));
      return {
        evaluate,
        async type(selector, text) {
          if (text === '') return;
          await answer('typing', session.elementSendKeys(await element(selector), text.replace(/\t/g, KEYS.Tab)));
        },
        async press(selector, chord) {
          await evaluate((chosen) => /** @type {HTMLElement} */ (document.querySelector(chosen)).focus(), selector);
          await answer(`pressing ${chord}`, session.performActions(chordActions(chord)));
        },
        async click(selector) {
          await answer(`clicking ${selector}`, session.elementClick(await element(selector)));
        },
        async screenshot(file) {
          fs.writeFileSync(file, Buffer.from(await answer('a screenshot', session.takeScreenshot()), 'base64'));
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
          await answer('a blank page', session.navigateTo('about:blank'));
        },
        native: session,
      };
    },
    async close() {
      await within(session.deleteSession(), STOP_LIMIT_MS, 'ending the session').catch(() => {});
      await stopDriver();
    },
  };
}

// What this driver cannot do as a keyboard does: its Shift+Tab comes as a
// key "Unidentified" (code Tab), which a page looking for the Tab key does
// not know, and the focus stays.
export const cannot = { shiftTab: 'WebKitGTK\'s WebDriver sends Shift+Tab as the key "Unidentified"' };
