#!/usr/bin/env node
// @ts-check
// Writes the course package's imsmanifest.xml, as SCORM 1.2's content
// packaging has it: the package's metadata, one organization of one item,
// and one resource, a SCO, whose page is index.html and whose files are
// every file of the package. The title is the page's own, read from its
// <title>; the version the build's.
//
//   node course_manifest.mjs PAGE VERSION OUT FILE...
//
// PAGE is the package's index.html; FILE... the package's files, its
// folder's names, each listed in the resource (the manifest itself is not
// among them).
import fs from 'node:fs';
import { parse } from 'parse5';

/**
 * The text of the page's <title>.
 * @param {string} html
 */
function pageTitle(html) {
  /** @type {any[]} any: parse5's tree, walked by its field names */
  const nodes = [parse(html)];
  while (nodes.length > 0) {
    const node = nodes.shift();
    if (node.nodeName === 'title') return node.childNodes.map((/** @type {any} */ text) => text.value).join('');
    nodes.push(...(node.childNodes ?? []));
  }
  return '';
}

/** @param {string} text */
const xml = (text) =>
  text.replace(/[&<>"]/g, (character) => `&${{ '&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot' }[character]};`);

/**
 * @param {string} title
 * @param {string} version
 * @param {string[]} files
 */
function manifest(title, version, files) {
  const name = xml(title);
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="treviko-${xml(version)}" version="${xml(version)}"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="treviko">
    <organization identifier="treviko">
      <title>${name}</title>
      <item identifier="tutor" identifierref="page" isvisible="true">
        <title>${name}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="page" type="webcontent" adlcp:scormtype="sco" href="index.html">
${files.map((file) => `      <file href="${xml(file)}"/>\n`).join('')}    </resource>
  </resources>
</manifest>
`;
}

const [page, version, out, ...files] = process.argv.slice(2);
if (!page || !version || !out || files.length === 0) {
  console.error('usage: course_manifest.mjs PAGE VERSION OUT FILE...');
  process.exitCode = 2;
} else {
  const title = pageTitle(fs.readFileSync(page, 'utf8'));
  if (!title) {
    console.error(`course_manifest.mjs: ${page} has no <title>`);
    process.exitCode = 1;
  } else {
    fs.writeFileSync(out, manifest(title, version, files));
  }
}
