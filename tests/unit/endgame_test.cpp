#include "eval/endgame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "board_test_support.h"
#include "eval_test_support.h"

namespace {

class EndgameTest : public EngineTablesTest {};

struct EvaluatorCase {
    const char* name;
    const char* fen;  // white is the stronger side
    RulePair<Value> rule;
    Value expected;  // from the side to move's point of view
};

struct ScalerCase {
    const char* name;
    const char* fen;  // white is the stronger side
    RulePair<ScaleFactor> rule;
    ScaleFactor expected;
};

// Runs the white rule on the position and the black rule on its colour-mirrored
// image (which also swaps the side to move); both must give the same answer.
template <typename Result>
void expectBothColours(const char* fen, const RulePair<Result>& rule, Result expected) {
    const Board board = boardFromFen(fen);
    Board flipped{};
    flipped.setFlipped(board);
    EXPECT_EQ(rule.forStrong[WHITE]->apply(board), expected) << fen;
    EXPECT_EQ(rule.forStrong[BLACK]->apply(flipped), expected) << fen << " mirrored";
}

TEST_F(EndgameTest, EvaluatorsGiveTheirValueFromTheSideToMove) {
    const EvaluatorCase cases[] = {
        // 100 edge + 2517 queen + 60 proximity + 15000 known win.
        {"queen mates", "7k/8/8/8/3KQ3/8/8/8 w - -", bothSides<MatingMaterialEvaluator>(), 17677},
        {"queen mates, weaker side to move", "7k/8/8/8/3KQ3/8/8/8 b - -",
         bothSides<MatingMaterialEvaluator>(), -17677},
        {"pawn e4 drawn with white to move", "8/4k3/8/4K3/4P3/8/8/8 w - -", bothSides<PawnVsKingEvaluator>(),
         0},
        {"pawn e4 won with black to move", "8/4k3/8/4K3/4P3/8/8/8 b - -", bothSides<PawnVsKingEvaluator>(),
         -15260},
        {"pawn e5 won, white to move", "4k3/8/4K3/4P3/8/8/8/8 w - -", bothSides<PawnVsKingEvaluator>(),
         15261},
        {"pawn e5 won, black to move", "4k3/8/4K3/4P3/8/8/8/8 b - -", bothSides<PawnVsKingEvaluator>(),
         -15261},
        {"rook pawn with the king in the corner", "k7/8/8/8/PK6/8/8/8 w - -",
         bothSides<PawnVsKingEvaluator>(), 0},
        {"rook pawn with the king in the corner, black to move", "k7/8/8/8/PK6/8/8/8 b - -",
         bothSides<PawnVsKingEvaluator>(), 0},
        {"h-pawn with the king in the corner", "7k/8/8/8/6KP/8/8/8 b - -", bothSides<PawnVsKingEvaluator>(),
         0},
        // 1280 less the king's two steps to the pawn.
        {"rook with the king in front of the pawn", "7k/8/8/8/3p4/8/3K4/R7 w - -",
         bothSides<RookVsPawnEvaluator>(), 1278},
        {"rook with the king in front, black to move", "7k/8/8/8/3p4/8/3K4/R7 b - -",
         bothSides<RookVsPawnEvaluator>(), -1278},
        // Dark bishop: a1 is the mating corner (200) and the kings are two apart (100).
        {"bishop and knight, right corner", "8/8/8/8/8/1K6/8/k1BN4 w - -",
         bothSides<BishopKnightMateEvaluator>(), 15300},
        // Light bishop: h1 is its mating corner, a1 the wrong one (130).
        {"light bishop and knight, its corner", "8/8/8/8/8/5K2/8/3BN2k w - -",
         bothSides<BishopKnightMateEvaluator>(), 15300},
        {"light bishop and knight, wrong corner", "8/8/8/8/8/1K6/8/k2BN3 w - -",
         bothSides<BishopKnightMateEvaluator>(), 15230},
    };
    for (const EvaluatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectBothColours(c.fen, c.rule, c.expected);
    }
}

TEST_F(EndgameTest, ScalersRecogniseTheirShapes) {
    const ScalerCase cases[] = {
        // a8 is light, the bishop on e3 dark.
        {"a-pawn with the wrong bishop", "k7/8/8/P7/8/4B3/2K5/8 w - -", bothSides<BishopPawnsScaler>(), 0},
        {"a-pawn with the right bishop", "k7/8/8/P7/8/3B4/2K5/8 w - -", bothSides<BishopPawnsScaler>(),
         SCALE_UNSET},
        {"wrong bishop, king not yet in front", "8/8/8/P7/1k6/4B3/2K5/8 w - -",
         bothSides<BishopPawnsScaler>(), SCALE_UNSET},
        // Pawn on the sixth, king on the queening square, rook checking from the first rank.
        {"rook pawn on the sixth, defender to move", "4k3/1R6/4P3/2K5/8/8/8/r7 b - -",
         bothSides<RookPawnVsRookScaler>(), 0},
        {"rook pawn on the seventh, defender to move", "4k3/4P3/8/2K5/8/8/1R6/r7 b - -",
         bothSides<RookPawnVsRookScaler>(), 0},
        // The pawn on its fifth rank: opposite bishops hold.
        {"opposite bishops, pawn on the fifth", "8/1b5k/8/3P4/8/2K5/3B4/8 w - -",
         bothSides<BishopPawnVsBishopScaler>(), 0},
        {"same-coloured bishops, pawn on the fifth", "8/2b4k/8/3P4/8/2K5/3B4/8 w - -",
         bothSides<BishopPawnVsBishopScaler>(), SCALE_UNSET},
        {"king blockades the pawn", "7n/3k4/8/3P4/8/2K5/3B4/8 w - -", bothSides<BishopPawnVsKnightScaler>(),
         0},
        {"knight pawn on a7, king in the corner", "k7/P7/8/8/8/8/8/4K1N1 w - -",
         bothSides<KnightPawnVsKingScaler>(), 0},
        {"rook pawns, king in front of them", "8/8/k7/8/P7/P7/8/4K3 w - -", bothSides<PawnsVsKingScaler>(),
         0},
        {"rook pawns, king behind the front pawn", "8/8/8/P7/k7/P7/8/4K3 w - -",
         bothSides<PawnsVsKingScaler>(), SCALE_UNSET},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectBothColours(c.fen, c.rule, c.expected);
    }
}

// Set-up refuses pawns on the first or last rank, but a board assembled piece
// by piece can hold one; the bitbase has no entries for it, so it must never
// be looked up there.
Board handBuiltBoard(std::initializer_list<std::pair<Piece, const char*>> pieces) {
    Board board{};
    board.clearBoard();
    for (const auto& [piece, square] : pieces) board.putPiece(piece, squareAt(square));
    return board;
}

TEST_F(EndgameTest, PawnOutsideTheBitbaseRanksIsNeverWon) {
    for (const char* pawnSquare : {"a8", "a1", "e8", "e1"}) {
        SCOPED_TRACE(pawnSquare);
        const Board whitePawn =
            handBuiltBoard({{WHITE_KING, "e4"}, {WHITE_PAWN, pawnSquare}, {BLACK_KING, "c5"}});
        EXPECT_EQ(endgameRule<PawnVsKingEvaluator>[WHITE].apply(whitePawn), 0);
    }
    // Black's rook pawn on its last rank and a pawn on its first rank.
    for (const char* pawnSquare : {"a1", "h8"}) {
        SCOPED_TRACE(pawnSquare);
        const Board blackPawn = handBuiltBoard(
            {{WHITE_KING, "e4"}, {BLACK_PAWN, pawnSquare}, {BLACK_KING, "c5"}, {WHITE_PAWN, "h4"}});
        EXPECT_EQ(endgameRule<PawnVsPawnScaler>[BLACK].apply(blackPawn), SCALE_DRAW);
    }
}

TEST_F(EndgameTest, PawnVsPawnTrustsOnlyAWinningPawn) {
    // With black to move white's e4 pawn wins by the opposition; black's h7
    // pawn could never win against the white king.
    const Board board = boardFromFen("8/4k2p/8/4K3/4P3/8/8/8 b - -");
    EXPECT_EQ(endgameRule<PawnVsPawnScaler>[WHITE].apply(board), SCALE_UNSET);
    EXPECT_EQ(endgameRule<PawnVsPawnScaler>[BLACK].apply(board), SCALE_DRAW);
}

TEST_F(EndgameTest, EveryRuleKnowsItsSides) {
    EXPECT_EQ(endgameRule<PawnVsKingEvaluator>[WHITE].strongSide, WHITE);
    EXPECT_EQ(endgameRule<PawnVsKingEvaluator>[WHITE].weakSide, BLACK);
    EXPECT_EQ(endgameRule<RookPawnVsRookScaler>[BLACK].strongSide, BLACK);
    EXPECT_EQ(endgameRule<RookPawnVsRookScaler>[BLACK].weakSide, WHITE);
    EXPECT_EQ(evalMinorsDraw.apply(boardFromFen("k7/8/8/8/8/8/8/1NB1K3 w - -")), 0);
}

}  // namespace
