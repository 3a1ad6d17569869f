/*
 * Checks win-or-not verdicts for white king and pawn against black king, with the pawn on files a
 * to d. Fixed positions pin known results and exact numbers pin the index, while two sweeps over
 * pawn and king squares cover impossible positions and agreement between verdicts one move apart.
 * The last sweep takes its expectations from probeKpk itself, so a table without a single win
 * could satisfy much of it; the fixed positions anchor the real results.
 */
#include <gtest/gtest.h>

#include "board/bitboard.h"
#include "board_test_support.h"
#include "eval/kpk.h"

namespace {

// Distance 0 counts as touching, so this also rejects both kings on one square.
bool kingsTouch(Square a, Square b) { return chebyshevDistance(a, b) <= 1; }

class Kpk : public EngineTablesTest {};

TEST_F(Kpk, KnownPositions) {
    struct Case {
        const char* whiteKing;
        const char* pawn;
        const char* blackKing;
        bool whiteToMove;
        bool whiteWins;
        const char* what;
    };
    // The placement d5, d4, d7 appears with either side to move and opposite verdicts, so a lookup
    // that ignored the side to move would fail one of them.
    const Case cases[] = {
        {"a8", "a7", "c7", true, false, "white is stalemated"},
        {"d5", "d4", "d7", true, false, "black keeps the opposition"},
        {"d5", "d4", "d7", false, true, "black must give way"},
        {"d6", "d5", "d8", true, true, "king in front on the sixth rank"},
        {"d6", "d5", "d8", false, true, "king in front on the sixth rank"},
        {"a1", "c7", "g6", true, true, "promotion square out of reach"},
        {"b7", "c7", "d7", true, true, "promotion square defended"},
        {"h1", "b2", "b6", false, false, "black king catches the pawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(probeKpk(squareAt(c.whiteKing), squareAt(c.pawn), squareAt(c.blackKing), c.whiteToMove),
                  c.whiteWins);
    }
}

// Side to move is worth 1, the third argument 2, the first 128, the pawn's file 8192 and its rank,
// counted from the second, 4 x 8192.
TEST_F(Kpk, IndexFollowsTheDocumentedLayout) {
    EXPECT_EQ(kpkIndex(0, squareAt("a2"), 0, true), 0);
    EXPECT_EQ(kpkIndex(0, squareAt("a2"), 0, false), 1);
    EXPECT_EQ(kpkIndex(0, squareAt("a2"), 1, true), 2);
    EXPECT_EQ(kpkIndex(1, squareAt("a2"), 0, true), 128);
    EXPECT_EQ(kpkIndex(0, squareAt("b2"), 0, true), 8192);
    EXPECT_EQ(kpkIndex(0, squareAt("a3"), 0, true), 4 * 8192);
    // The top of the range: d7 is file 3, five ranks above a2, so (5 x 4 + 3) x 8192 + 63 x 128 +
    // 63 x 2 + 1 = 196607.
    EXPECT_EQ(kpkIndex(63, squareAt("d7"), 63, false), KPK_INDEX_COUNT - 1);
}

TEST_F(Kpk, ImpossiblePositionsAreNeverWins) {
    for (Square pawn = squareAt("a2"); pawn <= squareAt("h7"); ++pawn) {
        // Squares run rank by rank, so the loop also meets files e to h, for which the index has
        // no room.
        if (fileOf(pawn) > 3) continue;
        for (Square whiteKing = 0; whiteKing < 64; ++whiteKing) {
            for (Square blackKing = 0; blackKing < 64; ++blackKing) {
                const bool overlapping = whiteKing == pawn || blackKing == pawn || whiteKing == blackKing;
                const bool blackInCheckWithWhiteToMove =
                    (STEP_ATTACKS[WHITE_PAWN][pawn] & SQUARE_BIT[blackKing]) != 0;
                if (overlapping || kingsTouch(whiteKing, blackKing)) {
                    ASSERT_FALSE(probeKpk(whiteKing, pawn, blackKing, true));
                    ASSERT_FALSE(probeKpk(whiteKing, pawn, blackKing, false));
                }
                // Only white to move makes this impossible; with black to move it is an ordinary
                // check and may be a win.
                if (blackInCheckWithWhiteToMove) {
                    ASSERT_FALSE(probeKpk(whiteKing, pawn, blackKing, true));
                }
            }
        }
    }
}

// Independent check by the rules of chess: in every legal position the verdict
// agrees with the verdicts one move later. White wins when some move reaches a
// won position; black loses when it has moves and each of them (a capture of
// the pawn draws) reaches a won position. Promotions, with white to move and
// the pawn on the seventh rank, are judged by a rule of their own and skipped.
TEST_F(Kpk, EveryVerdictAgreesWithTheVerdictsOneMoveLater) {
    for (Square pawn = squareAt("a2"); pawn <= squareAt("h7"); ++pawn) {
        if (fileOf(pawn) > 3) continue;
        const Bitboard pawnAttacks = STEP_ATTACKS[WHITE_PAWN][pawn];
        for (Square whiteKing = 0; whiteKing < 64; ++whiteKing) {
            for (Square blackKing = 0; blackKing < 64; ++blackKing) {
                if (whiteKing == pawn || blackKing == pawn || kingsTouch(whiteKing, blackKing)) continue;

                // Rank indexes start at 0, so this stops at the sixth rank, and a push never
                // promotes.
                if (!(pawnAttacks & SQUARE_BIT[blackKing]) && rankOf(pawn) < 6) {
                    bool someMoveWins = false;
                    for (Bitboard moves = STEP_ATTACKS[WHITE_KING][whiteKing]; moves;) {
                        const Square to = popLowestSquare(moves);
                        if (to != pawn && !kingsTouch(to, blackKing))
                            someMoveWins |= probeKpk(to, pawn, blackKing, false);
                    }
                    const Square push = pawn + 8;
                    if (push != whiteKing && push != blackKing) {
                        someMoveWins |= probeKpk(whiteKing, push, blackKing, false);
                        const Square doublePush = push + 8;
                        // Nested in the single push because a pawn cannot jump over a king
                        // standing in front of it.
                        if (rankOf(pawn) == 1 && doublePush != whiteKing && doublePush != blackKing)
                            someMoveWins |= probeKpk(whiteKing, doublePush, blackKing, false);
                    }
                    ASSERT_EQ(probeKpk(whiteKing, pawn, blackKing, true), someMoveWins)
                        << whiteKing << " " << pawn << " " << blackKing;
                }

                bool hasMove = false;
                bool everyMoveLoses = true;
                for (Bitboard moves = STEP_ATTACKS[BLACK_KING][blackKing]; moves;) {
                    const Square to = popLowestSquare(moves);
                    if (kingsTouch(to, whiteKing) || (pawnAttacks & SQUARE_BIT[to])) continue;
                    hasMove = true;
                    // Capturing the pawn makes this false without probing a king on the pawn's
                    // square; a defended pawn was already skipped because its square touches the
                    // white king.
                    everyMoveLoses &= to != pawn && probeKpk(whiteKing, pawn, to, true);
                }
                // Without a move everyMoveLoses is still true, so mate must be told from
                // stalemate: only a check by the pawn makes it a win.
                const bool checkmated = !hasMove && (pawnAttacks & SQUARE_BIT[blackKing]);
                ASSERT_EQ(probeKpk(whiteKing, pawn, blackKing, false), hasMove ? everyMoveLoses : checkmated)
                    << whiteKing << " " << pawn << " " << blackKing;
            }
        }
    }
}

}  // namespace
