// @ts-check
// A tree drawn as textbooks draw it, in SVG: labels joined by lines, a row
// for each depth (tree_layout.js), the shape read from the drawing note
// (tree_shape.js). Each node is a target with its label inside it, so a
// tap on the letter is a tap on the node. A tree to answer on takes taps
// and keys (one tab stop: the arrow keys move as the tree is drawn, Home
// goes to the root, Space or Enter picks); a tree that only shows a result
// is an image of marked nodes. The marks are shapes and words as well as
// colours: a filled disc for a pick, a box for the node asked about, a ring
// for a right node (dashed where it was missed), a strike and a cross for a
// wrong pick, a tick only for a right one.
import { svgElement } from './elements.js';
import { readShape } from '../core/tree_shape.js';
import { FONT, layOut } from '../core/tree_layout.js';

/** @typedef {import('../core/notes.js').DrawingNote} DrawingNote */
/** @typedef {import('../core/tree_shape.js').ShapeNode} ShapeNode */

/**
 * What the tree shows on its nodes, by name. Once `judged`, a right node
 * not picked is missed and a pick not right is wrong.
 * @typedef {{ picked?: Iterable<string>, asked?: Iterable<string>, right?: Iterable<string>,
 *   judged?: boolean }} TreeMarks
 */

/**
 * @typedef {object} DrawnTree
 * @property {SVGSVGElement} element
 * @property {(drawing: { notation: string }) => void} draw the tree of this drawing note, unmarked
 * @property {(marks: TreeMarks) => void} mark
 * @property {() => string[]} names the nodes' names, in the notation's order
 * @property {() => void} focus the node that has the tab stop takes the focus
 */

// How far a line between two nodes stays from each label's centre.
const LINE_GAP = 20;

/**
 * @param {object} options
 * @param {string} options.name the tree's accessible name, before its notation
 * @param {(name: string, byKey: boolean) => void} [options.pick] a node tapped,
 *   clicked or picked by key; none for a tree that only shows
 * @param {string} [options.id] the element's id
 * @returns {DrawnTree}
 */
