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
