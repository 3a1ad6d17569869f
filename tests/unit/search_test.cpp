#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "board/notation.h"
#include "board_test_support.h"
#include "movegen/history.h"
#include "search/search.h"
#include "search_test_support.h"
#include "search/tt/tt.h"

namespace {

constexpr Value PAWN_VALUE = PIECE_VALUE_MG[PAWN];

// Each search starts as the root would start one: a fresh search state with
// the main thread's record and caches, empty table and history, default
// parameters, no abort, no input polling, and the root move searched
// at frame 0 so that nodes at ply 1 have a parent frame.
class SearchTest : public EngineTablesTest {
protected:
    SearchFrame stack[SEARCH_STACK_SIZE]{};
    TestSearch test;
    SearchState& state = test.state;
    WorkerThread& thread = test.threads[0];
    TransTable& transTable = test.resources.transTable;
    HistoryTable& history = test.resources.history;

    void SetUp() override { state.time.rootMoveStarted(1); }

    // As the root does before searching a move at an iteration of this depth.
    void prepareIteration(Depth depth) { state.iterationNumber = depth / ONE_PLY + 1; }

    Value pvSearch(Board& board, Depth depth, int ply = 1) {
        prepareIteration(depth);
        return searchPV(board, thread, stack, -VALUE_INFINITE, VALUE_INFINITE, depth, ply);
    }

    Value nonPvSearch(Board& board, Value beta, Depth depth, int ply = 1) {
        prepareIteration(depth);
        return searchNonPV(board, thread, stack, beta, depth, ply, true);
    }

    int64_t nodesOf(const std::function<void()>& search) {
        const int64_t before = thread.nodes.load();
        search();
        return thread.nodes.load() - before;
    }
};

// --- Terminal nodes -------------------------------------------------------

TEST_F(SearchTest, MateInOneScoresByPlyAndHeadsThePv) {
    Board board = boardFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const std::string fenBefore = board.toFen();
    for (int ply : {1, 4}) {
        transTable.clear();
        EXPECT_EQ(pvSearch(board, 4, ply), mateInOneValue(ply)) << "ply " << ply;
        EXPECT_EQ(stack[ply].pv[ply], testMove("a1a8"));
        EXPECT_EQ(stack[ply].pv[ply + 1], NO_MOVE);
    }
    EXPECT_EQ(mateInOneValue(1), 29998);
    EXPECT_EQ(board.toFen(), fenBefore);
}

TEST_F(SearchTest, MateInTwoIsFoundAtItsDistance) {
    Board board = boardFromFen("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    EXPECT_EQ(pvSearch(board, 8), VALUE_MATE - 1 - 3);
    const Move first = stack[1].pv[1];
    EXPECT_TRUE(first == testMove("c6b6") || first == testMove("c6c7")) << moveToUci(first, false);
}

TEST_F(SearchTest, StalemateIsZeroAndMatedIsPlyMinusMate) {
    // Deep enough that razoring (which leaves the verdict to the quiescence
    // search) does not apply, so the move loop sees that no move exists.
    const Depth RAZOR_FREE_DEPTH = state.params.razorDepth;
    struct Case {
        std::string_view fen;
        int reversibleCount;
        Value expected;
    };
    const Case cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, VALUE_DRAW},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 0, matedValue(3)},
        // At exactly 100 reversible plies a side in check can still be mated...
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 100, matedValue(3)},
        // ...beyond that, or out of check, the fifty-move rule draws.
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 101, VALUE_DRAW},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 100, VALUE_DRAW},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        board.reversibleCount = c.reversibleCount;
        transTable.clear();
        EXPECT_EQ(nonPvSearch(board, 0, RAZOR_FREE_DEPTH, 3), c.expected)
            << c.fen << " " << c.reversibleCount;
        transTable.clear();
        EXPECT_EQ(pvSearch(board, RAZOR_FREE_DEPTH, 3), c.expected) << c.fen << " " << c.reversibleCount;
    }
}

TEST_F(SearchTest, QuiescenceInCheckWithoutEvasionIsMatedAtAnyDepth) {
    Board board = boardFromFen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    for (Depth depth : {0, -2, -8})
        EXPECT_EQ(quiescence(board, thread, stack, -VALUE_INFINITE, VALUE_INFINITE, depth, 5), matedValue(5));
}

