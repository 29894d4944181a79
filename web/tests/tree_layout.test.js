// @ts-check
// The drawn tree's shape and layout over the trees the tutor draws (the
// binary tree and the phrase tree, with the widest labels each can have):
// the shape is the notation's, no two targets overlap, each mother stands
// above her daughters and centred between them, and the targets are as
// large as the page's widths allow.
import test from 'node:test';
import assert from 'node:assert/strict';
import { readShape } from '../page/core/tree_shape.js';
import { fitTo, layOut } from '../page/core/tree_layout.js';

const TREES = [
  { name: 'the binary tree', notation: '[x [m [t d z] [p s l]] [n [y a v] [k f i]]]', rows: 4, leaves: 8 },
  { name: 'the phrase tree', notation: '[tp t [bp b [ip i s op] kp] gp]', rows: 4, leaves: 7 },
  { name: 'the phrase tree, its widest labels', notation: '[wp w [mp m [qp q u hp] jp] gp]', rows: 4, leaves: 7 },
];

// The width the plain view gives the tree in a window this wide (its
// margins at a phone's widths are 0.5rem each side).
const PLACES = [
  { window: 320, width: 304, least: 24 },
  { window: 390, width: 374, least: 44 },
  { window: 1280, width: 768, least: 44 },
];

test('the shape is the notation read: mothers, daughters in order, depths', () => {
  const shape = readShape('[tp t [bp b [ip i s op] kp] gp]');
  const named = (/** @type {number} */ index) => shape[index].name;
  assert.deepEqual(
    shape.map((node) => [node.name, node.mother < 0 ? '' : named(node.mother), node.depth]),
    [
      ['tp', '', 0],
      ['t', 'tp', 1],
      ['bp', 'tp', 1],
      ['b', 'bp', 2],
      ['ip', 'bp', 2],
      ['i', 'ip', 3],
      ['s', 'ip', 3],
      ['op', 'ip', 3],
      ['kp', 'bp', 2],
      ['gp', 'tp', 1],
    ],
  );
  assert.deepEqual(shape[0].daughters.map(named), ['t', 'bp', 'gp']);
  for (const broken of ['[x [m d]', '[x m] n', 'x]', '[[x]]', '[x] [y]', '']) {
    assert.deepEqual(readShape(broken), [], broken);
  }
});

for (const tree of TREES) {
  test(`${tree.name}: no overlaps, mothers above and between their daughters`, () => {
    const shape = readShape(tree.notation);
    const { centres, target, width, height } = layOut(shape);
    assert.equal(new Set(centres.map(({ y }) => y)).size, tree.rows);
    // Each label fits its target.
    for (const node of shape) assert.ok(node.name.length * 0.62 * 20 + 8 <= target, node.name);
    centres.forEach((a, i) => {
      assert.ok(a.x - target / 2 >= 0 && a.x + target / 2 <= width && a.y + target / 2 <= height);
      centres.forEach((b, j) => {
        if (i < j) assert.ok(Math.abs(a.x - b.x) > target || Math.abs(a.y - b.y) > target, `${i} and ${j}`);
      });
    });
    shape.forEach((node, index) => {
      if (node.daughters.length === 0) return;
      const xs = node.daughters.map((daughter) => centres[daughter].x);
      for (const daughter of node.daughters) assert.ok(centres[daughter].y > centres[index].y);
      assert.equal(centres[index].x, (xs[0] + xs[xs.length - 1]) / 2, node.name);
      assert.deepEqual(
        xs,
        [...xs].sort((a, b) => a - b),
        'daughters left to right',
      );
    });
    const leaves = shape.filter((node) => node.daughters.length === 0).length;
    assert.equal(leaves, tree.leaves);
  });

  test(`${tree.name}: targets at 320, 390 and 1280 px`, () => {
    const layout = layOut(readShape(tree.notation));
    for (const place of PLACES) {
      const fit = fitTo(layout, place.width);
      assert.ok(layout.width * fit.scale <= place.width, `no sideways scroll at ${place.window}`);
      assert.ok(fit.target >= place.least, `${fit.target} at ${place.window}`);
      assert.ok(fit.target <= 44);
    }
  });
}
