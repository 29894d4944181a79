// @ts-check
// The page's folders stand in floors, and a module imports only from its
// own folder or one on a floor below, types included: so no circle runs
// between folders, and a folder can be read knowing only those under it.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const PAGE = path.join(import.meta.dirname, '..', 'page');

// Bottom first; two folders on one floor import nothing of each other. The
// page's own folder, with the bundles' entry points, is the top.
const FLOORS = [['core'], ['session'], ['widgets'], ['transcript', 'walk'], ['plain', 'terminal'], ['course'], ['.']];

/** @type {Map<string, number>} */
const floorOf = new Map(FLOORS.flatMap((folders, floor) => folders.map((folder) => [folder, floor])));

/** @param {string} dir @returns {string[]} every module under it */
const modules = (dir) =>
  fs
    .readdirSync(dir, { withFileTypes: true })
    .flatMap((entry) =>
      entry.isDirectory()
        ? modules(path.join(dir, entry.name))
        : entry.name.endsWith('.js')
          ? [path.join(dir, entry.name)]
          : [],
    );

// Imports and the types' import() alike, of a module by its path.
const IMPORT = /(?:from\s+|import\(\s*)['"](\.{1,2}\/[^'"]+)['"]/g;

test("every import in the page's folders is from its own folder or one on a floor below", () => {
  /** @type {string[]} */
  const upward = [];
  for (const file of modules(PAGE)) {
    const folder = path.relative(PAGE, path.dirname(file)) || '.';
    const floor = floorOf.get(folder);
    assert.notEqual(floor, undefined, `${folder}: a folder on no floor`);
    for (const [, specifier] of fs.readFileSync(file, 'utf8').matchAll(IMPORT)) {
      const target = path.relative(PAGE, path.resolve(path.dirname(file), specifier));
      // What lies outside the page's folder (the library's declarations) is below it all.
      if (target.startsWith('..')) continue;
      const to = path.dirname(target);
      const below = /** @type {number} */ (floorOf.get(to)) < /** @type {number} */ (floor);
      if (to !== folder && !below) upward.push(`${path.relative(PAGE, file)} imports ${target}`);
    }
  }
  assert.deepEqual(upward, []);
});
