// The engine in Node, in this process, spoken to in UCI as in a page
// (engine.mjs). By default the threaded build, whose main runs on a thread of
// its own, so that this thread stays free to hand over input while it
// searches; { build: 'one-thread' } runs the one-thread build, whose main
// runs on this thread and gives its event loop a turn now and then.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { Engine } from './engine.mjs';

const BUILDS = { threaded: 'kestrow-mt', 'one-thread': 'kestrow-st' };

// args: the engine's command line (as the native program's), none by default.
export async function startEngine({ build = 'threaded', args = [] } = {}) {
  const name = BUILDS[build];
  if (!name) throw new Error(`no build "${build}": "threaded" or "one-thread"`);
  const createKestrow = createRequire(import.meta.url)(`./${name}.js`);
  let engine = null;
  const module = await createKestrow({
    // Read here: Node's fetch cannot load a file by its path.
    wasmBinary: readFileSync(new URL(`./${name}.wasm`, import.meta.url)),
    // Not this process's arguments, which are its own.
    arguments: args,
    kestrowOutput: (stream, bytes) => (stream === 1 ? engine.received(bytes) : process.stderr.write(bytes)),
    printErr: (line) => process.stderr.write(`${line}\n`),
    quit: (status) => engine.onExit(status),
  });
  engine = new Engine((bytes) => module.kestrowInput(bytes), build === 'threaded');
  // The one-thread build does not start its main by itself; its result
  // arrives when it returns, after any number of waits.
  if (build === 'one-thread') module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }).then((status) => engine.onExit(status));
  return engine;
}
