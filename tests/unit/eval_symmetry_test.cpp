// A position and its colour-flipped image must evaluate alike: every term is
// written once per colour, so any slip in a sign, a mirrored square or a
// per-colour mask shows up here as an asymmetry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board_test_support.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/weights.h"
#include "eval_test_support.h"
#include "frontend/search_settings.h"
#include "movegen/movegen.h"

namespace {

constexpr const char* START_POSITIONS[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P2N2/PP3PPP/R2QR1K1 b - -",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPB2PP1/RNBQR1K1 w - -",
    "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf -",
    "r4rk1/1P3ppp/8/2p5/8/8/5PPP/R4RK1 w - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "8/8/4k3/8/2R1P3/8/4K3/3r4 w - -",
    "4k3/8/2b5/3P4/8/8/4KB2/8 w - -",
    "6k1/5p2/6p1/8/7P/6P1/5PK1/8 w - -",
    "8/5k2/8/2Pp4/8/8/5K2/8 w - -",
    "8/1P3k2/8/8/8/8/5Kp1/8 w - -",
    "4k3/8/8/8/8/8/4P3/4K3 w - -",
};

constexpr int PLAYOUTS_PER_POSITION = 12;
constexpr int PLIES_PER_PLAYOUT = 40;
constexpr int MAX_REPORTED_MISMATCHES = 10;

Move mirrorMove(Move move) {
    return move == NO_MOVE ? NO_MOVE : makeMove(mirrorSquare(moveFrom(move)), mirrorSquare(moveTo(move)));
}

class EvalSymmetryTest : public EvalTest {
protected:
    // The option weights with the king-danger curve built, and the same
    // king-safety weight for both kings (the options weigh the engine's own
    // king and the opponent's differently, which no mirror image can match).
    void SetUp() override {
        EvalTest::SetUp();
        applyEvalTuning(settings, evalTuningFromOptions(EngineOptions()), WHITE);
        settings.weights.kingSafetyWeight[BLACK] = settings.weights.kingSafetyWeight[WHITE];
    }

    // Compares the position (set up afresh, like its image) with its flipped
    // image: the white-minus-black sums must be exact negatives, so the
    // values may differ only by the rounding to a multiple of 4.
    void checkMirror(const Board& position) {
        ++positionsChecked;
        const Board original = boardFromFen(position.toFen());
        Board flipped{};
        flipped.setFlipped(original);
        EvalContext ours{};
        EvalContext theirs{};
        const Value value = evaluate(original, ours, caches, settings);
        const Value flippedValue = evaluate(flipped, theirs, caches, settings);

        const bool specialised = ours.materialEntry->evaluator != nullptr;
        const bool mirrored = ours.mgTotal == -theirs.mgTotal && ours.egTotal == -theirs.egTotal &&
                              ours.moverKingDanger == theirs.moverKingDanger &&
                              mirrorMove(ours.matingMove[WHITE]) == theirs.matingMove[BLACK] &&
                              mirrorMove(ours.matingMove[BLACK]) == theirs.matingMove[WHITE] &&
                              (specialised ? value == flippedValue : std::abs(value - flippedValue) <= 4);
        if (!mirrored && mismatches.size() < MAX_REPORTED_MISMATCHES)
            mismatches.push_back(original.toFen() + ": " + std::to_string(value) + " vs " +
                                 std::to_string(flippedValue) + ", mg " + std::to_string(ours.mgTotal) + "/" +
                                 std::to_string(theirs.mgTotal) + ", eg " + std::to_string(ours.egTotal) +
                                 "/" + std::to_string(theirs.egTotal));
        if (ours.moverKingDanger > 0) ++withKingDanger;
        if (ours.pawnEntry && ours.pawnEntry->passers) ++withPassers;
    }

    void playOut(const char* fen, std::mt19937& random) {
        Board board = boardFromFen(fen);
        RestoreInfo history[PLIES_PER_PLAYOUT];
        for (int ply = 0; ply < PLIES_PER_PLAYOUT; ++ply) {
            checkMirror(board);
            MoveListEntry moves[MAX_MOVES];
            const int count = generateLegalMoves(board, moves);
            if (count == 0) return;
            const Move move = moves[std::uniform_int_distribution<int>(0, count - 1)(random)].move;
            board.doMove(move, history[ply]);
        }
    }

    std::vector<std::string> mismatches;
    int positionsChecked = 0;
    int withKingDanger = 0;
    int withPassers = 0;
};

TEST_F(EvalSymmetryTest, FlippedPositionsFromRandomPlayoutsEvaluateAlike) {
    std::mt19937 random(20240611);
    for (const char* fen : START_POSITIONS) {
        for (int playout = 0; playout < PLAYOUTS_PER_POSITION; ++playout) {
            settings.chess960 = playout % 2 == 1;  // the corner-bishop term only counts in Chess960 mode
            playOut(fen, random);
        }
    }
    EXPECT_TRUE(mismatches.empty()) << [&] {
        std::string report;
        for (const std::string& line : mismatches) report += line + "\n";
        return report;
    }();
    // The playouts must reach the terms that are easiest to get wrong.
    EXPECT_GT(positionsChecked, 2000);
    EXPECT_GT(withKingDanger, 0);
    EXPECT_GT(withPassers, 0);
}

TEST_F(EvalSymmetryTest, HandPickedPositionsEvaluateAlike) {
    const char* positions[] = {
        "5rk1/5pp1/8/7Q/8/3B4/8/R5K1 w - -",  // mating queen contact check
        "5rk1/5pp1/8/7Q/8/3B4/8/R5K1 b - -",
        "2k5/B1p5/1p6/8/8/8/8/4K3 w - -",  // trapped bishop
        "4k3/8/8/8/8/8/5PPP/4K2R w K -",   // rook shut in by its king
        "7k/8/P7/8/7p/8/8/K7 w - -",       // pawn race
        "7k/8/P7/8/7p/8/8/K7 b - -",
        "k7/8/4P3/3P4/8/7b/8/2B1K3 w - -",                             // opposite-coloured bishops
        "r1bqkb1r/pppppppp/2n2n2/8/3PP3/8/PPP2PPP/RNBQKBNR w KQkq -",  // space
        "2kr3r/ppp2ppp/8/8/8/8/PPP2PPP/2KR3R w - -",                   // kings on one wing
        "1k1r3r/ppp2ppp/8/8/8/8/PPP2PPP/5RK1 w - -",                   // kings on opposite wings
    };
    for (const char* fen : positions) checkMirror(boardFromFen(fen));
    EXPECT_TRUE(mismatches.empty()) << (mismatches.empty() ? "" : mismatches.front());
}

}  // namespace
