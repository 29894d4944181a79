// @ts-check
// Chromium: Debian's chromium, driven by playwright-core. The one engine
// whose open() takes devices, colour schemes, zoom and a slowed CPU, and
// whose pages' `native` (playwright's Page) the Chromium-only tests use.

import { chromium, devices } from 'playwright-core';
import { STEP_LIMIT_MS, findProgram, cannotStart, drivenPage } from './common.js';

/** @typedef {import('playwright-core').Page} Page */

export const name = 'chromium';
const NAME = 'Chromium';
const PACKAGE = 'chromium';

export const executable = () =>
  findProgram({ engine: NAME, pkg: PACKAGE, variable: 'TREVIKO_CHROMIUM', names: ['chromium', 'chromium-browser'] });

// Chromium kept off the network: this machine's is closed, and the page
// must need none of it.
export const NETWORK_FLAGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-gpu',
  '--disable-quic',
];

/**
 * The context a page opens in, from open()'s options.
 * @param {import('./common.js').OpenOptions} options
 * @returns {import('playwright-core').BrowserContextOptions}
 */
function contextOptions({ viewport, device, colorScheme, forcedColors, zoom }) {
  if (device !== undefined && !devices[device]) throw new Error(`${NAME}: no device named ${JSON.stringify(device)}`);
  return {
    ...(device === undefined ? {} : devices[device]),
    ...(viewport && { viewport }),
    ...(colorScheme && { colorScheme }),
    ...(forcedColors && { forcedColors }),
    ...(zoom && { deviceScaleFactor: zoom }),
  };
}

/**
 * Headless Chromium, off the network; `args` are more of its flags (a
 * proxy, a port for Lighthouse). Playwright itself turns the sandbox off.
 * @param {{ args?: string[] }} [options]
 * @returns {Promise<import('./common.js').Browser<Page>>}
 */
export async function launch({ args = [] } = {}) {
  const executablePath = executable();
  let browser;
  try {
    browser = await chromium.launch({
      executablePath,
      headless: true,
      timeout: STEP_LIMIT_MS,
      args: [...NETWORK_FLAGS, ...args],
    });
  } catch (error) {
    throw cannotStart(NAME, PACKAGE, error);
  }
  const opened = browser;
  return {
    version: `Chromium ${opened.version()}`,
    async open(url, options = {}) {
      const context = await opened.newContext(contextOptions(options));
      context.setDefaultTimeout(STEP_LIMIT_MS);
      const page = await context.newPage();
      if (options.cpuSlowdown) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.cpuSlowdown });
      }
      return drivenPage(page, url, { press: (chord) => page.keyboard.press(chord), close: () => context.close() });
    },
    close: () => opened.close(),
  };
}
