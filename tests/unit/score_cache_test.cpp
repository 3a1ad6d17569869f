// The score cache: within a search it answers as the evaluation does, on the
// first probe and on a repeated one; a new search does not take the entries of
// an earlier one, whose weights may have been different.
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "eval/evaluate.h"
#include "eval/score_cache.h"
#include "eval_test_support.h"

namespace {

using ScoreCacheTest = EvalTest;

// Middle games with attacked kings (so the king danger is not zero), an
// endgame with a specialised evaluator, each side to move.
constexpr const char* POSITIONS[] = {
    "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14",
    "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 b - - 2 14",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "8/8/8/4k3/8/8/3QK3/8 w - - 0 1",
};

TEST_F(ScoreCacheTest, AnswersAsTheEvaluationOnAMissAndOnAHit) {
    startNewScoreSearch(*caches.scores);
    for (const char* fen : POSITIONS) {
        const Board board = boardFromFen(fen);
        EvalContext context;
        const Value value = evaluate(board, context, caches, settings);
        for (const char* probe : {"miss", "hit"}) {
            const Evaluation cached = evaluateCached(board, caches, settings);
            EXPECT_EQ(cached.value, value) << fen << " " << probe;
            EXPECT_EQ(cached.moverKingDanger, context.moverKingDanger) << fen << " " << probe;
        }
    }
}

TEST_F(ScoreCacheTest, ANewSearchEvaluatesWithItsOwnWeights) {
    const Board board = boardFromFen(POSITIONS[0]);
    startNewScoreSearch(*caches.scores);
    const Value before = evaluateCached(board, caches, settings).value;

    EvalSettings doubledMobility = settings;
    doubledMobility.weights.mobilityMgWeight *= 2;
    startNewScoreSearch(*caches.scores);
    EvalContext context;
    const Value expected = evaluate(board, context, caches, doubledMobility);
    ASSERT_NE(expected, before);
    EXPECT_EQ(evaluateCached(board, caches, doubledMobility).value, expected);
}

}  // namespace