TEST_F(SearchTest, QuiescenceSearchesEvasionsAndCapturesOnly) {
    // In check, an evasion exists: not mated. Out of check: the hanging queen is taken.
    Board inCheck = boardFromFen("R5k1/5pp1/8/8/8/8/8/6K1 b - - 0 1");
    EXPECT_GT(quiescence(inCheck, thread, stack, -VALUE_INFINITE, VALUE_INFINITE, -4, 1), -MATE_BOUND);

    Board hanging = boardFromFen("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
    const Value value = quiescence(hanging, thread, stack, -VALUE_INFINITE, VALUE_INFINITE, 0, 1);
    EXPECT_GT(value, 3 * PAWN_VALUE);
    EXPECT_EQ(stack[1].pv[1], testMove("d1d5"));
}

TEST_F(SearchTest, QuietCutoffBecomesKillerAndHistoryAndIsStored) {
    Board board = boardFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const int ply = 2;
    const Move mate = testMove("a1a8");
    // Only the mate reaches beta, so the node cuts on it.
    EXPECT_EQ(nonPvSearch(board, mateInOneValue(ply), state.params.razorDepth, ply), mateInOneValue(ply));
    EXPECT_EQ(stack[ply].killer1, mate);
    EXPECT_EQ(stack[ply].mateKiller, mate);
    EXPECT_GT(history.score(WHITE_ROOK, mate), 0);
    TransHit hit;
    ASSERT_TRUE(transTable.probe(board, hit));
    EXPECT_EQ(hit.move, mate);
    EXPECT_EQ(hit.kind, SCORE_AT_LEAST);
    EXPECT_EQ(valueFromTable(hit.value, ply), mateInOneValue(ply));
}

TEST_F(SearchTest, FirstRootMoveDroppingSinceLastIterationIsAProblem) {
    // At ply 1 the side to move is a queen up: the root move just played loses.
    Board board = boardFromFen("4k3/pp6/8/8/8/8/PP6/3QK3 w - - 0 1");
    for (Value lastIteration : {Value{0}, Value{-5000}}) {
        transTable.clear();
        prepareIteration(6);
        // On the clock, target 1000 ms: a settled root stops after 6000 ms.
        TimeManager& time = state.time;
        time.start({.targetTime = 1000, .hardTimeLimit = 100000}, true);
        time.rootScored(lastIteration, NO_MOVE);
        for (int iteration = 2; iteration < state.iterationNumber; ++iteration) {
            time.iterationStarted(iteration);
            time.iterationEnded({.iteration = iteration,
                                 .value = lastIteration,
                                 .bestMove = NO_MOVE,
                                 .rootMoveCount = 20,
                                 .totalNodes = 0,
                                 .firstMoveNodes = 0,
                                 .elapsed = 0});
        }
        time.rootMoveStarted(2);
        searchPV(board, thread, stack, -VALUE_INFINITE, VALUE_INFINITE, 6, 1);
        const bool unsettled = !time.timeIsUp(state.iterationNumber, 6001, false);
        EXPECT_EQ(unsettled, lastIteration == 0) << lastIteration;
    }
}

// --- Transposition-table values --------------------------------------------

TEST_F(SearchTest, MateScoresAreStoredRelativeToTheNode) {
    static_assert(valueToTable(29990, 5) == 29995);
    static_assert(valueFromTable(29995, 3) == 29992);
    static_assert(valueToTable(-29990, 5) == -29995);
    static_assert(valueFromTable(-29995, 3) == -29992);
    static_assert(valueToTable(500, 7) == 500 && valueFromTable(-500, 7) == -500);
    static_assert(valueToTable(29899, 5) == 29899 && valueToTable(29900, 5) == 29905);
}

TEST_F(SearchTest, ShallowMateBoundStillCutsANonPvNode) {
    Board board = boardFromFen(START_FEN);
    const int ply = 2;
    transTable.save(board, valueToTable(-29950, ply), 2, testMove("g1f3"), SCORE_AT_MOST, thread.tableWrites);
    const int64_t nodes = nodesOf([&] { EXPECT_EQ(nonPvSearch(board, 0, 20, ply), -29950); });
    EXPECT_EQ(stack[ply].currentMove, testMove("g1f3"));
    EXPECT_EQ(nodes, 1);

    // An ordinary bound of too little depth does not cut.
    transTable.clear();
    transTable.save(board, -300, 2, NO_MOVE, SCORE_AT_MOST, thread.tableWrites);
    EXPECT_NE(nonPvSearch(board, 0, 4, ply), -300);
}

// --- Selectivity ----------------------------------------------------------

TEST_F(SearchTest, NoNullMoveWithKingAndPawnsInMutualZugzwang) {
    // Whoever is to move must give up the defence of his pawn; passing would
    // wrongly let the side to move hold beta.
    for (std::string_view fen : {"8/8/8/2Kp4/3Pk3/8/8/8 w - - 0 1", "8/8/8/2Kp4/3Pk3/8/8/8 b - - 0 1"}) {
        Board board = boardFromFen(fen);
        transTable.clear();
        EXPECT_LT(nonPvSearch(board, 1, 12), -PAWN_VALUE) << fen;
    }
}

TEST_F(SearchTest, NullMoveCutsAtOnceBelowVerificationDepth) {
    // White is a queen up, so passing holds beta. Below the verification depth
    // the node returns with the pass as its last move; from it on, the
    // verification search of the same node leaves a real move in the frame.
    Board board = boardFromFen("4k3/pppp4/8/8/8/8/PPPP4/3QK3 w - - 0 1");
    EXPECT_EQ(nonPvSearch(board, 0, 11), 0);
    EXPECT_EQ(stack[1].currentMove, MOVE_NULL);
    transTable.clear();
    EXPECT_EQ(nonPvSearch(board, 0, 12), 0);
    EXPECT_NE(stack[1].currentMove, MOVE_NULL);
    EXPECT_NE(stack[1].currentMove, NO_MOVE);
}

TEST_F(SearchTest, FindsTheKnightFork) {
    // The rooks and pawns keep the won ending from being a drawish minor-piece one.
    Board board = boardFromFen("4k2r/7p/q7/1N6/8/8/7P/6KR w - - 0 1");
    const Value value = pvSearch(board, 16);
    EXPECT_EQ(stack[1].pv[1], testMove("b5c7"));
    EXPECT_GT(value, 2 * PAWN_VALUE);
}

TEST_F(SearchTest, BusyMiddlegameSearchLeavesTheBoardAndStoresItsLine) {
    Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const std::string fenBefore = board.toFen();
    const Key keyBefore = board.positionKey;
    const Value value = pvSearch(board, 10);
    EXPECT_EQ(board.toFen(), fenBefore);
    EXPECT_EQ(board.positionKey, keyBefore);
    EXPECT_GT(value, -MATE_BOUND);
    EXPECT_LT(value, MATE_BOUND);

    // The line is made of legal moves, and the node stored its value and first move.
    const Move first = stack[1].pv[1];
    ASSERT_NE(first, NO_MOVE);
    TransHit hit;
    ASSERT_TRUE(transTable.probe(board, hit));
    EXPECT_EQ(hit.kind, SCORE_EXACT);
    EXPECT_EQ(hit.move, first);
    EXPECT_EQ(hit.value, value);
    Board line = board;
    for (int p = 1; p < MAX_PLY && stack[1].pv[p] != NO_MOVE; ++p) {
        const Move move = stack[1].pv[p];
        ASSERT_EQ(moveFromUci(line, moveToUci(move, false)), move) << "ply " << p;
        RestoreInfo info;
        line.doMove(move, info);
    }
}

TEST_F(SearchTest, AbortedSearchReturnsAtOnceWithoutStoring) {
    Board board = boardFromFen(START_FEN);
    state.searchAborted.store(true);
    const int64_t nodes = nodesOf([&] {
        EXPECT_EQ(pvSearch(board, 10), 0);
        EXPECT_EQ(nonPvSearch(board, 0, 10), 0);
        EXPECT_EQ(quiescence(board, thread, stack, -100, 100, 0, 1), 0);
    });
    EXPECT_EQ(nodes, 0);
    TransHit hit;
    EXPECT_FALSE(transTable.probe(board, hit));
}

// --- Per-move rules -------------------------------------------------------

TEST_F(SearchTest, MoveExtensionSumsTheOptionsAndCapsAtOnePly) {
    struct Case {
        std::string_view fen;
        std::string_view move;
        bool pvNode;
        bool singleReply;
        bool mateThreat;
        std::function<void(SearchParameters&)> set;
        Depth expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", false, false, false,
         [](SearchParameters& p) { p.checkExtension[0] = 1; }, 1},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", true, false, false,
         [](SearchParameters& p) { p.checkExtension[0] = 1; }, 0},
        // Check and single reply together, capped at one ply.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", false, true, false,
         [](SearchParameters& p) {
             p.checkExtension[0] = 2;
             p.singleReplyExtension[0] = 2;
         },
         2},
        // Black pawn to its seventh rank; promoting is not a push to the seventh.
        {"4k3/8/8/8/8/3p4/8/K7 b - - 0 1", "d3d2", false, false, false,
         [](SearchParameters& p) { p.pawnPush7thExtension[0] = 1; }, 1},
        {"4k3/8/8/8/8/8/3p4/K7 b - - 0 1", "d2d1q", false, false, false,
         [](SearchParameters& p) { p.pawnPush7thExtension[0] = 1; }, 0},
        // Passed unless an enemy pawn stands ahead on its file or a file next to it.
        {"4k3/8/8/8/3p4/8/2P5/K7 b - - 0 1", "d4d3", false, false, false,
         [](SearchParameters& p) { p.passedPawnExtension[0] = 1; }, 0},
        {"4k3/8/8/8/3p4/8/8/K7 b - - 0 1", "d4d3", true, false, false,
         [](SearchParameters& p) { p.passedPawnExtension[1] = 1; }, 1},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2", false, false, true,
         [](SearchParameters& p) { p.mateThreatExtension[0] = 2; }, 2},
        // Taking the last piece leaves a pawn ending.
        {"4k3/p7/8/8/8/8/P7/3rK3 w - - 0 1", "e1d1", false, false, false,
         [](SearchParameters& p) { p.pawnEndgameExtension[0] = 2; }, 2},
        {"4k3/p7/8/8/8/8/P7/2nrK3 w - - 0 1", "e1d1", false, false, false,
         [](SearchParameters& p) { p.pawnEndgameExtension[0] = 2; }, 0},
        // Castling is written as the king taking its own rook but takes nothing.
        {"4k3/p7/8/8/8/8/P7/4K2R w K - 0 1", "e1h1castle", false, false, false,
         [](SearchParameters& p) { p.pawnEndgameExtension[0] = 2; }, 0},
        // PV nodes: a sound capture of a non-pawn, en passant included.
        {"4k3/8/8/3n4/8/4P3/8/4K3 w - - 0 1", "e3d4", true, false, false, [](SearchParameters&) {}, 0},
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", true, false, false, [](SearchParameters&) {}, 1},
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", false, false, false, [](SearchParameters&) {}, 0},
        {"4k3/8/2p5/3n4/8/8/8/3QK3 w - - 0 1", "d1d5", true, false, false, [](SearchParameters&) {}, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6ep", true, false, false, [](SearchParameters&) {}, 1},
    };
    for (const Case& c : cases) {
        SearchParameters params{};
        for (int n = 0; n < 2; ++n) {
            params.checkExtension[n] = 0;
            params.singleReplyExtension[n] = 0;
            params.pawnPush7thExtension[n] = 0;
            params.passedPawnExtension[n] = 0;
            params.pawnEndgameExtension[n] = 0;
            params.mateThreatExtension[n] = 0;
        }
        c.set(params);
        const Board board = boardFromFen(c.fen);
        const Move move = testMove(c.move);
        EXPECT_EQ(moveExtension(params, board, move, c.pvNode, board.moveGivesCheck(move), c.singleReply,
                                c.mateThreat),
                  c.expected)
            << c.fen << " " << c.move << (c.pvNode ? " PV" : " non-PV");
    }
}