export function createDrawnTree({ name, pick, id }) {
  const element = svgElement('svg', { class: pick ? 'drawn-tree pickable' : 'drawn-tree' });
  if (id) element.id = id;
  /** @type {ShapeNode[]} */
  let shape = [];
  /** @type {SVGGElement[]} */
  let nodes = [];
  // The node that has the tab stop.
  let current = 0;

  /** @param {{ notation: string }} drawing */
  function draw(drawing) {
    const hadFocus = element.contains(document.activeElement);
    shape = readShape(drawing.notation);
    const layout = layOut(shape);
    element.setAttribute('viewBox', `0 0 ${layout.width} ${layout.height}`);
    element.setAttribute('width', String(layout.width));
    element.setAttribute('height', String(layout.height));
    element.setAttribute('role', 'group');
    element.setAttribute('aria-label', `${name}: ${drawing.notation}`);
    const lines = svgElement('g', { class: 'branches', 'aria-hidden': 'true' });
    const half = layout.target / 2;
    shape.forEach((node, index) => {
      if (node.mother < 0) return;
      const from = layout.centres[node.mother];
      const to = layout.centres[index];
      const length = Math.hypot(to.x - from.x, to.y - from.y);
      const dx = ((to.x - from.x) / length) * LINE_GAP;
      const dy = ((to.y - from.y) / length) * LINE_GAP;
      const at = (/** @type {number} */ value) => value.toFixed(1);
      lines.append(
        svgElement('line', { x1: at(from.x + dx), y1: at(from.y + dy), x2: at(to.x - dx), y2: at(to.y - dy) }),
      );
    });
    nodes = shape.map((node, index) => {
      const { x, y } = layout.centres[index];
      const group = svgElement('g', { class: 'tree-node', transform: `translate(${x} ${y})` });
      group.dataset.node = node.name;
      if (pick) {
        group.setAttribute('role', 'button');
        group.setAttribute('tabindex', '-1');
      } else {
        group.setAttribute('role', 'img');
      }
      const side = layout.target;
      group.append(
        svgElement('rect', { class: 'target', x: -half, y: -half, width: side, height: side, rx: 6 }),
        svgElement('rect', { class: 'box', x: -19, y: -19, width: 38, height: 38, rx: 3 }),
        svgElement('circle', { class: 'disc', r: 16 }),
        svgElement('line', { class: 'strike', x1: -14, y1: 12, x2: 14, y2: -12 }),
        svgElement('text', { class: 'label', 'font-size': FONT, dy: '0.35em', 'aria-hidden': 'true' }),
        svgElement('text', { class: 'glyph', x: half - 8, y: -half + 14, 'aria-hidden': 'true' }),
      );
      /** @type {SVGTextElement} */ (group.children[4]).textContent = node.name;
      return group;
    });
    element.replaceChildren(lines, ...nodes);
    current = 0;
    mark({});
    if (hadFocus) focus();
  }

  /** @param {TreeMarks} marks */
  function mark({ picked = [], asked = [], right = [], judged = false }) {
    const picks = new Set(picked);
    const asks = new Set(asked);
    const rights = new Set(right);
    nodes.forEach((group, index) => {
      const node = shape[index];
      const isPicked = picks.has(node.name);
      const isRight = rights.has(node.name);
      const missed = judged && isRight && !isPicked;
      const wrong = judged && isPicked && !isRight;
      group.classList.toggle('picked', isPicked);
      group.classList.toggle('asked', asks.has(node.name));
      group.classList.toggle('right', isRight);
      group.classList.toggle('missed', missed);
      group.classList.toggle('wrong', wrong);
      /** @type {SVGTextElement} */ (group.children[5]).textContent = wrong ? '✗' : isRight && isPicked ? '✓' : '';
      const words = [node.name];
      if (pick) words.push(`level ${node.depth + 1}`);
      if (asks.has(node.name)) words.push('asked about');
      if (isRight) words.push('right');
      if (wrong) words.push('wrong');
      if (missed) words.push('missed');
      else if (isPicked) words.push('picked');
      group.setAttribute('aria-label', words.join(', '));
      if (pick) group.setAttribute('tabindex', index === current ? '0' : '-1');
    });
  }

  /** @param {number} index */
  function moveTo(index) {
    if (index < 0 || index >= nodes.length) return;
    nodes[current]?.setAttribute('tabindex', '-1');
    current = index;
    nodes[current].setAttribute('tabindex', '0');
    nodes[current].focus();
  }

  function focus() {
    nodes[current]?.focus();
  }

  /** @param {Event} event the node's index, if the event is on one */
  const nodeOf = (event) => {
    const group = /** @type {Element} */ (event.target).closest?.('.tree-node');
    return group ? nodes.indexOf(/** @type {SVGGElement} */ (group)) : -1;
  };

  if (pick) {
    element.addEventListener('click', (event) => {
      const index = nodeOf(event);
      if (index < 0) return;
      current = index;
      pick(shape[index].name, false);
    });
    element.addEventListener('keydown', (event) => {
      const index = nodeOf(event);
      if (index < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
      const node = shape[index];
      const sisters = node.mother >= 0 ? shape[node.mother].daughters : [index];
      const place = sisters.indexOf(index);
      /** @type {Record<string, () => void>} */
      const moves = {
        ArrowDown: () => moveTo(node.daughters[0] ?? -1),
        ArrowUp: () => moveTo(node.mother),
        ArrowLeft: () => moveTo(sisters[place - 1] ?? -1),
        ArrowRight: () => moveTo(sisters[place + 1] ?? -1),
        Home: () => moveTo(0),
        ' ': () => pick(node.name, true),
        Enter: () => pick(node.name, true),
      };
      const move = moves[event.key];
      if (!move) return;
      event.preventDefault();
      // A key held down picks once.
      if (!event.repeat || event.key.startsWith('Arrow')) move();
    });
  }

  return { element, draw, mark, names: () => shape.map((node) => node.name), focus };
}
