// @ts-check
// The course package's report, against a runtime that logs every call: the
// calls in SCORM 1.2's order (nothing before LMSInitialize or after
// LMSFinish, which comes once), the values in its forms, and a runtime
// that refuses, or throws, heard as refused and nothing more.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createCourseReport, interactionId, responseText, timespan } from '../page/course/course_report.js';

/**
 * A runtime whose every call is logged as [name, ...arguments]; `answer`
 * gives each call's result.
 * @param {(name: string) => string} [answer]
 */
function loggingApi(answer = (name) => (name === 'LMSGetLastError' ? '0' : 'true')) {
  /** @type {string[][]} */
  const calls = [];
  /** @param {string} name */
  const logged =
    (name) =>
    (/** @type {string[]} */ ...args) => {
      calls.push([name, ...args]);
      return answer(name);
    };
  const api = {
    LMSInitialize: logged('LMSInitialize'),
    LMSSetValue: logged('LMSSetValue'),
    LMSCommit: logged('LMSCommit'),
    LMSFinish: logged('LMSFinish'),
    LMSGetLastError: logged('LMSGetLastError'),
  };
  return { api, calls, set: () => calls.filter(([name]) => name === 'LMSSetValue').map(([, ...pair]) => pair) };
}

/**
 * @param {import('../page/core/notes.js').Topic} topic
 * @param {number} number
 * @param {boolean} correct
 * @param {string} answer the line as typed
 * @returns {import('../page/core/notes.js').VerdictNote}
 */
const verdict = (topic, number, correct, answer) => ({
  kind: 'verdict',
  topic,
  number,
  node: 'y',
  correct,
  right: [],
  yours: [],
  wrong: [],
  answer,
  feedback: '',
});

/** A report whose later work waits until run() and whose clock is set by hand. */
function reportOn(/** @type {ReturnType<typeof loggingApi>['api']} */ api) {
  /** @type {(() => void)[]} */
  const tasks = [];
  const clock = { ms: 1000 };
  let refusals = 0;
  const report = createCourseReport(api, {
    now: () => clock.ms,
    later: (work) => tasks.push(work),
    refused: () => (refusals += 1),
  });
  return { report, clock, run: () => tasks.splice(0).forEach((work) => work()), refusals: () => refusals };
}

test('a session: LMSInitialize first, the verdicts a round of calls a task, the end once, LMSFinish last', () => {
  const runtime = loggingApi();
  const { report, clock, run, refusals } = reportOn(runtime.api);
  assert.deepEqual(runtime.calls, [['LMSInitialize', ''], ['LMSGetLastError']], 'initialized at once');
  report.begin();
  report.note({ kind: 'question', topic: 'sister', number: 1, node: 'y', prompt: '' });
  report.note(verdict('sister', 1, true, 'd'));
  report.note(verdict('government', 2, false, 'kp  k'));
  assert.equal(runtime.calls.length, 2, 'nothing called while the tutor is answering');
  run();
  report.note(verdict('c-command', 1, true, ''));
  run();
  clock.ms += 3723456;
  report.end();
  report.end();
  report.note(verdict('sister', 1, true, 'd'));
  report.begin();
  run();

  const interaction = (/** @type {number} */ n, /** @type {string[]} */ [id, response, result]) => [
    [`cmi.interactions.${n}.id`, id],
    [`cmi.interactions.${n}.type`, 'fill-in'],
    [`cmi.interactions.${n}.student_response`, response],
    [`cmi.interactions.${n}.result`, result],
  ];
  /** @param {string} raw */
  const score = (raw) => [
    ['cmi.core.score.raw', raw],
    ['cmi.core.score.min', '0'],
    ['cmi.core.score.max', '100'],
    ['cmi.core.lesson_status', 'incomplete'],
  ];
  assert.deepEqual(runtime.set(), [
    ...interaction(0, ['q1-sister-1', 'd', 'correct']),
    ...interaction(1, ['q2-government-2', 'kp  k', 'wrong']),
    ...score('50'),
    ...interaction(2, ['q3-c-command-1', '', 'correct']),
    ...score('66.7'),
    ['cmi.core.lesson_status', 'completed'],
    ['cmi.core.session_time', '0001:02:03.46'],
  ]);
  const names = runtime.calls.map(([name]) => name).filter((name) => name !== 'LMSGetLastError');
  assert.deepEqual(
    names.filter((name) => name !== 'LMSSetValue'),
    ['LMSInitialize', 'LMSCommit', 'LMSCommit', 'LMSCommit', 'LMSFinish'],
  );
  assert.equal(runtime.calls.at(-1)?.[0], 'LMSFinish', 'nothing after LMSFinish, not even LMSGetLastError');
  assert.equal(refusals(), 0);
});

