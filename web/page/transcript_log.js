// A session's transcript as text in the page, inside an element that is a
// live region (role="log"): the tutor's output as it wrote it, each typed
// line where it was typed, and each tree drawing in an element of its own
// that assistive technology reads as the tree in bracket notation, the
// drawing's lines themselves hidden from it. The element's text is exactly
// the transcript's text, so its lines are the lines a terminal shows.
(function (root) {
  'use strict';

  // Characters kept on the page; beyond them the oldest go, as a
  // terminal's scrollback forgets its top.
  const KEPT = 1 << 22;

  function createTranscriptLog(element) {
    let characters = 0;

    function append(node, length) {
      element.appendChild(node);
      characters += length;
      while (characters > KEPT && element.firstChild !== node) {
        characters -= element.firstChild.textContent.length;
        element.removeChild(element.firstChild);
      }
    }

    function text(value) {
      if (value !== '') append(document.createTextNode(value), value.length);
    }

    function typed(value) {
      if (value === '') return;
      const span = document.createElement('span');
      span.className = 'typed';
      span.textContent = value;
      append(span, value.length);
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
      append(span, value.length);
    }

    function entry(item) {
      if (item.kind === 'drawing') drawing(item.text, item.notation);
      else if (item.kind === 'typed') typed(item.text);
      else text(item.text);
    }

    function clear() {
      element.textContent = '';
      characters = 0;
    }

    return { entry, typed, clear };
  }

  root.TrevikoTranscriptLog = { createTranscriptLog };
})(this);
