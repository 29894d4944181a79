// @ts-check
// The buttons to tap beside the answer field: the nodes of the tree asked
// about, or the menu's entries. The field stays the one truth: a node's
// button is pressed while its name is one of the field's words, and
// pressing it adds or takes away that word; a menu entry's button sends
// its number, as typing it would.

import { element } from './elements.js';

/** @typedef {import('./tree_marks.js').DrawnNode} DrawnNode */
/** @typedef {import('./notes.js').MenuEntry} MenuEntry */

/**
 * @typedef {object} AnswerTaps
 * @property {(nodes: DrawnNode[]) => void} nodes a button for each node
 * @property {(entries: MenuEntry[]) => void} menu a button for each entry
 * @property {() => void} none nothing to tap
 * @property {() => void} sync each node button's pressed state from the field
 */

/**
 * @param {{ taps: HTMLElement, field: HTMLInputElement, sendLine: (line: string) => void }} parts
 * @returns {AnswerTaps}
 */
export function createAnswerTaps({ taps, field, sendLine }) {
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

  function none() {
    const hadFocus = taps.contains(document.activeElement);
    taps.replaceChildren();
    taps.hidden = true;
    if (hadFocus) field.focus();
  }

  /** The field's words, as sent: split at spaces. */
  const words = () => field.value.split(' ');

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

  /**
   * @param {string} id
   * @param {string} text
   * @param {() => void} tapped
   */
  function tap(id, text, tapped) {
    const button = element('button');
    button.type = 'button';
    button.id = id;
    button.textContent = text;
    button.addEventListener('click', tapped);
    return button;
  }

  /** @param {DrawnNode[]} list */
  function nodes(list) {
    const buttons = list.map(({ name }) => {
      const button = tap(`node-${name}`, name, () => toggle(name));
      button.dataset.node = name;
      button.setAttribute('aria-pressed', 'false');
      return button;
    });
    setTaps(buttons, 'nodes', 'The nodes of the tree: tap to add or take away');
    sync();
  }

  /** @param {MenuEntry[]} entries */
  function menu(entries) {
    const buttons = entries.map((entry) => {
      const button = tap(`topic-${entry.number}`, `${entry.number}. ${entry.name}`, () =>
        sendLine(String(entry.number)),
      );
      if (entry.runs === 'nothing') button.append(element('span', 'none', ' (no exercise)'));
      return button;
    });
    setTaps(buttons, 'menu', 'The topics');
  }

  return { nodes, menu, none, sync };
}