TEST_F(SearchTest, PassedPawnPushNeedsNoEnemyPawnAhead) {
    const Board board = boardFromFen("4k3/8/1p6/8/8/8/P6P/4K3 w - - 0 1");
    EXPECT_FALSE(isPassedPawnPush(board, testMove("a2a4")));
    EXPECT_TRUE(isPassedPawnPush(board, testMove("h2h4")));
    EXPECT_FALSE(isPassedPawnPush(board, testMove("e1d2")));
}

TEST_F(SearchTest, OkToPruneMoveKeepsMovesThatAnswerTheThreat) {
    struct Case {
        std::string_view fen;
        std::string_view move;
        std::string_view threat;  // empty: no threat
        int failures;             // history failures recorded for the move
        bool expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h5", "", 20, true},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h5", "", 0, false},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1castle", "", 20, false},
        // The threatened knight moves away.
        {"4k3/8/8/q7/8/2N5/8/4K2R w - - 0 1", "c3e4", "a5c3", 20, false},
        // Defending the knight against the queen.
        {"4k3/8/8/q7/8/2N5/8/4K2R w - - 0 1", "h1h3", "a5c3", 20, false},
        // A knight taking the queen is not stopped by a defender.
        {"4k3/8/8/1n6/8/2Q5/8/4K2R w - - 0 1", "h1h3", "b5c3", 20, true},
        // Blocking the rook's path: kept when the blocker holds, pruned when it is lost.
        {"r3k3/8/8/2N5/8/1P6/8/4K3 w - - 0 1", "c5a4", "a8a1", 20, false},
        {"r3k3/8/8/2N5/8/8/8/4K3 w - - 0 1", "c5a4", "a8a1", 20, true},
    };
    const Depth depth = 6;
    for (const Case& c : cases) {
        history.clear();
        const Board board = boardFromFen(c.fen);
        const Move move = testMove(c.move);
        for (int i = 0; i < c.failures; ++i) history.recordFailure(board.pieceOn(moveFrom(move)), move);
        const Move threat = c.threat.empty() ? NO_MOVE : testMove(c.threat);
        EXPECT_EQ(okToPruneMove(history, board, move, threat, depth), c.expected) << c.fen << " " << c.move;
    }
}

