#!/usr/bin/env node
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

class PageError extends Error {}

function fail(message) {
  throw new PageError(message);
}

// The pieces of the page the inliner looks at: comments (kept as they are),
// whole script elements, whole style elements, and start tags with their
// attributes. Everything between them is copied unchanged.
const PIECE = new RegExp(
  [
    '<!--[\\s\\S]*?-->',
    '<script\\b((?:[^>"\']|"[^"]*"|\'[^\']*\')*)>([\\s\\S]*?)</script\\s*>',
    '<style\\b(?:[^>"\']|"[^"]*"|\'[^\']*\')*>([\\s\\S]*?)</style\\s*>',
    '<([a-zA-Z][a-zA-Z0-9-]*)((?:[^>"\']|"[^"]*"|\'[^\']*\')*)>',
  ].join('|'),
  'gi',
);
const ATTRIBUTE = /([^\s"'>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?/g;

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

function attributesOf(text) {
  const attributes = new Map();
  for (const match of text.matchAll(ATTRIBUTE)) {
    attributes.set(match[1].toLowerCase(), match[2] ?? match[3] ?? match[4] ?? '');
  }
  return attributes;
}

const isDataUrl = (value) => /^data:/i.test(value.trim());

// CSS may load fonts, images and other sheets; only data: URLs are kept.
function checkCss(css, where) {
  if (/@import\b/i.test(css)) fail(`${where}: @import is not inlined`);
  for (const match of css.matchAll(/url\(\s*(['"]?)([^'")]*)/gi)) {
    if (!isDataUrl(match[2])) fail(`${where}: url(${match[1]}${match[2]}${match[1]}) is not inlined`);
  }
}

// A source map comment names a file beside the original; the single file
// has none beside it.
const withoutSourceMap = (text) => text.replace(/^[ \t]*(?:\/\/|\/\*)[#@] sourceMappingURL=.*$/gm, '');

// Inside <script>, the HTML parser ends the element at "</script", and after
// "<!--" a "<script" makes it skip the next "</script" as well. Each of the
// three is written with an escape that means the same text inside a string,
// a template, a regular expression (also with the u flag) or a comment, the
// only places a script can have them; "<\/script" is the form the page's
// template code expects. An escape that lands in code instead makes the
// script fail to compile, which is checked.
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

function compiles(text) {
  try {
    new vm.Script(text);
    return true;
  } catch {
    return false;
  }
}

// Only "</style" ends a style element; "\/" is "/" in CSS.
const styleText = (text) => withoutSourceMap(text).replace(/<\/(style)/gi, '<\\/$1');

// Whether `rest`, the page after a script, holds only scripts, comments,
// white space and the end tags of the body and the page.
function onlyScriptsAfter(rest) {
  return (
    rest
      .replace(PIECE, (piece, scriptAttributes) =>
        piece.startsWith('<!--') || scriptAttributes !== undefined ? '' : piece,
      )
      .replace(/<\/(body|html)\s*>/gi, '')
      .trim() === ''
  );
}

function inlinePage(siteDir, files) {
  const known = new Set(files);
  const read = (reference, where) => {
    if (!/^[\w.-]+(?:\/[\w.-]+)*$/.test(reference) || reference.split('/').some((part) => /^\.+$/.test(part))) {
      fail(`${where}: "${reference}" is not a plain path to a file of the site`);
    }
    if (!known.has(reference)) fail(`${where}: ${reference} is not one of the site's files (${[...known].join(' ')})`);
    const file = path.join(siteDir, reference);
    if (!fs.existsSync(file)) fail(`${where}: ${file} does not exist`);
    return fs.readFileSync(file, 'utf8');
  };

  const page = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  return page.replace(PIECE, (piece, scriptAttributes, scriptBody, styleBody, tag, tagAttributes, offset) => {
    const line = page.slice(0, offset).split('\n').length;
    const where = `index.html:${line}`;
    if (piece.startsWith('<!--')) return piece;
    if (styleBody !== undefined) {
      checkCss(styleBody, where);
      return piece;
    }
    if (scriptAttributes !== undefined) {
      const attributes = attributesOf(scriptAttributes);
      if (!attributes.has('src')) return piece;
      if ([...attributes.keys()].some((name) => name !== 'src' && name !== 'defer') || scriptBody.trim() !== '') {
        fail(
          `${where}: only a plain <script src="X"></script>, or one with defer, is inlined, not ${piece.slice(0, 80)}`,
        );
      }
      // A script of the page's own text cannot be deferred: it runs where
      // it stands, which is when a deferred one runs only if the page has
      // nothing after it but more scripts.
      if (attributes.has('defer') && !onlyScriptsAfter(page.slice(offset + piece.length))) {
        fail(
          `${where}: a deferred script is inlined only after the rest of the page, not before more of it: ${piece.slice(0, 80)}`,
        );
      }
      const src = attributes.get('src');
      // No newline after the start tag: a script's first line may be "#!".
      return `<script>${scriptText(read(src, where), `${where} (${src})`)}</script>`;
    }

    const attributes = attributesOf(tagAttributes);
    const name = tag.toLowerCase();
    if (name === 'base' || attributes.has('http-equiv')) fail(`${where}: <${name} ...> is not inlined`);
    const rel = (attributes.get('rel') || '').toLowerCase().split(/\s+/);
    if (name === 'link' && rel.includes('stylesheet')) {
      if (rel.length !== 1 || [...attributes.keys()].some((key) => key !== 'rel' && key !== 'href')) {
        fail(`${where}: only a plain <link rel="stylesheet" href="X"> is inlined, not ${piece}`);
      }
      const href = attributes.get('href');
      const css = read(href, where);
      checkCss(css, `${where} (${href})`);
      return `<style>${styleText(css)}</style>`;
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
    return piece;
  });
}

function main([siteDir, output, ...files]) {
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
