// The engine's analysis of the shown position. While it is switched on (a
// choice kept in the browser between visits) every new position starts a
// new search; a review pauses it. The lines last found for each position are
// kept, so that going back to a position shows them at once, and where the
// engine has not looked at a position the review's line stands in.
import { parseInfoLine } from './uci-info.mjs';

const STORAGE_KEY = 'talvik-analysis';

// The lines of one report start with different moves, but while a new report
// comes in line by line, its first lines and the last ones of the report
// before may start alike: only the newer of such lines is shown.
function distinctLines(infos) {
  const firstMoves = new Set();
  return infos.filter((info) => {
    const first = info.pv[0];
    if (first !== undefined && firstMoves.has(first)) return false;
    firstMoves.add(first);
    return true;
  });
}

export class Analysis {
  // onLines(fen, infos): the lines to show; onState(text): what the engine does.
  constructor(session, { onLines, onState, fallback = () => [] }) {
    this.session = session;
    this.onLines = onLines;
    this.onState = onState;
    this.fallback = fallback;
    this.enabled = localStorage.getItem(STORAGE_KEY) !== 'off';
    this.paused = false;
    this.known = new Map();
    this.fen = null;
    // The position of the running search, if one runs.
    this.searching = null;
  }

  setEnabled(on) {
    this.enabled = on;
    localStorage.setItem(STORAGE_KEY, on ? 'on' : 'off');
    this.restart();
  }

  // Lines from before a change of MultiPV no longer fit.
  forget() {
    this.known.clear();
  }

  // over: what ended the game in this position ('checkmate', ...), where
  // there is nothing to search.
  show(fen, over = null) {
    const sameSearch = fen === this.searching && !this.paused;
    this.fen = fen;
    this.over = over;
    const known = this.known.get(fen);
    this.onLines(fen, known ? distinctLines(known) : this.fallback(fen));
    // The position shown again while its search runs: the search goes on.
    if (!sameSearch) this.restart();
  }

  pause() {
    this.paused = true;
    this.searching = null;
    return this.session.stop();
  }

  resume() {
    this.paused = false;
    this.restart();
  }

  // While paused the review says what the engine does.
  restart() {
    if (this.paused) return;
    if (!this.enabled || this.fen === null || this.over) {
      const fen = this.fen;
      this.searching = null;
      this.session.stop().then(() => fen === this.fen && !this.paused && this.onState(this.enabled && this.over ? this.over : 'stopped'));
      return;
    }
    const fen = this.fen;
    const fresh = [];
    this.searching = fen;
    this.onState('analysing');
    this.session.search(fen, 'go infinite', (line) => {
      const info = parseInfoLine(line);
      if (!info || fen !== this.fen) return;
      fresh[info.multipv - 1] = info;
      // New lines replace the kept ones once they are as deep.
      const kept = this.known.get(fen);
      if (kept && kept[0] && kept !== fresh && (fresh[0]?.depth ?? 0) < kept[0].depth) return;
      this.known.set(fen, fresh);
      this.onLines(fen, distinctLines(fresh));
    });
  }
}
