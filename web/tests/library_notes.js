// @ts-check
// The notes the built library (treviko.js in the site) gives for one run
// of typed input, its clock some seconds past the frozen moment, so that
// each second draws its own tree and node; each note checked as the page
// checks it.
import { createRequire } from 'node:module';
import path from 'node:path';
import { required, FROZEN_MS } from './frozen.js';
import { parseNote } from '../page/core/notes.js';

/**
 * @param {string} input the whole input, given at the first read
 * @param {number} [second]
 * @returns {Promise<import('../page/core/notes.js').TrevikoNote[]>}
 */
export async function libraryNotes(input, second = 0) {
  const { runTreviko } = createRequire(import.meta.url)(path.join(required('TREVIKO_SITE'), 'treviko.js'));
  const now = Date.now;
  Date.now = () => FROZEN_MS + second * 1000;
  /** @type {import('../page/core/notes.js').TrevikoNote[]} */
  const notes = [];
  let given = false;
  try {
    await runTreviko({
      note: (/** @type {unknown} */ value) => {
        const note = parseNote(value);
        if (note) notes.push(note);
      },
      read: async () => {
        const chunk = given ? '' : input;
        given = true;
        return new TextEncoder().encode(chunk);
      },
      write: () => true,
    });
  } finally {
    Date.now = now;
  }
  return notes;
}
