// @ts-check
// What the plain view shows around its answer field, all of it from the
// library's notes: the question (or the menu's prompt) as the field's
// label, with a hint below; the last answer's result (result_card.js);
// and the tree asked about, drawn to tap, or the menu's entries as
// buttons (answer_taps.js). The notes say what is wanted; the page
// shows it when the view draws what came with them (render()).
import { createAnswerTaps } from './answer_taps.js';
import { createResultCard } from './result_card.js';
import { createNoteTracker, newVerdict } from '../core/note_tracker.js';

/** @typedef {import('../core/notes.js').DrawingNote} DrawingNote */
/** @typedef {import('../core/note_tracker.js').Judged} Judged */
/** @typedef {import('../core/notes.js').MenuEntry} MenuEntry */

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
 * @property {Judged | null} verdict the result to show
 * @property {Judged | null} walk the judged answer whose walk came with the
 *   verdict wanted, or since the result was shown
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
 * @property {(note: import('../core/notes.js').TrevikoNote) => void} note takes a note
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
 *   work?: import('../widgets/reasons.js').Work }} parts
 *   sendLine: sends a line as if typed into the field and entered;
 *   work: opens the walk of a walk note (walk_panel.js)
 * @returns {AnswerAids}
 */
export function createAnswerAids({ result, label, hint, taps: tapsElement, field, sendLine, work = () => {} }) {
  const startLabel = label.textContent ?? '';
  const taps = createAnswerTaps({ taps: tapsElement, field, sendLine });
  // Whether anything was typed into the line since it was last sent.
  let typed = false;
  let wanted = nothingWanted();
  let card = createResultCard(result);
  let prompt = createAnswerPrompt({ label, hint, field }, startLabel);
  taps.none();

  // What the notes since the last draw ask of the page: a question's
  // prompt and tree, a verdict's result, its walk, the menu.
  const tracker = createNoteTracker();
  /** @type {import('../core/note_tracker.js').Listener} */
  function noted(now, before) {
    const { asked, judged, menu } = now;
    if (asked && asked !== before.asked) {
      if (card.question()) wanted.verdict = null;
      prompt.question(asked.question.prompt);
      wanted.taps = asked.on ? { kind: 'tree', drawing: asked.on } : { kind: 'none' };
    }
    if (judged && newVerdict(now, before)) {
      wanted.verdict = judged;
      wanted.walk = null;
      card.judged();
      wanted.taps = { kind: 'none' };
      prompt.judged();
    } else if (judged?.walk && judged.walk !== before.judged?.walk) {
      wanted.walk = judged;
    }
    if (menu && menu !== before.menu) {
      card.menu(wanted.verdict !== null);
      prompt.menu(menu.prompt);
      wanted.taps = { kind: 'menu', entries: menu.entries };
    }
  }
  tracker.subscribe(noted);

  // What the notes since the last draw ask for, on the page.
  function render() {
    const { verdict, walk, taps: tapsWanted } = wanted;
    wanted = nothingWanted();
    if (verdict) card.show(verdict.verdict, verdict.on);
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
    tracker.clear();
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
    note: (note) => tracker.note(note),
    render,
    sync: taps.sync,
    sent,
    showTree: (/** @type {Element | null} */ drawing) => card.showTree(drawing),
    ended,
    clear,
  };
}
