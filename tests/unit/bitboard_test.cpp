/*
 * Checks the engine's precomputed bitboard tables in two ways: against short square lists that can
 * be verified by eye on a board, and against slower computations or relations between the tables
 * themselves. The sliding attacks get the heaviest treatment, since the indexed lookups must agree
 * with a plain ray walk for every blocker pattern they can be asked about. Tests on tables filled
 * at run time go through fixtures derived from EngineTablesTest, while the bit primitives and
 * constant masks use plain tests. Squares count from a1 = 0 along the rank to h8 = 63, so a step
 * of one rank is 8.
 */
#include "board/bitboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "board_test_support.h"

namespace {

// Reference slider attacks: walk each (file, rank) direction up to the edge or
// the first occupied square.
Bitboard walkedAttacks(Square s, Bitboard occupied, const std::vector<std::pair<int, int>>& steps) {
    Bitboard attacks = 0;
    for (const auto& [fileStep, rankStep] : steps) {
        // Starting one step away keeps the slider's own square out of the result and makes a bit
        // set there in occupied irrelevant.
        int file = fileOf(s) + fileStep;
        int rank = rankOf(s) + rankStep;
        // File and rank are bounded separately because a walk on the square number alone would
        // wrap: one step east of h1 (7) would be a2 (8).
        while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
            const Bitboard target = 1ULL << makeSquare(file, rank);
            // The target is added before the blocker test, so the first occupied square counts as
            // attacked whatever the colour of its piece. Filtering out own pieces is left to the
            // caller.
            attacks |= target;
            if (occupied & target) break;
            file += fileStep;
            rank += rankStep;
        }
    }
    return attacks;
}

Bitboard walkedRookAttacks(Square s, Bitboard occupied) {
    return walkedAttacks(s, occupied, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}});
}

Bitboard walkedBishopAttacks(Square s, Bitboard occupied) {
    return walkedAttacks(s, occupied, {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}});
}

class BitboardTables : public EngineTablesTest {};

// The empty subclasses give each topic its own suite name, so one group can be picked with a test
// filter while all share the same set-up.
class BitboardDirectionTest : public BitboardTables {};
class BitboardStepTest : public BitboardTables {};
class BitboardPawnMaskTest : public BitboardTables {};
class BitboardSliderTest : public BitboardTables {};
class BitboardMagicLayoutTest : public BitboardTables {};
class BitboardInitTest : public BitboardTables {};

// ---------------------------------------------------------------- directions

TEST_F(BitboardDirectionTest, DirectionIndexOfNamedPairs) {
    struct Case {
        const char* from;
        const char* to;
        int direction;
    };
    // Directions come in opposite pairs: 0 east, 1 west, 2 north, 3 south, 4 north-east, 5
    // south-west, 6 north-west, 7 south-east. The value 8 means that the squares share no line or
    // are the same square.
    const Case cases[] = {
        {"e4", "h4", 0},
        {"e4", "a4", 1},
        {"e4", "e8", 2},
        {"e4", "e1", 3},
        {"e4", "h7", 4},
        {"e4", "b1", 5},
        {"e4", "a8", 6},
        {"e4", "h1", 7},
        {"a1", "h8", 4},
        {"h8", "a1", 5},
        {"e4", "e4", 8},
        {"a1", "b3", 8},
        // Squares that follow each other in square order but wrap across the board edge.
        {"h1", "a2", 8},
        {"a2", "h1", 8},
        {"h4", "a5", 8},
        {"a5", "h4", 8},
        {"h2", "a2", 1},
    };
    for (const Case& c : cases) {
        const Square from = squareAt(c.from);
        const Square to = squareAt(c.to);
        // The table entries are bytes, which GoogleTest would print as characters; widening to int
        // makes a failure show the number.
        EXPECT_EQ(int{DIRECTION_INDEX[from][to]}, c.direction) << c.from << "-" << c.to;
        // Dropping the low bit merges opposite directions into one line: 4 and 5 both give 2, 6
        // and 7 both give 3, and the no-line value 8 gives 4.
        EXPECT_EQ(int{LINE_CLASS[from][to]}, c.direction >> 1) << c.from << "-" << c.to;
    }
    EXPECT_EQ(int{LINE_CLASS[squareAt("a1")][squareAt("h8")]}, 2);
}

