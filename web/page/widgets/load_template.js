// @ts-check
// Makes live the files of a <template>, in order: a page that never shows
// the terminal loads none. Stylesheets and scripts with a source are all
// asked for at once and the scripts run in order (a script the page makes
// is otherwise run as soon as it arrives); a script with text of its own
// runs once those before it have. Settles when everything has loaded.
import { element } from './elements.js';

/** @param {HTMLTemplateElement} template */
export async function loadTemplate(template) {
  /** @type {Promise<unknown>[]} */
  const loads = [];
  for (const inert of template.content.children) {
    const tag = inert.tagName.toLowerCase();
    const source = /** @type {string} */ (inert.getAttribute(tag === 'link' ? 'href' : 'src'));
    /** @type {HTMLLinkElement | HTMLScriptElement} */
    let live;
    if (tag === 'link' && /** @type {HTMLLinkElement} */ (inert).rel === 'stylesheet') {
      live = element('link', { rel: 'stylesheet', href: source });
    } else if (tag === 'script' && source) {
      // Not async, before its source is set: the scripts run in order.
      live = element('script', { async: false, src: source });
    } else if (tag === 'style' || tag === 'script') {
      if (tag === 'script') await Promise.all(loads);
      document.head.appendChild(element(tag, '', inert.textContent ?? ''));
      continue;
    } else {
      continue;
    }
    loads.push(
      new Promise((resolve, reject) => {
        live.addEventListener('load', resolve, { once: true });
        live.addEventListener('error', () => reject(new Error(`${source} is missing from this folder`)), {
          once: true,
        });
      }),
    );
    document.head.appendChild(live);
  }
  await Promise.all(loads);
}
