// @ts-check
// Beside the terminal, in the page's words, what the tutor's feedback
// leaves unsaid: the marks in words, that no node was right where none
// was, and the reasons and the way to work the answer through, from the
// walk that came with the verdict. (The plain view says it in its
// result.) Put on the page as the tally is, for the latest verdict: a
// long paste answers thousands between two frames.
import { element } from '../widgets/elements.js';
import { createLatestDraw } from '../core/schedule.js';
import { verdictInWords } from '../widgets/tree_marks.js';
import { reasonsAndWalk } from '../widgets/reasons.js';
import { newVerdict } from '../core/note_tracker.js';

/**
 * @param {HTMLElement} aside its element
 * @param {import('../widgets/reasons.js').Work} work opens the walk
 */
export function createTerminalAside(aside, work) {
  /** @type {import('../core/note_tracker.js').Judged | null} */
  let judged = null;
  const drawing = createLatestDraw(() => {
    if (!judged) return;
    const words = element('p', '', verdictInWords(judged.verdict).join(' '));
    // The focus stays where it was, on the button it was on.
    const hadFocus = aside.contains(document.activeElement);
    aside.replaceChildren(...(words.textContent ? [words] : []), ...reasonsAndWalk(judged, work));
    aside.hidden = aside.childElementCount === 0;
    if (hadFocus) aside.querySelector('button')?.focus();
  });

  return {
    /** @type {import('../core/note_tracker.js').Listener} */
    noted(now, before) {
      judged = now.judged;
      if (newVerdict(now, before)) drawing.soon();
    },
    // A new session: nothing beside the terminal until its first verdict.
    clear() {
      judged = null;
      drawing.drop();
      aside.hidden = true;
    },
  };
}
