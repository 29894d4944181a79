// @ts-check
// The elements the page's text is made of, made one way.

/**
 * A span of class `className` holding `text`.
 * @param {string} className
 * @param {string} [text]
 * @returns {HTMLSpanElement}
 */
export function span(className, text = '') {
  const element = document.createElement('span');
  element.className = className;
  element.textContent = text;
  return element;
}

/**
 * A new element with its class and its text; either left out sets nothing.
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

const SVG = 'http://www.w3.org/2000/svg';

/**
 * A new SVG element with these attributes.
 * @template {keyof SVGElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, string | number>} [attributes]
 * @returns {SVGElementTagNameMap[K]}
 */
export function svgElement(tag, attributes = {}) {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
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
