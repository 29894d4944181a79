// @ts-check
// Inside each module instance: the host calls of web_main.cc, over the io
// object that runTreviko (run_treviko.js) passes in as Module.trevikoIo,
// and the instance's WebAssembly, made from the one compiled module that
// runTreviko keeps in Module.trevikoCompiled; a module that cannot be made
// is reported to Module.trevikoFailed.

// The first run compiles the WebAssembly embedded in this script; every
// later run makes its fresh instance (its own memory, its buffers empty)
// from that same compiled module. Left to itself, each run would fetch the
// embedded module's data: URL and compile it again, and while a debugger is
// attached to a page every fetched copy stays in its memory.
//
// instantiateWasm is emscripten's public hook for this. The embedded bytes
// are not public: wasmBinaryFile, their data: URL, and getBinary, emscripten
// 3.1.6's own code for decoding it, are the internal names this module uses
// (web/CMakeLists.txt refuses another emscripten until this is checked
// again). HEAPU8, below, is the memory's view that emscripten keeps current
// for code inside the module.
Module.instantiateWasm = function (imports, receiveInstance) {
  var compiled = Module.trevikoCompiled || {};
  if (!compiled.module) compiled.module = WebAssembly.compile(embeddedBytes());
  compiled.module
    .then(function (module) {
      return WebAssembly.instantiate(module, imports);
    })
    .then(function (instance) {
      receiveInstance(instance);
    }, Module.trevikoFailed);
  // The exports come later, through receiveInstance.
  return {};
};

// The embedded bytes are base64 in a data: URL. The browser's own decoder,
// where it has one, takes a small part of the time of emscripten's loop,
// which runs once, before the first prompt, too few times to be optimised.
var trevikoDataUrl = 'data:application/octet-stream;base64,';
function embeddedBytes() {
  var decode = /** @type {{ fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }} */ (
    /** @type {unknown} */ (Uint8Array)
  ).fromBase64;
  if (typeof decode === 'function' && wasmBinaryFile.indexOf(trevikoDataUrl) === 0) {
    return decode(wasmBinaryFile.slice(trevikoDataUrl.length));
  }
  return getBinary(wasmBinaryFile);
}

// Input the host gave beyond what the tutor's buffer took; the rest of it
// is handed out before the host is asked again.
/** @type {Uint8Array} */
var trevikoAhead = new Uint8Array(0);

Module.trevikoReadInput = async function (into, capacity) {
  while (trevikoAhead.length === 0) {
    var chunk;
    try {
      chunk = await Module.trevikoIo.read();
    } catch (error) {
      // A host that cannot give more input has ended it.
      return 0;
    }
    if (!(chunk instanceof Uint8Array) || chunk.length === 0) return 0;
    trevikoAhead = chunk;
  }
  var count = Math.min(capacity, trevikoAhead.length);
  HEAPU8.set(trevikoAhead.subarray(0, count), into);
  trevikoAhead = trevikoAhead.subarray(count);
  return count;
};

Module.trevikoWriteOutput = function (bytes, size) {
  var io = Module.trevikoIo;
  try {
    // A copy, which the host may keep; a host that is done with the bytes
    // when write returns may borrow them in place instead.
    var output = io.borrowsOutput ? HEAPU8.subarray(bytes, bytes + size) : HEAPU8.slice(bytes, bytes + size);
    return io.write(output) !== false;
  } catch (error) {
    return false;
  }
};

// Bytes of an answer that are not UTF-8 become U+FFFD. One decoder for
// every note: a long paste of answers makes thousands.
var trevikoNoteDecoder = new TextDecoder();

Module.trevikoNote = function (note, size) {
  try {
    // Called only when the host listens (treviko_run's argument).
    /** @type {NonNullable<TrevikoModule['trevikoIo']['note']>} */ (Module.trevikoIo.note)(
      JSON.parse(trevikoNoteDecoder.decode(HEAPU8.subarray(note, note + size))),
    );
  } catch (error) {
    // What the host does with it is no concern of the tutor's.
  }
};
