// The poll every node calls: node counting, frame set-up, the current-line
// reports and the commands that reach a running search.
#include "search/poll.h"

#include <gtest/gtest.h>

#include <vector>

#include "board_test_support.h"
#include "search_test_support.h"

namespace {

// Fills the search stack with marker values so that a test can tell which fields a poll writes and
// which it leaves alone.
class RootPollTest : public SearchStateTest {
protected:
    SearchFrame stack[SEARCH_STACK_SIZE];

    void SetUp() override {
        SearchStateTest::SetUp();
        state.pollInterval = POLLING_OFF;  // never read input here
        for (SearchFrame& frame : stack) {
            // The value 99 is only a filler that differs from NO_MOVE; a field still holding it
            // was not touched.
            for (Move& move : frame.pv) move = 99;
            frame.currentMove = frame.mateKiller = frame.killer1 = frame.killer2 = frame.threatMove = 99;
            frame.reduction = 2;
        }
    }
};

TEST_F(RootPollTest, CountsTheNodeOfItsOwnThreadAndInitialisesTheFrames) {
    // Two threads are in use so that the total also covers thread 0, which has counted nothing.
    state.params.threadCount = 2;
    pollInput(threads[1], stack, 3);
    pollInput(threads[1], stack, 3);
    EXPECT_EQ(threads[1].nodes, 2);
    EXPECT_EQ(totalNodes(state), 2);

    const SearchFrame& node = stack[3];
    // A poll at ply 3 clears pv[3] and pv[4] of its own frame; pv[5] keeps the filler.
    EXPECT_EQ(node.pv[3], NO_MOVE);
    EXPECT_EQ(node.pv[4], NO_MOVE);
    EXPECT_EQ(node.pv[5], 99);
    EXPECT_EQ(node.currentMove, NO_MOVE);
    EXPECT_EQ(node.threatMove, NO_MOVE);
    EXPECT_EQ(node.reduction, 0);
    EXPECT_EQ(node.killer1, 99) << "the node's own killers belong to its siblings";

    // Killers are cleared two plies down, here in frame 3 + 2 = 5. Frame 4 between them keeps its
    // killers.
    const SearchFrame& grandchild = stack[5];
    EXPECT_EQ(grandchild.mateKiller, NO_MOVE);
    EXPECT_EQ(grandchild.killer1, NO_MOVE);
    EXPECT_EQ(grandchild.killer2, NO_MOVE);
    EXPECT_EQ(grandchild.currentMove, 99);
    EXPECT_EQ(stack[4].killer1, 99);
}

TEST_F(RootPollTest, DeepestNodeStaysInsideItsFrame) {
    pollInput(threads[0], stack, MAX_PLY - 1);
    EXPECT_EQ(stack[MAX_PLY - 1].pv[MAX_PLY - 1], NO_MOVE);
    // The deepest poll still writes two frames further on, so the stack must reach at least index
    // MAX_PLY + 1.
    EXPECT_EQ(stack[MAX_PLY + 1].killer1, NO_MOVE);
}

TEST_F(RootPollTest, CurrentLineRequestWalksThroughTheSearchingThreads) {
    state.params.threadCount = 3;
    stack[0].currentMove = testMove("e2e4");
    stack[1].currentMove = testMove("e7e5");
    threads[0].reportLineNow = true;

    testing::internal::CaptureStdout();
    // At ply 2 the line consists of the current moves of frames 0 and 1. Threads are numbered from
    // 1 in the output, and the request flag moves from this thread to the next.
    pollInput(threads[0], stack, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "info currline 1 e2e4 e7e5\n");
    EXPECT_FALSE(threads[0].reportLineNow);
    EXPECT_TRUE(threads[1].reportLineNow);

    // An idle thread passes the request on without a line.
    threads[1].idle = true;
    testing::internal::CaptureStdout();
    pollInput(threads[1], stack, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(threads[2].reportLineNow);

    // The last searching thread ends the walk.
    testing::internal::CaptureStdout();
    // At ply 0 no moves lead to the node, so only the thread number is printed.
    pollInput(threads[2], stack, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "info currline 3\n");
    EXPECT_FALSE(threads[2].reportLineNow);
    // With a thread count of 3, the request must not be passed on to a thread that takes no part.
    EXPECT_FALSE(threads[3].reportLineNow);
}

// ---- the commands a running search takes, on the main thread's polls ----

class PollCommandsTest : public SearchStateTest {
protected:
    SearchFrame stack[SEARCH_STACK_SIZE];

    void SetUp() override {
        SearchStateTest::SetUp();
        // With an interval of 1, a single call is enough to make the poll look for commands.
        state.pollInterval = 1;
    }
    void pollOnce(std::vector<SearchCommand> commands) {
        test.commands.script = std::move(commands);
        pollInput(threads[0], stack, 0);
    }
};

TEST_F(PollCommandsTest, StopAndQuitEndTheSearchAndLeaveLaterCommands) {
    pollOnce({SearchCommand::STOP, SearchCommand::QUIT});
    EXPECT_TRUE(state.searchAborted);
    EXPECT_TRUE(state.stopReceived);
    EXPECT_FALSE(state.quitAfterSearch) << "the quit after the stop is left for the command loop";

    // A fresh search is needed because the first one has already been aborted by the stop.
    TestSearch quitting;
    quitting.state.pollInterval = 1;
    quitting.commands.script = {SearchCommand::QUIT};
    pollInput(quitting.threads[0], stack, 0);
    EXPECT_TRUE(quitting.state.searchAborted);
    EXPECT_TRUE(quitting.state.quitAfterSearch);
}

TEST_F(PollCommandsTest, PonderhitTurnsAPonderSearchIntoANormalOne) {
    state.pondering = true;
    pollOnce({SearchCommand::PONDERHIT});
    EXPECT_FALSE(state.pondering);
    EXPECT_FALSE(state.searchAborted);
}

// A ponder or infinite search keeps its answer until released; the end of
// input releases it as "quit" does.
TEST_F(PollCommandsTest, HeldAnswerWaitsForItsRelease) {
    state.untilStop = true;
    // With untilStop set, the ponderhit alone does not release the answer; the stop after it does.
    test.commands.script = {SearchCommand::PONDERHIT, SearchCommand::STOP};
    holdAnswerUntilReleased(state);
    EXPECT_TRUE(state.stopReceived);
    EXPECT_FALSE(state.quitAfterSearch);

    // No commands are scripted for this search, so the wait meets the end of input at once and
    // sets quitAfterSearch.
    TestSearch pondering;
    pondering.state.pondering = true;
    holdAnswerUntilReleased(pondering.state);
    EXPECT_TRUE(pondering.state.quitAfterSearch);
}

}  // namespace
