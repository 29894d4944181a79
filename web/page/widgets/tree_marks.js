// @ts-check
// The marks an answer leaves on the drawing of the tree it was asked on:
// each node's name in the drawing is an element of its own, found where
// the library's note says it stands, so that the asked node, the right
// ones and the wrongly named ones can be marked without a character of
// the drawing moving; and the same marks said in words.

import { NO_NODE_RIGHT } from '../core/walk_words.js';
import { span } from './elements.js';

/** @typedef {import('../core/notes.js').DrawnNode} DrawnNode */
/** A verdict note: an answer as the tutor judged it. @typedef {import('../core/notes.js').VerdictNote} Verdict */

/** @typedef {Map<string, HTMLElement>} NodePlaces */

/**
 * Puts the drawing's text into `element`, each node's name in a span
 * (class "node") where `nodes` says it stands; the element's text stays
 * the drawing's text. A node that does not stand where it is said to, or
 * overlaps another, is left as text.
 * @param {HTMLElement} element
 * @param {string} text the drawing's lines
 * @param {readonly DrawnNode[]} nodes
 * @returns {NodePlaces} each node's span, by name
 */
export function drawNodes(element, text, nodes) {
  /** @type {NodePlaces} */
  const places = new Map();
  const lines = text.split('\n');
  /** @type {DrawnNode[][]} */
  const byLine = lines.map(() => []);
  for (const node of nodes) {
    const row = byLine[node.line];
    if (!row || lines[node.line].substr(node.column, node.name.length) !== node.name) continue;
    row.push(node);
  }
  const fragment = document.createDocumentFragment();
  let plain = '';
  lines.forEach((line, index) => {
    let at = 0;
    for (const node of byLine[index].sort((a, b) => a.column - b.column)) {
      if (node.column < at) continue;
      plain += line.slice(at, node.column);
      if (plain) fragment.append(plain);
      plain = '';
      const place = span('node', node.name);
      fragment.append(place);
      places.set(node.name, place);
      at = node.column + node.name.length;
    }
    plain += line.slice(at) + (index < lines.length - 1 ? '\n' : '');
  });
  if (plain) fragment.append(plain);
  element.replaceChildren(fragment);
  return places;
}

/**
 * Marks a verdict on a drawing's nodes: the asked node, the right ones
 * (those the answer named too apart), the ones named wrongly. Names the
 * drawing does not hold are passed over.
 * @param {NodePlaces} places
 * @param {Verdict} verdict
 */
export function markTree(places, verdict) {
  for (const span of places.values()) span.classList.remove('asked', 'right', 'named', 'wrong');
  const yours = new Set(verdict.yours);
  places.get(verdict.node)?.classList.add('asked');
  for (const name of verdict.right) {
    const span = places.get(name);
    if (!span) continue;
    span.classList.add('right');
    if (yours.has(name)) span.classList.add('named');
  }
  for (const name of verdict.wrong) places.get(name)?.classList.add('wrong');
}

/**
 * What the page says of a verdict beside the tutor's feedback: the marks in
 * words when the answer was wrong or named a wrong node, and that no node
 * was right where none was.
 * @param {Verdict} verdict
 * @returns {string[]}
 */
export function verdictInWords(verdict) {
  const words = [];
  if (!verdict.correct || verdict.wrong.length > 0) words.push(marksInWords(verdict));
  if (verdict.right.length === 0) words.push(NO_NODE_RIGHT);
  return words;
}

/**
 * The marks in words: "Right: g h. Yours: g k."
 * @param {Verdict} verdict
 */
export function marksInWords(verdict) {
  const names = (/** @type {string[]} */ nodes) => (nodes.length > 0 ? nodes.join(' ') : 'no node');
  return `Right: ${names(verdict.right)}. Yours: ${names(verdict.yours)}.`;
}
