// The inliner that makes the page one file keeps every script's meaning
// through the HTML parser's rules for script text, inside templates too,
// and refuses what it cannot inline. (The built treviko.html runs the
// browser cases of page_cases.js, as the site does.)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser, openPage } = require('./harness.js');

const INLINER = path.join(__dirname, '..', 'tools', 'inline_page.js');
const { inlinePage } = require(INLINER);

function scratchFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'treviko-single-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

function writeFiles(folder, files) {
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), text);
}

// Opens html alone in an empty folder from file://; what it requested, and
// the errors it threw.
async function openAlone(t, browser, html) {
  const folder = scratchFolder(t);
  const file = path.join(folder, 'page.html');
  fs.writeFileSync(file, html);
  const url = pathToFileURL(file).href;
  const opened = await openPage(browser, url);
  t.after(() => opened.context.close());
  return { ...opened, url };
}

function assertAskedOnlyForItself({ requests, errors, url }) {
  assert.deepEqual(
    requests.filter((request) => request !== url && !request.startsWith('data:')),
    [],
    'requests for anything but the file itself',
  );
  assert.deepEqual(errors, [], 'errors in the page');
}

// Every way of writing "</script", "<script" and "<!--" that could end a
// script early or swallow the rest of the page: in strings of both cases,
// regular expressions with and without the u flag, a template literal and
// comments; and a first line "#!", as the module has.
const TRICKY_SCRIPT = `#!/usr/bin/env node
// A comment with <!-- <script> in it, and </script> too.
/* <!-- <SCRIPT type="x"> */
window.seen.push('tricky');
window.strings = ['</script>', '<!-- <script>', '</SCRIPT >', '<Script/>', '-->'];
window.patterns = [/<\\/script>/u.test('</script>'), /<!--/u.test('<!--'), /<script>/i.test('<SCRIPT>'), /[<!--]/.test('-')];
window.template = \`<!--<script></script>-->\`;
`;
const FIXTURE = {
  'index.html': `<!DOCTYPE html>
<html>
<head>
  <link rel="icon" href="data:,">
  <!-- <script src="not-a-file.js"></script> stays a comment -->
  <link rel="stylesheet" href="page.css">
</head>
<body>
  <template id="terminal-files">
    <link rel="stylesheet" href="late.css">
    <script src="late.js"></script>
  </template>
  <script>window.seen = ['inline'];</script>
  <script src="tricky.js"></script>
  <script src="after.js"></script>
  <p id="end">the page goes on</p>
</body>
</html>
`,
  'page.css': '#end { color: rgb(1, 2, 3); }\n#end::after { content: "</style>"; }\n',
  'late.css': '#end { background-color: rgb(4, 5, 6); }\n/*# sourceMappingURL=late.css.map */\n',
  'late.js': "window.late = '</script><!--<script>';\n//# sourceMappingURL=late.js.map\n",
  'tricky.js': TRICKY_SCRIPT,
  'after.js': "window.seen.push('after');\n",
};

let browser;
test.before(async () => {
  browser = await launchBrowser();
});
test.after(async () => {
  await browser?.close();
});

