#include "eval/pawns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/board.h"
#include "board_test_support.h"

namespace {

// Kings on e1 and e8 and the given pawns, white to move.
std::string fenWithPawns(const std::vector<Square>& white, const std::vector<Square>& black) {
    Piece content[64];
    for (Piece& piece : content) piece = BLANK;
    for (Square s : white) content[s] = WHITE_PAWN;
    for (Square s : black) content[s] = BLACK_PAWN;
    content[squareAt("e1")] = WHITE_KING;
    content[squareAt("e8")] = BLACK_KING;

    std::string fen;
    for (Rank r = 7; r >= 0; --r) {
        int empty = 0;
        for (File f = 0; f < 8; ++f) {
            const Piece piece = content[makeSquare(f, r)];
            if (piece == BLANK) {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += piece == WHITE_PAWN ? 'P' : piece == BLACK_PAWN ? 'p' : piece == WHITE_KING ? 'K' : 'k';
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (r) fen += '/';
    }
    return fen + " w - -";
}

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& testCase) {
    return testCase.param.name;
}

class PawnsTest : public EngineTablesTest {
protected:
    // A fresh cache per test: no slot has been filled yet.
    std::unique_ptr<PawnCache> cache = std::make_unique<PawnCache>();
    Board board;

    const PawnRecord& probe(const std::string& fen) {
        EXPECT_TRUE(board.setFromFen(fen)) << fen;
        return *probePawns(*cache, board);
    }
};

class PawnsRecordTest : public PawnsTest {};

TEST_F(PawnsRecordTest, StartPositionIsBalancedWithEveryPawnChained) {
    const PawnRecord& record = probe(START_FEN);
    EXPECT_EQ(record.key, board.pawnStructureKey);
    EXPECT_EQ(record.passers, 0u);
    EXPECT_EQ(record.structureMg, 0);
    EXPECT_EQ(record.structureEg, 0);
    for (Color c : {WHITE, BLACK}) {
        EXPECT_EQ(record.pawnlessFiles[c], 0) << c;
        EXPECT_EQ(record.kingsideStorm[c], -93) << c;
        EXPECT_EQ(record.queensideStorm[c], -83) << c;
    }
}

// Key 0 is also the key of a zero-filled, never used slot; it must still be computed.
TEST_F(PawnsRecordTest, PawnlessPositionIsComputedOnItsFirstProbe) {
    const PawnRecord& record = probe("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(record.key, 0u);
    EXPECT_EQ(record.passers, 0u);
    EXPECT_EQ(record.structureMg, 0);
    EXPECT_EQ(record.structureEg, 0);
    for (Color c : {WHITE, BLACK}) {
        EXPECT_EQ(record.pawnlessFiles[c], 255) << c;
        EXPECT_EQ(record.kingsideStorm[c], 120) << c;
        EXPECT_EQ(record.queensideStorm[c], 105) << c;
    }
}

TEST_F(PawnsRecordTest, PawnlessFilesTrackEachColoursPawns) {
    const PawnRecord& record = probe("4k3/pp6/8/8/8/8/5P1P/4K3 w - -");
    EXPECT_EQ(record.pawnlessFiles[WHITE], 0xFF & ~(1 << 5) & ~(1 << 7));
    EXPECT_EQ(record.pawnlessFiles[BLACK], 0xFF & ~(1 << 0) & ~(1 << 1));
}

struct StructureCase {
    const char* name;
    const char* fen;
    int mg;
    int eg;
    const char* passers;
};

// Per-pawn breakdowns: "iso" isolated, "+open" the extra half on a file
// without enemy pawns, "dbl" doubled, "bwd" backward, "chain", "cand" candidate.
const StructureCase STRUCTURE_CASES[] = {
    // d4: iso 34/40 +open 17/20.
    {"IsolatedOnOpenFile", "4k3/8/8/8/3P4/8/8/4K3 w - -", -51, -60, "d4"},
    // a4: iso 20/35 +open 10/17.
    {"IsolatedRookPawn", "4k3/8/8/8/P7/8/8/4K3 w - -", -30, -52, "a4"},
    // e4: iso+open 51/60. e5: iso+open 51/60, dbl 34/40. Only e5 stays passed.
    {"DoubledFrontPawnKeepsPassedRearPawnLosesIt", "4k3/8/8/4P3/4P3/8/8/4K3 w - -", -136, -160, "e5"},
    // d4: chain 18/16 (e3 directly behind); e3 is not chained by a pawn in front.
    {"ChainNeedsNeighbourOnSameOrPreviousRank", "4k3/8/8/8/3P4/4P3/8/4K3 w - -", 18, 16, "d4 e3"},
    // A neighbour two ranks behind neither chains nor isolates.
    {"NeighbourTwoRanksBehindIsNoChain", "4k3/8/8/8/3P4/8/4P3/4K3 w - -", 0, 0, "d4 e2"},
    // c4: chain 17/16, passed. d3: bwd 27/32 +open 13/16 (e5 watches e4-e5).
    // e5: iso+open 51/60.
    {"BackwardOnOpenFile", "4k3/8/8/4p3/2P5/3P4/8/4K3 w - -", 28, 28, "c4"},
    // As above with the black pawn on e6: too far to hold d3 back.
    {"NotBackwardWhenEnemyPawnIsFurtherUp", "4k3/8/4p3/8/2P5/3P4/8/4K3 w - -", 68, 76, "c4"},
    // a2: bwd 16/28 +open 8/14, tested on the b-file only. b3: chain 16/16.
    // b4: iso on a closed file 30/40.
    {"RookPawnBackwardTestsOneFile", "4k3/8/8/8/1p6/1P6/P7/4K3 w - -", 22, 14, ""},
    // d4: chain 18/16, cand on relative rank 4 20/40 (c3 against c5). c5: iso 34/40.
    {"CandidateWhenSupportersMatchOpponents", "4k3/8/8/2p5/3P4/2P5/8/4K3 w - -", 72, 96, ""},
    // d4: chain 18/16 only (c3 against c5 and e5). c5: iso 34/40, e5: iso+open 51/60.
    {"NoCandidateWhenOutnumbered", "4k3/8/8/2p1p3/3P4/2P5/8/4K3 w - -", 103, 116, ""},
    // Pawns behind each other's front are passed for both sides.
    {"PassersOfBothColours", "4k3/8/8/4P3/3p4/8/8/4K3 w - -", 0, 0, "e5 d4"},
    // An enemy pawn on an adjacent file in front stops both from being passed.
    {"AdjacentEnemyInFrontStopsPasser", "4k3/8/5p2/4P3/8/8/8/4K3 w - -", 0, 0, ""},
};

class PawnsStructureTest : public PawnsTest, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(PawnsStructureTest, ScoresAndPassers) {
    const StructureCase& c = GetParam();
    const PawnRecord& record = probe(c.fen);
    EXPECT_EQ(record.structureMg, c.mg);
    EXPECT_EQ(record.structureEg, c.eg);
    EXPECT_EQ(record.passers, squareSet(c.passers));
}

// The colour-mirrored position is the same structure seen from the other side.
TEST_P(PawnsStructureTest, MirroredPositionSwapsTheColours) {
    const PawnRecord original = probe(GetParam().fen);
    Board flipped;
    flipped.setFlipped(board);
    const PawnRecord& mirrored = *probePawns(*cache, flipped);
    EXPECT_EQ(mirrored.structureMg, -original.structureMg);
    EXPECT_EQ(mirrored.structureEg, -original.structureEg);
    EXPECT_EQ(mirrored.passers, __builtin_bswap64(original.passers));
    for (Color c : {WHITE, BLACK}) {
        EXPECT_EQ(mirrored.kingsideStorm[c], original.kingsideStorm[opponent(c)]);
        EXPECT_EQ(mirrored.queensideStorm[c], original.queensideStorm[opponent(c)]);
        EXPECT_EQ(mirrored.pawnlessFiles[c], original.pawnlessFiles[opponent(c)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Pawns, PawnsStructureTest, ::testing::ValuesIn(STRUCTURE_CASES),
                         caseName<StructureCase>);

struct StormCase {
    const char* name;
    const char* fen;
    Color side;
    int kingside;
    int queenside;
};

// Open-wing values: no pawn on a, b, c gives 45 + 45 + 30 kingside; none on
// f, g, h gives 30 + 45 + 30 queenside.
const StormCase STORM_CASES[] = {
    // g5: 27, not raised by a pawn on its own file. Open a, b, c: 120; f, h: 60.
    {"KingsidePawnFacingOwnFileOnly", "4k3/8/6p1/6P1/8/8/8/4K3 w - -", WHITE, 147, 60},
    // g5: 27 + 13 + 6 = 46 with h6 in front on an adjacent file; the sum passes 127.
    {"KingsideGFileRaisedByHalfAndQuarter", "4k3/8/7p/6P1/8/8/8/4K3 w - -", WHITE, 166, 60},
    // f5: 18 + 4 = 22 with g6 in front on an adjacent file.
    {"KingsideFFileRaisedByQuarter", "4k3/8/6p1/5P2/8/8/8/4K3 w - -", WHITE, 142, 75},
    // h5: 27 + 13 = 40.
    {"KingsideHFileRaisedByHalf", "4k3/8/6p1/7P/8/8/8/4K3 w - -", WHITE, 160, 75},
    // h6 (relative h3): -18, a negative value is never raised.
    {"NegativeValueIsNotRaised", "4k3/8/7p/6P1/8/8/8/4K3 w - -", BLACK, 102, 75},
    // g4 (relative g5): 46 for black as for white.
    {"BlackUsesRelativeSquares", "4k3/8/8/8/6p1/7P/8/4K3 w - -", BLACK, 166, 60},
    // b5: 31 + 15 + 7 = 53; an enemy pawn on its own file counts on the queenside.
    {"QueensideBFileRaisedByOwnFileBlocker", "4k3/8/1p6/1P6/8/8/8/4K3 w - -", WHITE, 75, 158},
    // a5: 22 + 11 = 33 with b7 in front.
    {"QueensideAFileRaisedByHalf", "4k3/1p6/8/P7/8/8/8/4K3 w - -", WHITE, 75, 138},
    // c4: 22 with no enemy pawn in front: not raised.
    {"QueensidePawnWithoutEnemyIsNotRaised", "4k3/8/8/8/2P5/8/8/4K3 w - -", WHITE, 90, 127},
};

class PawnsStormTest : public PawnsTest, public ::testing::WithParamInterface<StormCase> {};

TEST_P(PawnsStormTest, WingStormValues) {
    const StormCase& c = GetParam();
    const PawnRecord& record = probe(c.fen);
    EXPECT_EQ(record.kingsideStorm[c.side], c.kingside);
    EXPECT_EQ(record.queensideStorm[c.side], c.queenside);
}

INSTANTIATE_TEST_SUITE_P(Pawns, PawnsStormTest, ::testing::ValuesIn(STORM_CASES), caseName<StormCase>);

class PawnsCacheTest : public PawnsTest {};

TEST_F(PawnsCacheTest, RepeatedProbeReturnsTheSameRecord) {
    const PawnRecord* first = &probe(START_FEN);
    const PawnRecord* again = &probe("r1bqkb1r/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/R1BQKB1R w KQkq -");
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->structureMg, 0);
}

// Two structures sharing a slot: each probe replaces the other's record.
TEST_F(PawnsCacheTest, CollidingStructureReplacesTheSlot) {
    std::string firstFen;
    std::string secondFen;
    std::vector<Key> slotOwner(PawnCache::ENTRY_COUNT, 0);
    std::vector<std::string> slotFen(PawnCache::ENTRY_COUNT);
    for (Square w = 8; w < 56 && secondFen.empty(); ++w) {
        for (Square b = 8; b < 56 && secondFen.empty(); ++b) {
            if (w == b) continue;
            const Key key = ZOBRIST_PIECE[WHITE][PAWN][w] ^ ZOBRIST_PIECE[BLACK][PAWN][b];
            const Key slot = key & (PawnCache::ENTRY_COUNT - 1);
            if (!slotFen[slot].empty() && slotOwner[slot] != key) {
                firstFen = slotFen[slot];
                secondFen = fenWithPawns({w}, {b});
            }
            slotOwner[slot] = key;
            slotFen[slot] = fenWithPawns({w}, {b});
        }
    }
    ASSERT_FALSE(secondFen.empty());

    const PawnRecord expected = probe(firstFen);
    const Key firstKey = board.pawnStructureKey;
    const PawnRecord* second = &probe(secondFen);
    EXPECT_EQ(second->key, board.pawnStructureKey);
    const PawnRecord* first = &probe(firstFen);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->key, firstKey);
    EXPECT_EQ(first->structureMg, expected.structureMg);
    EXPECT_EQ(first->structureEg, expected.structureEg);
    EXPECT_EQ(first->passers, expected.passers);
    EXPECT_EQ(first->kingsideStorm[WHITE], expected.kingsideStorm[WHITE]);
    EXPECT_EQ(first->queensideStorm[BLACK], expected.queensideStorm[BLACK]);
}

}  // namespace
