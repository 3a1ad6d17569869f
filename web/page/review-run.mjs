// The engine's pass over a game for its review. Every position is searched
// the same way on every run, so that a game gets the same marks each time:
// one thread (two threads share work in an order that changes from run to
// run), the engine's tables cleared first and a small fixed hash, and a fixed
// number of nodes per position rather than a time or a depth.
import { parseInfoLine, whiteCentipawns } from './uci-info.mjs';

export const REVIEW_SETTINGS = { Threads: 1, Hash: 16, MultiPV: 1 };
export const MATE_VALUE = 10000;

// A finished game's position gets its value from the rules.
function ruledPosition(chess) {
  const whiteToMove = chess.turn() === 'w';
  if (chess.isCheckmate()) return { white: whiteToMove ? -MATE_VALUE : MATE_VALUE, score: { kind: 'mate', value: 0 }, whiteToMove, pv: [], depth: 0, nodes: 0, over: 'checkmate' };
  if (chess.isDraw()) return { white: 0, score: { kind: 'cp', value: 0 }, whiteToMove, pv: [], depth: 0, nodes: 0, over: 'draw' };
  return null;
}

async function searchPosition(session, chess, nodes) {
  const whiteToMove = chess.turn() === 'w';
  let last = null;
  const bestmove = await session.search(chess.fen(), `go nodes ${nodes}`, (line) => {
    const info = parseInfoLine(line);
    if (info && info.multipv === 1) last = info;
  });
  // The move the engine answers with is its best move, whatever its last line says.
  const best = bestmove.split(' ')[1];
  if (!last) return { white: null, score: null, whiteToMove, best, pv: [best], depth: 0, nodes: 0 };
  return { white: whiteCentipawns(last.score, whiteToMove), score: last.score, whiteToMove, best, pv: last.pv[0] === best ? last.pv : [best], depth: last.depth, nodes: last.nodes ?? 0 };
}

// A search that gave no score (a single legal reply may be answered at
// once) takes the value of the position after it, or before it.
function fillGaps(results) {
  for (let ply = results.length - 1; ply >= 0; --ply) {
    if (results[ply].white !== null) continue;
    const near = results[ply + 1] ?? results[ply - 1];
    results[ply].white = near?.white ?? 0;
  }
  return results;
}

export class ReviewRun {
  // positions: a chess.js game for every ply; onProgress(done, total).
  constructor(session, positions, { nodes, onProgress }) {
    this.session = session;
    this.positions = positions;
    this.nodes = nodes;
    this.onProgress = onProgress;
    this.cancelled = false;
  }

  // Ends the review after the search it is in, which is stopped at once.
  cancel() {
    this.cancelled = true;
    return this.session.stop();
  }

  // Every position's result, or null when it was cancelled; restore(): the
  // options to set again afterwards.
  async run(restore) {
    await this.session.setOptions(REVIEW_SETTINGS);
    await this.session.newGame();
    const results = [];
    try {
      for (const chess of this.positions) {
        if (this.cancelled) return null;
        this.onProgress(results.length, this.positions.length);
        results.push(ruledPosition(chess) ?? (await searchPosition(this.session, chess, this.nodes)));
      }
      return this.cancelled ? null : fillGaps(results);
    } finally {
      await this.session.setOptions(restore());
    }
  }
}
