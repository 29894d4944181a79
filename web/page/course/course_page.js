// @ts-check
// The course package's page: where a course platform's SCORM 1.2 runtime
// is found, the session's tally also tells it the verdicts, and the page
// says once, quietly, under the tally, when the platform did not take
// them. Only the package's build of the page has this module (see
// tools/bundle_page.mjs); the site's and the one file's never look for a
// platform.
import { findCourseApi } from './course_api.js';
import { element } from '../widgets/elements.js';
import { createCourseReport } from './course_report.js';
import { createTally as createPageTally } from '../widgets/tally.js';

/** What the page says when the platform refused a call, whichever. */
export const REFUSED = 'The course did not take the score.';

/**
 * The line that says so, kept just under the tally as the page moves the
 * tally from one view's place to the other's.
 * @param {HTMLElement} tallyElement
 */
function sayRefused(tallyElement) {
  const line = element('p', 'hint course-refused', REFUSED);
  const keepUnder = () => {
    if (tallyElement.nextElementSibling !== line) tallyElement.after(line);
  };
  keepUnder();
  const moves = new MutationObserver(keepUnder);
  for (const place of document.querySelectorAll('.tally-place')) moves.observe(place, { childList: true });
}

/**
 * The session's tally, as tally.js makes it, telling the platform what it
 * hears as well where there is a platform. The package's build of page.js
 * takes this in place of tally.js's.
 * @param {HTMLElement} tallyElement where the tally is shown
 * @returns {import('../widgets/tally.js').Tally}
 */
export function createTally(tallyElement) {
  const tally = createPageTally(tallyElement);
  const api = findCourseApi(window);
  if (!api) return tally;
  let said = false;
  const report = createCourseReport(api, {
    now: () => performance.now(),
    later: (work) => setTimeout(work),
    refused() {
      if (said) return;
      said = true;
      sayRefused(tallyElement);
    },
  });
  // The page closing ends the session for the platform, as 7 or the end of
  // input do.
  addEventListener('pagehide', () => report.end());
  return {
    verdict(note) {
      tally.verdict(note);
      report.note(note);
    },
    end() {
      tally.end();
      report.end();
    },
    clear() {
      tally.clear();
      report.begin();
    },
    get counts() {
      return tally.counts;
    },
  };
}
