// @ts-check
// Soft keyboards. xterm.js turns a keydown into input, and text that comes
// with no key (a suggestion, dictation, a committed composition) through
// its input and composition events; but it ignores an `input` of type
// deleteContentBackward, which is how a soft keyboard's Backspace often
// arrives: with no key event at all, or after a keydown of keyCode 229, for
// which xterm.js compares its textarea before and after and sends a
// Backspace only if the textarea got shorter. Each such erasure that
// xterm.js would not act on is one call of `erase`.

/**
 * @param {HTMLTextAreaElement} textarea xterm.js's
 * @param {() => void} erase
 */
export function catchSoftBackspace(textarea, erase) {
  /** @type {string | null} */
  let valueAtKeyDown = null; // while a key is down: what xterm.js compares with
  let erased = false;
  const eraseOnce = () => {
    erased = true;
    erase();
  };
  /**
   * @template {keyof HTMLElementEventMap} K
   * @param {K} type
   * @param {(event: HTMLElementEventMap[K]) => void} listener
   */
  const listen = (type, listener) => textarea.addEventListener(type, listener, true);
  listen('keydown', () => {
    valueAtKeyDown = textarea.value;
    erased = false;
  });
  listen('keyup', () => {
    valueAtKeyDown = null;
  });
  listen('beforeinput', (event) => {
    erased = false;
    if (event.inputType !== 'deleteContentBackward') return;
    // Nothing in the textarea to take away: xterm.js would see no change.
    if (valueAtKeyDown === null || textarea.value === '') {
      event.preventDefault();
      eraseOnce();
    }
  });
  listen('input', (event) => {
    if (/** @type {InputEvent} */ (event).inputType !== 'deleteContentBackward') return;
    if (erased) {
      erased = false;
      return;
    }
    if (valueAtKeyDown === null || textarea.value.length >= valueAtKeyDown.length) eraseOnce();
  });
}
