// The parallel search: several threads searching one position together give
// the same kind of results as one thread, leave the board alone, and the
// workers start and stop cleanly. Run under ThreadSanitizer, these tests are
// also the race check of the split-node code.
#include <gtest/gtest.h>

#include <string>

#include "board/notation.h"
#include "board_test_support.h"
#include "engine_test_support.h"
#include "movegen/history.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "search_test_support.h"
#include "search/parallel/thread_pool.h"
#include "search/tt/tt.h"

namespace {

// Searches as the root would, with the workers of the test's own pool
// started for each test and woken for each search as a "go" wakes them.
class SmpConcurrencyTest : public EngineTablesTest {
protected:
    SearchFrame stack[SEARCH_STACK_SIZE]{};
    TestSearch test;
    SearchState& state = test.state;
    WorkerThread* threads = test.threads;
    ThreadPool& pool = test.resources.threads;

    void SetUp() override {
        pool.start();
        state.time.rootMoveStarted(1);
    }

    void TearDown() override { useThreads(1); }

    // A fresh search with the given number of threads.
    void useThreads(int threadCount) {
        pool.sendWorkersToSleep();
        state.params.threadCount = threadCount;
        CacheShortfall shortfall;
        ASSERT_TRUE(pool.resizeCaches(threadCount, shortfall));
        test.resources.transTable.clear();
        test.resources.history.clear();
        for (int id = 0; id < MAX_THREADS; ++id) threads[id].nodes.store(0);
        pool.wakeWorkers(state);
    }

    Value pvSearch(Board& board, Depth depth) {
        state.iterationNumber = depth / ONE_PLY + 1;
        return searchPV(board, threads[0], stack, -VALUE_INFINITE, VALUE_INFINITE, depth, 1);
    }

    bool isLegal(const Board& board, Move move) {
        MoveListEntry legal[MAX_MOVES];
        const int count = generateLegalMoves(board, legal);
        for (int i = 0; i < count; ++i)
            if (legal[i].move == move) return true;
        return false;
    }
};

class SmpConcurrencySearchTest : public SmpConcurrencyTest, public ::testing::WithParamInterface<int> {};

TEST_P(SmpConcurrencySearchTest, MiddlegameSearchesGiveALegalMoveAndLeaveTheBoard) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9",
        "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 b - - 0 11",
    };
    useThreads(GetParam());
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (const char* fen : fens) {
            Board board = boardFromFen(fen);
            const std::string fenBefore = board.toFen();
            const Value value = pvSearch(board, 12);
            EXPECT_EQ(board.toFen(), fenBefore);
            EXPECT_GT(value, -MATE_BOUND) << fen;
            EXPECT_LT(value, MATE_BOUND) << fen;
            EXPECT_TRUE(isLegal(board, stack[1].pv[1])) << fen;
            test.resources.transTable.clear();
        }
    }
    // The helpers took part, and the split figures add up: every split
    // recruited at least one helper.
    int64_t helperNodes = 0;
    for (int id = 1; id < GetParam(); ++id) helperNodes += threads[id].nodes.load();
    EXPECT_GT(helperNodes, 0);
    int64_t splits = 0;
    int64_t helpers = 0;
    for (int id = 0; id < GetParam(); ++id) {
        splits += pool.statsOf(id).splitsOpened.load();
        helpers += pool.statsOf(id).helpersRecruited.load();
    }
    EXPECT_GT(splits, 0);
    EXPECT_GE(helpers, splits);
}

INSTANTIATE_TEST_SUITE_P(Threads, SmpConcurrencySearchTest, ::testing::Values(2, 4, 8));

TEST_F(SmpConcurrencyTest, ForcedMateScoresTheSameWithOneAndFourThreads) {
    // Nf6+ gxf6 Bxf7#: the mate is found through cutoffs at split nodes.
    const char* fen = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1";
    useThreads(1);
    Board board = boardFromFen(fen);
    const Value alone = pvSearch(board, 12);
    ASSERT_GT(alone, MATE_BOUND);

    const std::string fenBefore = board.toFen();
    useThreads(4);
    const Value together = pvSearch(board, 12);
    EXPECT_EQ(together, alone);
    EXPECT_EQ(stack[1].pv[1], testMove("d5f6"));
    EXPECT_EQ(board.toFen(), fenBefore);
}

TEST_F(SmpConcurrencyTest, NonPvNodeWellAboveBetaFailsHighWithFourThreads) {
    // A queen up: every split node below the root has to cut off at beta.
    Board board = boardFromFen("r1b1kb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPPQPPP/R1B1KB1R w KQkq - 0 1");
    useThreads(4);
    state.iterationNumber = 7;
    const Value value = searchNonPV(board, threads[0], stack, 1, 12, 1, true);
    EXPECT_GE(value, 1);
    EXPECT_FALSE(threadShouldStop(threads[0]));
}

// A table entry that expects every move to fail low lets a node be shared
// before its first move: the node's value still comes from the moves that its
// threads searched, only a node without moves is mate or stalemate, and a
// single reply to check keeps the extension it has when searched alone.
TEST_F(SmpConcurrencyTest, NodeSharedBeforeItsFirstMoveKeepsItsValue) {
    struct Case {
        const char* fen;
        Value beta;
        Depth depth;
        Value lowest, highest;  // the value expected
    };
    const Case cases[] = {
        // A queen up against a table that says below beta: the moves fail high.
        {"r1b1kb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPPQPPP/R1B1KB1R w KQkq - 0 1", 1, 10 * ONE_PLY, 1,
         VALUE_INFINITE},
        // No moves: stalemate and mate, whatever the table says.
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1, 10 * ONE_PLY, VALUE_DRAW, VALUE_DRAW},
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1, 10 * ONE_PLY, matedValue(1), matedValue(1)},
        // Ka2 is the only reply; the mate after it (Rb3, Ra3) is in reach at
        // this depth only with the single-reply extension.
        {"8/8/8/8/8/8/2K5/kR6 b - - 0 1", -20000, 6 * ONE_PLY, -VALUE_INFINITE, -MATE_BOUND},
    };
    for (const Case& c : cases) {
        useThreads(2);
        Board board = boardFromFen(c.fen);
        test.resources.transTable.save(board, c.beta - 100, ONE_PLY, NO_MOVE, SCORE_AT_MOST,
                                       threads[0].tableWrites);
        state.iterationNumber = 7;
        // Without the null move, which would cut before the moves.
        const Value value = searchNonPV(board, threads[0], stack, c.beta, c.depth, 1, false);
        EXPECT_GE(value, c.lowest) << c.fen;
        EXPECT_LE(value, c.highest) << c.fen;
    }
}

TEST_F(SmpConcurrencyTest, WorkersStopAndStartAgainWhileAwake) {
    useThreads(4);
    pool.stop();
    pool.start();
    useThreads(4);
    Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    EXPECT_TRUE(isLegal(board, (pvSearch(board, 10), stack[1].pv[1])));
    pool.stop();
    pool.stop();  // a second stop finds nothing to do
    pool.start();
}

}  // namespace
