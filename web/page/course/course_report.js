// @ts-check
// A session's verdicts told to the course platform, in SCORM 1.2's data
// model: after each verdict the score so far (the percentage of questions
// answered right), the question as an interaction and the lesson as
// incomplete; at the session's end the lesson completed and the time it
// took. It hears the verdict notes the page hears and judges nothing
// itself.
//
// The platform is another program, and may refuse anything: every call's
// result is checked and a refusal goes no further than `refused`, which the
// page turns into a quiet line. Nothing is called before LMSInitialize has
// succeeded, and nothing after LMSFinish, which is called once. Only the
// first session after the page loads is reported: after LMSFinish the
// platform takes nothing more from this page, and a new attempt is the
// student opening the activity again.

/** @typedef {import('./course_api.js').CourseApi} CourseApi */

// SCORM 1.2's longest CMIString255 and identifier. Counted in UTF-16 code
// units, as platforms written in JavaScript count them, which never makes
// more characters than the standard's count either.
const LONGEST = 255;

/**
 * The answer as the student typed it, as valid text the platform can keep:
 * each control character (a NUL among them) and each half of a broken
 * surrogate pair as U+FFFD, clipped to LONGEST code units without cutting
 * a character in two. The verdict note holds the line's first bytes, and
 * bytes that are not UTF-8 arrive as U+FFFD already.
 * @param {string} answer
 */
export function responseText(answer) {
  const text = answer
    .slice(0, LONGEST + 1)
    .replace(
      /[\u0000-\u001f\u007f-\u009f]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g,
      '\ufffd',
    );
  if (text.length <= LONGEST) return text;
  // A pair of code units that the cut would split goes, whole.
  return text.slice(0, /[\ud800-\udbff]/.test(text[LONGEST - 1]) ? LONGEST - 1 : LONGEST);
}

/**
 * A question's interaction identifier: its ordinal in the session, its
 * topic and its number in the exercise, such as "q3-government-2", with
 * nothing but letters, digits and hyphens.
 * @param {number} ordinal
 * @param {import('../core/notes.js').Asked} asked
 */
export function interactionId(ordinal, { topic, number }) {
  return `q${ordinal}-${topic}-${number}`.replace(/[^A-Za-z0-9-]/g, '-').slice(0, LONGEST);
}

/**
 * A duration in SCORM 1.2's CMITimespan, HHHH:MM:SS.SS, at most
 * 9999:59:59.99.
 * @param {number} ms
 */
export function timespan(ms) {
  const centis = Math.min(Math.max(0, Math.round(ms / 10)), 10000 * 360000 - 1);
  /** @type {(value: number, digits: number) => string} */
  const pad = (value, digits) => String(value).padStart(digits, '0');
  const hours = Math.floor(centis / 360000);
  const minutes = Math.floor(centis / 6000) % 60;
  const seconds = Math.floor(centis / 100) % 60;
  return `${pad(hours, 4)}:${pad(minutes, 2)}:${pad(seconds, 2)}.${pad(centis % 100, 2)}`;
}

/**
 * @typedef {object} CourseReportHost
 * @property {() => number} now a clock in milliseconds, for the session's time
 * @property {(work: () => void) => void} later runs `work` in a task of its own, after the tutor's
 * @property {() => void} refused the platform refused a call, or failed in it
 *
 * @typedef {object} CourseReport
 * @property {(note: import('../core/notes.js').TrevikoNote) => void} note hears a note of the session
 * @property {() => void} begin a session begins; one after the first ends the first
 * @property {() => void} end the session, or the page, has ended
 */

/**
 * Initializes the platform's runtime at once, and reports the first session.
 * @param {CourseApi} api
 * @param {CourseReportHost} host
 * @returns {CourseReport}
 */
export function createCourseReport(api, { now, later, refused }) {
  let open = false;
  let sessions = 0;
  let asked = 0;
  let right = 0;
  /** @type {{ id: string, response: string, result: 'correct' | 'wrong' }[]} */
  let waiting = [];
  let flushing = false;

  /**
   * One call of the runtime, its result checked: "true", and no error code
   * after it but after LMSFinish, when nothing more may be called.
   * @param {() => unknown} call
   * @param {boolean} [last]
   */
  function checked(call, last = false) {
    let taken = false;
    try {
      taken = String(call()) === 'true' && (last || Number(api.LMSGetLastError()) === 0);
    } catch {
      // A runtime that throws has refused as surely as one that says "false".
    }
    if (!taken) refused();
    return taken;
  }

  /** @type {(element: string, value: string) => void} */
  const set = (element, value) => void checked(() => api.LMSSetValue(element, value));

  // The verdicts heard since the last call, with the score they make.
  /** @param {boolean} commit */
  function flush(commit) {
    flushing = false;
    if (!open || waiting.length === 0) return;
    const first = asked - waiting.length;
    for (const [index, { id, response, result }] of waiting.entries()) {
      const n = `cmi.interactions.${first + index}.`;
      set(`${n}id`, id);
      set(`${n}type`, 'fill-in');
      set(`${n}student_response`, response);
      set(`${n}result`, result);
    }
    waiting = [];
    set('cmi.core.score.raw', String(Math.round((right * 1000) / asked) / 10));
    set('cmi.core.score.min', '0');
    set('cmi.core.score.max', '100');
    set('cmi.core.lesson_status', 'incomplete');
    if (commit) checked(() => api.LMSCommit(''));
  }

  const started = now();
  open = checked(() => api.LMSInitialize(''));

  function end() {
    if (!open) return;
    flush(false);
    set('cmi.core.lesson_status', 'completed');
    set('cmi.core.session_time', timespan(now() - started));
    checked(() => api.LMSCommit(''));
    open = false;
    checked(() => api.LMSFinish(''), true);
  }

  return {
    note(note) {
      if (!open || sessions !== 1 || note.kind !== 'verdict') return;
      asked += 1;
      if (note.correct) right += 1;
      waiting.push({
        id: interactionId(asked, note),
        response: responseText(note.answer),
        result: note.correct ? 'correct' : 'wrong',
      });
      // A paste answers many questions between two tasks: one round of
      // calls takes them all.
      if (!flushing) {
        flushing = true;
        later(() => flush(true));
      }
    },
    begin() {
      sessions += 1;
      if (sessions > 1) end();
    },
    end,
  };
}
