// @ts-check
// What every web test shares: the paths the build hands them, and running a
// program through pipes with its clock frozen at the moment the page's clock
// is frozen at, so that the native program and the module draw the same
// trees.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

/**
 * @param {string} name
 * @returns {string}
 */
export function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

// 2026-01-01 00:00:00 UTC.
export const FROZEN_MS = 1767225600000;

// The clock is frozen by preloading Debian's libfaketime. It would freeze
// the monotonic clock too, and Node's timers would then never fire.
function frozenEnv() {
  const library = required('TREVIKO_LIBFAKETIME');
  if (!fs.existsSync(library)) {
    throw new Error(`${library} is missing: install Debian's package libfaketime (tools/bootstrap does)`);
  }
  return {
    ...process.env,
    TZ: 'UTC',
    LD_PRELOAD: library,
    FAKETIME: '2026-01-01 00:00:00',
    FAKETIME_DONT_FAKE_MONOTONIC: '1',
  };
}

// Preloaded into Node.js, the library leaves a semaphore and a shared memory
// object named with the process id behind in /dev/shm; they would pile up
// run after run. Called once the child has ended.
/** @param {number | undefined} pid */
function removeLeftovers(pid) {
  if (!pid) return;
  for (const name of [`sem.faketime_sem_${pid}`, `faketime_shm_${pid}`]) {
    fs.rmSync(path.join('/dev/shm', name), { force: true });
  }
}

// The command line and environment that run program (an array: the command
// and its arguments) with the clock frozen. Whoever starts it calls
// removeLeftovers with its process id once it has ended, as spawnFrozen and
// runFrozen do.
/** @param {string[]} program */
function frozen([command, ...args]) {
  return { command, args, env: frozenEnv() };
}

// program started with the clock frozen; options as child_process.spawn's.
/**
 * @param {string[]} program
 * @param {import('node:child_process').SpawnOptions} [options]
 */
export function spawnFrozen(program, options = {}) {
  const { command, args, env } = frozen(program);
  const child = spawn(command, args, { ...options, env });
  child.on('exit', () => removeLeftovers(child.pid));
  return child;
}

// One whole run of program on input; standard output may go to a file
// descriptor instead of the pipe, which takes up to a gigabyte: the random
// typing's runs of megabyte pastes at the menu make hundreds of megabytes.
/**
 * @param {string[]} program
 * @param {Buffer | string} input
 * @param {import('node:child_process').IOType | number} [stdout]
 */
export function runFrozen(program, input, stdout = 'pipe') {
  const { command, args, env } = frozen(program);
  const result = spawnSync(command, args, {
    input,
    env,
    stdio: ['pipe', stdout, 'pipe'],
    maxBuffer: 1 << 30,
    timeout: 20000,
  });
  removeLeftovers(result.pid);
  return result;
}
