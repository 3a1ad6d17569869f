// The review's judgements and accuracy on fixture games whose expected marks
// are worked out by hand from the published rules: a move is an inaccuracy,
// mistake or blunder when it drops the mover's winning chances (the -100..100
// scale, centipawns capped at ±1000) by 10, 20 or 30 points; the engine's
// best move is never marked. The winning chances used below:
//   cp:     0    20    30    50   100   150   200   500   800  1000
//   chances: 0  3.7   5.5   9.2  18.2  26.9  35.2  72.6  90.0  95.1
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { judgeMoves, accuracyBySide } from '../page/review.mjs';

const MATE = 10000;

// Each game: the moves played (UCI), the evaluation for White after each ply
// (index 0: the start) with the engine's best move there, and the marks by
// ply that the rules give.
const GAMES = [
  {
    name: 'a quick mate: only the move that allows it is marked, the mating move is the best one',
    // 1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7#
    played: ['e2e4', 'e7e5', 'd1h5', 'b8c6', 'f1c4', 'g8f6', 'h5f7'],
    positions: [
      [30, 'e2e4'], [30, 'e7e5'], [30, 'g1f3'], [0, 'b8c6'], [10, 'f1c4'], [20, 'd8e7'], [MATE - 1, 'h5f7'], [MATE, null],
    ],
    // 2. Qh5: 5.5 → 0, a drop of 5.5. 3… Nf6: for Black −3.7 → −95.1, a drop of 91.4.
    marks: { 6: 'blunder' },
  },
  {
    name: 'the engine\'s best move is not marked, however the evaluation after it falls',
    // White's 1st and Black's 1st are the engine's choices; White's 2nd is not.
    played: ['d1c1', 'a7a6', 'h3h4'],
    positions: [[50, 'd1c1'], [-76, 'a7a6'], [-76, 'b2b3'], [-300, 'a6a5']],
    // d1c1: 9.2 → −13.9, a drop of 23.1, but the best move. a7a6: Black gains.
    // h3h4: −13.9 → −50.2, a drop of 36.3, not the best move.
    marks: { 3: 'blunder' },
  },
  {
    name: 'each threshold, from either side',
    played: ['a2a3', 'a7a6', 'b2b3', 'b7b6', 'c2c3', 'c7c6'],
    positions: [[100, 'e2e4'], [0, 'e7e5'], [150, 'd7d5'], [200, 'd2d4'], [0, 'd7d5'], [-150, 'd2d4'], [-150, 'g8f6']],
    // a3: 18.2 → 0, 18.2: inaccuracy. a6: for Black 0 → −26.9: mistake.
    // b3: 26.9 → 35.2: a gain. b6: for Black −35.2 → 0: a gain.
    // c3: 0 → −26.9: mistake. c6: no change.
    marks: { 1: 'inaccuracy', 2: 'mistake', 5: 'mistake' },
  },
  {
    name: 'moves in a decided position are marked only when they change the outcome',
    played: ['b7b8', 'h7h6', 'g2g3', 'h6h5'],
    positions: [[-600, 'b7b6'], [-771, 'h7h5'], [800, 'g2g4'], [500, 'h6h5'], [500, 'f2f4']],
    // Rb8: for White −80.2 → −89.0, a drop of 8.7 (a 171 centipawn loss).
    // h6: for Black 89.0 → −90.0, a drop of 179. g3: 90.0 → 72.6, 17.4: inaccuracy.
    marks: { 2: 'blunder', 3: 'inaccuracy' },
  },
  {
    name: 'a game from a position with Black to move counts Black\'s moves first',
    played: ['e7e5', 'e2e4'],
    positions: [[0, 'd7d5'], [200, 'g1f3'], [200, 'g1f3']],
    whiteFirst: false,
    // e5: for Black 0 → −35.2, a blunder; e4 keeps White's 35.2.
    marks: { 1: 'blunder' },
  },
  {
    name: 'a move with no other move to show is not marked',
    played: ['e1f1'],
    positions: [[0, undefined], [-500, null]],
    marks: {},
  },
];

test('marks follow the drop in the mover\'s winning chances, never on the engine\'s own move', async (t) => {
  for (const game of GAMES) {
    await t.test(game.name, () => {
      const judged = judgeMoves(game.positions.map(([value]) => value), game.positions.map(([, best]) => best), game.played, game.whiteFirst ?? true);
      const marks = Object.fromEntries(judged.filter((move) => move.mark).map((move) => [move.ply, move.mark]));
      assert.deepEqual(marks, game.marks);
    });
  }
});

test('accuracy: the mean of the volatility-weighted and the harmonic mean of each side\'s moves', () => {
  // Black's 2nd move drops its win percentage from 50 to 2.5: an accuracy of
  // 103.1668·e^(−0.04354·47.5) − 3.1669 = 9.85; its 1st keeps it: 100. The
  // windows of a game this short are pairs of positions: the 1st move's has
  // a deviation of 0 (weight 0.5), the 2nd's of 23.8 (weight 12). Weighted:
  // (0.5·100 + 12·9.85) / 12.5 = 13.46; harmonic: 2 / (1/100 + 1/9.85) = 17.93;
  // their average 15.7. The plain mean would say 54.9.
  const figures = accuracyBySide([0, 0, 0, 0, 1000]);
  assert.equal(figures.white.accuracy.toFixed(1), '100.0');
  assert.equal(figures.black.accuracy.toFixed(1), '15.7');
  assert.deepEqual([figures.white.moves, figures.black.moves], [2, 2]);

  // A game of steady good moves and one blunder: the blunderer ends far below the other side.
  const steady = [20, 10, 25, 15, 30, 20, 35, 25, 30, 20, 25, 15, 30, 20, 25, 15, 30, 20, 25, 15, 30];
  const blunder = accuracyBySide([...steady, -900, -900]);
  assert.ok(blunder.white.accuracy < 60 && blunder.black.accuracy > 95, JSON.stringify(blunder));
  assert.equal(accuracyBySide([0]).white.accuracy, null, 'a side without moves');
});
