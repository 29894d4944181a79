// What every web test shares: the paths the build hands them, and running a
// program through pipes with its clock frozen at the moment the page's clock
// is frozen at, so that the native program and the module draw the same
// trees.
'use strict';

const { spawnSync } = require('node:child_process');

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

// 2026-01-01 00:00:00 UTC.
const FROZEN_MS = 1767225600000;
// faketime also freezes the monotonic clock unless told not to, and Node's
// timers would then never fire.
const FROZEN_ENV = { ...process.env, TZ: 'UTC', FAKETIME_DONT_FAKE_MONOTONIC: '1' };

// The command line and environment that run program (an array: the command
// and its arguments) with the clock frozen.
function frozen(program) {
  const [command, ...args] = [required('TREVIKO_FAKETIME'), '-f', '2026-01-01 00:00:00', ...program];
  return { command, args, env: FROZEN_ENV };
}

// One whole run of program on input; standard output may go to a file
// descriptor instead of the pipe.
function runFrozen(program, input, stdout = 'pipe') {
  const { command, args, env } = frozen(program);
  return spawnSync(command, args, {
    input,
    env,
    stdio: ['pipe', stdout, 'pipe'],
    maxBuffer: 1 << 28,
    timeout: 20000,
  });
}

module.exports = { required, FROZEN_MS, frozen, runFrozen };
