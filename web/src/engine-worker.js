// The engine's own thread in a page: loads the WebAssembly build and passes
// lines both ways, {line} messages out and input text in. The threaded build
// needs SharedArrayBuffer, which a page has only when it is cross-origin
// isolated.
'use strict';
const threaded = self.crossOriginIsolated === true;
const script = threaded ? 'kestrow-mt.js' : 'kestrow-st.js';
let engine = null;
const waiting = [];

function push(text) {
  if (text === null) engine.ccall('kestrow_end_input', null, [], []);
  else engine.ccall('kestrow_push_input', null, ['string'], [text]);
}

self.onmessage = ({ data }) => (engine ? push(data) : waiting.push(data));

try {
  importScripts(script);
} catch (error) {
  postMessage({ failed: `${script} could not be loaded: ${error.message}` });
  throw error;
}
createKestrow({
  // The helper threads load the build by this address; by default they would
  // load this file, the one that imported it.
  mainScriptUrlOrBlob: new URL(script, self.location.href).href,
  print: (line) => postMessage({ line }),
  printErr: (line) => postMessage({ error: line }),
  quit: (status) => postMessage({ exit: status }),
}).then((module) => {
  engine = module;
  postMessage({ ready: true, threaded });
  for (const text of waiting.splice(0)) push(text);
});
