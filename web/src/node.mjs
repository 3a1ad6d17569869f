// The engine in Node, in this process, spoken to in UCI as in a page
// (engine.mjs): always the threaded build, whose main runs on a thread of its
// own, so that this thread stays free to hand over input while it searches.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { Engine } from './engine.mjs';

export async function startEngine() {
  const createKestrow = createRequire(import.meta.url)('./kestrow-mt.js');
  let engine = null;
  const module = await createKestrow({
    // Read here: Node's fetch cannot load a file by its path.
    wasmBinary: readFileSync(new URL('./kestrow-mt.wasm', import.meta.url)),
    kestrowOutput: (stream, bytes) => (stream === 1 ? engine.received(bytes) : process.stderr.write(bytes)),
    printErr: (line) => process.stderr.write(`${line}\n`),
    quit: (status) => engine.onExit(status),
  });
  engine = new Engine((bytes) => module.kestrowInput(bytes), true);
  return engine;
}
