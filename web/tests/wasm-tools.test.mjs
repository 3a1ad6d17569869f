// The WebAssembly build counts and searches exactly as the native one: perft
// counts in both move modes, and the one-thread node total of the search
// benchmark (the search signature). The tools run under Node from build-wasm/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const buildDir = fileURLToPath(new URL('../../build-wasm/', import.meta.url));
const built = existsSync(`${buildDir}kestrow-perft.js`) && existsSync(`${buildDir}kestrow-searchbench.js`);
const skip = built ? false : 'build-wasm/ has no tools: run scripts/build-web.sh';
const SEARCH_SIGNATURE = 7914059;

// Node's fetch cannot load the .wasm beside a script by its path; without it
// emscripten's loader reads the file.
function runTool(name, args) {
  return execFileSync('node', ['--no-experimental-fetch', `${buildDir}${name}.js`, ...args], {
    encoding: 'utf8',
    timeout: 600_000,
  });
}

function nodeTotal(output) {
  const match = output.match(/^(\d+) nodes /m);
  assert.ok(match, `no node total in:\n${output}`);
  return Number(match[1]);
}

const PERFT_CASES = [
  { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', depth: 5, nodes: 4865609 },
  { fen: 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1', depth: 4, nodes: 4085603 },
  { fen: '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1', depth: 5, nodes: 674624 },
  { fen: 'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1', depth: 4, nodes: 422333 },
];

test('perft counts in WebAssembly', { skip }, () => {
  for (const { fen, depth, nodes } of PERFT_CASES)
    for (const mode of ['legal', 'search'])
      assert.equal(nodeTotal(runTool('kestrow-perft', ['--mode', mode, String(depth), fen])), nodes, `${mode} ${fen}`);
});

test('search signature in WebAssembly', { skip }, () => {
  assert.equal(nodeTotal(runTool('kestrow-searchbench', [])), SEARCH_SIGNATURE);
});
