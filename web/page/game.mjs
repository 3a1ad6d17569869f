// The game on the board: the loaded game (its start, moves and PGN headers)
// and the line being looked at, which starts as the game and may leave it
// at any ply when a different move is played there.
import { Chess } from 'chess.js';

export class Game {
  constructor() {
    this.load(new Chess().fen(), [], {});
  }

  load(startFen, moves, headers) {
    this.startFen = startFen;
    this.gameMoves = moves; // verbose chess.js moves of the loaded game
    this.headers = headers;
    this.moves = moves.slice(); // the line on the board
    this.ply = moves.length;
  }

  positionAt(ply) {
    const chess = new Chess(this.startFen);
    for (const move of this.moves.slice(0, ply)) chess.move(move);
    return chess;
  }

  current() {
    return this.positionAt(this.ply);
  }

  // A line of moves from the start on the board, at one of its plies.
  showLine(moves, ply) {
    this.moves = moves.slice();
    this.goTo(ply);
  }

  goTo(ply) {
    this.ply = Math.max(0, Math.min(this.moves.length, ply));
  }

  lastMove() {
    return this.moves[this.ply - 1] ?? null;
  }

  // Plays a move ({from, to, promotion} or SAN) at the current ply: the next
  // move of the line when it is that move, else the start of a new line from
  // here. Returns the move, or null where it is illegal.
  play(wanted) {
    let move;
    try {
      move = this.current().move(wanted);
    } catch {
      return null;
    }
    if (this.moves[this.ply]?.san !== move.san) this.moves = this.moves.slice(0, this.ply).concat(move);
    this.ply += 1;
    return move;
  }

  // How many plies the line on the board shares with the loaded game.
  sharedPlies() {
    let shared = 0;
    while (shared < this.moves.length && shared < this.gameMoves.length && this.moves[shared].san === this.gameMoves[shared].san) ++shared;
    return shared;
  }

  leftGame() {
    return this.sharedPlies() < this.gameMoves.length && this.sharedPlies() < this.moves.length;
  }

  // Back to the loaded game, at the ply where the line left it.
  returnToGame() {
    const shared = this.sharedPlies();
    this.moves = this.gameMoves.slice();
    this.ply = Math.min(this.ply, shared);
  }
}

// A move in UCI: "e2e4", "e7e8q".
export const uciMove = (move) => `${move.from}${move.to}${move.promotion ?? ''}`;

// "12." before a White move, "12…" before a Black one.
export function moveNumberLabel(fen, alwaysNumber) {
  const [, turn, , , , fullMove] = fen.split(' ');
  if (turn === 'w') return `${fullMove}.`;
  return alwaysNumber ? `${fullMove}…` : '';
}

// The moves of a UCI line from a position, as far as they are legal: each
// with its SAN, its number label where one is written, and the position it
// leads to.
export function lineMoves(fen, uciMoves, limit = Infinity) {
  const chess = new Chess(fen);
  const moves = [];
  for (const uci of uciMoves.slice(0, limit)) {
    const label = moveNumberLabel(chess.fen(), moves.length === 0);
    let move;
    try {
      move = chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
      break;
    }
    moves.push({ uci, san: move.san, label, from: move.from, to: move.to, promotion: move.promotion });
  }
  return moves;
}

// "12… Nf6 13. Nc3 Be7": a line's moves as text.
export const lineText = (moves) => moves.map((move) => (move.label ? `${move.label} ${move.san}` : move.san)).join(' ');
