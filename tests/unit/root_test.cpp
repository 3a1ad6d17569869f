/*
 * Tests the search root from its small rules up to whole searches. The rules applied between
 * iterations take a plain record of facts and need no search; the clock and poll tests set the
 * shared SearchState directly and call one function. Whole searches run iterativeDeepening() to a
 * fixed depth and are judged by their printed lines and the iteration reached. Polling for input
 * is switched off wherever nodes are visited, so these tests do not wait on standard input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board_test_support.h"
#include "eval/weights.h"
#include "frontend/search_settings.h"
#include "platform/platform.h"
#include "search/root.h"
#include "search/poll.h"
#include "search/report.h"
#include "search/time_rules.h"
#include "search_test_support.h"

namespace {

// The two aliases refer into the same TestSearch, so a field set through them is what the
// functions under test read. They must stay declared after it.
class SearchStateTest : public ::testing::Test {
protected:
    TestSearch test;
    SearchState& state = test.state;
    WorkerThread* threads = test.threads;
};

// A final newline yields no empty last line, so lines.back() is the last printed line. Trailing
// blanks are kept, which the test of the pv output relies on.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- scoreToUci ----

TEST(Root, ScoreToUciReportsCentipawnsAndMovesToMate) {
    // Mate scores count plies from 30000 and are rounded up to moves: 29995 is 5 plies away, so 3
    // moves, and -29996 is 4 plies, so -2. From 29800 up a score is a mate; below that, 204 makes
    // 100 centipawns and the division truncates towards zero, so 29799 gives 14607 and -100 gives
    // -49.
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {29995, "mate 3"},  {-29996, "mate -2"}, {29999, "mate 1"}, {-30000, "mate 0"},
        {29800, "mate 100"}, {-29800, "mate -100"}, {29799, "cp 14607"},
        {204, "cp 100"},    {-100, "cp -49"},    {0, "cp 0"},      {1, "cp 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(scoreToUci(c.value), c.text) << c.value;
}

// ---- sortRootMoves ----

struct RootTableTest : ::testing::Test {
    RootMoveTable table{};

    // Takes the next free entry and raises the count, so entries lie in the order of the calls
    // until a sort.
    void add(Move move, Value score, int64_t moveNodes) {
        RootMoveEntry& entry = table.entries[table.count++];
        entry.move = move;
        entry.score = score;
        entry.moveNodes = moveNodes;
        entry.pv[0] = move;
        entry.pv[1] = NO_MOVE;
    }
    std::vector<Move> order() const {
        std::vector<Move> moves;
        for (int k = 0; k < table.count; ++k) moves.push_back(table.entries[k].move);
        return moves;
    }
};

// The node count only breaks ties in score, as between moves 2 and 4; the 1000 nodes of move 5 do
// not lift it from the bottom.
TEST_F(RootTableTest, SortPutsHigherScoresFirstThenMoreNodes) {
    add(1, 10, 500);
    add(2, 30, 5);
    add(3, 20, 7);
    add(4, 30, 900);
    add(5, -VALUE_INFINITE, 1000);
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{4, 2, 3, 1, 5}));
}

// Pins the exact order of full ties, which depends on how often the table was sorted: an odd
// number of sorts reverses them, an even number does not.
TEST_F(RootTableTest, FullTiesComeOutReversedAtEachSort) {
    add(1, 50, 100);
    add(2, 50, 100);
    add(3, 50, 100);
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{3, 2, 1}));
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{1, 2, 3}));
}

TEST_F(RootTableTest, SortCarriesEachEntrysLine) {
    add(1, 0, 0);
    add(2, 90, 0);
    // Extends only the entry that will move to the front, so its pv must travel with it and the
    // other must keep its one-move line.
    table.entries[1].pv[1] = 77;
    table.entries[1].pv[2] = NO_MOVE;
    sortRootMoves(table);
    EXPECT_EQ(table.entries[0].move, 2);
    EXPECT_EQ(table.entries[0].pv[1], 77);
    EXPECT_EQ(table.entries[1].pv[1], NO_MOVE);
}

TEST_F(RootTableTest, EmptyAndSingleTablesAreLeftAlone) {
    sortRootMoves(table);
    EXPECT_EQ(table.count, 0);
    add(9, 5, 5);
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{9}));
}

// ---- stop rules ----

IterationFacts quietIteration(int iteration) {
    return IterationFacts{.iteration = iteration,
                          .rootMoveCount = 20,
                          .value = 30,
                          .previousValue = 25,
                          .bestIsObvious = false,
                          .totalNodes = 100000,
                          .firstMoveNodes = 10000,
                          .elapsed = 10,
                          .targetTime = 1000,
                          .bonusTime = 0,
                          .switches = 0,
                          .previousSwitches = 0};
}

// These rules start at iteration 6, so the same facts at iteration 5 let the search go on. A mate
// has to be seen in two iterations running, and its sign does not matter: a previous value of
// -29900 counts, while 29899 falls just short.
TEST(Root, StopRulesEndSearchesWithNothingLeftToDecide) {
    const struct {
        const char* name;
        IterationFacts facts;
        bool stop;
    } cases[] = {
        {"quiet", quietIteration(7), false},
        {"one move, early", [] { auto f = quietIteration(5); f.rootMoveCount = 1; return f; }(), false},
        {"one move", [] { auto f = quietIteration(6); f.rootMoveCount = 1; return f; }(), true},
        {"no move", [] { auto f = quietIteration(6); f.rootMoveCount = 0; f.value = f.previousValue = -VALUE_INFINITE; return f; }(), true},
        {"mate twice", [] { auto f = quietIteration(6); f.value = 29995; f.previousValue = -29900; return f; }(), true},
        {"mate once", [] { auto f = quietIteration(6); f.value = 29995; f.previousValue = 29899; return f; }(), false},
        {"mate twice, early", [] { auto f = quietIteration(5); f.value = 29995; f.previousValue = 29995; return f; }(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(applyStopRules(c.facts).stop, c.stop) << c.name;
}

TEST(Root, StopRulesEndEarlyOnAnObviousMove) {
    // The obvious-move rule needs iteration 8, more than 85% of the nodes on the first move and
    // more than a sixteenth of the target time; at 99% a thirty-second is enough. Both time limits
    // are exclusive. The cases that must go on use 500 ms at most, below the 625 ms at which the
    // general time rule would end them anyway.
    const struct {
        const char* name;
        int iteration;
        bool obvious;
        int64_t firstMoveNodes;
        int32_t elapsed;
        bool stop;
    } cases[] = {
        // targetTime 1000: /16 = 62, /32 = 31; 100000 nodes in all.
        {"86% after 63 ms", 8, true, 86000, 63, true},
        {"86% after 62 ms", 8, true, 86000, 62, false},
        {"85% exactly", 8, true, 85000, 500, false},
        {"99% after 32 ms", 8, true, 99000, 32, true},
        {"99% after 31 ms", 8, true, 99000, 31, false},
        {"not obvious", 8, false, 99000, 500, false},
        {"iteration 7", 7, true, 99000, 500, false},
    };
    for (const auto& c : cases) {
        IterationFacts facts = quietIteration(c.iteration);
        facts.bestIsObvious = c.obvious;
        facts.firstMoveNodes = c.firstMoveNodes;
        facts.elapsed = c.elapsed;
        EXPECT_EQ(applyStopRules(facts).stop, c.stop) << c.name;
    }
}

TEST(Root, BonusTimeFollowsBestMoveChangesFromIterationSixToFifty) {
    IterationFacts facts = quietIteration(6);
    facts.switches = 2;
    facts.previousSwitches = 1;
    facts.bonusTime = 77;
    // Each switch in this iteration adds half the target time and each one in the previous
    // iteration a third: 2 * 500 + 1 * 333 = 1333. The 77 passed in is replaced, not added to.
    EXPECT_EQ(applyStopRules(facts).bonusTime, 2 * 500 + 333);

    // Outside iterations 6 to 50 the bonus is handed back as it came.
    facts.iteration = 51;
    EXPECT_EQ(applyStopRules(facts).bonusTime, 77);
    facts.iteration = 5;
    EXPECT_EQ(applyStopRules(facts).bonusTime, 77);
}

TEST(Root, TimeRuleCountsTheBonus) {
    IterationFacts facts = quietIteration(6);
    facts.switches = 2;
    facts.previousSwitches = 1;
    // (1000 + 1333) * 80 / 128 = 1458
    facts.elapsed = 1458;
    // The limit itself still allows another iteration; only a larger elapsed time stops.
    EXPECT_FALSE(applyStopRules(facts).stop);
    facts.elapsed = 1459;
    EXPECT_TRUE(applyStopRules(facts).stop);

    // The time rule already works at iteration 3, where no bonus is computed and the other rules
    // are not yet active.
    facts = quietIteration(3);
    facts.elapsed = 625;  // 1000 * 80 / 128
    EXPECT_FALSE(applyStopRules(facts).stop);
    facts.elapsed = 626;
    EXPECT_TRUE(applyStopRules(facts).stop);
}

// Forty switches in both iterations would give a bonus of many times INT32_MAX, so it has to
// saturate there. The budget is then twice INT32_MAX, and 80/128 of it is about 2684 million,
// still above the elapsed time. A sum kept in 32 bits would overflow before that comparison.
TEST(Root, HugeClockWithManyBestMoveChangesDoesNotOverflow) {
    IterationFacts facts = quietIteration(20);
    facts.targetTime = INT32_MAX;
    facts.switches = 40;
    facts.previousSwitches = 40;
    facts.elapsed = INT32_MAX;
    const StopDecision decision = applyStopRules(facts);
    EXPECT_EQ(decision.bonusTime, INT32_MAX);
    EXPECT_FALSE(decision.stop);
}

// ---- the poll's clock test ----

class RootClockRuleTest : public SearchStateTest {
protected:
    // Puts the state in the middle of iteration 4, at the third root move, with a budget of 1000 +
    // 200 = 1200 ms and a hard limit of 5000 ms.
    void SetUp() override {
        SearchStateTest::SetUp();
        state.iterationNumber = 4;
        state.targetTime = 1000;
        state.bonusTime = 200;
        state.hardTimeLimit = 5000;
        state.currentRootMoveIndex = 3;
    }
};

// At the third root move the softer limit is 7200 ms, so only the hard limit can stop at 5001. A
// re-search at the root does not hold it off.
TEST_F(RootClockRuleTest, HardLimitAlwaysStops) {
    EXPECT_FALSE(clockSaysStop(state, 5000));
    state.rootReSearching = true;
    EXPECT_TRUE(clockSaysStop(state, 5001));
}

// Root moves are counted from 1. The first stops once the 1200 ms are exceeded, while the second
// already has the larger allowance and goes on at 1201.
TEST_F(RootClockRuleTest, FirstRootMoveStopsAtTheTargetPlusBonus) {
    state.currentRootMoveIndex = 1;
    EXPECT_FALSE(clockSaysStop(state, 1200));
    EXPECT_TRUE(clockSaysStop(state, 1201));
    state.currentRootMoveIndex = 2;
    EXPECT_FALSE(clockSaysStop(state, 1201));
}

TEST_F(RootClockRuleTest, LaterRootMovesGetSixTimesTheBudgetWhenNothingIsUnsettled) {
    // Raised out of the way, since at 5000 it would stop the search before 6 * 1200 = 7200 ms is
    // reached.
    state.hardTimeLimit = 100000;
    EXPECT_FALSE(clockSaysStop(state, 7200));
    EXPECT_TRUE(clockSaysStop(state, 7201));
    // A problem at the root suspends this limit, and so does a ply-one re-search in a searching
    // thread.
    state.problemAtRoot = true;
    EXPECT_FALSE(clockSaysStop(state, 7201));
    state.problemAtRoot = false;
    // Makes thread index 5 the last searching thread, so the flag is found only if the check
    // covers them up to the end.
    state.params.threadCount = 6;
    threads[5].plyOneReSearch = true;
    EXPECT_FALSE(clockSaysStop(state, 7201));
}

// A million milliseconds lies far beyond the hard limit too, so even that one is ignored during
// iteration 1 and when the clock is off.
TEST_F(RootClockRuleTest, NoClockRuleBeforeTheSecondIterationOrWithoutAClock) {
    state.iterationNumber = 1;
    EXPECT_FALSE(clockSaysStop(state, 1000000));
    state.iterationNumber = 2;
    state.noClockLimits = true;
    EXPECT_FALSE(clockSaysStop(state, 1000000));
}

// ---- pollInput's per-node work ----

class RootPollTest : public SearchStateTest {
protected:
    SearchFrame stack[SEARCH_STACK_SIZE];

    void SetUp() override {
        SearchStateTest::SetUp();
        state.pollInterval = POLLING_OFF;  // never read input here
        // Fills the frames with 99 as a marker, so a test can tell the fields a call wrote from
        // those it left alone.
        for (SearchFrame& frame : stack) {
            for (Move& move : frame.pv) move = 99;
            frame.currentMove = frame.mateKiller = frame.killer1 = frame.killer2 = frame.threatMove = 99;
            frame.reduction = 2;
        }
    }
};

// The node is counted on the calling thread, and the total is the sum over the threads.
TEST_F(RootPollTest, CountsTheNodeOfItsOwnThreadAndInitialisesTheFrames) {
    state.params.threadCount = 2;
    pollInput(threads[1], stack, 3);
    pollInput(threads[1], stack, 3);
    EXPECT_EQ(threads[1].nodes, 2);
    EXPECT_EQ(totalNodes(state), 2);

    const SearchFrame& node = stack[3];
    // A node at ply 3 begins with an empty line: its own pv slot and the next are cleared, while
    // slot 5 keeps the marker.
    EXPECT_EQ(node.pv[3], NO_MOVE);
    EXPECT_EQ(node.pv[4], NO_MOVE);
    EXPECT_EQ(node.pv[5], 99);
    EXPECT_EQ(node.currentMove, NO_MOVE);
    EXPECT_EQ(node.threatMove, NO_MOVE);
    EXPECT_EQ(node.reduction, 0);
    EXPECT_EQ(node.killer1, 99) << "the node's own killers belong to its siblings";

    // Killers are cleared two plies down, so nodes at ply 5 share those found below the same ply-3
    // node but start afresh under the next one. Ply 4 keeps its killers.
    const SearchFrame& grandchild = stack[5];
    EXPECT_EQ(grandchild.mateKiller, NO_MOVE);
    EXPECT_EQ(grandchild.killer1, NO_MOVE);
    EXPECT_EQ(grandchild.killer2, NO_MOVE);
    EXPECT_EQ(grandchild.currentMove, 99);
    EXPECT_EQ(stack[4].killer1, 99);
}

// The last ply still clears the killers two frames deeper, so the stack has to reach at least
// index MAX_PLY + 1.
TEST_F(RootPollTest, DeepestNodeStaysInsideItsFrame) {
    pollInput(threads[0], stack, MAX_PLY - 1);
    EXPECT_EQ(stack[MAX_PLY - 1].pv[MAX_PLY - 1], NO_MOVE);
    EXPECT_EQ(stack[MAX_PLY + 1].killer1, NO_MOVE);
}

// A request for the current line is a flag that each thread clears as it handles it and sets on
// the next thread. The line shows the thread number counted from 1 and the moves of the frames
// above the node, here plies 0 and 1 for a node at ply 2.
TEST_F(RootPollTest, CurrentLineRequestWalksThroughTheSearchingThreads) {
    state.params.threadCount = 3;
    stack[0].currentMove = testMove("e2e4");
    stack[1].currentMove = testMove("e7e5");
    threads[0].reportLineNow = true;

    testing::internal::CaptureStdout();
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
    // At ply 0 there are no moves above the node, so the line ends after the thread number.
    pollInput(threads[2], stack, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "info currline 3\n");
    EXPECT_FALSE(threads[2].reportLineNow);
    // Thread index 3 lies beyond the thread count and must not receive the request.
    EXPECT_FALSE(threads[3].reportLineNow);
}

// ---- whole searches, on a fixed depth without reading input ----

class RootSearchTest : public EngineTablesAndTransTableTest {
protected:
    TestSearch test;
    SearchState& state = test.state;

    // Runs a search to `depth` and gives its output lines.
    std::vector<std::string> search(std::string_view fen, int depth, const Move* searchMoves = nullptr) {
        const Board board = boardFromFen(fen);
        applyEvalTuning(evalTuningFromOptions(), board.toMove);
        state.noClockLimits = true;
        state.depthLimit = depth;
        state.pollInterval = POLLING_OFF;
        state.searchStartMs = nowMs();
        testing::internal::CaptureStdout();
        iterativeDeepening(state, test.threads[0], board, searchMoves);
        return splitLines(testing::internal::GetCapturedStdout());
    }
};

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// No depth line appears for iteration 1. The output closes with the node statistics and then the
// best move, which is why those two are looked up from the end.
TEST_F(RootSearchTest, ShallowSearchReportsFromIterationTwoAndEndsWithTheBestMove) {
    const std::vector<std::string> lines = search(START_FEN, 3);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "info depth 2");
    EXPECT_EQ(lines[1].rfind("info depth 2 score cp ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" pv "), std::string::npos);
    EXPECT_EQ(lines[1].back(), ' ') << "every pv move is followed by a blank";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info depth 3"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info depth 4"), 0);
    EXPECT_EQ(lines[lines.size() - 2].rfind("info nodes ", 0), 0u);
    EXPECT_NE(lines[lines.size() - 2].find(" hashfull "), std::string::npos);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_NE(lines.back().find(" ponder "), std::string::npos) << lines.back();
    EXPECT_EQ(state.iterationNumber, 3);
}

// Iteration 2 is the least a search completes, even when the depth limit is below it.
TEST_F(RootSearchTest, DepthOneStillSearchesTheSecondIteration) {
    const std::vector<std::string> lines = search(START_FEN, 1);
    EXPECT_EQ(lines.front(), "info depth 2");
    EXPECT_EQ(state.iterationNumber, 2);
}

// The rook's move to a8 mates, so the line has no reply in it and the answer carries no ponder
// move.
TEST_F(RootSearchTest, MateInOneIsFoundAndReportedAsMate) {
    const std::vector<std::string> lines = search("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2);
    EXPECT_NE(lines[1].find("score mate 1 "), std::string::npos) << lines[1];
    EXPECT_EQ(lines.back(), "bestmove a1a8");
}

// The first position is stalemate and the second checkmate. In both the iterations run without a
// score line, which leaves exactly two depth lines, the statistics and the answer.
TEST_F(RootSearchTest, NoLegalMoveAnswersNone) {
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"}) {
        const std::vector<std::string> lines = search(fen, 3);
        ASSERT_EQ(lines.size(), 4u) << fen;
        EXPECT_EQ(lines[0], "info depth 2");
        EXPECT_EQ(lines[1], "info depth 3");
        EXPECT_EQ(lines[2].rfind("info nodes ", 0), 0u);
        EXPECT_EQ(lines[3], "bestmove (none)");
    }
}

TEST_F(RootSearchTest, SearchMovesRestrictTheRoot) {
    const Move onlyMove[] = {testMove("a2a3"), NO_MOVE};
    const std::vector<std::string> lines = search(START_FEN, 2, onlyMove);
    // Compares only the beginning, since a ponder move may follow the best move.
    EXPECT_EQ(lines.back().rfind("bestmove a2a3", 0), 0u) << lines.back();
}

// The table is printed again after a root move is searched. A move not yet reached in iteration 2
// still shows its line and depth from iteration 1.
TEST_F(RootSearchTest, MultiPvPrintsTheBestLinesWithUnsearchedOnesOneIterationBehind) {
    state.params.multiPvCount = 3;
    const std::vector<std::string> lines = search(START_FEN, 2);
    // After the first root move of iteration 2: lines 1..3, only the first at depth 2.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("info multipv 1 score ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" depth 2 "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("info multipv 2 ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" depth 1 "), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind("info multipv 3 ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" depth 1 "), std::string::npos) << lines[3];
    // The second move's report shows two lines of depth 2.
    EXPECT_NE(lines[5].find(" depth 2 "), std::string::npos) << lines[5];
    // Entries 4 to 6 are the second report, so its third line is the one still at depth 1.
    EXPECT_NE(lines[6].find(" depth 1 "), std::string::npos) << lines[6];
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
}

TEST_F(RootSearchTest, StopBeforeAnyRootMoveStillNamesALegalMove) {
    // The flag is up before the search begins and search() does not lower it, so no iteration is
    // announced and only the statistics and the answer remain.
    state.searchAborted = true;
    const std::vector<std::string> lines = search(START_FEN, 5);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("info nodes ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("bestmove ", 0), 0u);
    EXPECT_NE(lines[1], "bestmove (none)");
}

}  // namespace
