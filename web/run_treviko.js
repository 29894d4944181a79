// @ts-check
// treviko.js: the tutor compiled to WebAssembly, embedded in this script.
//
// In a page (a classic <script src="treviko.js">, from a web server or from
// file://) it defines one global function:
//
//   runTreviko(io) -> Promise<number>
//
// Each call runs one fresh tutor in a new module instance, seeded from the
// clock (Date.now, in whole seconds), and resolves to the run's exit status:
// 0, or 1 when output could not be written. It rejects with an Error when
// the module cannot be created (no WebAssembly).
//
//   io.read() -> Promise<Uint8Array>
//     Called only when the tutor must wait for input, after all its output
//     so far has gone to io.write. Resolves to the next input bytes, any
//     number of them; none means the end of input (so does a rejection).
//   io.write(bytes: Uint8Array) -> boolean
//     The tutor's next output; bytes is a copy the callee may keep. Returns
//     true, or false when it could not be written: the tutor then stops at
//     its next read, as the console program does on a dead output.
//   io.borrowsOutput (optional): when true, bytes is a view of the module's
//     memory, valid only until write returns; for a host that writes the
//     bytes out at once, it saves a copy of every write.
//   io.note(note: object) (optional): hears, at points in the output, what
//     a page needs beyond the bytes, which stay exactly as they are.
//     Everything the tutor wrote before a note has gone to io.write when the
//     note comes, and nothing written after it. Each note is a plain object
//     with a string `kind`; a host ignores kinds and fields it does not
//     know, and whatever io.note does or throws, the tutor goes on.
//     { kind: 'drawing', notation, size, nodes: [{ name, line, column }] }
//       just before a tree's drawing: the next `size` bytes written (in one
//       write or several) are its seven lines, after the blank lines that
//       lead it. notation is the tree in labelled bracket notation:
//       "[x [m [t d z] [p s l]] [n [y a v] [k f i]]]" for the binary tree,
//       "[tp t [bp b [ip i s op] kp] gp]" for the phrase tree. nodes: every
//       node (15, or 10) in the order the notation names them, each by its
//       name as prompts and answers name it ('k', or 'kp' for a phrase),
//       on line 0 to 6 of the seven, starting at 0-based column (one byte a
//       column).
//     { kind: 'menu', prompt, entries: [{ number, name, runs }] }
//       the menu waits for a choice, its prompt written: prompt is
//       "Please make your choice (1-7):"; entries are its seven lines in
//       order, name as written ("dominate", ..., "quit"), runs 'exercise',
//       'nothing' (2 and 5) or 'quit' (7).
//     { kind: 'question', topic, number, node, prompt }
//       just before a question's prompt: topic 'dominance', 'sister',
//       'c-command' or 'government'; number 1 or 2 within the exercise;
//       node the asked node's name; prompt the question line as written,
//       without its newlines and leading spaces ("1. Node o dominates which
//       node(s)?"). It is about the tree of the last drawing noted.
//     { kind: 'verdict', topic, number, node, correct, right, yours, wrong,
//       answer, feedback }
//       after the answer is judged, just before its feedback: correct a
//       boolean; right the right nodes' names in the tutor's listing order
//       (none when no node is right); yours what the answer named as the
//       judge read it, each once, in typed order (each byte but the space,
//       or, for government, each space-separated token, well-formed or
//       not), at most 32 of them and each cut to 16 bytes, bytes that are
//       not UTF-8 as U+FFFD; wrong those of yours not in right; answer
//       the line as typed, its first 255 bytes, bytes that are not UTF-8
//       as U+FFFD; feedback
//       the feedback as written up to the definition that follows it,
//       without the newlines and tabs that lead it and the newlines and
//       spaces that end it: "Congratulations! Your answer is correct.",
//       "Sorry, the node o dominates:\n  g  h", "Sorry, the node sp is
//       governed by:".
//     { kind: 'walk', topic, number, node, steps, reasons, repeated }
//       right after each verdict, about the same question: the definition
//       walked on the tree, and why each node is right or not; kinds and
//       names only, the words are the host's. Nodes are named as in the
//       verdict, '' for none. steps, at most 5, in order: { step, asks, of,
//       by, clause, right }, step a kind ('root', 'leaf', 'parent',
//       'ancestors', 'daughters', 'descendants', 'without-self',
//       'without-subtree', 'daughters-of-ancestors', 'without-line';
//       for government 'phrase-not-head', 'not-head', 'c-commands',
//       'is-head', 'closest-complement', 'complement-head',
//       'c-commanders', 'heads-among', 'complement-of',
//       'head-of-complement', 'closer-governor'); asks false for a fact stated, not asked;
//       of the nodes the step is about; by the node that decides it;
//       clause 'a' to 'd' of the government definition, or ''; right the
//       step's right nodes (at most 14), the last step's being, as a set,
//       the question's right answer; of and right in the tree's level
//       order. reasons: one for every node of the
//       tree in index order (level order in the binary tree), { name,
//       right, why, by, clause, step }: right whether it is in the answer; why
//       the kind of reason ('itself', 'below', 'above', 'elsewhere',
//       'other-daughter', 'not-daughter', 'root', 'under-parent',
//       'not-under-parent', 'parent-above', 'parent-not-above', 'root-m',
//       'closest-complement', 'complement-head', 'no-c-command',
//       'not-head', 'closer-governor', 'not-complement'); by the node that
//       decides it; step the number, from 1, of the step that takes the
//       node in or leaves it out, on the reason's clause. repeated: for the sister and government questions,
//       where naming a node twice is wrong, what the answer named more
//       than once (of yours: "k k" gives ['k']); none otherwise.
//
// Run by Node.js (node treviko.js, or as the npm package's bin) it is the
// console program: standard input and output, the same bytes and exit
// status. Loaded with require() it exports { runTreviko }.

