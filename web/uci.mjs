#!/usr/bin/env node
// The WebAssembly engine as a UCI engine over standard input and output, for
// any program that drives UCI engines:  node web/uci.mjs
// Input is handed over as it arrives and output written as the engine wrote
// it, byte for byte; the end of input ends the engine, as with the native
// program.
import { startEngine } from './dist/node.mjs';

// Its arguments are the engine's, as the native program's are.
const engine = await startEngine({ args: process.argv.slice(2) });
engine.onOutput = (bytes) => process.stdout.write(bytes);
engine.onExit = (status) => process.exit(status);
process.stdin.on('data', (bytes) => engine.sendText(bytes));
process.stdin.on('end', () => engine.close());
