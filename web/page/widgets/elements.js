// @ts-check
// The elements the page is made of, HTML and SVG alike, made one way: a
// tag, what to set on it, and what goes in it.

/**
 * What is set on a new element: each a property of it, but a name with a
 * dash in it (`aria-live`), which is an attribute; on an SVG element each
 * is an attribute.
 * @typedef {Record<string, string | number | boolean>} Settings
 */

/**
 * @template {Element} E
 * @param {E} made
 * @param {Settings} settings
 * @param {boolean} attributesOnly
 * @param {(Node | string)[]} children an empty text is left out
 * @returns {E}
 */
function fill(made, settings, attributesOnly, children) {
  for (const [name, value] of Object.entries(settings)) {
    if (attributesOnly || name.includes('-')) made.setAttribute(name, String(value));
    else if (name !== 'className' || value !== '') Object.assign(made, { [name]: value });
  }
  made.append(...children.filter((child) => child !== ''));
  return made;
}

/**
 * A new element, its class (or what `settings` says set on it), holding
 * these children.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {string | Settings} [settings] its class, or what is set on it
 * @param {(Node | string)[]} children
 * @returns {HTMLElementTagNameMap[K]}
 */
export function element(tag, settings = '', ...children) {
  const made = document.createElement(tag);
  return fill(made, typeof settings === 'string' ? { className: settings } : settings, false, children);
}

/**
 * A span of class `className` holding `text`.
 * @param {string} className
 * @param {string} [text]
 * @returns {HTMLSpanElement}
 */
export const span = (className, text = '') => element('span', className, text);

const SVG = 'http://www.w3.org/2000/svg';

/**
 * A new SVG element with these attributes, holding these children.
 * @template {keyof SVGElementTagNameMap} K
 * @param {K} tag
 * @param {Settings} [attributes]
 * @param {(Node | string)[]} children
 * @returns {SVGElementTagNameMap[K]}
 */
export function svgElement(tag, attributes = {}, ...children) {
  return fill(document.createElementNS(SVG, tag), attributes, true, children);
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
