// The reviewed game as PGN for other programs: its headers, each move's
// evaluation in a "[%eval ...]" comment (pawns or "#moves", from White's
// side), the review's marks as the standard NAGs ($6 "?!", $2 "?", $4 "??")
// and, after a marked move, the better line as a variation.
import { moveNumberLabel, lineMoves, uciMove } from './game.mjs';

const NAGS = { inaccuracy: 6, mistake: 2, blunder: 4 };
const ROSTER = { Event: '?', Site: '?', Date: '????.??.??', Round: '?', White: '?', Black: '?', Result: '*' };
const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const LINE_MOVES = 8;

// "0.35", "-1.20", "#3", "#-2"; none for a mated position.
export function evalText(result) {
  if (result.score?.kind === 'mate') {
    if (result.score.value === 0) return null;
    return `#${(result.whiteToMove ? 1 : -1) * result.score.value}`;
  }
  return (result.white / 100).toFixed(2);
}

const escape = (value) => String(value).replace(/\\/g, '\\\\').replace(/"/g, '\\"');

// Words wrapped into lines of at most 79 characters, as PGN files keep them.
function wrap(tokens) {
  const lines = [];
  let line = '';
  for (const token of tokens) {
    if (line && line.length + 1 + token.length > 79) {
      lines.push(line);
      line = token;
    } else {
      line = line ? `${line} ${token}` : token;
    }
  }
  if (line) lines.push(line);
  return lines.join('\n');
}

// The movetext of a line from fen, every move numbered as it starts.
function variation(fen, uciMoves) {
  const moves = lineMoves(fen, uciMoves, LINE_MOVES);
  return moves.map((move) => (move.label ? `${move.label.replace('…', '...')} ${move.san}` : move.san));
}

// game: {headers, startFen, moves}; results[ply]: the review of the position
// after ply moves; judged[index]: the judgement of move index+1.
export function reviewedPgn(game, results, judged, annotator) {
  const headers = { ...ROSTER, ...game.headers };
  if (game.startFen !== START) Object.assign(headers, { SetUp: '1', FEN: game.startFen });
  if (annotator) headers.Annotator = annotator;
  const tokens = [];
  game.moves.forEach((move, index) => {
    const label = moveNumberLabel(move.before, true).replace('…', '...');
    tokens.push(label, move.san);
    const mark = judged[index]?.mark;
    if (mark) tokens.push(`$${NAGS[mark]}`);
    const value = results[index + 1] && evalText(results[index + 1]);
    if (value) tokens.push(`{ [%eval ${value}] }`);
    const better = results[index];
    if (mark && better?.pv?.length && better.pv[0] !== uciMove(move)) {
      tokens.push('(', ...variation(move.before, better.pv), ')');
    }
  });
  tokens.push(headers.Result);
  const tags = Object.entries(headers).map(([name, value]) => `[${name} "${escape(value)}"]`);
  return `${tags.join('\n')}\n\n${wrap(tokens)}\n`;
}
