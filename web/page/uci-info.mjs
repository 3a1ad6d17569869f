// Reading the engine's "info" lines: the fields the page shows, and scores
// as centipawns from White's side.

const MATE_CENTIPAWNS = 10000;

// The fields of one "info" line that carries a principal variation, or null.
export function parseInfoLine(line) {
  const words = line.split(' ');
  if (words[0] !== 'info' || !words.includes('pv')) return null;
  const info = { multipv: 1, depth: 0, nps: 0, score: null, pv: [] };
  for (let i = 1; i < words.length; ++i) {
    const word = words[i];
    if (word === 'pv') {
      info.pv = words.slice(i + 1).filter((move) => move !== '');
      break;
    }
    if (word === 'score') {
      info.score = { kind: words[i + 1], value: Number(words[i + 2]) };
      i += 2;
    } else if (['multipv', 'depth', 'nps', 'nodes', 'time'].includes(word)) {
      info[word] = Number(words[++i]);
    }
  }
  return info.score ? info : null;
}

// A score for the side to move as centipawns for White; a mate counts as a
// large value that is larger the sooner it comes.
export function whiteCentipawns(score, whiteToMove) {
  const forMover =
    score.kind === 'mate'
      ? Math.sign(score.value || -1) * (MATE_CENTIPAWNS - Math.abs(score.value))
      : score.value;
  return whiteToMove ? forMover : -forMover;
}

// "+0.35", "-1.20", "#3", "#-2": a score for the side to move as White sees it.
export function formatScore(score, whiteToMove) {
  const sign = whiteToMove ? 1 : -1;
  if (score.kind === 'mate') return `#${sign * score.value}`;
  const pawns = (sign * score.value) / 100;
  return `${pawns > 0 ? '+' : ''}${pawns.toFixed(2)}`;
}

// The value of a position as the page writes it: its result where the game
// is over there ("1-0", "0-1", "½-½"), else its score, or "—" where there is none.
export function valueText(result) {
  if (result?.over === 'checkmate') return result.whiteToMove ? '0-1' : '1-0';
  if (result?.over) return '½-½';
  return result?.score ? formatScore(result.score, result.whiteToMove) : '—';
}
