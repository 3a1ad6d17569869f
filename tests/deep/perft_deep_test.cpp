// Deep perft: the published counts beyond the unit suite's depths, up to the
// first depth whose count passes a hundred million (or the deepest published
// count). Minutes of work in a Release build, so kept out of the unit suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../unit/board_test_support.h"
#include "../unit/perft_test_support.h"
#include "movegen/perft.h"

namespace {

struct DeepPerftCase {
    const char* name;
    const char* fen;
    int firstDepth;
    std::vector<uint64_t> counts;  // from firstDepth on
};

const DeepPerftCase DEEP_PERFT_CASES[] = {
    {"Start", START_FEN, 6, {119060324}},
    {"CastlingAndEnPassant",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     5,
     {193690690}},
    {"Position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, {11030083, 178633661}},
    {"Position4",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     5,
     {15833292, 706045033}},
    {"Position4Mirrored",
     "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     5,
     {15833292, 706045033}},
    {"Position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, {89941194}},
    {"Position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5, {164075551}},
    {"Chess960A",
     "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
     5,
     {8146062, 227689589}},
    {"Chess960B", "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", 5, {16253601, 590751109}},
    {"Chess960C", "b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", 5, {6417013, 177654692}},
};

void PrintTo(const DeepPerftCase& c, std::ostream* out) { *out << c.name; }

class DeepPerftTest : public EngineTablesTest,
                      public testing::WithParamInterface<std::tuple<DeepPerftCase, PerftMode>> {};

TEST_P(DeepPerftTest, MatchesPublishedCounts) {
    const auto& [perftCase, mode] = GetParam();
    Board board = boardFromFen(perftCase.fen);
    for (size_t i = 0; i < perftCase.counts.size(); ++i) {
        const int depth = perftCase.firstDepth + static_cast<int>(i);
        EXPECT_EQ(perft(board, depth, mode), perftCase.counts[i]) << "depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, DeepPerftTest,
                         testing::Combine(testing::ValuesIn(DEEP_PERFT_CASES), bothPerftModes()),
                         PerftCaseAndModeName());

}  // namespace
