// The page's conversation with the engine. Requests run one after another:
// a new search first stops the running one and waits for its "bestmove", so
// that no line of an old search is taken for the new one.
export class EngineSession {
  constructor(engine) {
    this.engine = engine;
    this.queue = Promise.resolve();
    this.searchEnded = null;
    this.endSearch = null;
    this.waiters = [];
    this.stopping = false;
    // Every "info" line of the current search, none of one being stopped.
    this.onInfo = () => {};
    engine.onLine = (line) => this.receive(line);
  }

  receive(line) {
    if (line.startsWith('info') && !this.stopping) this.onInfo(line);
    if (line.startsWith('bestmove') && this.endSearch) {
      this.endSearch(line);
      this.endSearch = null;
    }
    this.waiters = this.waiters.filter(({ word, resolve }) => !(line.startsWith(word) && (resolve(line), true)));
  }

  waitFor(word) {
    return new Promise((resolve) => this.waiters.push({ word, resolve }));
  }

  run(task) {
    this.queue = this.queue.then(task, task);
    return this.queue;
  }

  async stopSearch() {
    if (!this.searchEnded) return;
    this.stopping = true;
    this.engine.send('stop');
    await this.searchEnded;
    this.searchEnded = null;
    this.stopping = false;
  }

  start() {
    return this.run(async () => {
      const answered = this.waitFor('uciok');
      this.engine.send('uci');
      await answered;
    });
  }

  // Options by name and value; the engine confirms with "readyok".
  setOptions(options) {
    return this.run(async () => {
      await this.stopSearch();
      for (const [name, value] of Object.entries(options)) this.engine.send(`setoption name ${name} value ${value}`);
      const ready = this.waitFor('readyok');
      this.engine.send('isready');
      await ready;
    });
  }

  stop() {
    return this.run(() => this.stopSearch());
  }

  // Forgets what earlier searches left in the engine's tables, so that the
  // searches after it do not depend on them.
  newGame() {
    return this.run(async () => {
      await this.stopSearch();
      const ready = this.waitFor('readyok');
      this.engine.send('ucinewgame');
      this.engine.send('isready');
      await ready;
    });
  }

  // Starts a search of the position, whose "info" lines go to onInfo; the
  // promise it returns ends with the search's "bestmove" line.
  search(fen, goCommand, onInfo = () => {}) {
    let ended;
    const started = this.run(async () => {
      await this.stopSearch();
      this.onInfo = onInfo;
      this.searchEnded = ended = new Promise((resolve) => (this.endSearch = resolve));
      this.engine.send(`position fen ${fen}`);
      this.engine.send(goCommand);
    });
    return started.then(() => ended);
  }
}
