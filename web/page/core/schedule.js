// @ts-check
// When the page's work runs: in the next task, in a frame after the tasks
// already waiting, and the typing queue, which works through key reports
// and pastes a slice a task.

/**
 * Calls `work` in a frame after the tasks already waiting: among them the
 * view's drawing of the output that came with what `work` shows, which
 * then goes on the screen first, not a frame later for want of the time.
 * Returns what cancels it.
 * @param {() => void} work
 * @returns {() => void}
 */
export function afterWaitingTasks(work) {
  let frame = 0;
  const timer = setTimeout(() => {
    frame = requestAnimationFrame(work);
  });
  return () => {
    clearTimeout(timer);
    cancelAnimationFrame(frame);
  };
}

/**
 * The latest of something drawn after the waiting tasks, once however
 * often it changes before then: a long paste answers thousands of
 * questions between two frames.
 * @param {() => void} draw
 */
export function createLatestDraw(draw) {
  /** @type {(() => void) | null} */
  let cancel = null;
  const drop = () => {
    cancel?.();
    cancel = null;
  };
  return {
    // Draws in a frame after the waiting tasks, unless asked already.
    soon() {
      cancel ??= afterWaitingTasks(() => {
        cancel = null;
        draw();
      });
    },
    // Draws now, in place of the frame's.
    now() {
      drop();
      draw();
    },
    drop,
  };
}

// The next task, with none of the delay browsers add to timers that set
// timers.
/** @type {(() => void)[]} */
const nextTasks = [];
/** @type {MessagePort | null} */
let nextTaskPort = null;

/** @param {() => void} work */
export function inNextTask(work) {
  if (!nextTaskPort) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => /** @type {() => void} */ (nextTasks.shift())();
    nextTaskPort = channel.port2;
  }
  nextTasks.push(work);
  nextTaskPort.postMessage(null);
}

// A long paste is worked through in slices this long, a task each, so the
// page goes on answering meanwhile.
const TYPED_SLICE = 1 << 16;

/**
 * Where the slice of a long report that starts at `start` ends: after a
 * line end if there is one, never inside a character or an escape
 * sequence.
 * @param {string} data
 * @param {number} start
 */
export function sliceEnd(data, start) {
  if (data.length - start <= TYPED_SLICE) return data.length;
  let end = start + TYPED_SLICE;
  const lineEnd = Math.max(data.lastIndexOf('\r', end - 1), data.lastIndexOf('\n', end - 1));
  if (lineEnd >= start) {
    end = lineEnd + 1;
    if (data[lineEnd] === '\r' && data[end] === '\n') end += 1;
    return end;
  }
  const code = data.charCodeAt(end - 1);
  if (code >= 0xd800 && code < 0xdc00) end -= 1;
  const escape = data.lastIndexOf('\x1b', end - 1);
  if (escape > start && end - escape < 64) end = escape;
  return end;
}

/**
 * Key reports and pastes waiting to be worked through, oldest first, a
 * long one in slices, a task each, so the page goes on answering
 * meanwhile. work(text) takes each slice in turn; while canGo() is false
 * the queue waits, until the next push or drain.
 * @param {(text: string) => void} work
 * @param {() => boolean} [canGo]
 */
export function createTypingQueue(work, canGo = () => true) {
  /** @type {{ data: string, start: number }[]} */
  const reports = [];
  let working = false;

  function step() {
    const report = reports[0];
    const end = sliceEnd(report.data, report.start);
    const text = report.data.slice(report.start, end);
    report.start = end;
    if (report.start >= report.data.length) reports.shift();
    work(text);
  }

  function later() {
    if (canGo() && reports.length > 0) step();
    if (canGo() && reports.length > 0) setTimeout(later, 0);
    else working = false;
  }

  return {
    /** @param {string} data */
    push(data) {
      reports.push({ data, start: 0 });
      if (working) return;
      working = true;
      later();
    },
    // Works through everything queued at once.
    drain() {
      while (reports.length > 0) step();
    },
    clear() {
      reports.length = 0;
    },
  };
}
