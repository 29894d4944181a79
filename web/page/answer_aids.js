// @ts-check
// What the plain view shows around its answer field, all of it from the
// library's notes: the question (or the menu's prompt) as the field's
// label; the last answer's result, the tutor's feedback repeated beside
// the field with the marks in words; and the nodes of the tree asked
// about, or the menu's entries, as buttons to tap. The field stays the one
// truth: a node's button is pressed while its name is one of the field's
// words, and pressing it adds or takes away that word; a menu entry's
// button sends its number, as typing it would.
import { verdictInWords } from './tree_marks.js';
import { reasonsAndWalk } from './reasons.js';

/** @typedef {import('./tree_marks.js').DrawnNode} DrawnNode */
/** @typedef {import('./tree_marks.js').Verdict} Verdict */
/** @typedef {import('./notes.js').MenuEntry} MenuEntry */

const HINTS = {
  start: 'Type your answer, then press Enter or Send.',
  menu: 'Tap a topic, or type its number.',
  question: 'Tap the nodes, or type them with spaces between.',
  ended: 'This session has ended: press Enter, or Start a new session, to begin again.',
};

/**
 * @param {{ result: HTMLElement, label: HTMLElement, hint: HTMLElement, taps: HTMLElement,
 *   field: HTMLInputElement, sendLine: (line: string) => void,
 *   work?: (walk: unknown, from: HTMLElement, typing: boolean) => void }} parts
 *   sendLine: sends a line as if typed into the field and entered;
 *   work: opens the walk of a walk note (walk_panel.js)
 */
