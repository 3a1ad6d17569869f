// The reviewed game as PGN for other programs: its headers, its moves with
// the comments, NAGs and variations it was read with, each main-line move's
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

// The tokens of a line of the game as it was read (pgn-tree.mjs): each move
// with its number, NAGs, comment and variations. review(move, index), for
// the main line: {nag, value, better} to add, where there is a review.
function lineTokens(line, review = () => ({})) {
  const tokens = [];
  line.forEach((move, index) => {
    const added = review(move, index);
    if (move.commentBefore) tokens.push(`{ ${move.commentBefore} }`);
    tokens.push(moveNumberLabel(move.before, true).replace('…', '...'), move.san);
    const nags = [...(move.nags ?? [])];
    if (added.nag && !nags.includes(added.nag)) nags.push(added.nag);
    tokens.push(...nags.map((nag) => `$${nag}`));
    // The review's evaluation replaces one the text had.
    const comment = [added.value && `[%eval ${added.value}]`, added.value ? move.comment?.replace(/\[%eval [^\]]*\]\s*/g, '').trim() : move.comment]
      .filter(Boolean)
      .join(' ');
    if (comment) tokens.push(`{ ${comment} }`);
    for (const other of move.variations ?? []) tokens.push('(', ...lineTokens(other), ')');
    if (added.better) tokens.push('(', ...added.better, ')');
  });
  return tokens;
}

// game: {headers, startFen, moves}, the moves as read with their comments,
// NAGs and variations, kept; results[ply]: the review of the position after
// ply moves; judged[index]: the judgement of move index+1.
export function reviewedPgn(game, results, judged, annotator) {
  const headers = { ...ROSTER, ...game.headers };
  if (game.startFen !== START) Object.assign(headers, { SetUp: '1', FEN: game.startFen });
  if (annotator) headers.Annotator = annotator;
  const tokens = lineTokens(game.moves, (move, index) => {
    const mark = judged[index]?.mark;
    const before = results[index];
    return {
      nag: mark && NAGS[mark],
      value: results[index + 1] && evalText(results[index + 1]),
      better: mark && before?.pv?.length && before.pv[0] !== uciMove(move) ? variation(move.before, before.pv) : null,
    };
  });
  tokens.push(headers.Result);
  const tags = Object.entries(headers).map(([name, value]) => `[${name} "${escape(value)}"]`);
  return `${tags.join('\n')}\n\n${wrap(tokens)}\n`;
}
