#!/usr/bin/env node
// @ts-check
// Minifies one classic script as it is, with no bundling: its top-level
// names, which are globals, stay as they are, and its comments go.
//
//   node minify_script.mjs INPUT OUTPUT
import * as esbuild from 'esbuild';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: minify_script.mjs INPUT OUTPUT');
  process.exitCode = 2;
} else {
  try {
    const result = await esbuild.build({
      entryPoints: [input],
      outfile: output,
      minify: true,
      bundle: false,
      logLevel: 'warning',
    });
    process.exitCode = result.warnings.length > 0 ? 1 : 0;
  } catch {
    // esbuild has printed the errors, each with its file and line.
    process.exitCode = 1;
  }
}
