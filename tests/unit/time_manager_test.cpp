// The time rules' state through the events of a search: when the poll finds
// the time used up, and what unsettles or settles the root.
#include "search/time/time_manager.h"

#include <gtest/gtest.h>

namespace {

constexpr Value SCORED = 30;

// A search on the clock (target 1000 ms) in iteration 7 on its third root
// move, with a bonus of 500 ms earned by one best-move change in iteration 6.
class TimeManagerTest : public ::testing::Test {
protected:
    TimeManager time;

    void startOnClock(int32_t hardLimit) {
        time.start({.targetTime = 1000, .hardTimeLimit = hardLimit}, true);
        time.rootScored(SCORED, NO_MOVE);
        for (int iteration = 2; iteration <= 6; ++iteration) {
            time.iterationStarted(iteration);
            time.rootMoveStarted(1);
            if (iteration == 6) time.newBestMove(iteration, 1, SCORED);
            EXPECT_FALSE(time.iterationEnded(endOf(iteration)));
        }
        time.iterationStarted(7);
        time.rootMoveStarted(3);
    }
    static IterationEnd endOf(int iteration) {
        return {.iteration = iteration,
                .value = SCORED,
                .bestMove = NO_MOVE,
                .rootMoveCount = 20,
                .totalNodes = 100000,
                .firstMoveNodes = 10000,
                .elapsed = 10};
    }
    void SetUp() override { startOnClock(5000); }
};

// The hard limit holds in every phase, also while the root moves are scored.
TEST_F(TimeManagerTest, HardLimitAlwaysStops) {
    time.rootReSearched();
    EXPECT_FALSE(time.timeIsUp(7, 5000, true));
    EXPECT_TRUE(time.timeIsUp(7, 5001, true));
    EXPECT_FALSE(time.timeIsUp(1, 5000, false));
    EXPECT_TRUE(time.timeIsUp(1, 5001, false));
}

TEST_F(TimeManagerTest, FirstRootMoveStopsAtTheTargetPlusBonus) {
    time.rootMoveStarted(1);
    EXPECT_FALSE(time.timeIsUp(7, 1500, false));
    EXPECT_TRUE(time.timeIsUp(7, 1501, false));
    time.rootMoveStarted(2);
    EXPECT_FALSE(time.timeIsUp(7, 1501, false));
}

TEST_F(TimeManagerTest, LaterRootMovesGetSixTimesTheBudgetWhenNothingIsUnsettled) {
    startOnClock(100000);
    EXPECT_FALSE(time.timeIsUp(7, 9000, false));
    EXPECT_TRUE(time.timeIsUp(7, 9001, false));
    EXPECT_FALSE(time.timeIsUp(7, 9001, true)) << "a reply to the first move is searched again";
    time.rootReSearched();
    EXPECT_FALSE(time.timeIsUp(7, 9001, false));
    time.rootMoveStarted(4);
    EXPECT_TRUE(time.timeIsUp(7, 9001, false)) << "each root move starts settled";
}

// A fail low of a first move unsettles the root until a new best move comes
// back near the last iteration's value or the iteration ends; so does a
// reply to the first move far below it.
TEST_F(TimeManagerTest, FailLowUnsettlesTheRootUntilItRecovers) {
    startOnClock(100000);
    time.firstMovesValue(7, SCORED - 40);
    EXPECT_FALSE(time.timeIsUp(7, 9001, false));
    time.newBestMove(7, 1, SCORED - 20);
    EXPECT_FALSE(time.timeIsUp(7, 9001, false)) << "not yet back within the margin";
    time.newBestMove(7, 1, SCORED - 19);
    EXPECT_TRUE(time.timeIsUp(7, 9001, false));

    time.plyOneValue(7, SCORED - 40);
    EXPECT_FALSE(time.timeIsUp(7, 9001, false));
    time.iterationEnded(endOf(7));
    time.iterationStarted(8);
    time.rootMoveStarted(3);
    // Two changes in iteration 7 and one in 6 raised the bonus to 1333 ms.
    EXPECT_FALSE(time.timeIsUp(8, 13998, false));
    EXPECT_TRUE(time.timeIsUp(8, 13999, false));
}

TEST_F(TimeManagerTest, APonderSearchStoppedByTheRulesWaitsForPonderhitUnlessItFailsLow) {
    time.stopAtPonderHit();
    EXPECT_TRUE(time.stopsAtPonderHit());
    time.firstMovesValue(7, SCORED - 39);
    EXPECT_TRUE(time.stopsAtPonderHit());
    time.firstMovesValue(7, SCORED - 40);
    EXPECT_FALSE(time.stopsAtPonderHit());
}

TEST_F(TimeManagerTest, IterationEndAppliesTheStopRulesOnlyOnTheClock) {
    IterationEnd onlyMove = endOf(7);
    onlyMove.rootMoveCount = 1;
    EXPECT_TRUE(time.iterationEnded(onlyMove));
    EXPECT_EQ(time.iterationValue(7), SCORED);

    TimeManager offClock;
    offClock.start({.targetTime = 1000, .hardTimeLimit = 5000}, false);
    offClock.rootScored(SCORED, NO_MOVE);
    EXPECT_FALSE(offClock.iterationEnded(onlyMove));
    EXPECT_FALSE(offClock.timeIsUp(7, 1000000, false));
}

}  // namespace
