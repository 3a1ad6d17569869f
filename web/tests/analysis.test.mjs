// The page's reading of "info" lines, its judgement of a game's moves and
// each side's accuracy, the numbering of engine lines, the line on the board
// against the loaded game, and the reviewed game as PGN.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from 'chess.js';
import { parseInfoLine, whiteCentipawns, formatScore } from '../page/uci-info.mjs';
import { judgeMoves, moveAccuracy, accuracyBySide } from '../page/review.mjs';
import { readPgnTree } from '../page/pgn-tree.mjs';
import { Game, lineMoves, lineText, uciMove } from '../page/game.mjs';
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
  // White lost 10, 400 and 880 (capped) centipawns, Black 190, 80 and 0.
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
  const judged = judgeMoves(results.map((entry) => entry.white), results.map((entry) => entry.pv[0]), moves.map(uciMove));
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

// A game as annotators write it: comments before and after moves, NAGs as
// numbers and as suffixes, clock times, nested variations, a line comment.
const ANNOTATED = `[Event "Club evening"]
[White "Ann"]
[Black "Bob"]
[Result "1-0"]

{ A quick one. } 1. e4 { [%clk 0:05:00] best by test } 1... e5 $1 { [%clk 0:04:58] }
2. Bc4 (2. Nf3 Nc6 (2... d6 3. d4) 3. Bb5 ; the Spanish
) 2... Nc6?! 3. Qh5 Nf6?? 4. Qxf7# 1-0`;

test('a PGN is read with its comments, NAGs, clock times and nested variations, and written back with them and the review', () => {
  const game = readPgnTree(ANNOTATED);
  assert.deepEqual(game.moves.map((move) => move.san), ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6', 'Qxf7#']);
  const [e4, e5, bc4, nc6, , nf6] = game.moves;
  assert.deepEqual([e4.commentBefore, e4.comment, e4.clock], ['A quick one.', '[%clk 0:05:00] best by test', '0:05:00']);
  assert.deepEqual([e5.nags, e5.clock, nc6.nags, nf6.nags], [[1], '0:04:58', [6], [4]]);
  const [spanish] = bc4.variations;
  assert.deepEqual(spanish.map((move) => move.san), ['Nf3', 'Nc6', 'Bb5']);
  assert.equal(spanish[0].before, bc4.before, 'a variation starts where the move it replaces does');
  assert.deepEqual(spanish[1].variations[0].map((move) => move.san), ['d6', 'd4']);
  assert.equal(spanish[2].comment, 'the Spanish');
  assert.throws(() => readPgnTree('1. e4 (1. e5) e5'), /Invalid move in PGN: e5/);

  // Reviewed: White's 3rd marked, with a better line; every main-line move its evaluation.
  const results = game.moves.map((move, ply) => ({ white: 0, score: { kind: 'cp', value: 0 }, whiteToMove: ply % 2 === 0, pv: ply === 4 ? ['g1f3'] : [] }));
  results.push({ white: 10000, score: { kind: 'mate', value: 0 }, whiteToMove: false, pv: [], over: 'checkmate' });
  const judged = game.moves.map((move, index) => ({ mark: index === 4 ? 'mistake' : null }));
  const pgn = reviewedPgn(game, results, judged);
  const movetext = pgn.split('\n\n')[1].replace(/\s+/g, ' ');
  assert.match(movetext, /^\{ A quick one\. \} 1\. e4 \{ \[%eval 0\.00\] \[%clk 0:05:00\] best by test \} 1\.\.\. e5 \$1 \{ \[%eval 0\.00\] \[%clk 0:04:58\] \}/m);
  assert.match(movetext, /2\. Bc4 \{ \[%eval 0\.00\] \} \( 2\. Nf3 2\.\.\. Nc6 \( 2\.\.\. d6 3\. d4 \) 3\. Bb5 \{ the Spanish \} \)/);
  assert.match(movetext, /2\.\.\. Nc6 \$6 \{ \[%eval 0\.00\] \} 3\. Qh5 \$2 \{ \[%eval 0\.00\] \} \( 3\. Nf3 \) 3\.\.\. Nf6 \$4/);
  // And read back as it was.
  const again = readPgnTree(pgn);
  assert.deepEqual(again.moves.map((move) => [move.san, move.nags ?? [], move.clock ?? null, (move.variations ?? []).length]), [
    ['e4', [], '0:05:00', 0], ['e5', [1], '0:04:58', 0], ['Bc4', [], null, 1], ['Nc6', [6], null, 0],
    ['Qh5', [2], null, 1], ['Nf6', [4], null, 0], ['Qxf7#', [], null, 0],
  ]);
  assert.deepEqual(again.moves[2].variations[0][1].variations[0].map((move) => move.san), ['d6', 'd4']);
});
