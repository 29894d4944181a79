// @ts-check
// Finding the course platform's runtime as SCORM 1.2's content does: up the
// parents, then up the opener's, past windows of another origin, no more
// than seven levels up, and only an object with every function the
// package calls.
import test from 'node:test';
import assert from 'node:assert/strict';
import { findCourseApi } from '../page/course/course_api.js';

const api = () => ({
  LMSInitialize: () => 'true',
  LMSSetValue: () => 'true',
  LMSCommit: () => 'true',
  LMSFinish: () => 'true',
  LMSGetLastError: () => '0',
});

/**
 * A window as far as the search sees one: its API, its parent (itself at
 * the top) and its opener; one of another origin throws on reading API.
 * @param {{ API?: unknown, parent?: any, opener?: any, foreign?: boolean }} [parts]
 * @returns {any}
 */
function windowOf({ API, parent, opener = null, foreign = false } = {}) {
  const win = { opener };
  Object.defineProperty(win, 'API', {
    get() {
      if (foreign) throw new DOMException('Blocked a frame with origin', 'SecurityError');
      return API;
    },
  });
  Object.defineProperty(win, 'parent', { value: parent ?? win });
  return win;
}

/**
 * `count` windows, each the parent of the one before, the last with `top`'s parts.
 * @param {number} count
 * @param {Parameters<typeof windowOf>[0]} [top]
 */
function chainUnder(count, top) {
  let win = windowOf(top);
  for (let level = 1; level < count; level += 1) win = windowOf({ parent: win });
  return win;
}

test('the runtime where SCORM 1.2 content looks for it, and nowhere else', () => {
  const found = api();
  const cases = [
    { name: 'on the page itself', self: windowOf({ API: found }), api: found },
    { name: 'two frames up', self: chainUnder(3, { API: found }), api: found },
    { name: 'seven levels up', self: chainUnder(8, { API: found }), api: found },
    { name: 'eight levels up is too far', self: chainUnder(9, { API: found }), api: null },
    {
      name: 'past a frame of another origin',
      self: windowOf({ parent: windowOf({ foreign: true, parent: windowOf({ API: found }) }) }),
      api: found,
    },
    { name: 'on the opener', self: windowOf({ opener: windowOf({ API: found }) }), api: found },
    { name: "on the opener's parent", self: windowOf({ opener: chainUnder(2, { API: found }) }), api: found },
    {
      name: "the parents' before the opener's",
      self: windowOf({ parent: windowOf({ API: found }), opener: windowOf({ API: api() }) }),
      api: found,
    },
    { name: 'an API short of a function is none', self: windowOf({ API: { ...api(), LMSCommit: 'no' } }), api: null },
    { name: 'no API anywhere', self: chainUnder(3, { opener: chainUnder(2) }), api: null },
  ];
  for (const c of cases) assert.equal(findCourseApi(c.self), c.api, c.name);
});

test('an opener that may not even be named, and a loop of windows, end the search', () => {
  const self = windowOf();
  Object.defineProperty(self, 'opener', {
    get() {
      throw new DOMException('Blocked', 'SecurityError');
    },
  });
  assert.equal(findCourseApi(self), null);

  /** @type {any} */
  const a = { API: undefined, opener: null };
  /** @type {any} */
  const b = { API: undefined, opener: null, parent: a };
  a.parent = b;
  assert.equal(findCourseApi(a), null);
});