test('a second session ends the first for the platform, and is not reported', () => {
  const runtime = loggingApi();
  const { report, run } = reportOn(runtime.api);
  report.begin();
  report.note(verdict('sister', 1, true, 'd'));
  report.begin();
  report.note(verdict('sister', 1, true, 'd'));
  run();
  const finished = runtime.calls.findIndex(([name]) => name === 'LMSFinish');
  assert.equal(finished, runtime.calls.length - 1);
  assert.deepEqual(
    runtime.set().filter(([element]) => element.endsWith('.id')),
    [['cmi.interactions.0.id', 'q1-sister-1']],
  );
});

test('a runtime that refuses or throws is heard as refused, and the report goes on without it', async (t) => {
  const cases = [
    { name: 'LMSInitialize says "false"', answer: () => 'false', calls: 1 },
    { name: 'LMSInitialize throws', answer: () => assert.fail('a broken runtime'), calls: 1 },
    {
      name: 'every call says "true" with an error code',
      answer: (/** @type {string} */ name) => (name === 'LMSGetLastError' ? '101' : 'true'),
      calls: 2,
    },
  ];
  for (const { name, answer, calls } of cases) {
    await t.test(name, () => {
      const runtime = loggingApi(answer);
      const { report, run, refusals } = reportOn(runtime.api);
      report.begin();
      report.note(verdict('sister', 1, true, 'd'));
      run();
      report.end();
      assert.equal(runtime.calls.length, calls, 'nothing called after a refused LMSInitialize');
      assert.equal(refusals(), 1);
    });
  }
  await t.test('a SetValue refused, the rest goes on', () => {
    const runtime = loggingApi((name) =>
      name === 'LMSSetValue' ? 'false' : name === 'LMSGetLastError' ? '0' : 'true',
    );
    const { report, run, refusals } = reportOn(runtime.api);
    report.begin();
    report.note(verdict('sister', 1, true, 'd'));
    run();
    report.end();
    assert.equal(runtime.calls.at(-1)?.[0], 'LMSFinish');
    assert.equal(refusals(), 10, 'each of the ten SetValue calls heard as refused');
  });
});

test('the answer as typed, as valid text of at most 255 code units', () => {
  const megabyte = 'a'.repeat(1 << 20);
  const cases = [
    { answer: 'kp  k ', text: 'kp  k ' },
    { answer: '\u0000 a\u001fb\t\u0085', text: '\ufffd a\ufffdb\ufffd\ufffd' },
    { answer: '\ufffd\ufffd', text: '\ufffd\ufffd' },
    { answer: '\ud800 \udc00x', text: '\ufffd \ufffdx' },
    { answer: megabyte, text: 'a'.repeat(255) },
    // A character of two code units is not cut at the 255th.
    { answer: 'a'.repeat(254) + '\u{1F333}', text: 'a'.repeat(254) },
    { answer: 'a'.repeat(253) + '\u{1F333}', text: 'a'.repeat(253) + '\u{1F333}' },
  ];
  for (const { answer, text } of cases) assert.equal(responseText(answer), text, JSON.stringify(answer).slice(0, 40));
});

test("identifiers and timespans in SCORM 1.2's forms", () => {
  assert.equal(interactionId(3, { topic: 'government', number: 2, node: 'k' }), 'q3-government-2');
  assert.equal(
    interactionId(12, {
      topic: /** @type {import('../page/core/notes.js').Topic} */ (/** @type {unknown} */ ('c command\u0000')),
      number: 1,
      node: 'k',
    }),
    'q12-c-command--1',
  );
  for (const [ms, text] of /** @type {[number, string][]} */ ([
    [0, '0000:00:00.00'],
    [61234, '0000:01:01.23'],
    [36000000 * 1000 + 5, '9999:59:59.99'],
  ])) {
    assert.equal(timespan(ms), text);
  }
});
