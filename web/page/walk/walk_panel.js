// @ts-check
// The walk on the page: a dialog over whichever view is on show, with a
// copy of the tree the answer was about, drawn (drawn_tree.js), and the
// current step beside it.
// A step is answered by tapping the tree's nodes or typing their names in
// the walk's own field; the tutor's answer field and the terminal get
// nothing, and the tutor waits as it was until the student goes back.
// It comes in a bundle of its own, loaded when a walk is first opened
// (walk_opener.js), which hands it the note and the tree it is about.
import { marksInWords } from '../widgets/tree_marks.js';
import { createDrawnTree } from '../widgets/drawn_tree.js';
import { answerOf, check, currentStep, next, startWalk } from '../core/walk.js';
import { stepCount, stepQuestion } from '../core/step_words.js';
import { nameList, stepAnswer } from '../core/walk_words.js';
import { namesTyped } from '../core/typed_names.js';
import { element } from '../widgets/elements.js';

/** @typedef {import('../core/walk.js').WalkNote} WalkNote */
/** @typedef {import('../core/walk.js').WalkState} WalkState */
/** @typedef {import('../core/note_tracker.js').Judged} Judged */
/** @typedef {{ tree: import('../core/notes.js').DrawingNote | null, prompt: string }} Context */

/**
 * The walk's dialog, put at the end of `place`.
 * @param {object} parts
 * @param {HTMLElement} parts.place where the dialog goes
 * @param {() => void} parts.back gives the focus back to where the view on show takes answers
 */