test('inlined scripts and styles mean what they meant, in the page and in its template', async (t) => {
  const site = scratchFolder(t);
  writeFiles(site, FIXTURE);
  const html = inlinePage(site, Object.keys(FIXTURE));
  assert.doesNotMatch(html, /sourceMappingURL/);
  const opened = await openAlone(t, browser, html);
  const { page } = opened;

  const seen = await page.evaluate(() => ({
    seen: window.seen,
    strings: window.strings,
    patterns: window.patterns,
    template: window.template,
    end: document.getElementById('end')?.textContent,
    color: getComputedStyle(document.getElementById('end')).color,
    after: getComputedStyle(document.getElementById('end'), '::after').content,
    elements: [...document.body.children].map((element) => element.tagName),
  }));
  assert.deepEqual(seen, {
    seen: ['inline', 'tricky', 'after'],
    strings: ['</script>', '<!-- <script>', '</SCRIPT >', '<Script/>', '-->'],
    patterns: [true, true, true, true],
    template: '<!--<script></script>-->',
    end: 'the page goes on',
    color: 'rgb(1, 2, 3)',
    after: '"</style>"',
    elements: ['TEMPLATE', 'SCRIPT', 'SCRIPT', 'SCRIPT', 'P'],
  });

  // The template's files, made live the way the page makes them.
  const late = await page.evaluate(() => {
    const files = document.getElementById('terminal-files').content;
    for (const element of files.children) {
      const live = document.createElement(element.tagName);
      live.textContent = element.textContent;
      document.head.append(live);
    }
    return {
      tags: [...files.children].map((element) => element.tagName),
      late: window.late,
      background: getComputedStyle(document.getElementById('end')).backgroundColor,
    };
  });
  assert.deepEqual(late, { tags: ['STYLE', 'SCRIPT'], late: '</script><!--<script>', background: 'rgb(4, 5, 6)' });
  assertAskedOnlyForItself(opened);
});

// What the inliner refuses, rather than make a page that would load it
// from beside itself or run something else.
const REFUSED = [
  {
    name: 'a missing file',
    page: '<script src="gone.js"></script>',
    files: ['gone.js'],
    says: /gone\.js does not exist/,
  },
  {
    name: 'a file the build does not list',
    page: '<script src="after.js"></script>',
    files: [],
    says: /after\.js is not one of the site's files/,
  },
  { name: 'a path out of the site', page: '<link rel="stylesheet" href="../page.css">', says: /not a plain path/ },
  { name: 'a URL', page: '<script src="https://example.invalid/x.js"></script>', says: /not a plain path/ },
  {
    name: 'a script with more than a src',
    page: '<script src="after.js" async></script>',
    says: /only a plain <script src/,
  },
  {
    name: 'a deferred script before more of the page',
    page: '<script src="after.js" defer></script>\n<p>more</p>',
    says: /a deferred script is inlined only after the rest/,
  },
  {
    name: 'a stylesheet for some media',
    page: '<link rel="stylesheet" href="page.css" media="print">',
    says: /only a plain <link rel="stylesheet"/,
  },
  { name: 'an image', page: '<img src="logo.png" alt="">', says: /src="logo\.png" on <img>/ },
  { name: 'a preload', page: '<link rel="preload" href="after.js" as="script">', says: /href="after\.js" on <link>/ },
  { name: 'a relative link', page: '<a href="LICENSE">licence</a>', says: /href="LICENSE" on <a>/ },
  { name: 'a font in a stylesheet', page: '<link rel="stylesheet" href="font.css">', says: /url\(font\.woff2\)/ },
  { name: 'an import in a style element', page: '<style>@import "page.css";</style>', says: /@import/ },
  {
    name: '"<script" in code',
    page: '<script src="code.js"></script>',
    says: /outside a string, regular expression or comment/,
  },
];
const REFUSED_FILES = {
  ...FIXTURE,
  'font.css': '@font-face { font-family: x; src: url(font.woff2); }\n',
  'code.js': 'var script = 1;\nwindow.less = 2<script;\n',
};

test('the inliner refuses what it cannot inline, and says what', (t) => {
  const site = scratchFolder(t);
  writeFiles(site, REFUSED_FILES);
  for (const { name, page, files, says } of REFUSED) {
    fs.writeFileSync(path.join(site, 'index.html'), `<!DOCTYPE html>\n<body>\n${page}\n</body>\n`);
    assert.throws(() => inlinePage(site, files || Object.keys(REFUSED_FILES)), says, name);
  }

  // As a build step: a failure, the message, and no output file.
  const output = path.join(site, 'out.html');
  const run = spawnSync(process.execPath, [INLINER, site, output, 'index.html'], { encoding: 'utf8' });
  assert.equal(run.status, 1);
  assert.match(run.stderr, /^inline_page\.js: index\.html:3: /);
  assert.equal(fs.existsSync(output), false);
});
