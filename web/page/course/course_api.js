// @ts-check
// The course platform's SCORM 1.2 runtime, found as the standard's content
// finds it: an object named API on this window or one of its parents, and
// failing that on the window that opened this one or its parents. A
// platform that opens the content in a frame of its player puts it a level
// or two up; a platform that opens it in a window of its own puts it on the
// opener. A window of another origin cannot be read: the search goes on
// past it as past one without an API.

/**
 * The runtime's functions the package calls; every one returns a string,
 * "true" or "false" for the first four.
 * @typedef {object} CourseApi
 * @property {(empty: '') => string} LMSInitialize
 * @property {(element: string, value: string) => string} LMSSetValue
 * @property {(empty: '') => string} LMSCommit
 * @property {(empty: '') => string} LMSFinish
 * @property {() => string} LMSGetLastError
 */

// How many windows up from each start the search goes, as the standard's
// sample does: no platform nests its player deeper, and a loop of
// windows, however made, ends here.
const LEVELS = 7;

const FUNCTIONS = /** @type {const} */ (['LMSInitialize', 'LMSSetValue', 'LMSCommit', 'LMSFinish', 'LMSGetLastError']);

/**
 * The API object on `win`, if it is one: every function above is there.
 * @param {Window} win
 * @returns {CourseApi | null}
 */
function apiOn(win) {
  try {
    const api = /** @type {Record<string, Record<string, unknown> | undefined>} */ (/** @type {unknown} */ (win)).API;
    if (api && FUNCTIONS.every((name) => typeof api[name] === 'function')) return /** @type {CourseApi} */ (api);
  } catch {
    // A window of another origin: no API for this page there.
  }
  return null;
}

/**
 * The first API on `start` or a parent of it, at most LEVELS up.
 * @param {Window | null} start
 */
function apiAbove(start) {
  let win = start;
  for (let level = 0; win && level <= LEVELS; level += 1) {
    const api = apiOn(win);
    if (api) return api;
    if (win.parent === win) break;
    win = win.parent;
  }
  return null;
}

/**
 * The platform's API for the window `self`, or null where there is none.
 * @param {Window} self
 * @returns {CourseApi | null}
 */
export function findCourseApi(self) {
  let opener = null;
  try {
    opener = self.opener;
  } catch {
    // An opener on another origin may refuse even being named.
  }
  return apiAbove(self) ?? apiAbove(opener);
}