/**
 * The io object's members, as above.
 * @typedef {object} TrevikoIo
 * @property {() => Promise<Uint8Array>} read
 * @property {(bytes: Uint8Array) => boolean} write
 * @property {boolean} [borrowsOutput]
 * @property {(note: TrevikoNote) => void} [note]
 */
/**
 * A note beside the output: a plain object with a string kind; a host
 * ignores the kinds and fields it does not know.
 * @typedef {{ kind: string, [field: string]: unknown }} TrevikoNote
 */

// The compiled WebAssembly, shared by every run in this page or process.
/** @type {TrevikoModule['trevikoCompiled']} */
var trevikoCompiled = {};

/**
 * @param {TrevikoIo} io
 * @returns {Promise<number>}
 */
function runTreviko(io) {
  if (typeof WebAssembly !== 'object') {
    return Promise.reject(new Error('This browser cannot run WebAssembly.'));
  }
  return new Promise(function (resolve, reject) {
    // The module's own promise does not settle when its WebAssembly cannot
    // be instantiated; module_io.js says so through trevikoFailed.
    createTreviko({ trevikoIo: io, trevikoCompiled: trevikoCompiled, trevikoFailed: reject }).then(resolve, reject);
  }).then(function (instance) {
    var listens = typeof io.note === 'function' ? 1 : 0;
    return instance.ccall('treviko_run', 'number', ['number'], [listens], { async: true });
  });
}

// The console program under Node.js: input read as raw bytes from fd 0 (no
// text decoding), output written in full to fd 1, nothing else on either
// stream or on fd 2.
function runTrevikoAtTheConsole() {
  var fs = require('fs');
  var input = Buffer.allocUnsafe(1 << 16);
  var pause = new Int32Array(new SharedArrayBuffer(4));
  var outputClosed = wasClosedAtStart(fs, 1);
  /** @type {number | null} */
  var exitStatus = null;

  function read() {
    return new Promise(function (resolve) {
      (function attempt() {
        fs.read(0, input, 0, input.length, null, function (error, count) {
          // A descriptor left non-blocking by whoever started us has nothing
          // yet: try again shortly rather than take it as the end.
          if (error && error.code === 'EAGAIN') return setTimeout(attempt, 5);
          if (error && error.code === 'EINTR') return attempt();
          resolve(error ? input.subarray(0, 0) : input.subarray(0, count));
        });
      })();
    });
  }

  /** @param {Uint8Array} bytes */
  function write(bytes) {
    if (outputClosed) return false;
    var done = 0;
    while (done < bytes.length) {
      try {
        done += fs.writeSync(1, bytes, done, bytes.length - done);
      } catch (caught) {
        var error = /** @type {NodeJS.ErrnoException} */ (caught);
        if (error.code === 'EAGAIN') {
          Atomics.wait(pause, 0, 0, 1);
          continue;
        }
        if (error.code === 'EPIPE') exitStatus = dieOfSigpipe();
        return false;
      }
    }
    return true;
  }

  runTreviko({ read: read, write: write, borrowsOutput: true }).then(function (status) {
    process.exitCode = exitStatus === null ? status : exitStatus;
  });

  // The native program dies of SIGPIPE when the reader of its output has gone
  // away, and so does this one. Node ignores the signal; listening to it and
  // then no longer listening puts its default action back.
  function dieOfSigpipe() {
    var ignore = function () {};
    process.on('SIGPIPE', ignore);
    process.removeListener('SIGPIPE', ignore);
    process.kill(process.pid, 'SIGPIPE');
    // Should the signal not end the process, the run ends with the status a
    // shell reports for that death (128 + 13).
    return 141;
  }

  // Node puts /dev/null, opened for reading and writing, in the place of a
  // standard descriptor that was closed when it started; a shell's redirection
  // to /dev/null opens it for writing only. Where /proc tells the two apart, a
  // closed standard output fails as the native program's writes to it do.
  /**
   * @param {typeof import('fs')} fs
   * @param {number} fd
   */
  function wasClosedAtStart(fs, fd) {
    try {
      var info = fs.readFileSync('/proc/self/fdinfo/' + fd, 'latin1');
      // No flags line throws, as a failed read does.
      var flags = parseInt(/** @type {RegExpExecArray} */ (/^flags:\s*([0-7]+)/m.exec(info))[1], 8);
      var O_ACCMODE = 3;
      var O_RDWR = 2;
      var opened = fs.fstatSync(fd);
      return (
        opened.isCharacterDevice() && opened.rdev === fs.statSync('/dev/null').rdev && (flags & O_ACCMODE) === O_RDWR
      );
    } catch (error) {
      return false;
    }
  }
}

if (typeof module === 'object' && typeof require === 'function') {
  module.exports = { runTreviko: runTreviko };
  if (require.main === module) runTrevikoAtTheConsole();
}
