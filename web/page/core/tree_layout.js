// @ts-check
// Where each node of a tree is drawn: a tidy layout of the Reingold and
// Tilford kind. Each subtree is laid out on its own, its daughters' subtrees
// side by side as close as their contours (the leftmost and rightmost node
// on each row) allow, one pitch apart at least, and each mother centred
// over her first and last daughter; a row for each depth. Every node's
// target is a square of one size, as wide as the widest label needs and
// never narrower than a finger's 44 CSS px at full size; the drawing scales
// down as a whole to fit a narrower place. Pure: no page, no DOM.

/** @typedef {import('./tree_shape.js').ShapeNode} ShapeNode */

/** A label's font size and the width of one of its characters, in its px. */
export const FONT = 20;
const CHARACTER = 0.62 * FONT;
/** A target's least side at full size: WCAG 2.5.5's 44 CSS px. */
export const TARGET = 44;
/** Between two targets side by side, and between two rows' targets. */
const GAP = 2;
const ROW_GAP = 18;
/** Room round the drawing for the focus ring. */
const MARGIN = 4;

/**
 * A laid out tree, in the drawing's own units (CSS px at full size): each
 * node's centre, in the shape's order, the target's side, the whole size.
 * @typedef {{ centres: { x: number, y: number }[], target: number, width: number, height: number }} Layout
 */

/**
 * A subtree laid out on its own: each of its nodes' column relative to its
 * root, and its contours, the least and the greatest column on each row
 * below its root (the root's own row first).
 * @typedef {{ columns: Map<number, number>, left: number[], right: number[] }} Laid
 */

/**
 * @param {ShapeNode[]} shape
 * @param {number} index
 * @returns {Laid}
 */
function laySubtree(shape, index) {
  const daughters = shape[index].daughters;
  /** @type {Laid} */
  const laid = { columns: new Map([[index, 0]]), left: [0], right: [0] };
  if (daughters.length === 0) return laid;
  /** @type {number[]} each daughter's column, before the mother is centred */
  const at = [];
  /** @type {number[]} */
  let left = [];
  /** @type {number[]} */
  let right = [];
  /** @type {Map<number, number>} */
  const columns = new Map();
  for (const daughter of daughters) {
    const sub = laySubtree(shape, daughter);
    // As far right as the rows both have need, the first one at 0.
    let shift = 0;
    if (at.length > 0) {
      shift = -Infinity;
      const rows = Math.min(right.length, sub.left.length);
      for (let row = 0; row < rows; row += 1) shift = Math.max(shift, right[row] - sub.left[row] + 1);
    }
    at.push(shift);
    for (const [node, column] of sub.columns) columns.set(node, column + shift);
    const rows = Math.max(left.length, sub.left.length);
    const nextLeft = [];
    const nextRight = [];
    for (let row = 0; row < rows; row += 1) {
      nextLeft.push(row < left.length ? left[row] : sub.left[row] + shift);
      nextRight.push(row < sub.right.length ? sub.right[row] + shift : right[row]);
    }
    left = nextLeft;
    right = nextRight;
  }
  const middle = (at[0] + at[at.length - 1]) / 2;
  for (const [node, column] of columns) laid.columns.set(node, column - middle);
  laid.left.push(...left.map((column) => column - middle));
  laid.right.push(...right.map((column) => column - middle));
  return laid;
}

/**
 * The tree's layout; an empty shape gives an empty drawing.
 * @param {ShapeNode[]} shape the nodes, the root first (tree_shape.js)
 * @returns {Layout}
 */
export function layOut(shape) {
  if (shape.length === 0) return { centres: [], target: TARGET, width: 0, height: 0 };
  const widest = Math.max(...shape.map((node) => node.name.length));
  const target = Math.max(TARGET, Math.ceil(widest * CHARACTER) + 8);
  const pitch = target + GAP;
  const { columns, left, right } = laySubtree(shape, 0);
  const least = Math.min(...left);
  const most = Math.max(...right);
  const centres = shape.map((node, index) => ({
    x: MARGIN + target / 2 + ((columns.get(index) ?? 0) - least) * pitch,
    y: MARGIN + target / 2 + node.depth * (target + ROW_GAP),
  }));
  return {
    centres,
    target,
    width: 2 * MARGIN + target + (most - least) * pitch,
    height: 2 * MARGIN + target + (left.length - 1) * (target + ROW_GAP),
  };
}

/**
 * How large the layout is drawn in a place `width` CSS px wide: at full
 * size where it fits, smaller as a whole where it does not; and a
 * target's side, then.
 * @param {Layout} layout
 * @param {number} width
 * @returns {{ scale: number, target: number }}
 */
export function fitTo(layout, width) {
  const scale = layout.width > 0 ? Math.min(1, width / layout.width) : 1;
  return { scale, target: layout.target * scale };
}
