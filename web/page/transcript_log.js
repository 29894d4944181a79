// @ts-check
// A session's transcript as text in the page, inside an element that is a
// live region (role="log"): the tutor's output as it wrote it, each typed
// line where it was typed, and each tree drawing in an element of its own
// that assistive technology reads as the tree in bracket notation, the
// drawing's lines themselves hidden from it. The element's text is exactly
// the transcript's text, so its lines are the lines a terminal shows.

// The text goes into blocks of about this many characters, each ending at
// a line end, so that new text lays out only the last block, not the whole
// session, and the oldest text goes a block at a time.
const BLOCK = 1024;

// `kept`: the characters kept on the page; beyond them the oldest go, as
// a terminal's scrollback forgets its top.
function createTranscriptLog(element, kept) {
  let characters = 0;
  let block = null; // the block text goes into, until it is full at a line end
  let blockSize = 0;
  const blockSizes = []; // of the blocks before it, oldest first

  function append(node, length, endsLine) {
    if (!block) {
      block = element.appendChild(document.createElement('div'));
      blockSize = 0;
    }
    block.appendChild(node);
    blockSize += length;
    characters += length;
    if (endsLine && blockSize >= BLOCK) {
      blockSizes.push(blockSize);
      block = null;
    }
    while (characters > kept && blockSizes.length > 0) {
      characters -= blockSizes.shift();
      element.removeChild(element.firstChild);
    }
  }

  function text(value) {
    for (let start = 0; start < value.length;) {
      // Up to the first line end once the block is full, or to the end.
      const lineEnd = value.indexOf('\n', Math.max(start, start + BLOCK - blockSize - 1));
      const end = lineEnd < 0 ? value.length : lineEnd + 1;
      append(document.createTextNode(value.slice(start, end)), end - start, lineEnd >= 0);
      start = end;
    }
  }

  function typed(value) {
    const span = document.createElement('span');
    span.className = 'typed';
    span.textContent = value;
    append(span, value.length, value.endsWith('\n'));
  }

  // The drawing's lines stay whole however narrow the page (they are at
  // most 35 columns). For assistive technology it is an image of the
  // tree named by its bracket notation, and the lines themselves are
  // hidden.
  function drawing(value, notation) {
    const span = document.createElement('span');
    span.className = 'drawing';
    span.setAttribute('role', 'img');
    span.setAttribute('aria-label', `Tree: ${notation}`);
    const lines = document.createElement('span');
    lines.setAttribute('aria-hidden', 'true');
    lines.textContent = value;
    span.appendChild(lines);
    append(span, value.length, value.endsWith('\n'));
  }

  function draw(item) {
    if (item.kind === 'drawing') drawing(item.text, item.notation);
    else if (item.kind === 'typed') typed(item.text);
    else text(item.text);
  }

  // Entries wait to be drawn until the page's next task, all at once, so
  // a flood of output is laid out once a task, and only as much of it as
  // will be kept is drawn at all.
  const waiting = [];
  let waitingCharacters = 0;
  let timer = null;

  function flush() {
    clearTimeout(timer);
    timer = null;
    for (const item of waiting) draw(item);
    waiting.length = 0;
    waitingCharacters = 0;
  }

  function entry(item) {
    if (item.text === '') return;
    waiting.push(item);
    waitingCharacters += item.text.length;
    while (waitingCharacters - waiting[0].text.length >= kept) waitingCharacters -= waiting.shift().text.length;
    if (timer === null) timer = setTimeout(flush, 0);
  }

  function clear() {
    clearTimeout(timer);
    timer = null;
    waiting.length = 0;
    waitingCharacters = 0;
    element.textContent = '';
    characters = 0;
    block = null;
    blockSizes.length = 0;
  }

  return { entry, typed: (text) => entry({ kind: 'typed', text }), flush, clear };
}

export { createTranscriptLog };
