// @ts-check
// What the transcript log keeps of a long session full of the tutor's
// paragraphs (the definitions it reminds of after each answer, the hint
// under each question, the menu's lines): about the characters it is given
// to keep and no more (but for a line still open), the newest text whole
// and in order, and each paragraph it keeps whole, its first line too. The log runs here on a
// stand-in for the few parts of the DOM it uses.
import test from 'node:test';
import assert from 'node:assert/strict';
import { transcripts } from './native_session.js';

// Nodes as the log uses them: children appended, replaced and removed, and
// the text of them all.
class StandInNode {
  /** @type {StandInNode[]} */
  childNodes = [];
  className = '';
  data = '';
  style = { setProperty() {} };
  setAttribute() {}
  get firstChild() {
    return this.childNodes[0] ?? null;
  }
  /** @param {StandInNode} child */
  appendChild(child) {
    this.childNodes.push(child);
    return child;
  }
  /** @param {(StandInNode | string)[]} children */
  append(...children) {
    for (const child of children) this.appendChild(typeof child === 'string' ? text(child) : child);
  }
  /** @param {StandInNode} child */
  removeChild(child) {
    this.childNodes.splice(this.childNodes.indexOf(child), 1);
    return child;
  }
  /**
   * @param {StandInNode} child
   * @param {StandInNode} old
   */
  replaceChild(child, old) {
    this.childNodes[this.childNodes.indexOf(old)] = child;
    return old;
  }
  /** @returns {string} */
  get textContent() {
    return this.data + this.childNodes.map((child) => child.textContent).join('');
  }
  set textContent(value) {
    this.childNodes = value === '' ? [] : [text(value)];
  }
}

/** @param {string} value */
function text(value) {
  const node = new StandInNode();
  node.data = value;
  return node;
}

/**
 * The elements of this class under `node`, in order.
 * @param {StandInNode} node
 * @param {string} className
 * @returns {StandInNode[]}
 */
function ofClass(node, className) {
  return node.childNodes.flatMap((child) => [
    ...(child.className === className ? [child] : []),
    ...ofClass(child, className),
  ]);
}

Object.assign(globalThis, { document: { createElement: () => new StandInNode(), createTextNode: text } });
const { createTranscriptLog } = await import('../page/transcript/transcript_log.js');

// The characters each view keeps (plain_view.js, terminal_view.js).
const KEPT = 1 << 16;
// The text goes into blocks of about 1 KiB, each ending at a line end, and
// goes a block at a time: a block is that and at most a line or a
// paragraph (the longest of the tutor's is 190 characters) more.
const BLOCK = 1024 + 256;

// Dominance and government, each question answered wrongly (so that the
// definition comes again under it), over and over.
const CYCLES = 80;
const LINES = [...Array(CYCLES).fill(['1', ',', ',', '6', ',', ',']).flat()];

// Paragraphs of the definitions: dominance's whole, and the condition of
// government's that goes on in a second line.
const DEFINITIONS = [
  '\tRemember: A node X dominates a node Y if X is a phrasal node, \n' +
    '\tand Y is a node within the phrasal node X, or if Y occurs within \n' +
    '\ta phrasal node that occurs within X.\n',
  '\t\tc) there is no closeer governor C such that \n\t\t   A governs C, and C governs B,\n',
];

/** @param {string} line */
const tabs = (line) => /** @type {string} */ (/^\t*/.exec(line)?.[0]);

/**
 * That the log keeps about as much as it is given to keep and no more,
 * the newest text whole and in order, beginning at a line that is not the
 * next line of a paragraph: the line before it is not led by tabs, ends in
 * no space, or is at other tabs.
 * @param {string} kept
 * @param {string} written
 */
function keptAsPromised(kept, written) {
  const at = `at ${written.length} characters written`;
  // Past what is kept the oldest text goes once a line ends: the line
  // still open (a prompt waiting for its answer) may be over.
  const open = kept.length - kept.lastIndexOf('\n') - 1;
  assert.ok(kept.length - open <= KEPT && kept.length > KEPT - BLOCK, `kept ${kept.length} of ${KEPT} ${at}`);
  assert.equal(kept, written.slice(-kept.length), `the newest text, whole and in order, ${at}`);
  const before = written.slice(0, -kept.length);
  assert.ok(before.endsWith('\n'), `begins at a line's start ${at}`);
  const previous = /** @type {string} */ (before.slice(0, -1).split('\n').at(-1));
  const goesOn = tabs(previous) !== '' && previous.endsWith(' ') && tabs(previous) === tabs(kept);
  assert.ok(!goesOn, `begins after ${JSON.stringify(previous)} ${at}`);
}

test('a long session of paragraphs: about as much as is kept, the newest whole, each paragraph whole', () => {
  /** @type {import('../page/session/session.js').TranscriptEntry[]} */
  const entries = transcripts(LINES)
    .ended.filter((chunk) => chunk !== '\n')
    .map((chunk) =>
      typeof chunk === 'string'
        ? { kind: 'typed', text: `${chunk}\n` }
        : { kind: 'text', bytes: chunk, text: chunk.toString() },
    );
  const log = new StandInNode();
  const transcript = createTranscriptLog(/** @type {any} */ (log), KEPT);
  // As the page draws them: the tutor's output up to each read, drawn
  // before the line typed there; what is kept checked after each.
  let written = '';
  for (const entry of entries) {
    transcript.entry(entry);
    transcript.flush();
    written += entry.text;
    if (written.length > KEPT) keptAsPromised(log.textContent, written);
  }
  assert.ok(written.length > 3 * KEPT, `the session (${written.length} characters) is long`);
  // Then all of it again in a flood, drawn at once: only what is kept.
  for (const entry of entries) transcript.entry(entry);
  transcript.flush();
  keptAsPromised(log.textContent, written.repeat(2));

  // Each definition kept is whole, in one element.
  const paragraphs = ofClass(log, 'hang').map((paragraph) => paragraph.textContent);
  for (const definition of DEFINITIONS) {
    const first = definition.slice(0, definition.indexOf('\n') + 1);
    const begun = paragraphs.filter((paragraph) => paragraph.startsWith(first));
    assert.ok(begun.length > 10, `many of ${JSON.stringify(first)} kept`);
    assert.deepEqual(new Set(begun), new Set([definition]), `each of ${JSON.stringify(first)} kept whole`);
  }
});
