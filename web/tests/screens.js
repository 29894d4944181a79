// @ts-check
// The screens students use, in one table for the tests that go through
// them: each one's name, how Chromium opens it (a device of playwright's,
// or a window, and its zoom), and the view that opens there.
import { devices } from 'playwright-core';

/** @typedef {{ name: string, context: import('./engines/common.js').OpenOptions, view: 'terminal' | 'plain' }} Screen */

/** @type {Screen[]} */
export const SCREENS = [
  { name: 'a laptop, 1280×800', context: { viewport: { width: 1280, height: 800 } }, view: 'terminal' },
  { name: 'a laptop, 1366×768', context: { viewport: { width: 1366, height: 768 } }, view: 'terminal' },
  { name: 'a desk, 1920×1080', context: { viewport: { width: 1920, height: 1080 } }, view: 'terminal' },
  { name: 'iPhone 13', context: { device: 'iPhone 13' }, view: 'plain' },
  { name: 'iPhone 13 sideways', context: { device: 'iPhone 13 landscape' }, view: 'plain' },
  { name: 'Pixel 7', context: { device: 'Pixel 7' }, view: 'plain' },
  { name: 'Pixel 7 sideways', context: { device: 'Pixel 7 landscape' }, view: 'plain' },
  {
    name: 'a phone with its keyboard open, 390×500',
    context: { viewport: { width: 390, height: 500 } },
    view: 'plain',
  },
  { name: 'a window 320×568', context: { viewport: { width: 320, height: 568 } }, view: 'plain' },
  {
    name: 'a 1280 window at 200% zoom',
    context: { viewport: { width: 640, height: 400 }, zoom: 2 },
    view: 'plain',
  },
];

/**
 * The screen's window in CSS px, for an engine that opens a page at a
 * viewport alone: a device's, or the window's, whose zoom changes the
 * pixels of the picture and not the layout.
 * @param {Screen} screen
 * @returns {{ width: number, height: number }}
 */
export function viewportOf({ context }) {
  const viewport = context.device === undefined ? context.viewport : devices[context.device]?.viewport;
  if (!viewport) throw new Error(`no viewport for ${JSON.stringify(context)}`);
  return viewport;
}
