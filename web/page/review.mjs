// The judgement of each move of a game by how much it lost: the evaluation
// before and after the move, from the mover's side, capped so that a lost
// position that gets more lost does not count as a new mistake.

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
