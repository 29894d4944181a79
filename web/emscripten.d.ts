// What emscripten puts in scope for the scripts around the tutor's module:
// module_io.js runs inside each instance (--pre-js), run_treviko.js after
// the module's factory (--extern-post-js). Written for emscripten 3.1.6, the
// version web/CMakeLists.txt accepts; another one is checked against this.

/** The module object of one instance: what createTreviko was given, and the hooks module_io.js adds. */
interface TrevikoModule {
  // emscripten's public hook: instantiates the WebAssembly; the exports come through receiveInstance.
  instantiateWasm: (
    imports: WebAssembly.Imports,
    receiveInstance: (instance: WebAssembly.Instance) => void,
  ) => WebAssembly.Exports | Record<string, never>;
  trevikoIo: import('./run_treviko.js').TrevikoIo;
  trevikoCompiled: { module?: Promise<WebAssembly.Module> };
  trevikoFailed: (error: unknown) => void;
  trevikoReadInput: (into: number, capacity: number) => Promise<number>;
  trevikoWriteOutput: (bytes: number, size: number) => boolean;
  trevikoNote: (note: number, size: number) => void;
}

/** A module instance, as createTreviko's promise resolves to it (EXPORTED_RUNTIME_METHODS=ccall). */
interface TrevikoInstance {
  ccall(
    name: string,
    returns: 'number',
    argumentTypes: 'number'[],
    argumentValues: number[],
    options: { async: true },
  ): Promise<number>;
}

declare var Module: TrevikoModule;
// The instance's memory as bytes, kept current as it grows.
declare var HEAPU8: Uint8Array<ArrayBuffer>;
// emscripten 3.1.6's internals for the WebAssembly embedded in the script
// (SINGLE_FILE): the one use is in module_io.js.
declare function getBinary(file: string): Uint8Array<ArrayBuffer>;
declare var wasmBinaryFile: string;

// The module's factory (MODULARIZE, EXPORT_NAME=createTreviko).
declare function createTreviko(
  options: Pick<TrevikoModule, 'trevikoIo' | 'trevikoCompiled' | 'trevikoFailed'>,
): Promise<TrevikoInstance>;