TEST_F(SearchTest, ThreatConnectedToTheReducedMove) {
    struct Case {
        std::string_view fen;  // after the reduced move, the side to move being threatened
        std::string_view reduced;
        std::string_view threat;
        bool expected;
    };
    const Case cases[] = {
        {"4k3/8/2n5/8/8/8/8/4K3 w - - 0 1", "b8c6", "c6d4", true},    // same piece again
        {"2b1k3/8/8/3p4/8/8/8/4K3 w - - 0 1", "d7d5", "c8d7", true},  // to the square left
        {"2b1k3/8/8/3p4/8/8/8/4K3 w - - 0 1", "d7d5", "c8g4", true},  // through the square left
        {"2b1k3/8/5n2/8/8/8/8/4K3 w - - 0 1", "g8f6", "c8g4", true},  // moved piece protects
        {"4r1k1/8/8/4n3/8/8/8/4K3 w - - 0 1", "a8e8", "e5c4", true},  // uncovers the king
        {"4r1k1/8/8/4n3/8/8/8/4K3 w - - 0 1", "a8e8", "g8h8", false},
        {"2b1k3/8/5n2/8/8/8/8/4K3 w - - 0 1", "g8f6", "c8a6", false},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(isThreatConnected(board, testMove(c.threat), testMove(c.reduced)), c.expected)
            << c.fen << " " << c.reduced << " " << c.threat;
    }
}

TEST_F(SearchTest, UpdatePvPrependsTheMoveToTheChildLine) {
    stack[3].currentMove = testMove("e2e4");
    stack[4].pv[4] = testMove("e7e5");
    stack[4].pv[5] = testMove("g1f3");
    stack[4].pv[6] = NO_MOVE;
    stack[4].pv[7] = testMove("a2a3");  // beyond the end: not copied
    stack[3].pv[7] = NO_MOVE;
    updatePv(stack, 3);
    EXPECT_EQ(stack[3].pv[3], testMove("e2e4"));
    EXPECT_EQ(stack[3].pv[4], testMove("e7e5"));
    EXPECT_EQ(stack[3].pv[5], testMove("g1f3"));
    EXPECT_EQ(stack[3].pv[6], NO_MOVE);
    EXPECT_EQ(stack[3].pv[7], NO_MOVE);
}

}  // namespace
