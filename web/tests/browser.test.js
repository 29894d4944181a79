// @ts-check
// The page's browser tests in one engine, named by TREVIKO_ENGINE
// (chromium, firefox or webkit): the cases are page_cases.js's, the same
// in every engine.

import { pageCases } from './page_cases.js';

/** @type {{ [name: string]: () => Promise<import('./engines/common.js').Engine> }} */
const ENGINES = {
  chromium: () => import('./engines/chromium.js'),
  firefox: () => import('./engines/firefox.js'),
  webkit: () => import('./engines/webkit.js'),
};

const chosen = process.env.TREVIKO_ENGINE || '';
if (!Object.hasOwn(ENGINES, chosen))
  throw new Error(`TREVIKO_ENGINE is ${chosen || 'not set'}; one of ${Object.keys(ENGINES).join(', ')}`);
pageCases(await ENGINES[chosen]());
