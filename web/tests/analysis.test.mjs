// The page's reading of "info" lines and its judgement of a game's moves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseInfoLine, whiteCentipawns, formatScore } from '../page/uci-info.mjs';
import { judgeMoves } from '../page/review.mjs';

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
