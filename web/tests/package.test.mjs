// The site as an npm package: packed, installed from the tarball into a
// scratch prefix, and its bin run through a plain pipe as a student would
// run it, against the native program.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { required, runFrozen } from './frozen.js';

const SITE = required('TREVIKO_SITE');
const NPM = required('TREVIKO_NPM');

test('npm pack and install give a treviko command that runs the tutor', (t) => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'treviko-package-'));
  t.after(() => fs.rmSync(scratch, { recursive: true, force: true }));
  const copy = path.join(scratch, 'site');
  const prefix = path.join(scratch, 'prefix');
  fs.cpSync(SITE, copy, { recursive: true });
  // The package has no dependencies: nothing here needs the network, and
  // npm's cache stays in the scratch folder.
  const npm = (/** @type {string[]} */ args, /** @type {string} */ cwd) =>
    execFileSync(NPM, [...args, '--offline', '--no-audit', '--no-fund', '--no-update-notifier'], {
      cwd,
      env: { ...process.env, npm_config_cache: path.join(scratch, 'cache') },
      encoding: 'utf8',
    });

  const [packed] = JSON.parse(npm(['pack', '--json'], copy));
  // Everything the site holds goes into the package.
  assert.deepEqual(
    packed.files.map((/** @type {{ path: string }} */ file) => file.path).sort(),
    fs.readdirSync(SITE).sort(),
  );

  npm(['install', '--global', '--prefix', prefix, path.join(copy, packed.filename)], scratch);
  const input = '3\nx\n6\nqp q\nq\n7\n';
  const [installed, native] = [path.join(prefix, 'bin', 'treviko'), required('TREVIKO_NATIVE')].map((program) =>
    runFrozen([program], input),
  );
  assert.equal(installed.stderr.toString(), '');
  assert.equal(installed.status, 0);
  assert.equal(native.status, 0);
  assert.ok(installed.stdout.equals(native.stdout), 'the outputs differ');
});
