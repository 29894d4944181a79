// @ts-check
// The course package's imsmanifest.xml, read as XML (a small reader here,
// strict about what it reads: balanced tags, quoted attributes, the five
// entities) and checked for what SCORM 1.2's content packaging requires
// and a platform reads: the namespaces, the metadata's schema and version,
// one default organization with one item, one SCO resource whose href is
// the page with no '#' part, and every file of the package listed, each
// there. Its title is the page's, its version the build's.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { required } from './frozen.js';

const PACKAGE = path.resolve(required('TREVIKO_COURSE_PACKAGE'));
const VERSION = required('TREVIKO_VERSION');

/** @typedef {{ name: string, attributes: Record<string, string>, children: Element[], text: string }} Element */

/** XML's five entities. */
const ENTITIES = /** @type {Record<string, string>} */ ({ amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" });

/** @param {string} text */
const unescaped = (text) => {
  assert.doesNotMatch(text.replace(/&(amp|lt|gt|quot|apos);/g, ''), /[&<]/, `a stray & or < in ${text}`);
  return text.replace(/&(amp|lt|gt|quot|apos);/g, (_, name) => ENTITIES[name]);
};

/**
 * The document's root element; fails on anything not well-formed.
 * @param {string} xml
 * @returns {Element}
 */
function readXml(xml) {
  const declaration = /^<\?xml version="1\.0" encoding="UTF-8"\?>\s*/.exec(xml);
  assert.ok(declaration, 'the XML declaration, UTF-8');
  const tag = /<(\/?)([A-Za-z_][\w.:-]*)((?:\s+[\w.:-]+="[^"<]*")*)\s*(\/?)>|([^<]+)/gy;
  tag.lastIndex = declaration[0].length;
  /** @type {Element[]} */
  const open = [{ name: '', attributes: {}, children: [], text: '' }];
  while (tag.lastIndex < xml.length) {
    const at = tag.lastIndex;
    const match = tag.exec(xml);
    assert.ok(match, `not XML at ${xml.slice(at, at + 40)}`);
    const [, closing, name, attributeText, empty, text] = match;
    const parent = open[open.length - 1];
    if (text !== undefined) {
      parent.text += unescaped(text);
    } else if (closing) {
      assert.equal(name, parent.name, `</${name}> closes <${parent.name}>`);
      open.pop();
    } else {
      /** @type {Record<string, string>} */
      const attributes = {};
      for (const [, key, value] of attributeText.matchAll(/([\w.:-]+)="([^"]*)"/g)) {
        assert.ok(!(key in attributes), `${key} twice on <${name}>`);
        attributes[key] = unescaped(value);
      }
      const element = { name, attributes, children: [], text: '' };
      parent.children.push(element);
      if (!empty) open.push(element);
    }
  }
  assert.equal(open.length, 1, `<${open[open.length - 1].name}> is not closed`);
  assert.equal(open[0].children.length, 1, 'one root element');
  assert.equal(open[0].text.trim(), '', 'no text outside the root');
  return open[0].children[0];
}

/**
 * The one child of `element` named `name`.
 * @param {Element} element
 * @param {string} name
 */
function only(element, name) {
  const found = element.children.filter((child) => child.name === name);
  assert.equal(found.length, 1, `one <${name}> in <${element.name}>`);
  return found[0];
}

test("the manifest has SCORM 1.2's required elements and lists every file of the package", () => {
  const manifest = readXml(fs.readFileSync(path.join(PACKAGE, 'imsmanifest.xml'), 'utf8'));
  assert.equal(manifest.name, 'manifest');
  assert.equal(manifest.attributes.xmlns, 'http://www.imsproject.org/xsd/imscp_rootv1p1p2');
  assert.equal(manifest.attributes['xmlns:adlcp'], 'http://www.adlnet.org/xsd/adlcp_rootv1p2');
  assert.ok(manifest.attributes.identifier, 'the manifest has an identifier');
  assert.equal(manifest.attributes.version, VERSION);

  const metadata = only(manifest, 'metadata');
  assert.equal(only(metadata, 'schema').text, 'ADL SCORM');
  assert.equal(only(metadata, 'schemaversion').text, '1.2');

  const page = fs.readFileSync(path.join(PACKAGE, 'index.html'), 'utf8');
  const title = /<title>([^<]*)<\/title>/.exec(page)?.[1];
  const organizations = only(manifest, 'organizations');
  const organization = only(organizations, 'organization');
  assert.equal(organizations.attributes.default, organization.attributes.identifier, 'the default organization');
  assert.equal(only(organization, 'title').text, title, "the page's title");
  const item = only(organization, 'item');
  assert.ok(only(item, 'title').text);

  const resource = only(only(manifest, 'resources'), 'resource');
  assert.equal(item.attributes.identifierref, resource.attributes.identifier, 'the item plays the resource');
  assert.equal(resource.attributes['adlcp:scormtype'], 'sco');
  assert.equal(resource.attributes.type, 'webcontent');
  assert.equal(resource.attributes.href, 'index.html', 'the page, with no # part');
  const identifiers = [manifest, organization, item, resource].map((element) => element.attributes.identifier);
  assert.equal(new Set(identifiers).size, identifiers.length, `identifiers ${identifiers} each once`);
  for (const identifier of identifiers) assert.match(identifier, /^[A-Za-z_][\w.-]*$/, 'an XML ID');

  const listed = resource.children.map((file) => {
    assert.equal(file.name, 'file');
    return file.attributes.href;
  });
  const files = fs.readdirSync(PACKAGE).filter((name) => name !== 'imsmanifest.xml');
  assert.deepEqual([...listed].sort(), files.sort(), 'every file of the package listed, and only those');
  assert.ok(listed.includes(resource.attributes.href));
});
