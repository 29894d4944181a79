// @ts-check
// The session's tally: of the answers judged so far, how many were right,
// a topic each, in the order the topics came; summed up when the session
// ends. It hears the verdicts the library notes and keeps them nowhere
// but here: a new session starts from nothing.
import { createLatestDraw } from './schedule.js';

/** The topics as the page names them; a topic it does not know goes by its own name. */
const TOPIC_NAMES = /** @type {Record<string, string>} */ ({
  dominance: 'Dominance',
  sister: 'Sisterhood',
  'c-command': 'C-command',
  government: 'Government',
});

/**
 * @typedef {{ right: number, asked: number }} Count
 * @typedef {{ note(note: import('./notes.js').TrevikoNote): void, end(): void, clear(): void,
 *   readonly counts: ReadonlyMap<string, Count> }} Tally
 */

/**
 * @param {HTMLElement} element where the tally is shown; hidden while nothing is counted
 * @returns {Tally}
 */
export function createTally(element) {
  /** @type {Map<string, Count>} */
  const counts = new Map();
  let ended = false;
  function render() {
    element.hidden = counts.size === 0 && !ended;
    let right = 0;
    let asked = 0;
    const topics = [...counts].map(([topic, count]) => {
      right += count.right;
      asked += count.asked;
      const span = document.createElement('span');
      span.className = 'topic';
      span.textContent = `${TOPIC_NAMES[topic] ?? topic}: ${count.right} of ${count.asked} right`;
      return span;
    });
    const line = document.createElement('p');
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = ended ? 'By topic: ' : 'So far: ';
    line.append(caption, ...topics.flatMap((span, index) => (index === 0 ? [span] : [' ', span])));
    if (!ended) {
      element.replaceChildren(line);
      return;
    }
    const sum = document.createElement('p');
    sum.className = 'sum';
    sum.textContent = asked === 0 ? 'This session: no answers.' : `This session: ${right} of ${asked} answers right.`;
    element.replaceChildren(sum, ...(counts.size > 0 ? [line] : []));
  }

  // A verdict's count goes on the page in a frame soon after, with those of
  // every other verdict noted before it.
  const drawing = createLatestDraw(render);

  return {
    note(note) {
      if (note.kind !== 'verdict') return;
      const count = counts.get(note.topic) ?? { right: 0, asked: 0 };
      count.asked += 1;
      if (note.correct) count.right += 1;
      counts.set(note.topic, count);
      drawing.soon();
    },
    end() {
      ended = true;
      drawing.now();
    },
    clear() {
      counts.clear();
      ended = false;
      drawing.now();
    },
    get counts() {
      return counts;
    },
  };
}
