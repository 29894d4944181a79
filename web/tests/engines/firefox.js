// @ts-check
// Firefox: Debian's firefox-esr, driven by puppeteer-core over WebDriver
// BiDi (Firefox refuses CDP).

import puppeteer from 'puppeteer-core';
import { STEP_LIMIT_MS, findProgram, cannotStart, drivenPage, onlyViewport } from './common.js';

export const name = 'firefox';
const NAME = 'Firefox';
const PACKAGE = 'firefox-esr';

/** @returns {Promise<import('./common.js').Browser<import('puppeteer-core').Page>>} */
export async function launch() {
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
  const opened = browser;
  const version = await opened.version();
  return {
    version: version.replace(/^firefox\//i, 'Firefox '),
    async open(url, options = {}) {
      onlyViewport(NAME, options);
      const context = await opened.createBrowserContext();
      const page = await context.newPage();
      page.setDefaultTimeout(STEP_LIMIT_MS);
      if (options.viewport) await page.setViewport(options.viewport);
      // Puppeteer presses one key at a time: the modifiers are held down
      // around the last.
      /** @param {string} chord */
      async function press(chord) {
        const modifiers = /** @type {import('puppeteer-core').KeyInput[]} */ (chord.split('+'));
        const key = /** @type {import('puppeteer-core').KeyInput} */ (modifiers.pop());
        for (const modifier of modifiers) await page.keyboard.down(modifier);
        // Over BiDi, puppeteer 24 knows the space bar only by its character.
        await page.keyboard.press(key === /** @type {string} */ ('Space') ? ' ' : key);
        for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
      }
      return drivenPage(page, url, { press, close: () => context.close() });
    },
    close: () => opened.close(),
  };
}
