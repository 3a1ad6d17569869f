// The engine object that startEngine gives in a page (index.mjs) and in
// Node (node.mjs): UCI lines to the engine and back, as text or as bytes.
// The engine reads and writes bytes: text sent is encoded as UTF-8, and
// each line it writes comes as its bytes (onOutput) and decoded as UTF-8
// (onLine, where a byte that is not UTF-8 shows as U+FFFD).
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const NEWLINE = 0x0a;

const bytesOf = (text) => (typeof text === 'string' ? encoder.encode(text) : text);

export class Engine {
  // write(bytes) hands input to the engine, write(null) ends it.
  constructor(write, threaded) {
    this.write = write;
    this.threaded = threaded;
    // Each line the engine writes, decoded, without its newline.
    this.onLine = () => {};
    // Each line the engine writes as its bytes, newline included.
    this.onOutput = () => {};
    // The engine has ended ("quit" or the end of input), with its exit status.
    this.onExit = () => {};
  }

  // A line the engine wrote, newline included.
  received(bytes) {
    this.onOutput(bytes);
    const end = bytes[bytes.length - 1] === NEWLINE ? bytes.length - 1 : bytes.length;
    this.onLine(decoder.decode(bytes.subarray(0, end)));
  }

  // Sends one command line: a string, or its bytes (a Uint8Array).
  send(line) {
    const bytes = bytesOf(line);
    const withNewline = new Uint8Array(bytes.length + 1);
    withNewline.set(bytes);
    withNewline[bytes.length] = NEWLINE;
    this.write(withNewline);
  }

  // Sends text or bytes as they come, which may hold several lines or part of one.
  sendText(text) {
    this.write(bytesOf(text));
  }

  // Ends the engine's input, as the end of a pipe does: the engine quits.
  close() {
    this.write(null);
  }
}
