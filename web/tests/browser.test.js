// The page's browser tests in one engine, named by TREVIKO_ENGINE
// (chromium, firefox or webkit): the cases are page_cases.js's, the same
// in every engine.
'use strict';

const { pageCases } = require('./page_cases.js');

const ENGINES = {
  chromium: './engines/chromium.js',
  firefox: './engines/firefox.js',
  webkit: './engines/webkit.js',
};

const chosen = process.env.TREVIKO_ENGINE;
if (!ENGINES[chosen])
  throw new Error(`TREVIKO_ENGINE is ${chosen || 'not set'}; one of ${Object.keys(ENGINES).join(', ')}`);
pageCases(require(ENGINES[chosen]));
