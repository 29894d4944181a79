// @ts-check
// The terminal's rows fitted to the window, and its cursor's row, where the
// student answers, kept inside the window.

// Rows as the window's height gives them, never fewer than this: from a
// wrong answer's feedback to the next question's cursor takes 25.
const MIN_ROWS = 28;
// Room kept between the terminal and the window's edges, in CSS pixels.
const EDGE = 8;

/**
 * @param {import('@xterm/xterm').Terminal} term
 * @param {HTMLElement} container the terminal's box
 * @param {() => boolean} shown whether the terminal is on the page
 */
export function createTerminalFit(term, container, shown) {
  // The terminal's screen where the page has it, and the height of a row.
  function measured() {
    const screen = shown() ? container.querySelector('.xterm-screen') : null;
    if (!screen) return null;
    const box = screen.getBoundingClientRect();
    return { box, cell: box.height / term.rows };
  }

  // The page scrolled just enough to show the cursor's row.
  function keepCursorInView() {
    const screen = measured();
    if (!screen) return;
    const { box, cell } = screen;
    const buffer = term.buffer.active;
    const top = box.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * cell;
    if (top + cell > innerHeight - EDGE) scrollBy({ top: top + cell - innerHeight + EDGE, behavior: 'instant' });
    else if (top < EDGE) scrollBy({ top: top - EDGE, behavior: 'instant' });
  }

  // As many rows as fit the window below the terminal's place on the page,
  // or, where that leaves too few, in the whole window, which the page then
  // scrolls to the cursor.
  function fitRows() {
    const screen = measured();
    if (!screen || !(screen.cell > 0)) return;
    const { box, cell } = screen;
    const around = container.getBoundingClientRect();
    const chrome = around.height - box.height;
    const top = around.top + scrollY;
    const below = Math.floor((innerHeight - top - chrome - EDGE) / cell);
    const whole = Math.floor((innerHeight - chrome - 2 * EDGE) / cell);
    const rows = Math.max(MIN_ROWS, below >= MIN_ROWS ? below : whole);
    if (rows !== term.rows) term.resize(term.cols, rows);
    keepCursorInView();
  }

  // Looked at in the frame that draws what was written, when the page is
  // laid out anyway.
  let cursorCheck = 0;
  function cursorInViewSoon() {
    cancelAnimationFrame(cursorCheck);
    cursorCheck = requestAnimationFrame(keepCursorInView);
  }

  let refit = 0;
  addEventListener('resize', () => {
    cancelAnimationFrame(refit);
    refit = requestAnimationFrame(fitRows);
  });
  // The font, once loaded, may give the rows another height.
  document.fonts?.ready.then(fitRows);

  return { fitRows, cursorInViewSoon };
}
