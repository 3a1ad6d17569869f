// The engine in a page, spoken to in UCI one line at a time:
//   import { startEngine } from 'kestrow-web';
//   const engine = await startEngine();
//   engine.onLine = (line) => console.log(line);
//   engine.send('uci');
//   engine.send('go depth 12');
// It runs in a worker of its own: the threaded build when the page is
// cross-origin isolated, the one-thread build otherwise or when asked for
// ({ build: 'one-thread' }); engine.threaded tells which. The worker and the
// builds are loaded from the folder given as `base` (relative to the page),
// by default the one this module is served from (a bundle's, once bundled);
// `files` gives any of them an address of its own, as a bundler that emits
// them as assets names them. node.mjs starts the engine in Node.
import { Engine } from './engine.mjs';

const WORKER = 'engine-worker.js';
// Kept apart from `new URL(...)`, which bundlers would take for an asset of its own.
const MODULE_ADDRESS = import.meta.url;

export function startEngine({ base = new URL('./', MODULE_ADDRESS), files = {}, build = 'threaded' } = {}) {
  if (build !== 'threaded' && build !== 'one-thread') return Promise.reject(new Error(`no build "${build}": "threaded" or "one-thread"`));
  const folder = new URL(base, location.href);
  const address = (name) => new URL(files[name] ?? name, files[name] ? location.href : folder).href;
  // The worker learns the rest from its own address.
  const own = Object.fromEntries(Object.keys(files).map((name) => [name, address(name)]));
  const worker = new URL(address(WORKER));
  worker.searchParams.set('engine', JSON.stringify({ base: folder.href, files: own, build }));
  const thread = new Worker(worker);
  return new Promise((resolve, reject) => {
    let engine = null;
    thread.onerror = (event) => reject(new Error(event.message));
    thread.onmessage = ({ data }) => {
      if (data.output) engine.received(data.output);
      else if (data.ready) resolve((engine = new Engine((bytes) => thread.postMessage(bytes), data.threaded)));
      else if (data.exit !== undefined) engine?.onExit(data.exit);
      else if (data.failed) reject(new Error(data.failed));
      else if (data.error) console.warn(data.error);
    };
  });
}
