// @ts-check
// A new element with its class and its text, the way the page's parts make
// most of theirs; either left out sets nothing.

/**
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {string} [className]
 * @param {string} [text]
 * @returns {HTMLElementTagNameMap[K]}
 */
export function element(tag, className = '', text = '') {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text) made.textContent = text;
  return made;
}

/**
 * The element, hidden from assistive technology: for the eye only, where
 * words nearby say the same.
 * @template {Element} E
 * @param {E} shown
 * @returns {E}
 */
export function forTheEye(shown) {
  shown.setAttribute('aria-hidden', 'true');
  return shown;
}
