#include <gtest/gtest.h>

#include "movegen/history.h"

namespace {

class HistoryTest : public ::testing::Test {
protected:
    HistoryTable history;
};

const Move E2E4 = makeMove(12, 28);
const Move G1F3 = makeMove(6, 21);

TEST_F(HistoryTest, ClearedTableScoresNothingAndPrunesNothing) {
    history.recordSuccess(WHITE_PAWN, E2E4, 10);
    history.recordFailure(WHITE_KNIGHT, G1F3);
    history.clear();
    for (Piece piece = 0; piece < PIECE_CODE_COUNT; ++piece) {
        for (Square to = 0; to < SQUARE_COUNT; ++to) {
            const Move move = makeMove(0, to);
            EXPECT_EQ(history.score(piece, move), 0);
            for (Depth depth = 0; depth <= 4; ++depth) EXPECT_FALSE(history.saysPrune(piece, move, depth));
        }
    }
}

TEST_F(HistoryTest, SuccessAddsDepthSquaredToThePieceAndDestination) {
    history.recordSuccess(WHITE_PAWN, E2E4, 20);
    EXPECT_EQ(history.score(WHITE_PAWN, E2E4), 400);
    // Only the destination counts: another origin to e4 shares the entry.
    EXPECT_EQ(history.score(WHITE_PAWN, makeMove(20, 28)), 400);
    // Colours have separate rows.
    EXPECT_EQ(history.score(BLACK_PAWN, E2E4), 0);
    history.recordFailure(WHITE_PAWN, E2E4);
    EXPECT_EQ(history.score(WHITE_PAWN, E2E4), 400);
}

// The 125th success at depth 20 takes the score from 49600 to 50000, which
// halves every score of the table; the counts are never scaled.
TEST_F(HistoryTest, ReachingTheMaximumHalvesEveryScore) {
    history.recordSuccess(WHITE_KNIGHT, G1F3, 3);
    history.recordSuccess(WHITE_KNIGHT, G1F3, 1);
    for (int i = 0; i < 124; ++i) history.recordSuccess(WHITE_PAWN, E2E4, 20);
    EXPECT_EQ(history.score(WHITE_PAWN, E2E4), 49600);
    EXPECT_EQ(history.score(WHITE_KNIGHT, G1F3), 10);

    history.recordSuccess(WHITE_PAWN, E2E4, 20);
    EXPECT_EQ(history.score(WHITE_PAWN, E2E4), 25000);
    EXPECT_EQ(history.score(WHITE_KNIGHT, G1F3), 5);
    // 125 successes against no failures: no pruning even at depth 0 (0 < 0 is false).
    EXPECT_FALSE(history.saysPrune(WHITE_PAWN, E2E4, 0));
    for (int i = 0; i < 125; ++i) history.recordFailure(WHITE_PAWN, E2E4);
    EXPECT_FALSE(history.saysPrune(WHITE_PAWN, E2E4, 1));
    history.recordFailure(WHITE_PAWN, E2E4);
    EXPECT_TRUE(history.saysPrune(WHITE_PAWN, E2E4, 1));
}

TEST_F(HistoryTest, PruneWhenDepthTimesSuccessesFallsBelowFailures) {
    history.recordSuccess(BLACK_BISHOP, G1F3, 2);
    for (int i = 0; i < 3; ++i) history.recordFailure(BLACK_BISHOP, G1F3);
    EXPECT_TRUE(history.saysPrune(BLACK_BISHOP, G1F3, 2));   // 2 x 1 < 3
    EXPECT_FALSE(history.saysPrune(BLACK_BISHOP, G1F3, 3));  // 3 x 1 = 3
    EXPECT_FALSE(history.saysPrune(BLACK_BISHOP, G1F3, 4));
    EXPECT_FALSE(history.saysPrune(WHITE_BISHOP, G1F3, 2));
}

}  // namespace
