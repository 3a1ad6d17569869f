#!/usr/bin/env node
// The WebAssembly engine as a UCI engine over standard input and output, for
// any program that drives UCI engines:  node web/uci.mjs
// Input is handed over as it arrives; its end ends the engine, as with the
// native program.
import { startEngine } from './dist/index.mjs';

const engine = await startEngine();
engine.onLine = (line) => process.stdout.write(`${line}\n`);
engine.onExit = (status) => process.exit(status);
process.stdin.setEncoding('utf8');
process.stdin.on('data', (text) => engine.sendText(text));
process.stdin.on('end', () => engine.close());
