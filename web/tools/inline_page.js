#!/usr/bin/env node
// @ts-check
// Makes the whole page one file: the site's index.html with every
// stylesheet link and every script with a src replaced by the file's text,
// inside templates too, so that the file works on its own, opened from disk
// or sent by mail, and asks for nothing but itself.
//
//   node inline_page.js SITE_DIR OUTPUT FILE...
//
// FILE... are the site's files (the build's list, which its dependencies
// follow): index.html may refer to these and to data: URLs, and to nothing
// else. Whatever the inliner does not know how to inline stops the build
// with a message rather than leaving a file that quietly loads something
// from beside it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { parse } = require('parse5');

class PageError extends Error {}

/** @returns {never} */
function fail(/** @type {string} */ message) {
  throw new PageError(message);
}

// Attributes whose value the browser would load (or navigate to) by itself.
const URL_ATTRIBUTES = new Set([
  'src',
  'href',
  'srcset',
  'imagesrcset',
  'poster',
  'data',
  'action',
  'formaction',
  'background',
  'manifest',
  'ping',
  'xlink:href',
]);

const isDataUrl = (/** @type {string} */ value) => /^data:/i.test(value.trim());

// CSS may load fonts, images and other sheets; only data: URLs are kept.
/**
 * @param {string} css
 * @param {string} where
 */
