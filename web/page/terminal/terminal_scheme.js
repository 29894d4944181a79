// @ts-check
// The terminal's colours, of the colour scheme the reader's system asks
// for, now and whenever it changes.

/**
 * The terminal's colours for each colour scheme, every text at WCAG AA
 * contrast or better; and the colours of the marks on a tree's drawing,
 * which their shapes tell apart as well (see xterm.css).
 * @typedef {{ background: string, foreground: string, cursor: string, cursorAccent: string,
 *   selectionBackground: string, asked: string, right: string, wrong: string }} Scheme
 * @type {{ dark: Scheme, light: Scheme }}
 */
const SCHEMES = {
  dark: {
    background: '#101418',
    foreground: '#e8e6e1',
    cursor: '#f2c14e',
    cursorAccent: '#101418',
    selectionBackground: '#3a4a5c',
    asked: '#f2c14e',
    right: '#5fd37a',
    wrong: '#ff8a80',
  },
  light: {
    background: '#fbfaf7',
    foreground: '#1c1b18',
    cursor: '#7a4f00',
    cursorAccent: '#fbfaf7',
    selectionBackground: '#cfd8e3',
    asked: '#7a4f00',
    right: '#1a7f37',
    wrong: '#c62828',
  },
};
const DARK = '(prefers-color-scheme: dark)';

/**
 * @param {import('@xterm/xterm').Terminal} term
 * @param {HTMLElement} container the terminal's box, which takes the background and the marks' colours
 */
export function followScheme(term, container) {
  function apply() {
    const scheme = matchMedia(DARK).matches ? SCHEMES.dark : SCHEMES.light;
    const { asked, right, wrong, ...theme } = scheme;
    term.options.theme = theme;
    container.style.backgroundColor = scheme.background;
    container.style.setProperty('--treviko-asked', asked);
    container.style.setProperty('--treviko-right', right);
    container.style.setProperty('--treviko-wrong', wrong);
  }
  apply();
  matchMedia(DARK).addEventListener('change', apply);
}
