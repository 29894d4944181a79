// @ts-check
// The shape of a drawn tree, read from its drawing note's bracket notation
// ("[x [m d z] n]"): each node by its name, its mother and its daughters in
// the order the notation names them. The notation is the note's own data;
// reading it here keeps the tutor's script as it is, and the reader takes
// only what the library writes: a name is a run of anything but a space or
// a bracket, and a bracket opens a node with daughters.

/**
 * A node of the shape: `mother` and `daughters` are indices into the
 * shape's nodes, `mother` -1 for the root; `depth` 0 for the root.
 * @typedef {{ name: string, mother: number, daughters: number[], depth: number }} ShapeNode
 */

/**
 * The nodes of the tree in `notation`, in the order the notation names
 * them (the root first), or none where it is not well formed.
 * @param {string} notation
 * @returns {ShapeNode[]}
 */
export function readShape(notation) {
  /** @type {ShapeNode[]} */
  const nodes = [];
  /** @type {number[]} the open nodes, innermost last */
  const open = [];
  // A bracket was just opened: the next name is the node it opens.
  let opening = false;
  const tokens = notation.match(/\[|\]|[^\s[\]]+/g) ?? [];
  for (const token of tokens) {
    if (token === '[') {
      if (opening || (open.length === 0 && nodes.length > 0)) return [];
      opening = true;
    } else if (token === ']') {
      if (opening || open.length === 0) return [];
      open.pop();
    } else {
      const mother = open.length > 0 ? open[open.length - 1] : -1;
      if (mother === -1 && nodes.length > 0) return [];
      const index = nodes.length;
      nodes.push({ name: token, mother, daughters: [], depth: open.length });
      if (mother !== -1) nodes[mother].daughters.push(index);
      if (opening) open.push(index);
      opening = false;
    }
  }
  return open.length === 0 && !opening ? nodes : [];
}
