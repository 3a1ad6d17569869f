// The page's reading of "info" lines, its judgement of a game's moves and
// each side's accuracy, the numbering of engine lines, the line on the board
// against the loaded game, and the reviewed game as PGN.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from 'chess.js';
import { parseInfoLine, whiteCentipawns, formatScore } from '../page/uci-info.mjs';
import { judgeMoves, moveAccuracy, accuracyBySide } from '../page/review.mjs';
import { Game, lineMoves, lineText } from '../page/game.mjs';
import { reviewedPgn } from '../page/pgn-export.mjs';

test('info lines with a principal variation give their fields; others none', () => {
  const cases = [
    ['info depth 9 seldepth 14 multipv 2 score cp -35 nodes 1200 nps 90000 time 13 pv e7e5 g1f3',
      { multipv: 2, depth: 9, nps: 90000, nodes: 1200, time: 13, score: { kind: 'cp', value: -35 }, pv: ['e7e5', 'g1f3'] }],
    ['info depth 4 score mate -2 time 5 nodes 83 nps 16600 pv b8c6 d2d4 ',
      { multipv: 1, depth: 4, nps: 16600, nodes: 83, time: 5, score: { kind: 'mate', value: -2 }, pv: ['b8c6', 'd2d4'] }],
    ['info depth 2', null],
    ['info nodes 1024 nps 73142 time 14 hashfull 0', null],
    ['bestmove e2e4 ponder e7e5', null],
  ];
  for (const [line, expected] of cases) assert.deepEqual(parseInfoLine(line), expected, line);
});

test('scores for the side to move are shown and counted from White', () => {
  const cases = [
    [{ kind: 'cp', value: 35 }, true, '+0.35', 35],
    [{ kind: 'cp', value: 35 }, false, '-0.35', -35],
    [{ kind: 'mate', value: 3 }, true, '#3', 9997],
    [{ kind: 'mate', value: -2 }, false, '#2', 9998],
  ];
  for (const [score, whiteToMove, shown, white] of cases) {
    assert.equal(formatScore(score, whiteToMove), shown);
    assert.equal(whiteCentipawns(score, whiteToMove), white);
  }
});

test('moves are marked by what they lose for their side, beyond a lost position nothing', () => {
  // White: 20 -> 10 (fine), Black: 10 -> 200 (mistake), White: 200 -> -200
  // (blunder), Black: -200 -> -120 (inaccuracy), White: -120 -> -9000, then
  // Black keeps the win at -10000 (the capped loss: none).
  const judged = judgeMoves([20, 10, 200, -200, -120, -9000, -10000]);
  assert.deepEqual(judged.map((move) => move.mark), [null, 'mistake', 'blunder', 'inaccuracy', 'blunder', null]);
  // From a position with Black to move, the first move is Black's.
  assert.deepEqual(judgeMoves([0, 400], false).map((move) => move.mark), ['blunder']);
});

test('accuracy follows the win-percentage formula: a move that keeps the chances is 100, one that throws a win away near 0', () => {
  const cases = [
    // before and after for the mover, the move's accuracy
    [0, 0, 100],
    [0, 200, 100],
    [100, 50, 81.6],
    [-500, -900, 63.05],
    [300, -300, 8.42],
    [10000, -10000, 0],
  ];
  for (const [before, after, accuracy] of cases) assert.ok(Math.abs(moveAccuracy(before, after) - accuracy) < 0.01, `${before} -> ${after}: ${moveAccuracy(before, after)}`);
  // The game of the marks test: White lost 10, 400 and 880 (capped) centipawns, Black 190, 80 and 0.
  const sides = accuracyBySide([20, 10, 200, -200, -120, -9000, -10000]);
  assert.deepEqual([sides.white.moves, sides.black.moves], [3, 3]);
  assert.equal(sides.white.averageLoss, (10 + 400 + 880) / 3);
  assert.equal(sides.black.averageLoss, (190 + 80 + 0) / 3);
  assert.ok(sides.black.accuracy > sides.white.accuracy);
  assert.deepEqual(accuracyBySide([0]).white, { accuracy: null, averageLoss: null, moves: 0 });
});

