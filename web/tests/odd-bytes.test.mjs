// node web/uci.mjs answers the conversations with odd bytes in their input
// (NUL, bytes that are not UTF-8, "\r\n", a line longer than the read
// buffer) byte for byte as the native engine does: the same file of
// conversations as the native and the ports' tests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { readConversationFile } from './conversation-file.mjs';

const UCI_SCRIPT = fileURLToPath(new URL('../uci.mjs', import.meta.url));
const CONVERSATIONS = new URL('../../tests/e2e/odd_bytes/conversations.txt', import.meta.url);
const skip = existsSync(new URL('../dist/kestrow-mt.wasm', import.meta.url)) ? false : 'web/dist is not built: run scripts/build-web.sh';

// Everything the engine writes for the input, which is then closed, and its exit status.
function converse(input) {
  const child = spawn('node', [UCI_SCRIPT], { stdio: ['pipe', 'pipe', 'inherit'] });
  const output = [];
  child.stdout.on('data', (bytes) => output.push(bytes));
  child.stdin.end(input);
  return new Promise((resolve) => child.on('close', (status) => resolve({ output: Buffer.concat(output), status })));
}

for (const { name, input, expected } of readConversationFile(CONVERSATIONS)) {
  test(`odd bytes: ${name}`, { skip }, async () => {
    const { output, status } = await converse(input);
    const afterBanner = output.subarray(output.indexOf('\n') + 1);
    assert.match(output.subarray(0, output.indexOf('\n')).toString('latin1'), /^Talvik /);
    assert.equal(afterBanner.toString('latin1'), expected.toString('latin1'));
    assert.equal(status, 0);
  });
}