export function createAnswerAids({ result, label, hint, taps, field, sendLine, work = () => {} }) {
  /** @type {DrawnNode[]} */
  let treeNodes = [];
  // Since the last menu, no answer was judged: the result shown is an
  // earlier topic's, and goes when the next question comes.
  let resultIsOld = false;

  const startLabel = label.textContent ?? '';
  // Whether anything was typed into the line since it was last sent.
  let typed = false;
  // The menu follows the last answer of a topic, and the tree it was asked
  // on has gone up out of sight: the result shows a copy of it, marked.
  let treeWanted = false;
  // What the notes ask of the result and the taps, made on the page by
  // render() once the view draws what came with them: a flood of output
  // (a long paste at the menu) notes many menus between two draws, and
  // only the last is seen.
  /** @type {Verdict | null} */
  let resultWanted = null;
  // The walk note that came with the verdict wanted, or since the result
  // was shown, with the verdict it goes with.
  /** @type {unknown} */
  let walkWanted = null;
  /** @type {Verdict | null} */
  let resultShown = null;
  /** @type {{ kind: 'nodes', nodes: DrawnNode[] } | { kind: 'menu', entries: MenuEntry[] } | { kind: 'none' } | null} */
  let tapsWanted = null;

  /** @param {string} text */
  function setLabel(text) {
    label.textContent = text;
  }

  /**
   * The taps afresh; the focus, if it was on one of them, goes to the
   * first new one rather than to nowhere.
   * @param {HTMLButtonElement[]} buttons
   * @param {string} kind 'nodes' or 'menu'
   * @param {string} name the group's name
   */
  function setTaps(buttons, kind, name) {
    const hadFocus = taps.contains(document.activeElement);
    taps.className = `taps ${kind}`;
    taps.setAttribute('role', 'group');
    taps.setAttribute('aria-label', name);
    taps.replaceChildren(...buttons);
    taps.hidden = buttons.length === 0;
    if (hadFocus) (buttons[0] ?? field).focus();
  }

  function noTaps() {
    const hadFocus = taps.contains(document.activeElement);
    taps.replaceChildren();
    taps.hidden = true;
    if (hadFocus) field.focus();
  }

  /** The field's words, as sent: split at spaces. */
  const words = () => field.value.split(' ');

  // Each node button's pressed state from the field.
  function sync() {
    const present = new Set(words());
    for (const button of taps.querySelectorAll('button[data-node]')) {
      const pressed = present.has(/** @type {HTMLElement} */ (button).dataset.node ?? '');
      button.setAttribute('aria-pressed', String(pressed));
    }
  }

  /** @param {string} name */
  function toggle(name) {
    const value = field.value;
    if (words().includes(name)) {
      field.value = words()
        .filter((word) => word !== name)
        .join(' ')
        .replace(/^ +| +$/g, '');
    } else {
      field.value = value === '' || value.endsWith(' ') ? value + name : `${value} ${name}`;
    }
    sync();
  }

  /** @param {DrawnNode[]} nodes */
  function question(nodes) {
    const buttons = nodes.map(({ name }) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.id = `node-${name}`;
      button.dataset.node = name;
      button.textContent = name;
      button.setAttribute('aria-pressed', 'false');
      button.addEventListener('click', () => toggle(name));
      return button;
    });
    setTaps(buttons, 'nodes', 'The nodes of the tree: tap to add or take away');
    sync();
  }

  /** @param {MenuEntry[]} entries */
  function menu(entries) {
    const buttons = entries.map((entry) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.id = `topic-${entry.number}`;
      button.textContent = `${entry.number}. ${entry.name}`;
      if (entry.runs === 'nothing') {
        const none = document.createElement('span');
        none.className = 'none';
        none.textContent = ' (no exercise)';
        button.append(none);
      }
      button.addEventListener('click', () => sendLine(String(entry.number)));
      return button;
    });
    setTaps(buttons, 'menu', 'The topics');
  }

  /** @param {Verdict} verdict */
  function showResult(verdict) {
    const mark = document.createElement('span');
    mark.setAttribute('aria-hidden', 'true');
    mark.textContent = verdict.correct ? '✓ ' : '✗ ';
    const feedback = document.createElement('p');
    feedback.className = 'feedback verdict';
    // The tutor's own words, which its output, read out already, holds.
    const words = document.createElement('span');
    words.setAttribute('aria-hidden', 'true');
    words.textContent = verdict.feedback;
    feedback.append(mark, words);
    const parts = [feedback];
    verdictInWords(verdict).forEach((words, index) => {
      const said = document.createElement('p');
      said.append(words);
      if (index === 0 && !verdict.correct) said.append(' ', legend());
      parts.push(said);
    });
    result.classList.toggle('is-wrong', !verdict.correct);
    result.replaceChildren(...parts);
    result.hidden = false;
    resultShown = verdict;
  }

  /**
   * A note from the library; one the page does not know is passed over.
   * @param {import('./notes.js').TrevikoNote} note
   */
  function note(note) {
    switch (note.kind) {
      case 'drawing':
        treeNodes = note.nodes;
        break;
      case 'question':
        treeWanted = false;
        result.querySelector('.tree-copy')?.remove();
        if (resultIsOld) {
          result.hidden = true;
          resultWanted = null;
        }
        resultIsOld = false;
        setLabel(note.prompt);
        hint.textContent = HINTS.question;
        tapsWanted = { kind: 'nodes', nodes: treeNodes };
        break;
      case 'walk':
        walkWanted = note;
        break;
      case 'verdict':
        resultWanted = note;
        walkWanted = null;
        resultIsOld = false;
        tapsWanted = { kind: 'none' };
        // The hint says how to answer until the first answer has been
        // judged; after that the student knows, and the room goes to the
        // tree.
        hint.hidden = true;
        break;
      case 'menu':
        treeWanted = (resultWanted !== null || !result.hidden) && !resultIsOld;
        resultIsOld = true;
        setLabel(note.prompt);
        hint.textContent = HINTS.menu;
        tapsWanted = { kind: 'menu', entries: note.entries };
        break;
      default:
    }
  }

  // What the notes since the last draw ask for, on the page.
  function render() {
    if (resultWanted) showResult(resultWanted);
    resultWanted = null;
    if (walkWanted && resultShown) result.append(...reasonsAndWalk(resultShown, walkWanted, work));
    walkWanted = null;
    const wanted = tapsWanted;
    tapsWanted = null;
    if (wanted?.kind === 'nodes') question(wanted.nodes);
    else if (wanted?.kind === 'menu') menu(wanted.entries);
    else if (wanted?.kind === 'none') noTaps();
  }

  // The session has ended: nothing more to tap, and the field takes no
  // line (it would go nowhere); Enter in it starts a new session.
  function ended() {
    render();
    noTaps();
    setLabel('The session has ended');
    // The status line below says how to begin again.
    hint.textContent = HINTS.ended;
    hint.hidden = true;
    field.readOnly = true;
  }

  /**
   * The copy of the marked tree, if the result wants one; the copy is for
   * the eye (the words say what it shows).
   * @param {Element | null} drawing
   */
  function showTree(drawing) {
    if (!treeWanted || !drawing) return;
    treeWanted = false;
    const copy = /** @type {HTMLElement} */ (drawing.cloneNode(true));
    copy.removeAttribute('role');
    copy.removeAttribute('aria-label');
    copy.removeAttribute('aria-description');
    copy.className = 'tree-copy drawing';
    copy.setAttribute('aria-hidden', 'true');
    result.querySelector('.tree-copy')?.remove();
    result.querySelector('.feedback')?.after(copy);
  }

  function clear() {
    treeWanted = false;
    resultWanted = null;
    walkWanted = null;
    resultShown = null;
    tapsWanted = null;
    treeNodes = [];
    resultIsOld = false;
    hint.hidden = false;
    result.hidden = true;
    result.replaceChildren();
    noTaps();
    setLabel(startLabel);
    hint.textContent = HINTS.start;
    field.readOnly = false;
  }

  field.addEventListener('input', () => {
    typed = true;
    sync();
  });
  clear();

  // Whether anything was typed into the line about to be sent.
  function sent() {
    const wasTyped = typed;
    typed = false;
    return wasTyped;
  }

  return { note, render, sync, sent, showTree, ended, clear };
}

// How the marks on the tree look, for the eye (the words say it already).
function legend() {
  const legend = document.createElement('span');
  legend.className = 'legend';
  legend.setAttribute('aria-hidden', 'true');
  const sample = (/** @type {string} */ className, /** @type {string} */ text) => {
    const span = document.createElement('span');
    span.className = `node ${className}`;
    span.textContent = text;
    return span;
  };
  legend.append('(tree: ', sample('asked', 'asked'), ' ', sample('right', 'right'), ' ', sample('wrong', 'wrong'), ')');
  return legend;
}