function checkCss(css, where) {
  if (/@import\b/i.test(css)) fail(`${where}: @import is not inlined`);
  for (const match of css.matchAll(/url\(\s*(['"]?)([^'")]*)/gi)) {
    if (!isDataUrl(match[2])) fail(`${where}: url(${match[1]}${match[2]}${match[1]}) is not inlined`);
  }
}

// A source map comment names a file beside the original; the single file
// has none beside it.
const withoutSourceMap = (/** @type {string} */ text) =>
  text.replace(/^[ \t]*(?:\/\/|\/\*)[#@] sourceMappingURL=.*$/gm, '');

// Inside <script>, the HTML parser ends the element at "</script", and after
// "<!--" a "<script" makes it skip the next "</script" as well. Each of the
// three is written with an escape that means the same text inside a string,
// a template, a regular expression (also with the u flag) or a comment, the
// only places a script can have them; "<\/script" is the form the page's
// template code expects. An escape that lands in code instead makes the
// script fail to compile, which is checked.
/**
 * @param {string} text
 * @param {string} where
 * @returns {string}
 */
function scriptText(text, where) {
  const escaped = withoutSourceMap(text)
    .replace(/<\/(script)/gi, '<\\/$1')
    .replace(/<(script)/gi, '\\x3C$1')
    .replace(/<!--/g, '\\x3C!--');
  if (escaped !== text && !compiles(escaped) && compiles(text)) {
    fail(
      `${where}: the script has "</script", "<script" or "<!--" outside a string, ` +
        'regular expression or comment, which cannot be inlined',
    );
  }
  return escaped;
}

/** @param {string} text */
function compiles(text) {
  try {
    new vm.Script(text);
    return true;
  } catch {
    return false;
  }
}

// Only "</style" ends a style element; "\/" is "/" in CSS.
const styleText = (/** @type {string} */ text) => withoutSourceMap(text).replace(/<\/(style)/gi, '<\\/$1');

/**
 * @typedef {import('parse5').DefaultTreeAdapterMap} Tree
 * @typedef {Tree['element']} Element
 * @typedef {Tree['parentNode']} ParentNode
 * @typedef {Tree['childNode']} ChildNode
 */

// The nodes of the page in document order, a template's content where the
// template stands.
/** @returns {Generator<ChildNode>} */
function* nodesOf(/** @type {ParentNode} */ parent) {
  for (const node of parent.childNodes) {
    yield node;
    if (node.nodeName === 'template') yield* nodesOf(/** @type {Tree['template']} */ (node).content);
    else if ('childNodes' in node) yield* nodesOf(node);
  }
}

const isElement = (/** @type {ChildNode} */ node) => 'tagName' in node;

// Whether the page after `offset` holds only scripts, comments and white
// space.
function onlyScriptsAfter(/** @type {Tree['document']} */ document, /** @type {number} */ offset) {
  for (const node of nodesOf(document)) {
    const at = node.sourceCodeLocation?.startOffset;
    if (at === undefined || at < offset || node.nodeName === '#comment') continue;
    if (node.nodeName === '#text') {
      if (/** @type {Tree['textNode']} */ (node).value.trim() !== '') return false;
    } else if (isElement(node) && node.nodeName !== 'script') {
      return false;
    }
  }
  return true;
}

const textOf = (/** @type {Element} */ element) =>
  element.childNodes
    .map((node) => (node.nodeName === '#text' ? /** @type {Tree['textNode']} */ (node).value : ''))
    .join('');

/**
 * The site's index.html with its stylesheets and scripts in it.
 * @param {string} siteDir
 * @param {string[]} files the site's files, which the page may refer to
 * @returns {string}
 */
function inlinePage(siteDir, files) {
  const known = new Set(files);
  const read = (/** @type {string} */ reference, /** @type {string} */ where) => {
    if (!/^[\w.-]+(?:\/[\w.-]+)*$/.test(reference) || reference.split('/').some((part) => /^\.+$/.test(part))) {
      fail(`${where}: "${reference}" is not a plain path to a file of the site`);
    }
    if (!known.has(reference)) fail(`${where}: ${reference} is not one of the site's files (${[...known].join(' ')})`);
    const file = path.join(siteDir, reference);
    if (!fs.existsSync(file)) fail(`${where}: ${file} does not exist`);
    return fs.readFileSync(file, 'utf8');
  };

  const page = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  // The parser finds where each element starts and ends as a browser would;
  // the page is then copied as it is, but for the elements replaced.
  const document = parse(page, { sourceCodeLocationInfo: true });
  /** @type {{ start: number, end: number, text: string }[]} */
  const replaced = [];
  for (const node of nodesOf(document)) {
    if (!isElement(node)) continue;
    const element = /** @type {Element} */ (node);
    const location = element.sourceCodeLocation;
    if (!location) continue;
    const where = `index.html:${location.startLine}`;
    const startTag = location.startTag
      ? page.slice(location.startTag.startOffset, location.startTag.endOffset)
      : `<${element.tagName}>`;
    const attributes = new Map(element.attrs.map(({ name, value }) => [name, value]));
    const replace = (/** @type {string} */ text) =>
      replaced.push({ start: location.startOffset, end: location.endOffset, text });
    const name = element.tagName;

    if (name === 'style') {
      checkCss(textOf(element), where);
      continue;
    }
    if (name === 'script') {
      if (!attributes.has('src')) continue;
      if ([...attributes.keys()].some((key) => key !== 'src' && key !== 'defer') || textOf(element).trim() !== '') {
        fail(
          `${where}: only a plain <script src="X"></script>, or one with defer, is inlined, not ${startTag.slice(0, 80)}`,
        );
      }
      // A script of the page's own text cannot be deferred: it runs where
      // it stands, which is when a deferred one runs only if the page has
      // nothing after it but more scripts.
      if (attributes.has('defer') && !onlyScriptsAfter(document, location.endOffset)) {
        fail(
          `${where}: a deferred script is inlined only after the rest of the page, not before more of it: ${startTag.slice(0, 80)}`,
        );
      }
      const src = attributes.get('src') ?? '';
      // No newline after the start tag: a script's first line may be "#!".
      replace(`<script>${scriptText(read(src, where), `${where} (${src})`)}</script>`);
      continue;
    }
    if (name === 'base' || attributes.has('http-equiv')) fail(`${where}: <${name} ...> is not inlined`);
    const rel = (attributes.get('rel') || '').toLowerCase().split(/\s+/);
    if (name === 'link' && rel.includes('stylesheet')) {
      if (rel.length !== 1 || [...attributes.keys()].some((key) => key !== 'rel' && key !== 'href')) {
        fail(`${where}: only a plain <link rel="stylesheet" href="X"> is inlined, not ${startTag}`);
      }
      const href = attributes.get('href') ?? '';
      const css = read(href, where);
      checkCss(css, `${where} (${href})`);
      replace(`<style>${styleText(css)}</style>`);
      continue;
    }
    for (const [key, value] of attributes) {
      if (URL_ATTRIBUTES.has(key)) {
        // A link the reader follows is no load; a link into the site is
        // nowhere beside the single file.
        const followed = name === 'a' && key === 'href' && /^(?:#|https:|http:|mailto:)/i.test(value);
        if (!followed && !isDataUrl(value)) fail(`${where}: ${key}="${value}" on <${name}> is not inlined`);
      } else if (/url\(/i.test(value)) {
        checkCss(value, where);
      }
    }
  }

  let html = '';
  let copied = 0;
  for (const { start, end, text } of replaced) {
    html += page.slice(copied, start) + text;
    copied = end;
  }
  return html + page.slice(copied);
}

function main(/** @type {string[]} */ [siteDir, output, ...files]) {
  if (!siteDir || !output) {
    console.error('usage: inline_page.js SITE_DIR OUTPUT FILE...');
    return 2;
  }
  let html;
  try {
    html = inlinePage(siteDir, files);
  } catch (error) {
    if (!(error instanceof PageError)) throw error;
    console.error(`inline_page.js: ${error.message}`);
    return 1;
  }
  // Written whole or not at all, so a failed build leaves no half page.
  const partial = `${output}.partial`;
  fs.writeFileSync(partial, html);
  fs.renameSync(partial, output);
  return 0;
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));

module.exports = { inlinePage };
