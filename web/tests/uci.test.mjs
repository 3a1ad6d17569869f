// node web/uci.mjs as a UCI engine over a pipe: the same "uci" reply as the
// native engine, "isready" and "stop" during "go infinite", a Hash size the
// WebAssembly memory cannot hold, "quit" after odd bytes while the input
// stays open, and the end of input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const UCI_SCRIPT = fileURLToPath(new URL('../uci.mjs', import.meta.url));
// The native engine of the test suite's build, or the portable one.
const NATIVE = ['../../build/kestrow', '../../build-portable/kestrow']
  .map((path) => fileURLToPath(new URL(path, import.meta.url)))
  .find((path) => existsSync(path));
const skip = existsSync(new URL('../dist/kestrow-mt.wasm', import.meta.url)) ? false : 'web/dist is not built: run scripts/build-web.sh';

// The engine's output lines as they come, and a way to wait for one.
function startEngine() {
  const child = spawn('node', [UCI_SCRIPT], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = [];
  let waiting = null;
  let partial = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (text) => {
    const parts = (partial + text).split('\n');
    partial = parts.pop();
    for (const line of parts) {
      lines.push(line);
      if (waiting && waiting.test(line)) waiting.resolve(lines.length - 1);
    }
  });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return {
    lines,
    exited,
    send: (line) => child.stdin.write(`${line}\n`),
    end: () => child.stdin.end(),
    waitFor(pattern, from = 0) {
      const found = lines.findIndex((line, index) => index >= from && pattern.test(line));
      if (found >= 0) return Promise.resolve(found);
      return new Promise((resolve) => (waiting = { test: (line) => pattern.test(line), resolve }));
    },
  };
}

test('the uci reply is the native engine\'s', { skip: skip || (!NATIVE && 'no native build in build/') }, async () => {
  const native = execFileSync(NATIVE, { input: 'uci\n', encoding: 'utf8' }).split('\n');
  const engine = startEngine();
  try {
    engine.send('uci');
    const end = await engine.waitFor(/^uciok$/);
    const start = native.findIndex((line) => line.startsWith('id name'));
    assert.deepEqual(
      engine.lines.slice(engine.lines.findIndex((line) => line.startsWith('id name')), end + 1),
      native.slice(start, native.indexOf('uciok') + 1),
    );
  } finally {
    engine.end();
  }
  assert.equal(await engine.exited, 0);
});

test('go infinite answers isready and ends with a bestmove at stop', { skip }, async () => {
  const engine = startEngine();
  engine.send('isready');
  await engine.waitFor(/^readyok$/);
  engine.send('position startpos moves e2e4');
  engine.send('go infinite');
  const searching = await engine.waitFor(/^info depth 6 /);
  engine.send('isready');
  const ready = await engine.waitFor(/^readyok$/, searching);
  engine.send('stop');
  const best = await engine.waitFor(/^bestmove /, ready);
  assert.match(engine.lines[best], /^bestmove [a-h][1-8][a-h][1-8]/);
  engine.send('quit');
  assert.equal(await engine.exited, 0);
});

test('a Hash the memory cannot hold gets the usual answer and the engine goes on', { skip }, async () => {
  const engine = startEngine();
  engine.send('setoption name Hash value 4096');
  engine.send('isready');
  const ready = await engine.waitFor(/^readyok$/);
  assert.ok(engine.lines.slice(0, ready).includes('info string Could not allocate 4096 MB for the hash table; keeping 32 MB'));
  engine.send('go depth 3');
  await engine.waitFor(/^bestmove /, ready);
  engine.end();
  assert.equal(await engine.exited, 0);
});

test('quit after a NUL and a byte that is not UTF-8 ends the engine while its input stays open', { skip, timeout: 120_000 }, async () => {
  const child = spawn('node', [UCI_SCRIPT], { stdio: ['pipe', 'pipe', 'inherit'] });
  const output = [];
  child.stdout.on('data', (bytes) => output.push(bytes));
  child.stdin.write(Buffer.from('uci\nsetoption name Foo\0bar\nisready\nposition startpos moves \xfaO\nisready\nquit\n', 'latin1'));
  const status = await new Promise((resolve) => child.on('exit', resolve));
  assert.equal(child.stdin.writableEnded, false);
  const text = Buffer.concat(output).toString('latin1');
  assert.equal(text.slice(text.indexOf('uciok\n')), 'uciok\nNo such option: Foo\0bar\nreadyok\ninfo string Illegal move in position command: \xfaO\nreadyok\n');
  assert.equal(status, 0);
  child.stdin.destroy();
});
