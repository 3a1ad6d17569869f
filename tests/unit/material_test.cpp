#include "eval/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "board_test_support.h"
#include "eval_test_support.h"
#include "eval/pawns.h"

namespace {

class MaterialTest : public EngineTablesTest {
protected:
    // A fresh, empty cache per test.
    std::unique_ptr<MaterialCache> cache = std::make_unique<MaterialCache>();

    const MaterialRecord& recordFor(const char* fen) { return *probeMaterial(*cache, boardFromFen(fen)); }

    // The record of the position's colour-mirrored image.
    const MaterialRecord& mirroredRecordFor(const char* fen) {
        Board flipped{};
        flipped.setFlipped(boardFromFen(fen));
        return *probeMaterial(*cache, flipped);
    }
};

TEST_F(MaterialTest, StartPositionIsBalanced) {
    const MaterialRecord& record = recordFor(START_FEN);
    EXPECT_EQ(record.imbalanceMg, 0);
    EXPECT_EQ(record.imbalanceEg, 0);
    EXPECT_EQ(record.spaceFactor, 64);  // eight minor pieces
    EXPECT_EQ(record.defaultScale[WHITE], SCALE_NORMAL);
    EXPECT_EQ(record.defaultScale[BLACK], SCALE_NORMAL);
    EXPECT_EQ(record.evaluator, nullptr);
    EXPECT_EQ(record.scaler[WHITE], nullptr);
    EXPECT_EQ(record.scaler[BLACK], nullptr);
}

TEST_F(MaterialTest, ImbalanceIsWhiteMinusBlack) {
    // White: bishop pair 109 / 97. Black: a knight with eight pawns, (8 - 5) * 16 = 48.
    const MaterialRecord& record = recordFor("4k3/pppppppp/8/3bn3/3BB3/8/PPPPPPPP/4K3 w - -");
    EXPECT_EQ(record.imbalanceMg, 109 - 48);
    EXPECT_EQ(record.imbalanceEg, 97 - 48);
    EXPECT_EQ(record.spaceFactor, 0);  // too little material on the board
    const MaterialRecord& mirrored = mirroredRecordFor("4k3/pppppppp/8/3bn3/3BB3/8/PPPPPPPP/4K3 w - -");
    EXPECT_EQ(mirrored.imbalanceMg, -(109 - 48));
    EXPECT_EQ(mirrored.imbalanceEg, -(97 - 48));
}

TEST_F(MaterialTest, TwoKnightsCannotWinAgainstBareKing) {
    for (const char* fen : {"4k3/8/8/8/8/8/8/1N2K1N1 w - -", "1n2k1n1/8/8/8/8/8/8/4K3 w - -"}) {
        SCOPED_TRACE(fen);
        const MaterialRecord& record = recordFor(fen);
        EXPECT_EQ(record.defaultScale[WHITE], 0);
        EXPECT_EQ(record.defaultScale[BLACK], 0);
        EXPECT_EQ(record.evaluator, nullptr);
    }
}

TEST_F(MaterialTest, BareKingsAreAnsweredByTheZeroedRecord) {
    // Bare kings have signature 0, which a fresh slot already holds.
    const MaterialRecord& record = recordFor("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(record.key, 0u);
    EXPECT_EQ(record.evaluator, nullptr);
    EXPECT_EQ(record.defaultScale[WHITE], 0);
    EXPECT_EQ(record.defaultScale[BLACK], 0);
}

struct EvaluatorChoice {
    const char* fen;            // white is the stronger side
    RulePair<Value> evaluator;  // of the position and, for black, of its mirror image
};

TEST_F(MaterialTest, MaterialChoosesItsEvaluator) {
    const EvaluatorChoice cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 w - -", bothSides<PawnVsKingEvaluator>()},
        {"4k3/8/8/8/8/8/8/2B1KN2 w - -", bothSides<BishopKnightMateEvaluator>()},
        {"4k3/8/8/3p4/8/8/8/R3K3 w - -", bothSides<RookVsPawnEvaluator>()},
        {"4kb2/8/8/8/8/8/8/R3K3 w - -", bothSides<RookVsBishopEvaluator>()},
        {"4kn2/8/8/8/8/8/8/R3K3 w - -", bothSides<RookVsKnightEvaluator>()},
        {"4kr2/8/8/8/8/8/8/Q3K3 w - -", bothSides<QueenVsRookEvaluator>()},
        {"4kn2/8/8/8/8/8/8/2B1KB2 w - -", bothSides<BishopPairVsKnightEvaluator>()},
        // Bare king against mating material, pawns allowed on the stronger side.
        {"4k3/8/8/8/8/8/8/Q3K3 w - -", bothSides<MatingMaterialEvaluator>()},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - -", bothSides<MatingMaterialEvaluator>()},
        {"4k3/8/8/8/8/8/P7/1N2K1N1 w - -", bothSides<MatingMaterialEvaluator>()},
        // A lone rook (1272) falls short of mating material (1280).
        {"4k3/8/8/8/8/8/8/R3K3 w - -", {{nullptr, nullptr}}},
        // No pawns or major pieces and at most two minors a side.
        {"4kb2/8/8/8/8/8/8/1N2K3 w - -", {{&evalMinorsDraw, &evalMinorsDraw}}},
        {"2b1kn2/8/8/8/8/8/8/1N2KB2 w - -", {{&evalMinorsDraw, &evalMinorsDraw}}},
        {"4kb2/8/8/8/8/8/8/1NB1KB2 w - -", {{nullptr, nullptr}}},
    };
    for (const EvaluatorChoice& c : cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(recordFor(c.fen).evaluator, c.evaluator.forStrong[WHITE]);
        EXPECT_EQ(mirroredRecordFor(c.fen).evaluator, c.evaluator.forStrong[BLACK]);
    }
}

constexpr RulePair<ScaleFactor> NO_SCALER = {{nullptr, nullptr}};

struct ScalerChoice {
    const char* fen;
    RulePair<ScaleFactor> white;  // expected as the white scaler; the mirrored position has it for black
    RulePair<ScaleFactor> black;
};

TEST_F(MaterialTest, MaterialChoosesItsScalers) {
    const ScalerChoice cases[] = {
        {"4kr2/8/8/8/4P3/8/8/R3K3 w - -", bothSides<RookPawnVsRookScaler>(), NO_SCALER},
        {"4kr2/6p1/8/8/4PP2/8/8/R3K3 w - -", bothSides<RookTwoPawnsVsRookPawnScaler>(), NO_SCALER},
        {"4kb2/8/8/8/4P3/8/8/2B1K3 w - -", bothSides<BishopPawnVsBishopScaler>(), NO_SCALER},
        {"4kn2/8/8/8/4P3/8/8/2B1K3 w - -", bothSides<BishopPawnVsKnightScaler>(), NO_SCALER},
        {"4k3/8/8/8/4P3/8/8/1N2K3 w - -", bothSides<KnightPawnVsKingScaler>(), NO_SCALER},
        {"4k3/8/8/8/P3P3/8/8/2B1K3 w - -", bothSides<BishopPawnsScaler>(), NO_SCALER},
        // Each side with a lone bishop and pawns gets its own scaler.
        {"4kb2/p7/8/8/P3P3/8/8/2B1K3 w - -", bothSides<BishopPawnsScaler>(), bothSides<BishopPawnsScaler>()},
        {"4k3/8/8/2p5/3r4/8/8/Q3K3 w - -", bothSides<QueenVsRookPawnsScaler>(), NO_SCALER},
        {"4k3/8/8/8/P3P3/8/8/4K3 w - -", bothSides<PawnsVsKingScaler>(), NO_SCALER},
        {"4k3/3p4/8/8/4P3/8/8/4K3 w - -", bothSides<PawnVsPawnScaler>(), bothSides<PawnVsPawnScaler>()},
        {"4k3/3pp3/8/8/4P3/8/8/4K3 w - -", NO_SCALER, NO_SCALER},
    };
    for (const ScalerChoice& c : cases) {
        SCOPED_TRACE(c.fen);
        const MaterialRecord& record = recordFor(c.fen);
        EXPECT_EQ(record.evaluator, nullptr);
        EXPECT_EQ(record.scaler[WHITE], c.white.forStrong[WHITE]);
        EXPECT_EQ(record.scaler[BLACK], c.black.forStrong[BLACK]);
        const MaterialRecord& mirrored = mirroredRecordFor(c.fen);
        EXPECT_EQ(mirrored.scaler[BLACK], c.white.forStrong[BLACK]);
        EXPECT_EQ(mirrored.scaler[WHITE], c.black.forStrong[WHITE]);
    }
}

TEST_F(MaterialTest, RookPawnAgainstRookKeepsTheResetValues) {
    const MaterialRecord& record = recordFor("4kr2/8/8/8/4P3/8/8/R3K3 w - -");
    EXPECT_EQ(record.imbalanceMg, 0);
    EXPECT_EQ(record.imbalanceEg, 0);
    EXPECT_EQ(record.spaceFactor, 0);
    EXPECT_EQ(record.defaultScale[WHITE], SCALE_NORMAL);
    EXPECT_EQ(record.defaultScale[BLACK], SCALE_NORMAL);
}

struct PawnlessScales {
    const char* fen;
    ScaleFactor white;
    ScaleFactor black;
};

TEST_F(MaterialTest, PawnlessSideAFewPointsAheadIsScaledDown) {
    const PawnlessScales cases[] = {
        // Rook and bishop against rook: white has one bishop (12); black is
        // behind but not below a rook's worth and has no bishop (6).
        {"4kr2/8/8/8/8/8/8/R1B1K3 w - -", 12, 6},
        // Equal material without pawns: neither side can win.
        {"4kr2/8/8/8/8/8/8/R3K3 w - -", 0, 0},
        // Queen against rook and bishop: white's edge is below a bishop (6);
        // black's rook and bishop are behind and keep their bishop's 12.
        {"2b1kr2/8/8/8/8/8/8/Q3K3 w - -", 6, 12},
        // A side with pawns keeps the normal scale.
        {"4kr2/8/8/8/8/8/P7/R1B1K3 w - -", SCALE_NORMAL, 6},
    };
    for (const PawnlessScales& c : cases) {
        SCOPED_TRACE(c.fen);
        const MaterialRecord& record = recordFor(c.fen);
        EXPECT_EQ(record.defaultScale[WHITE], c.white);
        EXPECT_EQ(record.defaultScale[BLACK], c.black);
    }
}

TEST_F(MaterialTest, SameMaterialSharesOneRecord) {
    const MaterialRecord* first = probeMaterial(*cache, boardFromFen(START_FEN));
    const MaterialRecord* second = probeMaterial(
        *cache, boardFromFen("r1bqk2r/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQkq -"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->key, boardFromFen(START_FEN).materialSignature);
}

TEST_F(MaterialTest, BytePopcountCountsTheBitsOfEveryByte) {
    EXPECT_EQ(BYTE_POPCOUNT[0], 0);
    EXPECT_EQ(BYTE_POPCOUNT[0x81], 2);
    EXPECT_EQ(BYTE_POPCOUNT[0xB7], 6);
    EXPECT_EQ(BYTE_POPCOUNT[0xFF], 8);
}

}  // namespace
