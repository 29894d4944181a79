#!/usr/bin/env node
// @ts-check
// Minifies the site's index.html without changing what it shows or does:
// comments go; a run of white space in text becomes one space, as the
// browser would lay it out; white space between tags goes where it could
// not show (in the head, beside a block, at the edge of a block), and
// stays one space between two inline things. Text laid out as written
// (<pre>, <textarea>) and scripts and styles are kept as they are.
//
//   node minify_page.mjs INPUT OUTPUT
import fs from 'node:fs';
import { parse } from 'parse5';

/** @typedef {import('parse5').DefaultTreeAdapterMap} Tree */
/** @typedef {Tree['node']} Node */
/** @typedef {Tree['parentNode']} Parent */

// Elements laid out in the line (no others are): white space beside one of
// them may show.
const INLINE = new Set(
  'a abbr b bdi bdo br button cite code data dfn em i img input kbd label mark q s samp select small span strong sub sup textarea time u var wbr'.split(
    ' ',
  ),
);
const VOID = new Set('area base br col embed hr img input link meta source track wbr'.split(' '));
// A <noscript>'s content is text to a browser that runs scripts, as this
// page needs.
const RAW = new Set(['script', 'style', 'noscript']);
const AS_WRITTEN = new Set(['pre', 'textarea', ...RAW]);

/** @param {Node | undefined} node */
const isInline = (node) => node !== undefined && (node.nodeName === '#text' || INLINE.has(node.nodeName));

/** @param {string} text */
const escapeText = (text) =>
  text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/\u00a0/g, '&nbsp;');
/** @param {string} value */
const escapeValue = (value) =>
  value
    .replace(/&/g, '&amp;')
    .replace(/"/g, '&quot;')
    .replace(/\u00a0/g, '&nbsp;');

/**
 * The children to keep, in order: comments dropped, white space collapsed.
 * @param {Parent} parent
 * @param {boolean} asWritten
 * @returns {Node[]}
 */
function keptChildren(parent, asWritten) {
  /** @type {Node[]} */
  const children = [];
  // A comment gone, the text on either side of it is one text.
  for (const child of parent.childNodes) {
    const last = children.at(-1);
    if (child.nodeName === '#comment') continue;
    if (child.nodeName === '#text' && last?.nodeName === '#text') {
      const text = /** @type {Tree['textNode']} */ (last);
      children[children.length - 1] = { ...text, value: text.value + /** @type {Tree['textNode']} */ (child).value };
    } else children.push(child);
  }
  if (asWritten) return children;
  const inlineParent = INLINE.has(parent.nodeName);
  /** @type {Node[]} */
  const kept = [];
  children.forEach((child, index) => {
    if (child.nodeName !== '#text') {
      kept.push(child);
      return;
    }
    // A space shows only between two things in the line: at the edge of a
    // block, or beside one, it does not.
    const before = index > 0 ? children[index - 1] : undefined;
    const after = children[index + 1];
    const inlineBefore = before === undefined ? inlineParent : isInline(before);
    const inlineAfter = after === undefined ? inlineParent : isInline(after);
    let value = /** @type {Tree['textNode']} */ (child).value.replace(/[ \t\n\f\r]+/g, ' ');
    if (!inlineBefore) value = value.replace(/^ /, '');
    if (!inlineAfter) value = value.replace(/ $/, '');
    if (value !== '') kept.push({ .../** @type {Tree['textNode']} */ (child), value });
  });
  return kept;
}

/**
 * @param {Node} node
 * @param {boolean} asWritten
 * @returns {string}
 */
function serialize(node, asWritten) {
  switch (node.nodeName) {
    case '#document':
      return keptChildren(/** @type {Parent} */ (node), false)
        .map((child) => serialize(child, false))
        .join('');
    case '#documentType':
      return `<!doctype ${/** @type {Tree['documentType']} */ (node).name}>`;
    case '#text': {
      const text = /** @type {Tree['textNode']} */ (node);
      const parent = text.parentNode?.nodeName ?? '';
      return RAW.has(parent) ? text.value : escapeText(text.value);
    }
    case '#comment':
      return '';
    default: {
      const element = /** @type {Tree['element']} */ (node);
      const attributes = element.attrs
        .map(({ name, value }) => (value === '' ? ` ${name}` : ` ${name}="${escapeValue(value)}"`))
        .join('');
      const open = `<${element.tagName}${attributes}>`;
      if (VOID.has(element.tagName)) return open;
      const inner = asWritten || AS_WRITTEN.has(element.tagName);
      /** @type {Parent} */
      const content = element.tagName === 'template' ? /** @type {Tree['template']} */ (element).content : element;
      const children = keptChildren(content, inner).map((child) => serialize(child, inner));
      return `${open}${children.join('')}</${element.tagName}>`;
    }
  }
}

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: minify_page.mjs INPUT OUTPUT');
  process.exitCode = 2;
} else {
  const document = parse(fs.readFileSync(input, 'utf8'));
  fs.writeFileSync(output, `${serialize(document, false)}\n`);
}
