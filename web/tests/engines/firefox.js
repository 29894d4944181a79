// Firefox: Debian's firefox-esr, driven by puppeteer-core over WebDriver
// BiDi (Firefox refuses CDP).
'use strict';

const puppeteer = require('puppeteer-core');
const { STEP_LIMIT_MS, findProgram, cannotStart, drivenPage } = require('./common.js');

const NAME = 'Firefox';
const PACKAGE = 'firefox-esr';

async function launch() {
  const executablePath = findProgram({
    engine: NAME,
    pkg: PACKAGE,
    variable: 'TREVIKO_FIREFOX',
    names: ['firefox-esr', 'firefox'],
  });
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath,
      headless: true,
      timeout: STEP_LIMIT_MS,
      protocolTimeout: STEP_LIMIT_MS,
    });
  } catch (error) {
    throw cannotStart(NAME, PACKAGE, error);
  }
  const version = await browser.version();
  return {
    version: version.replace(/^firefox\//i, 'Firefox '),
    async open(url, { viewport }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      page.setDefaultTimeout(STEP_LIMIT_MS);
      await page.setViewport(viewport);
      // Puppeteer presses one key at a time: the modifiers are held down
      // around the last.
      async function press(chord) {
        const modifiers = chord.split('+');
        const key = modifiers.pop();
        for (const modifier of modifiers) await page.keyboard.down(modifier);
        // Over BiDi, puppeteer 24 knows the space bar only by its character.
        await page.keyboard.press(key === 'Space' ? ' ' : key);
        for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
      }
      return drivenPage(page, url, { press, close: () => context.close() });
    },
    close: () => browser.close(),
  };
}

module.exports = { name: 'firefox', launch };
