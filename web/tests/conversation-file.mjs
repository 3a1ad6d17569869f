// Reads a file of conversations with the engine, as the native tests do
// (tests/e2e/odd_bytes/conversation_file.cpp; the form is described at the
// top of tests/e2e/odd_bytes/conversations.txt): each one's name, input bytes
// and the bytes of the lines it must answer after the banner. The file is
// read as Latin-1, one character for each byte, so that bytes go through as
// they are.
import { readFileSync } from 'node:fs';

// An escape, or a backslash that starts none (an error).
const ESCAPE = /\\(?:x([0-9a-fA-F]{2})|(r)|(\\)|\{(\d+)\}(.)|)/g;

const unescape = (text) =>
  text.replace(ESCAPE, (whole, hex, carriageReturn, backslash, count, repeated) => {
    if (hex) return String.fromCharCode(parseInt(hex, 16));
    if (carriageReturn) return '\r';
    if (backslash) return '\\';
    if (count) return repeated.repeat(Number(count));
    throw new Error(`an escape that is none of \\xHH, \\r, \\\\ or \\{N}c in: ${text}`);
  });

export function readConversationFile(url) {
  const conversations = [];
  for (const line of readFileSync(url, 'latin1').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    if (line.startsWith('== ')) {
      conversations.push({ name: line.slice(3), input: '', expected: '' });
    } else if ((line.startsWith('> ') || line.startsWith('< ')) && conversations.length > 0) {
      conversations.at(-1)[line[0] === '>' ? 'input' : 'expected'] += `${unescape(line.slice(2))}\n`;
    } else {
      throw new Error(`${url}: a line that is none of "== ", "> ", "< " or a comment: ${line}`);
    }
  }
  return conversations.map(({ name, input, expected }) => ({
    name,
    input: Buffer.from(input, 'latin1'),
    expected: Buffer.from(expected, 'latin1'),
  }));
}
