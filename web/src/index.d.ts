// The types of the engine module: startEngine and the engine it gives, the
// same in a page (index.mjs) and in Node (node.mjs).

/** The engine, spoken to in UCI. It reads and writes bytes; strings are sent as UTF-8. */
export interface Engine {
  /** Whether it runs the threaded build: always in Node, in a page when the page is cross-origin isolated. */
  readonly threaded: boolean;
  /** Called with each line the engine writes, decoded as UTF-8, without its newline. */
  onLine: (line: string) => void;
  /** Called with each line the engine writes as its bytes, newline included. */
  onOutput: (bytes: Uint8Array) => void;
  /** Called once the engine has ended ("quit", or the end of its input), with its exit status. */
  onExit: (status: number) => void;
  /** Sends one command line (a newline is added). */
  send(line: string | Uint8Array): void;
  /** Sends text or bytes as they are: several lines, or part of one. */
  sendText(text: string | Uint8Array): void;
  /** Ends the engine's input, as the end of a pipe does: the engine quits, and in Node nothing of it keeps the process alive. */
  close(): void;
}

export interface StartOptions {
  /**
   * Which build to run: "threaded" (the default: in Node always, in a page
   * when it is cross-origin isolated, else the one-thread build) or "one-thread".
   */
  build?: 'threaded' | 'one-thread';
  /**
   * In a page: the address of the folder that serves engine-worker.js and the
   * kestrow-mt and kestrow-st files, ending in "/", relative to the page. By
   * default the folder of the module itself, or of the bundle it was bundled into.
   * Not used in Node.
   */
  base?: string | URL;
  /**
   * In a page: the addresses of any of those files by name ("engine-worker.js",
   * "kestrow-st.wasm", ...), relative to the page, as a bundler names the
   * assets it emits; the others are looked for in `base`. Not used in Node.
   */
  files?: Record<string, string | URL>;
  /** In Node: the engine's command line, as the native program's ("bench", ...); none by default. */
  args?: string[];
}

/** Starts the engine: in a page in a worker of its own, in Node in this process. */
export function startEngine(options?: StartOptions): Promise<Engine>;