TEST_F(BitboardDirectionTest, DirectionIndexAgreesWithRays) {
    for (Square from = 0; from < 64; ++from) {
        for (Square to = 0; to < 64; ++to) {
            const int direction = DIRECTION_INDEX[from][to];
            // Exactly one ray may contain the target, the one the index names. For an unaligned
            // pair the index is 8, which equals no ray number, so every ray has to miss the
            // target.
            for (int d = 0; d < DIRECTION_COUNT; ++d)
                EXPECT_EQ((RAY_MASK[from][d] >> to) & 1, d == direction ? 1u : 0u) << from << "->" << to;
            // The way back is the opposite direction of the same line.
            if (direction != NO_DIRECTION) {
                // Flipping the low bit swaps the members of a pair, as in 4 ^ 1 = 5. The guard is
                // needed because 8 has no partner: 8 ^ 1 would be 9.
                EXPECT_EQ(int{DIRECTION_INDEX[to][from]}, direction ^ 1);
            }
        }
    }
}

TEST_F(BitboardDirectionTest, RaysStopAtTheEdge) {
    // A ray excludes its origin and includes the edge square it ends on, so a1 going east starts
    // at b1 and runs through h1, while a1 going west is empty.
    EXPECT_EQ(RAY_MASK[squareAt("a1")][0], squareSet("b1 c1 d1 e1 f1 g1 h1"));
    EXPECT_EQ(RAY_MASK[squareAt("a1")][1], 0u);
    EXPECT_EQ(RAY_MASK[squareAt("h3")][4], squareSet(""));
    EXPECT_EQ(RAY_MASK[squareAt("h3")][6], squareSet("g4 f5 e6 d7 c8"));
    EXPECT_EQ(RAY_MASK[squareAt("c6")][7], squareSet("d5 e4 f3 g2 h1"));
    EXPECT_EQ(RAY_MASK[squareAt("d2")][3], squareSet("d1"));
}

TEST_F(BitboardDirectionTest, BetweenMaskOfNamedPairs) {
    struct Case {
        const char* a;
        const char* b;
        const char* between;
    };
    const Case cases[] = {
        {"a1", "h8", "b2 c3 d4 e5 f6 g7"},
        {"a1", "b3", ""},
        {"e1", "e2", ""},
        {"e4", "e4", ""},
        {"a1", "h1", "b1 c1 d1 e1 f1 g1"},
        {"h1", "a8", "g2 f3 e4 d5 c6 b7"},
        {"e8", "e1", "e7 e6 e5 e4 e3 e2"},
        {"h4", "a5", ""},
    };
    for (const Case& c : cases) {
        const Square a = squareAt(c.a);
        const Square b = squareAt(c.b);
        // Both lookup orders are checked because the mask must not depend on which end is named
        // first.
        EXPECT_EQ(BETWEEN_MASK[a][b], squareSet(c.between)) << c.a << "-" << c.b;
        EXPECT_EQ(BETWEEN_MASK[b][a], squareSet(c.between)) << c.b << "-" << c.a;
    }
}

TEST_F(BitboardDirectionTest, BetweenMaskIsWhereTheTwoRaysMeet) {
    for (Square a = 0; a < 64; ++a) {
        for (Square b = 0; b < 64; ++b) {
            const int direction = DIRECTION_INDEX[a][b];
            // The ray from a towards b runs on past b, and the ray back runs on past a, so they
            // overlap only strictly between the two. For a1 and d1, b1 to h1 meets c1 b1 a1 in b1
            // c1. The condition also keeps the no-line value 8 from being used as a ray index.
            const Bitboard expected =
                direction == NO_DIRECTION ? 0 : RAY_MASK[a][direction] & RAY_MASK[b][direction ^ 1];
            EXPECT_EQ(BETWEEN_MASK[a][b], expected) << a << "-" << b;
        }
    }
}

