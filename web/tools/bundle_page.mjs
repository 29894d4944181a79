#!/usr/bin/env node
// @ts-check
// Makes the site's scripts and stylesheets: each entry point in the page's
// folder, bundled with everything it imports, minified, into a file of the
// same name in the site. Scripts come out as classic scripts (an IIFE), not
// modules: a browser refuses module scripts from a page opened from disk.
//
//   node bundle_page.mjs [--course-package] PAGE_DIR SITE_DIR DEPFILE ENTRY...
//
// --course-package makes the course package's build of the page, which
// tells a course platform what the page hears (see coursePackage below). The site's bundles are made from the
// page's modules alone, the same bytes as if the package did not exist:
// they never look for a platform.
// DEPFILE gets every file the bundles were made from, for the build to
// know when to make them again. An import that cannot be resolved fails,
// naming the file and line that asks for it.
import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';

// In the package, the tally that page.js makes also tells the platform
// what it hears: course/course_page.js makes it, from widgets/tally.js's own.
/** @type {esbuild.Plugin} */
const coursePackage = {
  name: 'course-package',
  setup(build) {
    build.onResolve({ filter: /^\.\/widgets\/tally\.js$/ }, ({ importer, resolveDir }) =>
      path.basename(importer) === 'page.js' ? { path: path.join(resolveDir, 'course', 'course_page.js') } : undefined,
    );
  },
};

/**
 * @param {string[]} args
 * @returns {Promise<number>}
 */
async function main(args) {
  const forPackage = args[0] === '--course-package';
  const [pageDir, siteDir, depfile, ...entries] = forPackage ? args.slice(1) : args;
  if (!pageDir || !siteDir || !depfile || entries.length === 0) {
    console.error('usage: bundle_page.mjs [--course-package] PAGE_DIR SITE_DIR DEPFILE ENTRY...');
    return 2;
  }
  let result;
  try {
    result = await esbuild.build({
      absWorkingDir: path.resolve(pageDir),
      entryPoints: entries,
      outdir: path.resolve(siteDir),
      outbase: '.',
      bundle: true,
      minify: true,
      format: 'iife',
      plugins: forPackage ? [coursePackage] : [],
      metafile: true,
      logLevel: 'warning',
    });
  } catch {
    // esbuild has printed the errors, each with its file and line.
    return 1;
  }
  if (result.warnings.length > 0) return 1;
  const root = path.resolve(pageDir);
  const inputs = Object.keys(result.metafile.inputs).map((input) => path.resolve(root, input));
  const outputs = entries.map((entry) => path.resolve(siteDir, entry));
  const escape = (/** @type {string} */ file) => file.replace(/([ #$\\])/g, '\\$1');
  fs.writeFileSync(depfile, `${outputs.map(escape).join(' ')}: ${inputs.map(escape).join(' ')}\n`);
  return 0;
}

process.exitCode = await main(process.argv.slice(2));
