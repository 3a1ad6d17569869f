// The engine's own thread in a page: loads the WebAssembly build and passes
// bytes both ways, input as it is posted here (a Uint8Array, or null for the
// end of input) and each line the engine writes as an {output} message of
// its bytes. The threaded build needs SharedArrayBuffer, which a page has
// only when it is cross-origin isolated; otherwise the one-thread build runs
// its main here, on this worker's thread, and gives the worker's event loop
// a turn while it waits for input and now and then while it searches, so
// that messages arrive.
// Where its files are and which build was asked for come in its own
// address (index.mjs): {base, files, build}, files giving a file's address
// where it is not in base.
'use strict';
const settings = JSON.parse(new URL(self.location.href).searchParams.get('engine') ?? '{}');
const fileAddress = (name) => settings.files?.[name] ?? new URL(name, settings.base ?? self.location.href).href;
const threaded = self.crossOriginIsolated === true && settings.build !== 'one-thread';
const script = fileAddress(threaded ? 'kestrow-mt.js' : 'kestrow-st.js');
const decoder = new TextDecoder();
let engine = null;
const waiting = [];

self.onmessage = ({ data }) => (engine ? engine.kestrowInput(data) : waiting.push(data));

try {
  importScripts(script);
} catch (error) {
  postMessage({ failed: `${script} could not be loaded: ${error.message}` });
  throw error;
}
const reportExit = (status) => postMessage({ exit: status });
createKestrow({
  // The helper threads load the build by this address; by default they would
  // load this file, the one that imported it.
  mainScriptUrlOrBlob: script,
  // The build's own files (its .wasm, the threaded build's .worker.js).
  locateFile: fileAddress,
  kestrowOutput: (stream, bytes) =>
    stream === 1 ? postMessage({ output: bytes }, [bytes.buffer]) : postMessage({ error: decoder.decode(bytes) }),
  printErr: (line) => postMessage({ error: line }),
  quit: reportExit,
}).then((module) => {
  engine = module;
  postMessage({ ready: true, threaded });
  // The one-thread build does not start its main by itself: started here,
  // after "ready" so that its first lines come after it; its result arrives
  // when it returns, after any number of waits.
  if (!threaded) engine.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }).then(reportExit);
  for (const bytes of waiting.splice(0)) engine.kestrowInput(bytes);
});