// A piece pinned to the king lies on the same line as any attacker on that line.
TEST_F(BitboardDirectionTest, LineClassTellsWhetherTwoSquaresShareALineThroughTheKing) {
    const Square king = squareAt("d4");
    // f6 and a1 lie on opposite sides of d4 yet get the same class, since the class forgets which
    // way along the line one looks. a7 is on the other diagonal through d4, so it must differ.
    EXPECT_EQ(LINE_CLASS[squareAt("f6")][king], LINE_CLASS[squareAt("a1")][king]);
    EXPECT_EQ(LINE_CLASS[squareAt("d8")][king], LINE_CLASS[squareAt("d1")][king]);
    EXPECT_NE(LINE_CLASS[squareAt("f6")][king], LINE_CLASS[squareAt("a7")][king]);
    EXPECT_NE(LINE_CLASS[squareAt("a4")][king], LINE_CLASS[squareAt("d1")][king]);
}

// ---------------------------------------------------------------- step attacks

TEST_F(BitboardStepTest, NamedPatterns) {
    struct Case {
        Piece piece;
        const char* square;
        const char* attacks;
    };
    // Sliders have rows here too, holding just the first step in each of their directions. Pawn
    // rows hold captures, not pushes, and are empty on the last rank, where a pawn has nowhere
    // left to go.
    const Case cases[] = {
        {WHITE_KNIGHT, "a1", "b3 c2"},
        {BLACK_KNIGHT, "h8", "g6 f7"},
        {WHITE_KNIGHT, "e4", "d6 f6 c5 g5 c3 g3 d2 f2"},
        {BLACK_KNIGHT, "h3", "g1 f2 f4 g5"},
        {WHITE_PAWN, "h2", "g3"},
        {WHITE_PAWN, "a2", "b3"},
        {WHITE_PAWN, "e4", "d5 f5"},
        {WHITE_PAWN, "a8", ""},
        {BLACK_PAWN, "a7", "b6"},
        {BLACK_PAWN, "h7", "g6"},
        {BLACK_PAWN, "e1", ""},
        {WHITE_KING, "a1", "a2 b1 b2"},
        {BLACK_KING, "h8", "g8 g7 h7"},
        {WHITE_QUEEN, "h4", "g3 g4 g5 h3 h5"},
        {BLACK_BISHOP, "a1", "b2"},
        {WHITE_BISHOP, "h5", "g4 g6"},
        {BLACK_ROOK, "a8", "a7 b8"},
        {WHITE_ROOK, "e4", "e3 e5 d4 f4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(STEP_ATTACKS[c.piece][squareAt(c.square)], squareSet(c.attacks))
            << "piece " << c.piece << " on " << c.square;
}

TEST_F(BitboardStepTest, CodesWithoutAPieceAttackNothing) {
    // The table has sixteen rows for twelve pieces. The four leftover codes must read as empty
    // sets, so that looking one up adds no attacks.
    for (const Piece code : {0, 7, 8, 15})
        for (Square s = 0; s < 64; ++s) EXPECT_EQ(STEP_ATTACKS[code][s], 0u) << code << " " << s;
}

// The attack queries find pawn attackers of a square by looking up the other
// colour's pawn pattern from that square.
TEST_F(BitboardStepTest, PawnPatternsMirrorEachOther) {
    // A white pawn on e4 attacks d5 exactly when a black pawn on d5 attacks e4. All 4096 pairs are
    // tried, so edge files and last ranks are covered as well.
    for (Square s = 0; s < 64; ++s)
        for (Square t = 0; t < 64; ++t)
            EXPECT_EQ((STEP_ATTACKS[WHITE_PAWN][s] >> t) & 1, (STEP_ATTACKS[BLACK_PAWN][t] >> s) & 1)
                << s << " " << t;
}

TEST_F(BitboardStepTest, BothColoursShareThePieceRows) {
    // The loop starts at KNIGHT because pawns are the one type whose pattern depends on colour.
    for (PieceType type = KNIGHT; type <= KING; ++type)
        for (Square s = 0; s < 64; ++s)
            EXPECT_EQ(STEP_ATTACKS[makePiece(WHITE, type)][s], STEP_ATTACKS[makePiece(BLACK, type)][s]);
}

// ---------------------------------------------------------------- pawn masks

TEST_F(BitboardPawnMaskTest, NamedMasks) {
    // The mask covers the pawn's own file and its neighbours on every rank still ahead: three
    // files by four ranks from e4, two files for an edge pawn. Ahead means towards rank 1 for
    // black, and on the last rank the mask is empty.
    EXPECT_EQ(PASSED_PAWN_MASK[WHITE][squareAt("e4")], squareSet("d5 e5 f5 d6 e6 f6 d7 e7 f7 d8 e8 f8"));
    EXPECT_EQ(PASSED_PAWN_MASK[WHITE][squareAt("h7")], squareSet("g8 h8"));
    EXPECT_EQ(PASSED_PAWN_MASK[BLACK][squareAt("a3")], squareSet("a2 b2 a1 b1"));
    EXPECT_EQ(PASSED_PAWN_MASK[WHITE][squareAt("c8")], 0u);
    EXPECT_EQ(PASSED_PAWN_MASK[BLACK][squareAt("c1")], 0u);
    EXPECT_EQ(PAWN_ATTACK_SPAN[BLACK][squareAt("a5")], squareSet("b4 b3 b2 b1"));
    EXPECT_EQ(PAWN_ATTACK_SPAN[WHITE][squareAt("e6")], squareSet("d7 f7 d8 f8"));
    EXPECT_EQ(PAWN_ATTACK_SPAN[WHITE][squareAt("h8")], 0u);
}

TEST_F(BitboardPawnMaskTest, AttackSpanIsThePassedMaskWithoutTheOwnFile) {
    // From e6, white's passed mask is d7 e7 f7 d8 e8 f8; removing the e-file leaves d7 f7 d8 f8.
    for (Color c : {WHITE, BLACK})
        for (Square s = 0; s < 64; ++s)
            EXPECT_EQ(PAWN_ATTACK_SPAN[c][s], PASSED_PAWN_MASK[c][s] & ~FILE_MASK[fileOf(s)]);
}

// ---------------------------------------------------------------- sliders

TEST_F(BitboardSliderTest, NamedPositions) {
    EXPECT_EQ(rookAttacks(squareAt("a1"), squareSet("a4 d1")), squareSet("a2 a3 a4 b1 c1 d1"));
    // Pieces behind the first blocker and on the rook's own square change nothing.
    EXPECT_EQ(rookAttacks(squareAt("a1"), squareSet("a1 a4 a5 d1 e1 h8")), squareSet("a2 a3 a4 b1 c1 d1"));
    // Each diagonal ends differently: f6 and b2 block theirs, a7 is a blocker that sits on the
    // edge, and the way to g1 is open.
    EXPECT_EQ(bishopAttacks(squareAt("d4"), squareSet("f6 b2 a7")),
              squareSet("e5 f6 c3 b2 c5 b6 a7 e3 f2 g1"));
    EXPECT_EQ(queenAttacks(squareAt("h8"), squareSet("h7 g7 g8")), squareSet("h7 g7 g8"));
}

TEST_F(BitboardSliderTest, EveryMaskSubsetOnEverySquareMatchesTheRayWalk) {
    for (Square s = 0; s < 64; ++s) {
        // The exit test sits at the bottom because the empty set is both the first subset to check
        // and the value that marks the end of the cycle.
        for (Bitboard occupied = 0;;) {
            ASSERT_EQ(rookAttacks(s, occupied), walkedRookAttacks(s, occupied)) << s << " " << occupied;
            // Subtracting the mask and masking again steps to the next subset of its bits. With
            // mask 101 the values run 000, 001, 100, 101 and then 000 again, so each subset
            // appears once. A corner rook has 12 mask bits and so 4096 subsets.
            occupied = (occupied - ROOK_MASK[s]) & ROOK_MASK[s];
            if (occupied == 0) break;
        }
        for (Bitboard occupied = 0;;) {
            ASSERT_EQ(bishopAttacks(s, occupied), walkedBishopAttacks(s, occupied)) << s << " " << occupied;
            occupied = (occupied - BISHOP_MASK[s]) & BISHOP_MASK[s];
            if (occupied == 0) break;
        }
    }
}

TEST_F(BitboardSliderTest, RandomBoardsMatchTheRayWalk) {
    // The fixed seed gives the same boards on every run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        // Sparse and dense boards both occur in play.
        const Bitboard occupied = round % 2 ? random() & random() : random() | random();
        for (Square s = 0; s < 64; ++s) {
            ASSERT_EQ(rookAttacks(s, occupied), walkedRookAttacks(s, occupied)) << s << " " << occupied;
            ASSERT_EQ(bishopAttacks(s, occupied), walkedBishopAttacks(s, occupied)) << s << " " << occupied;
            ASSERT_EQ(queenAttacks(s, occupied),
                      walkedRookAttacks(s, occupied) | walkedBishopAttacks(s, occupied));
        }
    }
}

TEST_F(BitboardSliderTest, EmptyBoardAttacks) {
    EXPECT_EQ(ROOK_EMPTY_ATTACKS[squareAt("a1")], squareSet("a2 a3 a4 a5 a6 a7 a8 b1 c1 d1 e1 f1 g1 h1"));
    EXPECT_EQ(BISHOP_EMPTY_ATTACKS[squareAt("c1")], squareSet("b2 a3 d2 e3 f4 g5 h6"));
    for (Square s = 0; s < 64; ++s) {
        // An unobstructed rook reaches 7 squares on its file and 7 on its rank from anywhere. A
        // bishop's count varies with the square, so it is compared with the walk instead.
        EXPECT_EQ(countBits(ROOK_EMPTY_ATTACKS[s]), 14);
        EXPECT_EQ(QUEEN_EMPTY_ATTACKS[s], ROOK_EMPTY_ATTACKS[s] | BISHOP_EMPTY_ATTACKS[s]);
        EXPECT_EQ(BISHOP_EMPTY_ATTACKS[s], walkedBishopAttacks(s, 0));
    }
}

// ---------------------------------------------------------------- magic layout

TEST_F(BitboardMagicLayoutTest, MasksLeaveOutTheEdgeSquares) {
    // A piece on the last square of a ray cannot change the attack set, because that square is
    // reached either way. Leaving it out halves the table block. Squares such as b1 stay in for
    // a1, since the rook travels along that edge.
    EXPECT_EQ(ROOK_MASK[squareAt("a1")], squareSet("a2 a3 a4 a5 a6 a7 b1 c1 d1 e1 f1 g1"));
    EXPECT_EQ(ROOK_MASK[squareAt("e4")], squareSet("e2 e3 e5 e6 e7 b4 c4 d4 f4 g4"));
    EXPECT_EQ(ROOK_MASK[squareAt("h5")], squareSet("h2 h3 h4 h6 h7 b5 c5 d5 e5 f5 g5"));
    EXPECT_EQ(BISHOP_MASK[squareAt("a1")], squareSet("b2 c3 d4 e5 f6 g7"));
    EXPECT_EQ(BISHOP_MASK[squareAt("d4")], squareSet("c3 b2 e5 f6 g7 c5 b6 e3 f2"));
    EXPECT_EQ(BISHOP_MASK[squareAt("b8")], squareSet("c7 d6 e5 f4 g3"));
}

TEST_F(BitboardMagicLayoutTest, IndexBitsPerSquare) {
    // [rank 8 .. rank 1][file a .. h], as the board is drawn.
    const int rookBits[8][8] = {{12, 11, 11, 11, 11, 11, 11, 12}, {11, 10, 10, 10, 10, 10, 10, 11},
                                {11, 10, 10, 10, 10, 10, 10, 11}, {11, 10, 10, 10, 10, 10, 10, 11},
                                {11, 10, 10, 10, 10, 10, 10, 11}, {11, 10, 10, 10, 10, 10, 10, 11},
                                {11, 10, 10, 10, 10, 10, 10, 11}, {12, 11, 11, 11, 11, 11, 11, 12}};
    const int bishopBits[8][8] = {{6, 5, 5, 5, 5, 5, 5, 6}, {5, 5, 5, 5, 5, 5, 5, 5},
                                  {5, 5, 7, 7, 7, 7, 5, 5}, {5, 5, 7, 9, 9, 7, 5, 5},
                                  {5, 5, 7, 9, 9, 7, 5, 5}, {5, 5, 7, 7, 7, 7, 5, 5},
                                  {5, 5, 5, 5, 5, 5, 5, 5}, {6, 5, 5, 5, 5, 5, 5, 6}};
    for (Square s = 0; s < 64; ++s) {
        // The arrays list rank 8 first, so the rank is flipped: a1 reads row 7, column 0.
        const int row = 7 - rankOf(s);
        // The shift keeps just the top index bits of a 64-bit product: 12 bits on a1 mean a shift
        // of 52.
        EXPECT_EQ(ROOK_SHIFT[s], 64 - rookBits[row][fileOf(s)]) << s;
        EXPECT_EQ(BISHOP_SHIFT[s], 64 - bishopBits[row][fileOf(s)]) << s;
        EXPECT_EQ(countBits(ROOK_MASK[s]), rookBits[row][fileOf(s)]) << s;
        EXPECT_EQ(countBits(BISHOP_MASK[s]), bishopBits[row][fileOf(s)]) << s;
    }
}

TEST_F(BitboardMagicLayoutTest, BlocksFollowEachOtherInSquareOrderAndFillTheTables) {
    EXPECT_EQ(ROOK_OFFSET[0], 0);
    EXPECT_EQ(BISHOP_OFFSET[0], 0);
    for (Square s = 1; s < 64; ++s) {
        // A square with n index bits owns 2^n entries. With 12 bits on a1 its block has 4096
        // entries, so b1's block starts at 4096.
        EXPECT_EQ(ROOK_OFFSET[s], ROOK_OFFSET[s - 1] + (1 << (64 - ROOK_SHIFT[s - 1]))) << s;
        EXPECT_EQ(BISHOP_OFFSET[s], BISHOP_OFFSET[s - 1] + (1 << (64 - BISHOP_SHIFT[s - 1]))) << s;
    }
    // The last block must end exactly at the table size, leaving neither a gap nor an overrun.
    EXPECT_EQ(ROOK_OFFSET[63] + (1 << (64 - ROOK_SHIFT[63])), ROOK_TABLE_SIZE);
    EXPECT_EQ(BISHOP_OFFSET[63] + (1 << (64 - BISHOP_SHIFT[63])), BISHOP_TABLE_SIZE);
    // The rook total is 4 * 4096 + 24 * 2048 + 36 * 1024 = 102400. The bishop total is 4 * 64 + 44
    // * 32 + 12 * 128 + 4 * 512 = 5248.
    EXPECT_EQ(ROOK_TABLE_SIZE, 102400);
    EXPECT_EQ(BISHOP_TABLE_SIZE, 5248);
}

// ---------------------------------------------------------------- bit primitives

TEST(BitboardPrimitiveTest, LowestSquare) {
    EXPECT_EQ(lowestSquare(1ULL << 63), 63);
    EXPECT_EQ(lowestSquare(squareSet("b1 h8")), 1);
    EXPECT_EQ(lowestSquare(~0ULL), 0);
    // Shifting all ones left by s clears the bits below s, so s itself is the lowest one left,
    // with every higher bit set as noise.
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(lowestSquare(~0ULL << s), s);
}

TEST(BitboardPrimitiveTest, PopLowestSquareVisitsEverySquareInOrder) {
    // The names are out of order on purpose: the pops must come back ascending. Each pop also
    // clears its bit in the set, which is what ends the loop.
    Bitboard set = squareSet("h8 a1 e4 c2 h1");
    std::vector<Square> visited;
    while (set) visited.push_back(popLowestSquare(set));
    EXPECT_EQ(visited, (std::vector<Square>{0, 7, 10, 28, 63}));
}

TEST(BitboardPrimitiveTest, CountBits) {
    EXPECT_EQ(countBits(0), 0);
    EXPECT_EQ(countBits(~0ULL), 64);
    EXPECT_EQ(countBits(squareSet("a1 h8")), 2);
    EXPECT_EQ(countBits(SQUARE_SHADE_MASK[0]), 32);
    EXPECT_EQ(countBits(0x8000000000000000ULL), 1);
}

// ---------------------------------------------------------------- constant masks

TEST(BitboardConstantMaskTest, ShadeOfASquare) {
    const auto shade = [](const char* name) {
        const Square s = squareAt(name);
        // The low bit of s is the parity of the file and s >> 3 is the rank, so the sum's low bit
        // is the parity of file plus rank. For h1 that is 7 + 0, odd; for h8 it is 63 + 7, even
        // like a1.
        return SQUARE_SHADE_MASK[(s + (s >> 3)) & 1];
    };
    EXPECT_EQ(shade("a1"), SQUARE_SHADE_MASK[0]);
    EXPECT_TRUE(shade("a1") & squareSet("h8 c1 e5"));
    EXPECT_FALSE(shade("a1") & squareSet("h1 a8 d1 e4"));
    EXPECT_EQ(shade("a1") | shade("h1"), ~0ULL);
}

TEST(BitboardConstantMaskTest, RanksAheadAndRelativeRanks) {
    EXPECT_EQ(RANKS_AHEAD_MASK[WHITE][7], 0u);
    EXPECT_EQ(RANKS_AHEAD_MASK[BLACK][0], 0u);
    // This table is indexed by the real rank for both colours, whereas RELATIVE_RANK_MASK counts
    // from the colour's own side, making black's rank index 1 the real index 6.
    EXPECT_EQ(RANKS_AHEAD_MASK[WHITE][5], RANK_MASK[6] | RANK_MASK[7]);
    EXPECT_EQ(RANKS_AHEAD_MASK[BLACK][2], RANK_MASK[0] | RANK_MASK[1]);
    EXPECT_EQ(RELATIVE_RANK_MASK[BLACK][1], RANK_MASK[6]);
    EXPECT_EQ(ADJACENT_FILES_MASK[0], FILE_MASK[1]);
    EXPECT_EQ(FILE_AND_ADJACENT_MASK[7], FILE_MASK[6] | FILE_MASK[7]);
}

// ---------------------------------------------------------------- initialisation

// Several test suites and the program may each initialise the tables; doing it
// again must leave them as they were.
TEST_F(BitboardInitTest, RepeatedInitialisationRebuildsTheSameTables) {
    // The slider tables are copied into vectors because the rook table alone takes 800 KiB, a lot
    // for the stack.
    std::vector<Bitboard> rookTable(ROOK_TABLE, ROOK_TABLE + ROOK_TABLE_SIZE);
    std::vector<Bitboard> bishopTable(BISHOP_TABLE, BISHOP_TABLE + BISHOP_TABLE_SIZE);
    uint8_t directions[64][64];
    Bitboard between[64][64];
    Bitboard steps[16][64];
    Bitboard rays[64][8];
    // Sizes are taken from the local copies, so their dimensions have to be kept equal to those of
    // the engine's tables.
    std::memcpy(directions, DIRECTION_INDEX, sizeof directions);
    std::memcpy(between, BETWEEN_MASK, sizeof between);
    std::memcpy(steps, STEP_ATTACKS, sizeof steps);
    std::memcpy(rays, RAY_MASK, sizeof rays);

    initDirections();
    initBitboards();

    EXPECT_EQ(std::memcmp(directions, DIRECTION_INDEX, sizeof directions), 0);
    EXPECT_EQ(std::memcmp(between, BETWEEN_MASK, sizeof between), 0);
    EXPECT_EQ(std::memcmp(steps, STEP_ATTACKS, sizeof steps), 0);
    EXPECT_EQ(std::memcmp(rays, RAY_MASK, sizeof rays), 0);
    EXPECT_EQ(rookTable, std::vector<Bitboard>(ROOK_TABLE, ROOK_TABLE + ROOK_TABLE_SIZE));
    EXPECT_EQ(bishopTable, std::vector<Bitboard>(BISHOP_TABLE, BISHOP_TABLE + BISHOP_TABLE_SIZE));
}

}  // namespace