test('engine lines are numbered from their position, a first move of Black with an ellipsis', () => {
  const afterE4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
  assert.equal(lineText(lineMoves(afterE4, ['e7e5', 'g1f3', 'b8c6'])), '1… e5 2. Nf3 Nc6');
  assert.equal(lineText(lineMoves(new Chess().fen(), ['e2e4', 'e7e5'])), '1. e4 e5');
  // An illegal move ends the line; a promotion keeps its piece.
  assert.equal(lineText(lineMoves(afterE4, ['e7e5', 'e5e4'])), '1… e5');
  assert.equal(lineText(lineMoves('7k/P7/8/8/8/8/8/K7 w - - 0 1', ['a7a8n'])), '1. a8=N');
});

test('a different move starts a new line from the loaded game, and the game can be gone back to', () => {
  const game = new Game();
  const chess = new Chess();
  chess.loadPgn('1. e4 e5 2. Nf3 Nc6');
  game.load(new Chess().fen(), chess.history({ verbose: true }), {});
  game.goTo(2);
  assert.equal(game.play('Nf3').san, 'Nf3', 'the next move of the game');
  assert.equal(game.leftGame(), false);
  assert.equal(game.play('e4'), null, 'an illegal move');
  game.play('d6');
  assert.deepEqual(game.moves.map((move) => move.san), ['e4', 'e5', 'Nf3', 'd6']);
  assert.equal(game.leftGame(), true);
  assert.equal(game.sharedPlies(), 3);
  game.returnToGame();
  assert.deepEqual([game.moves.length, game.ply], [4, 3]);
});

test('the reviewed game as PGN: headers, an evaluation after each move, the NAG of a mark and the better line', () => {
  const chess = new Chess();
  chess.loadPgn('1. f3 e5 2. g4 Qh4# 0-1');
  const moves = chess.history({ verbose: true });
  const result = (white, pv, whiteToMove) => ({ white, score: { kind: 'cp', value: whiteToMove ? white : -white }, whiteToMove, pv });
  const results = [
    result(30, ['e2e4'], true),
    result(-40, ['e7e5'], false),
    result(-35, ['b1c3'], true),
    { white: -9999, score: { kind: 'mate', value: 1 }, whiteToMove: false, pv: ['d8h4'] },
    { white: -10000, score: { kind: 'mate', value: 0 }, whiteToMove: true, pv: [], over: 'checkmate' },
  ];
  const judged = judgeMoves(results.map((entry) => entry.white));
  const pgn = reviewedPgn({ headers: { White: 'A "Quote" Player', Result: '0-1' }, startFen: new Chess().fen(), moves }, results, judged, 'Test');
  assert.equal(
    pgn,
    `[Event "?"]
[Site "?"]
[Date "????.??.??"]
[Round "?"]
[White "A \\"Quote\\" Player"]
[Black "?"]
[Result "0-1"]
[Annotator "Test"]

1. f3 $6 { [%eval -0.40] } ( 1. e4 ) 1... e5 { [%eval -0.35] } 2. g4 $4
{ [%eval #-1] } ( 2. Nc3 ) 2... Qh4# 0-1
`,
  );
  // From a position with Black to move the start is said, and the numbers follow it.
  const fen = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
  const game = new Chess(fen);
  game.move('e5');
  const fromBlack = reviewedPgn({ headers: {}, startFen: fen, moves: game.history({ verbose: true }) }, [result(20, [], false), result(25, [], true)], [{ mark: null }]);
  assert.match(fromBlack, /\[SetUp "1"\]\n\[FEN "rnbqkbnr\/pppppppp\/8\/8\/4P3\/8\/PPPP1PPP\/RNBQKBNR b KQkq - 0 1"\]/);
  assert.match(fromBlack, /\n\n1\.\.\. e5 \{ \[%eval 0\.25\] \} \*\n$/);
});
