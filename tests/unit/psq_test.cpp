/*
 * Builds piece-square tables from the "Randomness" option and compares them with fixed values,
 * with the noise-free tables and with a replay of the random draws. A test sets the option, calls
 * rebuildFromOption() and then reads the tables; setting the option alone changes no entry. The
 * random generator is not part of the fixture, so the noise test seeds it before the build and
 * again before the replay. White entries are checked directly, black ones through their mirrored
 * white counterparts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/psq.h"
#include "board_test_support.h"
#include "frontend/options.h"
#include "platform/random.h"

namespace {

// Entries in one half, mg or eg, counting the piece codes that stand for no piece.
constexpr int ENTRY_COUNT = PIECE_CODE_COUNT * 64;
const PieceSquareTables& base = NOISE_FREE_PIECE_SQUARE_TABLES;

// Tables and options of the test's own, the tables built with "Randomness" 0 first.
class PieceSquareTablesTest : public testing::Test {
protected:
    // As start-up and "ucinewgame" build them: the option within its range.
    void rebuildFromOption() { initPieceSquareTables(tables, options.clampedInteger(OptionId::RANDOMNESS)); }

    void SetUp() override { rebuildFromOption(); }

    // Black's entry is the negated white entry of the mirrored square: the king has 225 on e1 for
    // White and -225 on e8 for Black. This holds with noise as well, since black entries get no
    // draws of their own.
    void expectBlackMirrorsWhite() const {
        for (PieceType type = PAWN; type <= KING; ++type) {
            for (Square s = 0; s < SQUARE_COUNT; ++s) {
                const Square mirrored = mirrorSquare(s);
                EXPECT_EQ(tables.mg[makePiece(BLACK, type)][s], -tables.mg[makePiece(WHITE, type)][mirrored]);
                EXPECT_EQ(tables.eg[makePiece(BLACK, type)][s], -tables.eg[makePiece(WHITE, type)][mirrored]);
            }
        }
    }

    EngineOptions options;
    PieceSquareTables tables;
};

// Pawns have 0 on a1 and h8 because they never stand on the first or last rank.
TEST_F(PieceSquareTablesTest, WithoutRandomnessHoldTheBaseValues) {
    const struct {
        Piece piece;
        const char* square;
        Value mg;
        Value eg;
    } cases[] = {
        {WHITE_KING, "e1", 225, 139},     {BLACK_KING, "e8", -225, -139},    {WHITE_KING, "g1", 328, 78},
        {WHITE_KING, "a8", 98, 16},       {WHITE_PAWN, "d4", 268, 256},      {WHITE_PAWN, "e4", 268, 256},
        {WHITE_PAWN, "a1", 0, 0},         {WHITE_PAWN, "h8", 0, 0},          {WHITE_PAWN, "f6", 210, 256},
        {BLACK_PAWN, "e5", -268, -256},   {WHITE_KNIGHT, "a8", 650, 730},    {WHITE_KNIGHT, "g1", 730, 756},
        {BLACK_KNIGHT, "b8", -730, -756}, {WHITE_BISHOP, "c6", 842, 832},    {WHITE_BISHOP, "f1", 792, 809},
        {WHITE_ROOK, "h5", 1267, 1282},   {WHITE_ROOK, "e3", 1289, 1282},    {WHITE_QUEEN, "h1", 2560, 2499},
        {WHITE_QUEEN, "d4", 2560, 2580},  {BLACK_QUEEN, "d8", -2560, -2540},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tables.mg[c.piece][squareAt(c.square)], c.mg) << c.piece << ' ' << c.square;
        EXPECT_EQ(tables.eg[c.piece][squareAt(c.square)], c.eg) << c.piece << ' ' << c.square;
    }
}

TEST_F(PieceSquareTablesTest, WithoutRandomnessAreSymmetricBetweenTheWings) {
    for (PieceType type = PAWN; type <= KING; ++type) {
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            // Flipping the low three bits reverses the file and keeps the rank, so square 10 is
            // compared with square 13. The piece type serves directly as the code of the white
            // piece.
            EXPECT_EQ(tables.mg[type][s], tables.mg[type][s ^ 7]) << type << ' ' << s;
            EXPECT_EQ(tables.eg[type][s], tables.eg[type][s ^ 7]) << type << ' ' << s;
        }
    }
    expectBlackMirrorsWhite();
}

// Uses the largest noise, so a build that also drew for the codes 0, 7, 8 and 15 would show up as
// nonzero entries.
TEST_F(PieceSquareTablesTest, CodesWithoutAPieceStayZero) {
    options.set("Randomness", "10");
    rebuildFromOption();
    for (Piece code : {0, 7, 8, 15}) {
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            EXPECT_EQ(tables.mg[code][s], 0);
            EXPECT_EQ(tables.eg[code][s], 0);
        }
    }
}

// The noise of each white entry is one draw (squares outer, types inner) taken
// modulo 2r, minus r, added to both halves; black stays the negated mirror.
// Settings outside 0..10 act as the nearest bound.
TEST_F(PieceSquareTablesTest, RandomnessAddsDrawnNoiseWithinTheDeclaredRange) {
    constexpr uint32_t SEED = 20240611U;
    const struct {
        const char* setting;
        // The noise range r after clamping: "11" acts as 10, "-5" as 0, and text that is no number
        // as 0.
        int effective;
    } cases[] = {
        {"1", 1},  {"3", 3},           {"10", 10},          {"11", 10}, {"2147483647", 10},
        {"-5", 0}, {"-2147483648", 0}, {"99999999999", 10}, {"abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        options.set("Randomness", c.setting);
        seedFromValue(SEED);
        rebuildFromOption();
        // One draw beyond the build marks how far it advanced the generator.
        const uint32_t drawAfterBuild = drawRandom32();

        seedFromValue(SEED);
        // The loops must run in the order of the build; with types outside, entries would be
        // paired with the wrong draws.
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            for (PieceType type = PAWN; type <= KING; ++type) {
                const Value shift = tables.mg[type][s] - base.mg[type][s];
                EXPECT_GE(shift, -c.effective) << type << ' ' << s;
                // The range is lopsided: for r = 3 the remainder is 0 to 5, which gives -3 to 2.
                // Without noise the maximum keeps the bound at 0 instead of -1.
                EXPECT_LE(shift, std::max(c.effective - 1, 0)) << type << ' ' << s;
                EXPECT_EQ(tables.eg[type][s] - base.eg[type][s], shift) << type << ' ' << s;
                // The zero case is split off because it takes no draw and a modulo by 0 is
                // undefined.
                const Value drawn =
                    c.effective == 0 ? 0
                                     : static_cast<Value>(drawRandom32() % (2U * c.effective)) - c.effective;
                EXPECT_EQ(shift, drawn) << type << ' ' << s;
            }
        }
        // The build used exactly one draw per white entry, none without randomness.
        EXPECT_EQ(drawRandom32(), drawAfterBuild);
        expectBlackMirrorsWhite();
    }
}

TEST_F(PieceSquareTablesTest, RebuildingWithoutRandomnessRestoresTheBase) {
    // A noisy build comes first, so the next one has to replace the old entries, not add to them.
    options.set("Randomness", "7");
    rebuildFromOption();
    options.set("Randomness", "0");
    rebuildFromOption();
    EXPECT_TRUE(std::equal(&tables.mg[0][0], &tables.mg[0][0] + ENTRY_COUNT, &base.mg[0][0]));
    EXPECT_TRUE(std::equal(&tables.eg[0][0], &tables.eg[0][0] + ENTRY_COUNT, &base.eg[0][0]));
}

}  // namespace
