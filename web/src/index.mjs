// The engine in a page, spoken to in UCI one line at a time:
//   import { startEngine } from 'kestrow-web';
//   const engine = await startEngine();
//   engine.onLine = (line) => console.log(line);
//   engine.send('uci');
//   engine.send('go depth 12');
// It runs in a worker of its own: the threaded build when the page is
// cross-origin isolated, the one-thread build otherwise (engine.threaded
// tells which). The worker and the builds are loaded from the folder given
// as `base` (relative to the page), by default the one this module is served
// from (a bundle's, once bundled); node.mjs starts the engine in Node.
import { Engine } from './engine.mjs';

export function startEngine({ base = new URL('./', import.meta.url) } = {}) {
  const worker = new Worker(new URL('engine-worker.js', new URL(base, location.href)));
  return new Promise((resolve, reject) => {
    let engine = null;
    worker.onerror = (event) => reject(new Error(event.message));
    worker.onmessage = ({ data }) => {
      if (data.output) engine.received(data.output);
      else if (data.ready) resolve((engine = new Engine((bytes) => worker.postMessage(bytes), data.threaded)));
      else if (data.exit !== undefined) engine?.onExit(data.exit);
      else if (data.failed) reject(new Error(data.failed));
      else if (data.error) console.warn(data.error);
    };
  });
}
