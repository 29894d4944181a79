// @ts-check
// What the plain view shows around its answer field, all of it from the
// library's notes: the question (or the menu's prompt) as the field's
// label, with a hint below; the last answer's result (result_card.js);
// and the tree asked about, drawn to tap, or the menu's entries as
// buttons (answer_taps.js). The notes say what is wanted; the page
// shows it when the view draws what came with them (render()).
import { createAnswerTaps } from './answer_taps.js';
import { createResultCard } from './result_card.js';

/** @typedef {import('./notes.js').DrawingNote} DrawingNote */
/** @typedef {import('./tree_marks.js').Verdict} Verdict */
/** @typedef {import('./notes.js').MenuEntry} MenuEntry */

// The hints: at the start, at the menu, at a question and at the end.
const START_HINT = 'Type your answer, then press Enter or Send.';
const MENU_HINT = 'Tap a topic, or type its number.';
const QUESTION_HINT = 'Tap the nodes on the tree, or type them with spaces between.';
const ENDED_HINT = 'This session has ended: press Enter, or Start a new session, to begin again.';

/**
 * What the notes since the last draw ask of the result and the taps: a
 * flood of output (a long paste at the menu) notes many menus between two
 * draws, and only the last is seen. Each draw starts a new one.
 * @typedef {object} Wanted
 * @property {Verdict | null} verdict the result to show
 * @property {unknown} walk the walk note that came with the verdict
 *   wanted, or since the result was shown, with the verdict it goes with
 * @property {{ kind: 'tree', drawing: DrawingNote } | { kind: 'menu', entries: MenuEntry[] } | { kind: 'none' } | null} taps
 */

/** @returns {Wanted} */
const nothingWanted = () => ({ verdict: null, walk: null, taps: null });

/**
 * @typedef {object} AnswerPrompt
 * @property {(text: string) => void} question
 * @property {(text: string) => void} menu
 * @property {() => void} judged
 * @property {() => void} ended
 */

/**
 * The field's label and the hint below it, as at the start.
 * @param {{ label: HTMLElement, hint: HTMLElement, field: HTMLInputElement }} parts
 * @param {string} startLabel
 * @returns {AnswerPrompt}
 */
function createAnswerPrompt({ label, hint, field }, startLabel) {
  /**
   * @param {string} text
   * @param {string} hinted
   */
  const ask = (text, hinted) => {
    label.textContent = text;
    hint.textContent = hinted;
  };
  hint.hidden = false;
  ask(startLabel, START_HINT);
  field.readOnly = false;
  return {
    question: (text) => ask(text, QUESTION_HINT),
    menu: (text) => ask(text, MENU_HINT),
    // The hint says how to answer until the first answer has been judged;
    // after that the student knows, and the room goes to the tree.
    judged() {
      hint.hidden = true;
    },
    // The field takes no line (it would go nowhere); Enter in it starts a
    // new session, as the status line below says.
    ended() {
      ask('The session has ended', ENDED_HINT);
      hint.hidden = true;
      field.readOnly = true;
    },
  };
}

/**
 * @typedef {object} AnswerAids
 * @property {(note: import('./notes.js').TrevikoNote) => void} note takes a note
 * @property {() => void} render shows what the notes since the last draw want
 * @property {() => void} sync the tree's picks from the field
 * @property {() => boolean} sent whether anything was typed into the line about to be sent
 * @property {(drawing: Element | null) => void} showTree the marked tree's copy, if the result wants one
 * @property {() => void} ended the session has ended
 * @property {() => void} clear back to the start, for a new session
 */

/**
 * @param {{ result: HTMLElement, label: HTMLElement, hint: HTMLElement, taps: HTMLElement,
 *   field: HTMLInputElement, sendLine: (line: string) => void,
 *   work?: (walk: unknown, from: HTMLElement, typing: boolean) => void }} parts
 *   sendLine: sends a line as if typed into the field and entered;
 *   work: opens the walk of a walk note (walk_panel.js)
 * @returns {AnswerAids}
 */
export function createAnswerAids({ result, label, hint, taps: tapsElement, field, sendLine, work = () => {} }) {
  const startLabel = label.textContent ?? '';
  const taps = createAnswerTaps({ taps: tapsElement, field, sendLine });
  /** @type {DrawingNote | null} the last drawing's note: the tree of the questions that follow */
  let drawing = null;
  /** @type {DrawingNote | null} the tree of the verdict wanted */
  let judgedOn = null;
  // Whether anything was typed into the line since it was last sent.
  let typed = false;
  let wanted = nothingWanted();
  let card = createResultCard(result);
  let prompt = createAnswerPrompt({ label, hint, field }, startLabel);
  taps.none();

  /**
   * A note from the library; one the page does not know is passed over.
   * @param {import('./notes.js').TrevikoNote} note
   */
  function note(note) {
    switch (note.kind) {
      case 'drawing':
        drawing = note;
        break;
      case 'question':
        if (card.question()) wanted.verdict = null;
        prompt.question(note.prompt);
        wanted.taps = drawing ? { kind: 'tree', drawing } : { kind: 'none' };
        break;
      case 'walk':
        wanted.walk = note;
        break;
      case 'verdict':
        wanted.verdict = note;
        judgedOn = drawing;
        wanted.walk = null;
        card.judged();
        wanted.taps = { kind: 'none' };
        prompt.judged();
        break;
      case 'menu':
        card.menu(wanted.verdict !== null);
        prompt.menu(note.prompt);
        wanted.taps = { kind: 'menu', entries: note.entries };
        break;
      default:
    }
  }

  // What the notes since the last draw ask for, on the page.
  function render() {
    const { verdict, walk, taps: tapsWanted } = wanted;
    wanted = nothingWanted();
    if (verdict) card.show(verdict, judgedOn);
    if (walk) card.explain(walk, work);
    if (tapsWanted?.kind === 'tree') taps.tree(tapsWanted.drawing);
    else if (tapsWanted?.kind === 'menu') taps.menu(tapsWanted.entries);
    else if (tapsWanted?.kind === 'none') taps.none();
  }

  // The session has ended: nothing more to tap.
  function ended() {
    render();
    taps.none();
    prompt.ended();
  }

  function clear() {
    wanted = nothingWanted();
    drawing = null;
    judgedOn = null;
    card = createResultCard(result);
    taps.none();
    prompt = createAnswerPrompt({ label, hint, field }, startLabel);
  }

  field.addEventListener('input', () => {
    typed = true;
    taps.sync();
  });

  // Whether anything was typed into the line about to be sent.
  function sent() {
    const wasTyped = typed;
    typed = false;
    return wasTyped;
  }

  return {
    note,
    render,
    sync: taps.sync,
    sent,
    showTree: (/** @type {Element | null} */ drawing) => card.showTree(drawing),
    ended,
    clear,
  };
}
