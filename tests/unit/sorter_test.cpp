/*
 * Checks the order and completeness of the moves a MoveSorter hands out, mostly by emptying a
 * sorter on a fixed or played-out position and comparing the result with the legal moves. The
 * depth and the check state given to the constructor choose the sequence: main search above zero,
 * captures with quiet checks at zero, captures alone below it, and evasions in check. Where order
 * matters, the tests compare the raw output or read the sorter's own fields between calls. Where
 * it does not, both sides are sorted first. The last test shares one sorter between two threads,
 * with a lock around each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "movegen/history.h"
#include "movegen/sorter.h"
#include "movegen_test_support.h"

namespace {

// The test framework builds a new fixture for each test, so scores recorded in one test's history
// do not reach another. The playout positions, in contrast, are shared and must stay unmodified.
class SorterTest : public EngineTablesTest {
protected:
    HistoryTable history;

    static const std::vector<Board>& playoutPositions() {
        // Built on the first call, which comes from inside a test body, and reused by later tests
        // in the same process.
        static const std::vector<Board> positions = randomPlayoutPositions(3, 60);
        return positions;
    }
};

// Takes what is left, so a sorter that has already given a move yields only the rest. The closing
// NO_MOVE is not stored.
std::vector<Move> drain(MoveSorter& sorter) {
    std::vector<Move> moves;
    for (Move move = sorter.nextMove(); move != NO_MOVE; move = sorter.nextMove()) moves.push_back(move);
    return moves;
}

// Gives up the sorter's order on purpose: the result can be compared with a sorted list of legal
// moves whatever the hash move, killers and history did to the sequence.
std::vector<Move> sortedDrain(const Board& board, const HistoryTable& history, bool pvNode, Move ttMove,
                              Move mateKiller, Move killer1, Move killer2, Depth depth) {
    MoveSorter sorter(board, history, pvNode, ttMove, mateKiller, killer1, killer2, depth);
    return sortedMoves(drain(sorter));
}

// What the quiescence sequences must yield: the legal captures and queen
// promotions, plus the legal quiet checks when asked.
std::vector<Move> legalQuiescenceMoves(const Board& board, bool withChecks) {
    // Room for two full lists, because the checks are written behind the captures in the same
    // array.
    MoveListEntry list[2 * MAX_MOVES];
    int count = generateCaptures(board, list);
    if (withChecks) count += generateChecks(board, list + count);
    std::vector<Move> legal;
    for (const Move move : movesOf(list, count)) {
        // The generators also give moves that leave the king attacked, so these are filtered out
        // here, as the sorter has to do for itself.
        if (board.isLegalPseudo(move)) legal.push_back(move);
    }
    return sortedMoves(legal);
}

// Spreads scores over pieces and destination squares so that quiet moves differ in rank. The from
// square is 0 in every entry; only piece, destination and depth (0 to 11) vary.
void fillHistoryAtRandom(HistoryTable& history, std::mt19937& random) {
    for (int i = 0; i < 2000; ++i) {
        const Piece piece = makePiece(random() % 2, PAWN + random() % 6);
        history.recordSuccess(piece, makeMove(0, random() % 64), random() % 12);
    }
}

// ---------------------------------------------------------------------------
// Every legal move exactly once

// Hash moves and killers are drawn from this position's legal moves, from
// other positions' moves and from nothing; the sorter must still hand out
// the legal moves, each once.
TEST_F(SorterTest, ReturnsEveryLegalMoveOnceOverPlayouts) {
    // A fixed seed makes a failing position come up again on the next run.
    std::mt19937 random(7);
    fillHistoryAtRandom(history, random);
    // Legal moves of all the positions together. Most do not fit the board at hand, which is how a
    // stale hash move or killer looks to the sorter.
    std::vector<Move> pool;
    for (const Board& board : playoutPositions()) {
        for (const Move move : legalMoveSet(board)) pool.push_back(move);
    }
    int inCheckPositions = 0;
    for (const Board& board : playoutPositions()) {
        const std::vector<Move> legal = legalMoveSet(board);
        inCheckPositions += board.inCheck();
        const auto anyMove = [&]() -> Move {
            switch (random() % 3) {
            // A mated or stalemated side has no legal moves, and the remainder by a size of zero
            // would be undefined.
            case 0: return legal.empty() ? NO_MOVE : legal[random() % legal.size()];
            case 1: return pool[random() % pool.size()];
            default: return NO_MOVE;
            }
        };
        for (const bool pvNode : {false, true}) {
            // Both depths are positive and so use the main sequence; 1 is the smallest depth that
            // does.
            for (const Depth depth : {1, 3 * ONE_PLY}) {
                const Move ttMove = anyMove();
                // A quarter of the draws repeat the hash move on purpose, since independent draws
                // would seldom give the same move in both places.
                const Move mateKiller = random() % 4 == 0 ? ttMove : anyMove();
                ASSERT_EQ(
                    sortedDrain(board, history, pvNode, ttMove, mateKiller, anyMove(), anyMove(), depth),
                    legal)
                    << board.toFen();
            }
        }
        if (board.inCheck()) {
            // In check every depth uses the evasions.
            for (const Depth depth : {0, -ONE_PLY}) {
                ASSERT_EQ(sortedDrain(board, history, false, anyMove(), NO_MOVE, NO_MOVE, NO_MOVE, depth),
                          legal)
                    << board.toFen();
            }
        } else {
            // Depth 0 is the one quiescence depth that adds quiet checks; one ply lower, the same
            // position must give captures and queen promotions alone.
            ASSERT_EQ(sortedDrain(board, history, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 0),
                      legalQuiescenceMoves(board, true))
                << board.toFen();
            ASSERT_EQ(sortedDrain(board, history, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, -ONE_PLY),
                      legalQuiescenceMoves(board, false))
                << board.toFen();
        }
    }
    // Without such positions the evasion branch above would pass without having tested anything.
    EXPECT_GT(inCheckPositions, 0) << "the playouts should reach positions in check";
}

// ---------------------------------------------------------------------------
// Order of the main sequence

// White: pawn e4 and knight c3 can take the d5 queen; the rook's capture of
// the a6 pawn loses the exchange to b7.
constexpr std::string_view ORDER_FEN = "4k3/1p6/p7/3q4/4P3/2N5/8/R3K3 w - - 0 1";

// The hash move and mate killer are quiet moves that lead the list. Both winning captures take the
// queen, the pawn before the knight because the cheaper attacker goes first. Then come the two
// killers, and the king move recorded at depth 10 ahead of the rook move recorded at depth 5.
TEST_F(SorterTest, MainSequenceRunsHashKillerCapturesKillersHistoryThenLosingCaptures) {
    const Board board = boardFromFen(ORDER_FEN);
    history.recordSuccess(WHITE_KING, testMove("e1e2"), 10);
    history.recordSuccess(WHITE_ROOK, testMove("a1a4"), 5);
    MoveSorter sorter(board, history, false, testMove("c3b5"), testMove("e4e5"), testMove("a1a2"),
                      testMove("e1f1"), 4 * ONE_PLY);
    const std::vector<Move> moves = drain(sorter);
    ASSERT_EQ(moves.size(), legalMoveSet(board).size());
    const std::vector<Move> expectedStart =
        testMoves({"c3b5", "e4e5", "e4d5", "c3d5", "a1a2", "e1f1", "e1e2", "a1a4"});
    // Only the first eight moves are fixed. The quiet moves after them have no recorded history,
    // so their order is left open.
    EXPECT_EQ(std::vector<Move>(moves.begin(), moves.begin() + expectedStart.size()), expectedStart);
    EXPECT_EQ(moves.back(), testMove("a1a6"));
}

TEST_F(SorterTest, HashMoveThatIsAlsoAKillerComesOnce) {
    const Board board = boardFromFen(ORDER_FEN);
    const Move hashMove = testMove("c3b5");
    // The move could come up three times: as hash move, as first killer and again among the
    // generated quiet moves.
    MoveSorter sorter(board, history, false, hashMove, NO_MOVE, hashMove, NO_MOVE, 4 * ONE_PLY);
    const std::vector<Move> moves = drain(sorter);
    EXPECT_EQ(moves.front(), hashMove);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), hashMove), 1);
}

TEST_F(SorterTest, MateKillerEqualToHashMoveIsDroppedAndACaptureKillerComesOnce) {
    const Board board = boardFromFen(ORDER_FEN);
    const Move hashMove = testMove("c3b5");
    MoveSorter same(board, history, false, hashMove, hashMove, NO_MOVE, NO_MOVE, 4 * ONE_PLY);
    // The duplicate is removed by the constructor, as no move has been asked for yet.
    EXPECT_EQ(same.mateKiller, NO_MOVE);
    const std::vector<Move> sameMoves = drain(same);
    EXPECT_EQ(std::count(sameMoves.begin(), sameMoves.end(), hashMove), 1);

    const Move captureKiller = testMove("c3d5");
    MoveSorter capture(board, history, false, hashMove, captureKiller, NO_MOVE, NO_MOVE, 4 * ONE_PLY);
    const std::vector<Move> moves = drain(capture);
    // By capture order alone e4d5 would come before c3d5, as the main sequence test shows. Here
    // the knight's capture is ahead because it is the mate killer, and the capture phase must then
    // skip it.
    EXPECT_EQ(std::vector<Move>(moves.begin(), moves.begin() + 3), testMoves({"c3b5", "c3d5", "e4d5"}));
    EXPECT_EQ(std::count(moves.begin(), moves.end(), captureKiller), 1);
}

TEST_F(SorterTest, KillerNotPlayableHereIsNeverReturned) {
    // The e2 knight is pinned: its moves are generated but illegal.
    const Board board = boardFromFen("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    // The second killer fails for another reason than the first: a2 is empty, as with a killer
    // left by a different position.
    MoveSorter sorter(board, history, false, NO_MOVE, NO_MOVE, testMove("e2c3"), testMove("a2a4"),
                      4 * ONE_PLY);
    EXPECT_EQ(sortedMoves(drain(sorter)), legalMoveSet(board));
}

// ---------------------------------------------------------------------------
// Losing captures and en passant

// The d4 rook's three captures all lose the rook to a pawn; they are set aside
// in scan order (a set-aside slot takes the last entry, which is examined
// next) and come after every quiet move.
TEST_F(SorterTest, LosingCapturesComeLastInTheOrderSetAside) {
    const Board board = boardFromFen("7k/4p3/3p4/2p3p1/1p1R1p2/8/8/7K w - - 0 1");
    MoveSorter sorter(board, history, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 4 * ONE_PLY);
    const std::vector<Move> moves = drain(sorter);
    ASSERT_EQ(sortedMoves(moves), legalMoveSet(board));
    // Keeps the iterators three before the end inside the vector.
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(std::vector<Move>(moves.end() - 3, moves.end()), testMoves({"d4b4", "d4d6", "d4f4"}));
    for (auto it = moves.begin(); it != moves.end() - 3; ++it) EXPECT_FALSE(board.isCaptureMove(*it));
}

TEST_F(SorterTest, EnPassantIsALosingCaptureInTheMainSequenceButNotInQuiescence) {
    const Board board = boardFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    const Move enPassant = testMove("e5d6ep");

    MoveSorter mainSequence(board, history, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 4 * ONE_PLY);
    const std::vector<Move> moves = drain(mainSequence);
    EXPECT_EQ(moves.back(), enPassant);
    // Checked before the entry is read, since slot 0 means something only once a capture has been
    // set aside.
    ASSERT_EQ(mainSequence.badCaptureCount, 1);
    EXPECT_EQ(mainSequence.badCaptures[0].score, -1);  // empty destination 0, minus the pawn's type 1

    MoveSorter quiescence(board, history, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, -ONE_PLY);
    // This is the only capture on the board, so the next call must already report the end.
    EXPECT_EQ(quiescence.nextMove(), enPassant);
    EXPECT_EQ(quiescence.moves[0].score, 0);
    EXPECT_EQ(quiescence.nextMove(), NO_MOVE);
}

// ---------------------------------------------------------------------------
// Evasions

TEST_F(SorterTest, InCheckEveryDepthGivesAllEvasionsHashMoveFirst) {
    // The e8 rook checks; the king can step aside or the bishop block on e3.
    const Board board = boardFromFen("4r2k/8/8/8/8/8/3B4/4K3 w - - 0 1");
    const std::vector<Move> legal = legalMoveSet(board);
    const Move hashMove = testMove("d2e3");
    for (const Depth depth : {4 * ONE_PLY, 0, -3 * ONE_PLY}) {
        MoveSorter sorter(board, history, false, hashMove, NO_MOVE, NO_MOVE, NO_MOVE, depth);
        const Move first = sorter.nextMove();
        EXPECT_EQ(first, hashMove) << depth;
        // Read after the first move, when the evasions have been generated. Four are legal here:
        // the king to d1, f1 or f2, and the block on e3.
        EXPECT_EQ(sorter.phaseMoveCount(), static_cast<int>(legal.size())) << depth;
        std::vector<Move> moves = drain(sorter);
        // The first move was taken before draining and has to be put back for the comparison.
        moves.push_back(first);
        EXPECT_EQ(sortedMoves(moves), legal) << depth;
    }
}

// ---------------------------------------------------------------------------
// Selection

TEST_F(SorterTest, PvNodesTakeQuietMovesStrictlyByHistory) {
    std::mt19937 random(11);
    fillHistoryAtRandom(history, random);
    for (const Board& board : playoutPositions()) {
        // Positions in check use the evasions and have no quiet phase to examine.
        if (board.inCheck()) continue;
        MoveSorter sorter(board, history, true, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 4 * ONE_PLY);
        int32_t previous = HISTORY_MAX;
        while (sorter.nextMove() != NO_MOVE) {
            if (SORTER_PHASES[sorter.phaseIndex] != PHASE_NON_CAPTURES) continue;
            // The index has already moved past the entry just returned, so its score is one slot
            // back. Equal scores may follow each other.
            const int32_t score = sorter.moves[sorter.nextIndex - 1].score;
            ASSERT_LE(score, previous) << board.toFen();
            previous = score;
        }
    }
}

// ---------------------------------------------------------------------------
// Shared use at split nodes

TEST_F(SorterTest, LockedSorterSharedByThreadsHandsOutEachMoveOnceAndStaysFinished) {
    const Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    MoveSorter sorter(board, history, true, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 4 * ONE_PLY);
    std::mutex lock;
    // The lock covers one call at a time, so the two threads can take turns in any phase of the
    // sequence.
    const auto nextMoveLocked = [&] {
        const std::lock_guard<std::mutex> guard(lock);
        return sorter.nextMove();
    };
    std::vector<Move> taken[2];
    const auto takeAll = [&](std::vector<Move>& into) {
        for (Move move = nextMoveLocked(); move != NO_MOVE; move = nextMoveLocked()) into.push_back(move);
    };
    // A thread copies its arguments; the reference wrapper lets the helper fill taken[1] itself.
    std::thread helper(takeAll, std::ref(taken[1]));
    takeAll(taken[0]);
    // The helper's list may be read only after the join.
    helper.join();

    std::vector<Move> all = taken[0];
    all.insert(all.end(), taken[1].begin(), taken[1].end());
    EXPECT_EQ(sortedMoves(all), legalMoveSet(board));
    // Each thread needs a NO_MOVE of its own to leave its loop, so a finished sorter is asked
    // again and must keep giving the same answer.
    EXPECT_TRUE(sorter.finished);
    EXPECT_EQ(nextMoveLocked(), NO_MOVE);
    EXPECT_EQ(sorter.nextMove(), NO_MOVE);
}

}  // namespace
