// The judgement of each move of a game by how much it dropped the mover's
// winning chances, and each side's accuracy over the game, both as the
// everyday reviews publish them (lichess's, cited below), so that a move in
// a decided position is marked only when it really changes the outcome.

// Winning chances on the -100..100 scale from centipawns, capped at ±1000 as
// lichess caps them (a mate counts as the cap):
// https://github.com/lichess-org/lila/blob/master/modules/analyse/src/main/WinPercent.scala
const CAP = 1000;
export const winningChances = (centipawns) =>
  100 * (2 / (1 + Math.exp(-0.00368208 * Math.max(-CAP, Math.min(CAP, centipawns)))) - 1);

// The drops of winning chances from which a move is marked, largest first:
// lichess's inaccuracy, mistake and blunder at 10, 20 and 30 points of the
// -100..100 scale (0.1, 0.2, 0.3 of its -1..1 one):
// https://github.com/lichess-org/lila/blob/master/modules/analyse/src/main/Advice.scala
export const MARKS = [
  { name: 'blunder', drop: 30 },
  { name: 'mistake', drop: 20 },
  { name: 'inaccuracy', drop: 10 },
];

const moverIsWhite = (ply, whiteMovesFirst) => (ply % 2 === 1) === whiteMovesFirst;

// evaluations[i]: the value for White of the position after i plies
// (evaluations[0]: the start); bestMoves[i]: the engine's best move there,
// in UCI; played[i]: move i+1 in UCI. One entry per move: the drop of the
// mover's winning chances and its mark. The engine's own best move is never
// marked, whatever the evaluations after it say, nor a move where the engine
// has no other move to show.
export function judgeMoves(evaluations, bestMoves, played, whiteMovesFirst = true) {
  return played.map((move, index) => {
    const ply = index + 1;
    const sign = moverIsWhite(ply, whiteMovesFirst) ? 1 : -1;
    const drop = winningChances(sign * evaluations[ply - 1]) - winningChances(sign * evaluations[ply]);
    const better = bestMoves[ply - 1];
    const mark = better && better !== move ? MARKS.find((m) => drop >= m.drop) : null;
    return { ply, drop, mark: mark ? mark.name : null };
  });
}

// A move's accuracy from the drop of the mover's win percentage (0..100,
// half the winning chances above), by the formula of
// https://lichess.org/page/accuracy: 103.1668·e^(−0.04354·d) − 3.1669, within 0 to 100.
const winPercent = (centipawns) => 50 + winningChances(centipawns) / 2;

export function moveAccuracy(beforeForMover, afterForMover) {
  const drop = Math.max(0, winPercent(beforeForMover) - winPercent(afterForMover));
  return Math.max(0, Math.min(100, 103.1668 * Math.exp(-0.04354 * drop) - 3.1669));
}

const sum = (values) => values.reduce((total, value) => total + value, 0);
const deviation = (values) => {
  const mean = sum(values) / values.length;
  return Math.sqrt(sum(values.map((value) => (value - mean) ** 2)) / values.length);
};

// Each move's weight, the volatility of the game around it: the standard
// deviation of the White win percentages in a window of the game's
// positions (a tenth of its moves, 2 to 8 positions), within 0.5 to 12; the
// first moves share the first window. As lichess's game accuracy weighs them:
// https://github.com/lichess-org/lila/blob/master/modules/analyse/src/main/AccuracyPercent.scala
function volatilityWeights(evaluations) {
  const percents = evaluations.map(winPercent);
  const moves = evaluations.length - 1;
  const size = Math.max(2, Math.min(8, Math.floor(moves / 10)));
  const windows = [];
  for (let i = 0; i < Math.min(size, percents.length) - 2; ++i) windows.push(percents.slice(0, size));
  for (let start = 0; start + size <= percents.length; ++start) windows.push(percents.slice(start, start + size));
  return windows.map((window) => Math.max(0.5, Math.min(12, deviation(window))));
}

// A side's accuracy as lichess gives it (the source above): the average of
// the volatility-weighted mean and the harmonic mean of its moves'
// accuracies (each at least 1 in the harmonic mean, so that a move of
// accuracy 0 leaves a figure). The harmonic
// mean lets one bad move weigh as it does for the result; the weights let
// the moves of a sharp phase count more than those of a quiet one.
function sideAccuracy(moves) {
  if (moves.length === 0) return null;
  const weighted = sum(moves.map((move) => move.accuracy * move.weight)) / sum(moves.map((move) => move.weight));
  const harmonic = moves.length / sum(moves.map((move) => 1 / Math.max(1, move.accuracy)));
  return (weighted + harmonic) / 2;
}

// { white: {accuracy, averageLoss, moves}, black: {...} }; a side without
// moves has null figures. The average loss is in centipawns, capped as the
// winning chances are.
export function accuracyBySide(evaluations, whiteMovesFirst = true) {
  const weights = volatilityWeights(evaluations);
  const sides = { white: [], black: [] };
  const capped = (centipawns) => Math.max(-CAP, Math.min(CAP, centipawns));
  for (let ply = 1; ply < evaluations.length; ++ply) {
    const white = moverIsWhite(ply, whiteMovesFirst);
    const sign = white ? 1 : -1;
    const before = sign * evaluations[ply - 1];
    const after = sign * evaluations[ply];
    sides[white ? 'white' : 'black'].push({
      accuracy: moveAccuracy(before, after),
      weight: weights[ply - 1],
      loss: Math.max(0, capped(before) - capped(after)),
    });
  }
  const summary = (moves) => ({
    accuracy: sideAccuracy(moves),
    averageLoss: moves.length ? sum(moves.map((move) => move.loss)) / moves.length : null,
    moves: moves.length,
  });
  return { white: summary(sides.white), black: summary(sides.black) };
}
