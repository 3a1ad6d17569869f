// The engine in a page or in Node, spoken to in UCI one line at a time:
//   import { startEngine } from 'kestrow-web';
//   const engine = await startEngine();
//   engine.onLine = (line) => console.log(line);
//   engine.send('uci');
//   engine.send('go depth 12');
// In a page it runs in a worker of its own: the threaded build when the page
// is cross-origin isolated, the one-thread build otherwise (engine.threaded
// tells which). In Node it runs in the process, always threaded.

class Engine {
  constructor(write, threaded) {
    this.write = write;
    this.threaded = threaded;
    // Each line the engine writes, without its newline.
    this.onLine = () => {};
    // The engine has ended ("quit" or the end of input), with its exit status.
    this.onExit = () => {};
  }

  // Sends one command line.
  send(line) {
    this.write(`${line}\n`);
  }

  // Sends text as it comes, which may hold several lines or part of one.
  sendText(text) {
    this.write(text);
  }

  // Ends the engine's input, as the end of a pipe does: the engine quits.
  close() {
    this.write(null);
  }
}

async function startInNode() {
  const { createRequire } = await import('node:module');
  const { readFileSync } = await import('node:fs');
  const require = createRequire(import.meta.url);
  const createKestrow = require('./kestrow-mt.js');
  let engine = null;
  const module = await createKestrow({
    // Read here: Node's fetch cannot load a file by its path.
    wasmBinary: readFileSync(new URL('./kestrow-mt.wasm', import.meta.url)),
    print: (line) => engine.onLine(line),
    printErr: (line) => process.stderr.write(`${line}\n`),
    quit: (status) => engine.onExit(status),
  });
  engine = new Engine((text) => {
    if (text === null) module.ccall('kestrow_end_input', null, [], []);
    else module.ccall('kestrow_push_input', null, ['string'], [text]);
  }, true);
  return engine;
}

function startInBrowser() {
  const worker = new Worker(new URL('./engine-worker.js', import.meta.url));
  return new Promise((resolve, reject) => {
    let engine = null;
    worker.onerror = (event) => reject(new Error(event.message));
    worker.onmessage = ({ data }) => {
      if (data.line !== undefined) engine.onLine(data.line);
      else if (data.ready) resolve((engine = new Engine((text) => worker.postMessage(text), data.threaded)));
      else if (data.exit !== undefined) engine?.onExit(data.exit);
      else if (data.failed) reject(new Error(data.failed));
      else if (data.error) console.warn(data.error);
    };
  });
}

export function startEngine() {
  return typeof process === 'object' && process.versions?.node ? startInNode() : startInBrowser();
}
