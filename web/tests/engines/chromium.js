// Chromium: Debian's chromium, driven by playwright-core.
'use strict';

const { chromium } = require('playwright-core');
const { FROZEN_MS } = require('../frozen.js');
const { STEP_LIMIT_MS, findProgram, cannotStart, drivenPage } = require('./common.js');

const NAME = 'Chromium';
const PACKAGE = 'chromium';

const executable = () =>
  findProgram({ engine: NAME, pkg: PACKAGE, variable: 'TREVIKO_CHROMIUM', names: ['chromium', 'chromium-browser'] });

// Chromium kept off the network: this machine's is closed, and the page
// must need none of it.
const NETWORK_FLAGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-gpu',
  '--disable-quic',
];

// Headless Chromium, off the network. Playwright itself turns the sandbox
// off.
function launchBrowser() {
  return chromium.launch({
    executablePath: executable(),
    headless: true,
    timeout: STEP_LIMIT_MS,
    args: NETWORK_FLAGS,
  });
}

// A page whose clock stands still at FROZEN_MS from before its scripts
// run, for the tests that use playwright directly.
async function openPage(browser, url, { viewport = { width: 1000, height: 1100 }, init } = {}) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript((frozen) => {
    Date.now = () => frozen;
  }, FROZEN_MS);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(url);
  return { context, page, requests, errors };
}

async function launch() {
  executable();
  let browser;
  try {
    browser = await launchBrowser();
  } catch (error) {
    throw cannotStart(NAME, PACKAGE, error);
  }
  return {
    version: `Chromium ${browser.version()}`,
    async open(url, { viewport }) {
      const context = await browser.newContext({ viewport });
      context.setDefaultTimeout(STEP_LIMIT_MS);
      const page = await context.newPage();
      return drivenPage(page, url, { press: (chord) => page.keyboard.press(chord), close: () => context.close() });
    },
    close: () => browser.close(),
  };
}

module.exports = { name: 'chromium', launch, launchBrowser, openPage, executable, NETWORK_FLAGS };