export function createWalkPanel({ place, back }) {
  const title = element('h2', { id: 'walk-title' }, 'Work it through');
  const leave = element('button', { type: 'button', id: 'walk-leave' }, 'Back to the tutor');
  const drawn = createDrawnTree({
    name: 'The tree: tap the nodes the step asks for',
    id: 'walk-taps',
    pick: (name) => toggle(name),
  });
  drawn.element.classList.add('walk-tree');
  const count = element('span', { id: 'walk-count', className: 'walk-count' });
  const said = element('p', { id: 'walk-said', className: 'walk-said' });
  const question = element('span', { id: 'walk-question' });
  const field = element('input', {
    type: 'text',
    id: 'walk-answer',
    autocomplete: 'off',
    autocapitalize: 'none',
    spellcheck: false,
    enterKeyHint: 'done',
  });
  field.setAttribute('autocorrect', 'off');
  const checkButton = element('button', { type: 'button', id: 'walk-check' }, 'Check');
  const line = element(
    'div',
    { className: 'walk-line' },
    element('label', { htmlFor: 'walk-answer' }, 'Or type them'),
    field,
    checkButton,
  );
  const verdict = element('p', { id: 'walk-verdict', className: 'walk-verdict', hidden: true });
  const nextButton = element('button', { type: 'button', id: 'walk-next', hidden: true }, 'Next step');
  const spoken = element('div', {
    id: 'walk-spoken',
    className: 'visually-hidden',
    role: 'status',
    'aria-live': 'polite',
  });
  const dialog = element(
    'dialog',
    { id: 'walk', className: 'walk', 'aria-labelledby': 'walk-title' },
    element('div', { className: 'walk-head' }, title, leave),
    element(
      'div',
      { className: 'walk-body' },
      drawn.element,
      element(
        'div',
        { className: 'walk-step' },
        said,
        element('p', { className: 'walk-question' }, count, ' ', question),
        line,
        verdict,
        nextButton,
      ),
    ),
    spoken,
  );
  place.append(dialog);

  /** @type {WalkState | null} */
  let state = null;
  /** @type {Context} */
  let context = { tree: null, prompt: '' };
  /** @type {import('../widgets/drawn_tree.js').TreeMarks} the step's marks; picks from `chosen` until judged */
  let stepMarks = {};
  /** @type {Set<string>} */
  let chosen = new Set();
  // Whether the student answers by typing rather than by tapping.
  let byKeys = false;

  const names = () => drawn.names();

  function syncButtons() {
    drawn.mark({ ...stepMarks, picked: stepMarks.picked ?? chosen });
  }

  /** @param {string} name */
  function toggle(name) {
    if (!state || state.judged || state.over) return;
    byKeys = false;
    if (chosen.has(name)) chosen.delete(name);
    else chosen.add(name);
    field.value = [...chosen].join(' ');
    syncButtons();
  }

  /**
   * Marks the copy: the step's nodes boxed, and the right ones; once
   * judged, the taps as they were checked, the right ones missed and the
   * wrong ones; until then, the taps as they are.
   * @param {string[]} of
   * @param {string[]} right
   * @param {string[] | null} judgedTaps
   */
  function mark(of, right, judgedTaps) {
    stepMarks = judgedTaps ? { asked: of, right, picked: judgedTaps, judged: true } : { asked: of, right };
    syncButtons();
  }

  const askingSteps = () => (state ? state.note.steps.filter((step) => step.asks).length : 0);

  // The step on show: its question, or its verdict once checked, or the
  // walk's end.
  function draw() {
    if (!state) return;
    const walk = state.note;
    const step = currentStep(state);
    const asked = state.done.filter((done) => done.step.asks).length;
    // The facts said since the last step that asked.
    const facts = [];
    for (let index = state.done.length - 1; index >= 0 && !state.done[index].step.asks; index -= 1) {
      facts.unshift(stepAnswer(state.done[index].step, walk));
    }
    said.textContent = facts.join(' ');
    said.hidden = facts.length === 0;
    const notation = context.tree ? ` The tree: ${context.tree.notation}.` : '';
    if (!step) {
      const answer = answerOf(walk);
      count.textContent = askingSteps() > 0 ? stepCount(0, askingSteps()) : '';
      const last = walk.steps[walk.steps.length - 1];
      question.textContent = last.asks
        ? `So the answer is ${answer.length > 0 ? nameList(answer) : 'no node'}.`
        : 'So no node is the answer.';
      mark([walk.node], answer, null);
      chosen = new Set();
      syncButtons();
      line.hidden = true;
      verdict.hidden = true;
      nextButton.hidden = true;
      spoken.textContent = `${said.textContent} ${count.textContent} ${question.textContent}${notation}`;
      leave.focus();
      return;
    }
    count.textContent = stepCount(asked + 1, askingSteps());
    question.textContent = stepQuestion(step, walk);
    const judged = state.judged;
    // Once judged, the step's verdict takes the field's room.
    line.hidden = judged !== null;
    nextButton.hidden = judged === null;
    verdict.hidden = judged === null;
    if (!judged) {
      mark(step.of, [], null);
      verdict.replaceChildren();
      spoken.textContent = `${said.textContent} ${count.textContent} ${question.textContent}${notation}`;
      return;
    }
    mark(step.of, step.right, judged.taps);
    const answer = stepAnswer(step, walk);
    const outcome = element('strong', '', judged.right ? 'Right. ' : 'Not quite. ');
    verdict.replaceChildren(outcome, answer);
    verdict.classList.toggle('is-wrong', !judged.right);
    const marks = marksInWords({ ...emptyVerdict, right: step.right, yours: judged.taps });
    spoken.textContent = `${outcome.textContent}${answer} ${marks}`;
    nextButton.textContent = state.at === walk.steps.length - 1 ? 'See the answer' : 'Next step';
  }

  function checkStep() {
    if (!state) return;
    state = check(state, chosen);
    draw();
    nextButton.focus();
  }

  function nextStep() {
    if (!state) return;
    state = next(state);
    chosen = new Set();
    field.value = '';
    syncButtons();
    draw();
    if (!state.over) focusStep();
  }

  // The next answer's place: the field for a student who types, the tree's
  // first node for one who taps.
  function focusStep() {
    if (byKeys || names().length === 0) field.focus();
    else drawn.focus();
  }

  /**
   * Opens the walk of a judged answer, on the tree and question it is
   * about, from the element that asked for it; by keyboard (`typing`), the
   * focus goes to the walk's field, by tap to the tree's first node.
   * @param {Judged} judged
   * @param {HTMLElement | null} from
   * @param {boolean} typing
   */
  function open(judged, from, typing) {
    const walk = judged.walk;
    if (dialog.open || !walk) return;
    context = { tree: judged.on, prompt: judged.prompt };
    drawn.draw(context.tree ?? { notation: '' });
    drawn.element.toggleAttribute('hidden', !context.tree);
    title.textContent = context.prompt
      ? `Work it through: ${context.prompt.replace(/^\d+\.\s*/, '')}`
      : 'Work it through';
    state = startWalk(walk);
    chosen = new Set();
    field.value = '';
    byKeys = typing;
    syncButtons();
    dialog.showModal();
    draw();
    if (!state.over) focusStep();
  }

  // Back to the tutor: the focus goes where the student answers, the
  // view's field or its terminal, at once, so that the keys typed next
  // reach the tutor (the dialog's close event comes a task later) and an
  // Enter does not open the walk again.
  function leaveWalk() {
    dialog.close();
    state = null;
    back();
  }
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    leaveWalk();
  });
  leave.addEventListener('click', leaveWalk);
  checkButton.addEventListener('click', checkStep);
  nextButton.addEventListener('click', nextStep);
  field.addEventListener('input', () => {
    if (!state || state.judged) return;
    byKeys = true;
    // Read as the tutor reads an answer: a name that is no node's counts.
    chosen = new Set(namesTyped(field.value, names()));
    syncButtons();
  });
  field.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    byKeys = true;
    if (state?.judged) nextStep();
    else checkStep();
  });

  return { open, dialog };
}

/** @type {import('../widgets/tree_marks.js').Verdict} */
const emptyVerdict = {
  kind: 'verdict',
  // Of no question: the marks read only what is right and what was tapped.
  topic: /** @type {import('../core/notes.js').Topic} */ (/** @type {unknown} */ ('')),
  number: 0,
  node: '',
  correct: false,
  right: [],
  yours: [],
  wrong: [],
  answer: '',
  feedback: '',
};
