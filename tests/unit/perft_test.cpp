/*
 * Checks move generation by counting the leaves of move trees from fixed positions and comparing
 * them with known totals. A table of positions is crossed with the two perft modes, so each
 * position is counted both ways on the same expectations. Further tests split a count by root
 * move, compare the two modes move by move in a check position, and cover depth zero.
 */
#include "movegen/perft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board_test_support.h"
#include "perft_test_support.h"

namespace {

// Published leaf counts, depth 1 first, kept to depths of a few million nodes.
struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<uint64_t> counts;
    // Depth that counts[0] belongs to; counts[i] is for firstDepth + i. A case with the single
    // count 1134888 and firstDepth 6 is therefore searched at depth 6 only.
    int firstDepth = 1;
};

// Position4 and Position4Mirrored must share their counts, because swapping the colours leaves the
// shape of the tree unchanged. A difference between them points to code that treats one side
// differently.
const PerftCase PERFT_CASES[] = {
    {"Start", START_FEN, {20, 400, 8902, 197281, 4865609}},
    {"CastlingAndEnPassant",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603}},
    {"Position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}},
    {"Position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}},
    {"Position4Mirrored",
     "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     {6, 264, 9467, 422333}},
    {"Position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
    {"Position6",
     "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {46, 2079, 89890, 3894594}},
    {"EnPassantExposesKing", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", {1134888}, 6},
    {"CastlingGivesCheck", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", {661072}, 6},
    {"Chess960A",
     "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
     {21, 528, 12189, 326672}},
    {"Chess960B", "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", {21, 807, 18002, 667366}},
    {"Chess960C", "b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", {20, 479, 10471, 273318}},
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// reports instead of the struct's raw bytes.
void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.name; }

class PerftTables : public EngineTablesTest {};

class PerftCountTest : public PerftTables,
                       public testing::WithParamInterface<std::tuple<PerftCase, PerftMode>> {};

TEST_P(PerftCountTest, MatchesPublishedCounts) {
    const auto& [perftCase, mode] = GetParam();
    Board board = boardFromFen(perftCase.fen);
    // perft plays its moves on the board it is given, so a copy is kept to compare against
    // afterwards.
    const Board before = board;
    for (size_t i = 0; i < perftCase.counts.size(); ++i) {
        const int depth = perftCase.firstDepth + static_cast<int>(i);
        EXPECT_EQ(perft(board, depth, mode), perftCase.counts[i]) << "depth " << depth;
    }
    // Counts can be right even if undoing moves leaves something behind, so the FEN, the key and
    // the trail length are checked too. The same board serves all depths, so damage at one depth
    // would also carry into the next.
    EXPECT_EQ(board.toFen(), before.toFen());
    EXPECT_EQ(board.positionKey, before.positionKey);
    EXPECT_EQ(board.trailLength, before.trailLength);
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftCountTest,
                         testing::Combine(testing::ValuesIn(PERFT_CASES), bothPerftModes()),
                         PerftCaseAndModeName());

class PerftDivideTest : public PerftTables, public testing::WithParamInterface<PerftMode> {};

TEST_P(PerftDivideTest, RootMovesCarryTheirOwnCounts) {
    Board board = boardFromFen(START_FEN);
    const std::vector<RootMoveCount> counts = perftDivide(board, 4, GetParam());
    ASSERT_EQ(counts.size(), 20u);
    uint64_t total = 0;
    for (const RootMoveCount& root : counts) total += root.nodes;
    // The per-move counts must add up to the depth 4 total of the start position in the table
    // above.
    EXPECT_EQ(total, 197281u);
    const auto e2e4 = std::find_if(counts.begin(), counts.end(), [](const RootMoveCount& root) {
        return moveToUci(root.move, false) == "e2e4";
    });
    // Has to stop the test on failure, since the next line dereferences the iterator.
    ASSERT_NE(e2e4, counts.end());
    EXPECT_EQ(e2e4->nodes, 13160u);
}

TEST_P(PerftDivideTest, DepthOneCountsEachMoveOnce) {
    Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    // At depth 1 each root move leads to exactly one leaf, so the number of entries equals the
    // position's depth 1 count, 48.
    const std::vector<RootMoveCount> counts = perftDivide(board, 1, GetParam());
    EXPECT_EQ(counts.size(), 48u);
    for (const RootMoveCount& root : counts) EXPECT_EQ(root.nodes, 1u) << moveToUci(root.move, false);
}

INSTANTIATE_TEST_SUITE_P(Modes, PerftDivideTest, testing::Values(PerftMode::Legal, PerftMode::Search),
                         [](const auto& param) {
                             return std::string(param.param == PerftMode::Legal ? "Legal" : "Search");
                         });

TEST_F(PerftTables, BothModesDivideAlikeInCheck) {
    // Black is in check: the sorter walks evasions at the root.
    Board board = boardFromFen("r3k2r/p1pp1pb1/bn2Qnp1/2qPN3/1p2P3/2N4p/PPPBBPPP/R3K2R b KQkq - 0 1");
    // Takes its own copy and sorts it by move, so that entries can be compared index by index
    // without relying on the order in which each mode lists the root moves.
    auto byMove = [](std::vector<RootMoveCount> counts) {
        std::sort(counts.begin(), counts.end(),
                  [](const RootMoveCount& a, const RootMoveCount& b) { return a.move < b.move; });
        return counts;
    };
    const std::vector<RootMoveCount> legal = byMove(perftDivide(board, 3, PerftMode::Legal));
    const std::vector<RootMoveCount> search = byMove(perftDivide(board, 3, PerftMode::Search));
    ASSERT_EQ(legal.size(), search.size());
    // Without this, two empty lists would pass the loop unchecked.
    ASSERT_FALSE(legal.empty());
    for (size_t i = 0; i < legal.size(); ++i) {
        EXPECT_EQ(search[i].move, legal[i].move);
        EXPECT_EQ(search[i].nodes, legal[i].nodes) << moveToUci(legal[i].move, false);
    }
}

TEST_F(PerftTables, DepthZeroIsTheRootItself) {
    Board board = boardFromFen(START_FEN);
    EXPECT_EQ(perft(board, 0, PerftMode::Legal), 1u);
    EXPECT_EQ(perft(board, 0, PerftMode::Search), 1u);
}

}  // namespace
