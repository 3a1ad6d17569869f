// The judgement of each move of a game by how much it lost: the evaluation
// before and after the move, from the mover's side, capped so that a lost
// position that gets more lost does not count as a new mistake; and each
// side's accuracy over the game.

const CAP = 1000;
// The loss in centipawns from which a move is marked, largest first.
export const MARKS = [
  { name: 'blunder', loss: 300 },
  { name: 'mistake', loss: 150 },
  { name: 'inaccuracy', loss: 60 },
];

const capped = (centipawns) => Math.max(-CAP, Math.min(CAP, centipawns));

// evaluations[i] is the evaluation for White of the position after i plies
// (evaluations[0]: the start). One entry per move: its loss and its mark.
export function judgeMoves(evaluations, whiteMovesFirst = true) {
  const judged = [];
  for (let ply = 1; ply < evaluations.length; ++ply) {
    const moverSign = (ply % 2 === 1) === whiteMovesFirst ? 1 : -1;
    const loss = moverSign * (capped(evaluations[ply - 1]) - capped(evaluations[ply]));
    const mark = MARKS.find((m) => loss >= m.loss);
    judged.push({ ply, loss, mark: mark ? mark.name : null });
  }
  return judged;
}

// Accuracy from the evaluations, by the published win-percentage formula
// (https://lichess.org/page/accuracy): a side's winning chances are
// 50 + 50·(2 / (1 + e^(−0.00368208·cp)) − 1) percent, and a move that drops
// them by d points has an accuracy of 103.1668·e^(−0.04354·d) − 3.1669,
// within 0 to 100. A side's accuracy here is the mean over its moves; its
// average centipawn loss (capped as above) comes with it.
const winPercent = (centipawns) => 50 + 50 * (2 / (1 + Math.exp(-0.00368208 * centipawns)) - 1);

export function moveAccuracy(beforeForMover, afterForMover) {
  const drop = Math.max(0, winPercent(beforeForMover) - winPercent(afterForMover));
  return Math.max(0, Math.min(100, 103.1668 * Math.exp(-0.04354 * drop) - 3.1669));
}

// { white: {accuracy, averageLoss, moves}, black: {...} }; a side without
// moves has null figures.
export function accuracyBySide(evaluations, whiteMovesFirst = true) {
  const sides = { white: [], black: [] };
  for (let ply = 1; ply < evaluations.length; ++ply) {
    const white = (ply % 2 === 1) === whiteMovesFirst;
    const sign = white ? 1 : -1;
    const before = sign * evaluations[ply - 1];
    const after = sign * evaluations[ply];
    sides[white ? 'white' : 'black'].push({
      accuracy: moveAccuracy(before, after),
      loss: Math.max(0, capped(before) - capped(after)),
    });
  }
  const mean = (values) => (values.length ? values.reduce((sum, value) => sum + value, 0) / values.length : null);
  const summary = (moves) => ({
    accuracy: mean(moves.map((move) => move.accuracy)),
    averageLoss: mean(moves.map((move) => move.loss)),
    moves: moves.length,
  });
  return { white: summary(sides.white), black: summary(sides.black) };
}
