// @ts-check
// ESLint's rules for the web side's JavaScript: its recommended set, with
// each folder's globals; layout is Prettier's (web/.prettierrc.json), so
// the rules about layout are off.
import js from '@eslint/js';
import prettier from 'eslint-config-prettier';
import globals from 'globals';

export default [
  // generated/ is written by tools/note_vocabulary, never by hand.
  { ignores: ['node_modules/', 'generated/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // A name starting with _ is unused on purpose.
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', caughtErrors: 'none' }],
      // A terminal's line discipline, and its tests, match control
      // characters on purpose.
      'no-control-regex': 'off',
    },
  },
  // The page's modules, bundled for the browser.
  { files: ['page/**/*.js'], languageOptions: { sourceType: 'module', globals: globals.browser } },
  // The build's tools, the tests and the benchmarks, under Node.js, as ES
  // modules but for the inliner; the tests' and benchmarks' functions that
  // run in the page see its globals.
  { files: ['tools/inline_page.js'], languageOptions: { sourceType: 'commonjs' } },
  {
    files: ['tools/**', 'tests/**', 'bench/**', '*.mjs'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    files: ['tests/**', 'bench/**'],
    languageOptions: { globals: { ...globals.browser, runTreviko: 'writable' } },
    // The tutor's texts, matched as written: a prompt ends in two spaces.
    rules: { 'no-regex-spaces': 'off' },
  },
  // Inside the module emscripten makes: its runtime's names that
  // module_io.js uses (see there).
  {
    files: ['module_io.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        Module: 'readonly',
        HEAPU8: 'readonly',
        getBinary: 'readonly',
        wasmBinaryFile: 'readonly',
      },
    },
  },
  // After the module, in a page and under Node.js.
  {
    files: ['run_treviko.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...globals.node, createTreviko: 'readonly' },
    },
  },
  prettier,
];
