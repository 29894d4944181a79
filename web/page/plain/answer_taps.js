// @ts-check
// What to tap beside the answer field: the tree asked about, drawn
// (drawn_tree.js), or the menu's entries as buttons. The field stays the
// one truth: the tree shows as picked what the field's line names, read as
// the tutor reads it (typed_names.js), and a tap on a node adds its name
// to the line or takes it away; a menu entry's button sends its number, as
// typing it would.

import { element } from '../widgets/elements.js';
import { createDrawnTree } from '../widgets/drawn_tree.js';
import { readNames, tapped } from '../core/typed_names.js';

/** @typedef {import('../core/notes.js').DrawingNote} DrawingNote */
/** @typedef {import('../core/notes.js').MenuEntry} MenuEntry */

/**
 * @typedef {object} AnswerTaps
 * @property {(drawing: DrawingNote) => void} tree the tree to answer on
 * @property {(entries: MenuEntry[]) => void} menu a button for each entry
 * @property {() => void} none nothing to tap
 * @property {() => void} sync the tree's picks from the field
 */

/**
 * @param {{ taps: HTMLElement, field: HTMLInputElement, sendLine: (line: string) => void }} parts
 * @returns {AnswerTaps}
 */
export function createAnswerTaps({ taps, field, sendLine }) {
  /** @type {import('../widgets/drawn_tree.js').DrawnTree | null} */
  let drawn = null;

  /**
   * The taps afresh; the focus, if it was on one of them, goes to the
   * first new one rather than to nowhere.
   * @param {(HTMLElement | SVGElement)[]} parts
   * @param {string} kind 'tree' or 'menu'
   * @param {string} name the group's name, or '' where the part names itself
   */
  function setTaps(parts, kind, name) {
    const hadFocus = taps.contains(document.activeElement);
    taps.className = `taps ${kind}`;
    if (name) {
      taps.setAttribute('role', 'group');
      taps.setAttribute('aria-label', name);
    } else {
      taps.removeAttribute('role');
      taps.removeAttribute('aria-label');
    }
    taps.replaceChildren(...parts);
    taps.hidden = parts.length === 0;
    if (!hadFocus) return;
    const first = /** @type {HTMLElement | undefined} */ (parts[0]);
    if (drawn) drawn.focus();
    else (first ?? field).focus();
  }

  function none() {
    const hadFocus = taps.contains(document.activeElement);
    drawn = null;
    taps.replaceChildren();
    taps.hidden = true;
    if (hadFocus) field.focus();
  }

  function sync() {
    if (!drawn) return;
    drawn.mark({ picked: readNames(field.value, drawn.names()) ?? [] });
  }

  /** @param {DrawingNote} drawing */
  function tree(drawing) {
    const made = createDrawnTree({
      name: 'The tree: tap a node to add it to the answer or take it away',
      id: 'answer-tree',
      pick(name) {
        field.value = tapped(field.value, name, made.names());
        sync();
      },
    });
    made.draw(drawing);
    drawn = made;
    setTaps([made.element], 'tree', '');
    sync();
  }

  /** @param {MenuEntry[]} entries */
  function menu(entries) {
    drawn = null;
    const buttons = entries.map((entry) => {
      const button = element('button');
      button.type = 'button';
      button.id = `topic-${entry.number}`;
      button.textContent = `${entry.number}. ${entry.name}`;
      button.addEventListener('click', () => sendLine(String(entry.number)));
      if (entry.runs === 'nothing') button.append(element('span', 'none', ' (no exercise)'));
      return button;
    });
    setTaps(buttons, 'menu', 'The topics');
  }

  return { tree, menu, none, sync };
}
