#include <gtest/gtest.h>

#include "movegen/history.h"

namespace {

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { clearHistory(); }
};

const Move E2E4 = makeMove(12, 28);
const Move G1F3 = makeMove(6, 21);

TEST_F(HistoryTest, ClearedTableScoresNothingAndPrunesNothing) {
    recordSuccess(WHITE_PAWN, E2E4, 10);
    recordFailure(WHITE_KNIGHT, G1F3);
    clearHistory();
    for (Piece piece = 0; piece < PIECE_CODE_COUNT; ++piece) {
        for (Square to = 0; to < SQUARE_COUNT; ++to) {
            const Move move = makeMove(0, to);
            EXPECT_EQ(historyScore(piece, move), 0);
            for (Depth depth = 0; depth <= 4; ++depth) EXPECT_FALSE(historySaysPrune(piece, move, depth));
        }
    }
}

TEST_F(HistoryTest, SuccessAddsDepthSquaredToThePieceAndDestination) {
    recordSuccess(WHITE_PAWN, E2E4, 20);
    EXPECT_EQ(historyScore(WHITE_PAWN, E2E4), 400);
    // Only the destination counts: another origin to e4 shares the entry.
    EXPECT_EQ(historyScore(WHITE_PAWN, makeMove(20, 28)), 400);
    // Colours have separate rows.
    EXPECT_EQ(historyScore(BLACK_PAWN, E2E4), 0);
    recordFailure(WHITE_PAWN, E2E4);
    EXPECT_EQ(historyScore(WHITE_PAWN, E2E4), 400);
}

// The 125th success at depth 20 takes the score from 49600 to 50000, which
// halves every score of the table; the counts are never scaled.
TEST_F(HistoryTest, ReachingTheMaximumHalvesEveryScore) {
    recordSuccess(WHITE_KNIGHT, G1F3, 3);
    recordSuccess(WHITE_KNIGHT, G1F3, 1);
    for (int i = 0; i < 124; ++i) recordSuccess(WHITE_PAWN, E2E4, 20);
    EXPECT_EQ(historyScore(WHITE_PAWN, E2E4), 49600);
    EXPECT_EQ(historyScore(WHITE_KNIGHT, G1F3), 10);

    recordSuccess(WHITE_PAWN, E2E4, 20);
    EXPECT_EQ(historyScore(WHITE_PAWN, E2E4), 25000);
    EXPECT_EQ(historyScore(WHITE_KNIGHT, G1F3), 5);
    // 125 successes against no failures: no pruning even at depth 0 (0 < 0 is false).
    EXPECT_FALSE(historySaysPrune(WHITE_PAWN, E2E4, 0));
    for (int i = 0; i < 125; ++i) recordFailure(WHITE_PAWN, E2E4);
    EXPECT_FALSE(historySaysPrune(WHITE_PAWN, E2E4, 1));
    recordFailure(WHITE_PAWN, E2E4);
    EXPECT_TRUE(historySaysPrune(WHITE_PAWN, E2E4, 1));
}

TEST_F(HistoryTest, PruneWhenDepthTimesSuccessesFallsBelowFailures) {
    recordSuccess(BLACK_BISHOP, G1F3, 2);
    for (int i = 0; i < 3; ++i) recordFailure(BLACK_BISHOP, G1F3);
    EXPECT_TRUE(historySaysPrune(BLACK_BISHOP, G1F3, 2));   // 2 x 1 < 3
    EXPECT_FALSE(historySaysPrune(BLACK_BISHOP, G1F3, 3));  // 3 x 1 = 3
    EXPECT_FALSE(historySaysPrune(BLACK_BISHOP, G1F3, 4));
    EXPECT_FALSE(historySaysPrune(WHITE_BISHOP, G1F3, 2));
}

}  // namespace
