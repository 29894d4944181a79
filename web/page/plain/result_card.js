// @ts-check
// The last answer's result beside the answer field: the tutor's feedback
// repeated, the marks in words, the reasons and the walk's opener
// (reasons.js), and, once the menu has followed a topic's last answer and
// the tree has gone up out of sight, that tree drawn (drawn_tree.js) and
// marked. A card is made empty; clearing the view makes a new one.
import { verdictInWords } from '../widgets/tree_marks.js';
import { reasonsAndWalk } from '../widgets/reasons.js';
import { element, forTheEye } from '../widgets/elements.js';
import { createDrawnTree } from '../widgets/drawn_tree.js';

/** @typedef {import('../widgets/tree_marks.js').Verdict} Verdict */

/**
 * @typedef {object} ResultCard
 * @property {(verdict: Verdict, tree: import('../core/notes.js').DrawingNote | null) => void} show
 *   the verdict's result, on the tree of this drawing note
 * @property {(judged: import('../core/note_tracker.js').Judged, work: import('../widgets/reasons.js').Work) => void} explain
 *   the reasons and the walk's opener under the result shown, if it is
 *   this judged answer's
 * @property {() => void} judged an answer was judged
 * @property {(resultWaiting: boolean) => void} menu the menu came, a result
 *   waiting to be shown or not
 * @property {() => boolean} question a question came: the result goes if it
 *   was an earlier topic's, and says so
 * @property {(drawing: Element | null) => void} showTree the marked tree,
 *   if the result wants one and the tree's drawing is on the page
 */

/**
 * @param {HTMLElement} result
 * @returns {ResultCard}
 */
export function createResultCard(result) {
  /** @type {Verdict | null} */
  let shown = null;
  // Since the last menu, no answer was judged: the result shown is an
  // earlier topic's, and goes when the next question comes.
  let old = false;
  // The menu follows the last answer of a topic, and the tree it was asked
  // on has gone up out of sight: the result shows a copy of it, marked.
  let treeWanted = false;
  /** @type {import('../core/notes.js').DrawingNote | null} */
  let judgedOn = null;

  result.hidden = true;
  result.replaceChildren();

  /**
   * @param {Verdict} verdict
   * @param {import('../core/notes.js').DrawingNote | null} tree
   */
  function show(verdict, tree) {
    judgedOn = tree;
    const feedback = element('p', 'feedback verdict');
    // The tutor's own words, which its output, read out already, holds.
    feedback.append(
      forTheEye(element('span', '', verdict.correct ? '✓ ' : '✗ ')),
      forTheEye(element('span', '', verdict.feedback)),
    );
    const parts = [feedback];
    verdictInWords(verdict).forEach((words, index) => {
      const said = element('p');
      said.append(words);
      if (index === 0 && !verdict.correct) said.append(' ', legend());
      parts.push(said);
    });
    result.classList.toggle('is-wrong', !verdict.correct);
    result.replaceChildren(...parts);
    result.hidden = false;
    shown = verdict;
  }

  return {
    show,
    explain(judged, work) {
      if (shown === judged.verdict) result.append(...reasonsAndWalk(judged, work));
    },
    judged() {
      old = false;
    },
    menu(resultWaiting) {
      treeWanted = (resultWaiting || !result.hidden) && !old;
      old = true;
    },
    question() {
      treeWanted = false;
      result.querySelector('.tree-copy')?.remove();
      const wasOld = old;
      if (old) result.hidden = true;
      old = false;
      return wasOld;
    },
    // Each node's marks are said in its name, after the words above.
    showTree(drawing) {
      if (!treeWanted || !drawing || !judgedOn || !shown) return;
      treeWanted = false;
      const tree = createDrawnTree({ name: 'The tree, marked' });
      tree.draw(judgedOn);
      tree.mark({ asked: [shown.node], right: shown.right, picked: shown.yours, judged: true });
      // Beside it, the marks' shapes in words, for the eye (each node's
      // name says its own).
      const copy = element('div', 'tree-copy');
      copy.append(tree.element, forTheEye(element('p', 'tree-legend', TREE_LEGEND)));
      result.querySelector('.tree-copy')?.remove();
      result.querySelector('.feedback')?.after(copy);
    },
  };
}

// The drawn tree's marks in words.
const TREE_LEGEND = '□ asked\n○ right\n◌ missed\n✓ right pick\n✗ wrong pick';

// How the marks on the tree look, for the eye (the words say it already).
function legend() {
  const legend = forTheEye(element('span', 'legend'));
  const sample = (/** @type {string} */ mark) => element('span', `node ${mark}`, mark);
  legend.append('(tree: ', sample('asked'), ' ', sample('right'), ' ', sample('wrong'), ')');
  return legend;
}
