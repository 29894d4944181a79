// @ts-check
// The session's tally: of the answers judged so far, how many were right,
// a topic each, in the order the topics came; summed up when the session
// ends. It hears the verdicts the library notes and keeps them nowhere
// but here: a new session starts from nothing.
import { element, span } from './elements.js';
import { createLatestDraw } from '../core/schedule.js';

/** @typedef {import('../core/notes.js').Topic} Topic */

/** The topics as the page names them, each of the library's. */
const TOPIC_NAMES = /** @type {Record<Topic, string>} */ ({
  dominance: 'Dominance',
  sister: 'Sisterhood',
  'c-command': 'C-command',
  government: 'Government',
});

/**
 * One session's counts, by topic in the order the topics came, and whether
 * it has ended: a new session has new ones.
 * @typedef {{ counts: Map<Topic, Count>, ended: boolean }} SessionCounts
 */

/**
 * @typedef {{ right: number, asked: number }} Count
 * @typedef {{ verdict(note: import('../core/notes.js').VerdictNote): void, end(): void, clear(): void,
 *   readonly counts: ReadonlyMap<Topic, Count> }} Tally
 */

/**
 * @param {HTMLElement} place where the tally is shown; hidden while nothing is counted
 * @returns {Tally}
 */
export function createTally(place) {
  /** @type {() => SessionCounts} */
  const begin = () => ({ counts: new Map(), ended: false });
  let session = begin();
  function render() {
    const { counts, ended } = session;
    place.hidden = counts.size === 0 && !ended;
    let right = 0;
    let asked = 0;
    const topics = [...counts].map(([topic, count]) => {
      right += count.right;
      asked += count.asked;
      return span('topic', `${TOPIC_NAMES[topic] ?? topic}: ${count.right} of ${count.asked} right`);
    });
    const line = element('p');
    const caption = span('caption', ended ? 'By topic: ' : 'So far: ');
    line.append(caption, ...topics.flatMap((topic, index) => (index === 0 ? [topic] : [' ', topic])));
    if (!ended) {
      place.replaceChildren(line);
      return;
    }
    const sum = element(
      'p',
      'sum',
      asked === 0 ? 'This session: no answers.' : `This session: ${right} of ${asked} answers right.`,
    );
    place.replaceChildren(sum, ...(counts.size > 0 ? [line] : []));
  }

  // A verdict's count goes on the page in a frame soon after, with those of
  // every other verdict noted before it.
  const drawing = createLatestDraw(render);

  return {
    verdict(note) {
      const count = session.counts.get(note.topic) ?? { right: 0, asked: 0 };
      count.asked += 1;
      if (note.correct) count.right += 1;
      session.counts.set(note.topic, count);
      drawing.soon();
    },
    end() {
      session.ended = true;
      drawing.now();
    },
    clear() {
      session = begin();
      drawing.now();
    },
    get counts() {
      return session.counts;
    },
  };
}
