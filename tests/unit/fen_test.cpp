#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board_consistency.h"
#include "board_test_support.h"

namespace {

constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// What a set-up answered: whether it took the text and the line the command
// loop prints for a refusal (empty when accepted).
struct FenOutcome {
    bool accepted;
    std::string output;
};

FenOutcome setFenCapturingOutput(Board& board, std::string_view fen, bool chess960 = false) {
    std::string error;
    const bool accepted = board.setFromFen(fen, chess960, error);
    return {accepted, accepted ? std::string() : error + "\n"};
}

class FenTest : public EngineTablesTest {};
class FenErrorTest : public EngineTablesTest {};
class FenRefusalTest : public EngineTablesTest {};
class FenFuzzTest : public EngineTablesTest {};

// ------------------------------------------------------------------ reading

TEST_F(FenTest, StartPositionFigures) {
    const Board board = boardFromFen(START_FEN);
    EXPECT_EQ(board.castlingFlags, 15);
    EXPECT_EQ(board.enPassantTarget, NO_SQUARE);
    EXPECT_EQ(board.pieceMaterial[WHITE], 8371);
    EXPECT_EQ(board.pieceMaterial[BLACK], 8371);
    EXPECT_EQ(board.toMove, WHITE);
    EXPECT_EQ(board.reversibleCount, 0);
    EXPECT_EQ(board.trailLength, 0);
    EXPECT_EQ(board.checkingPieces, 0u);
    EXPECT_EQ(board.kingSquareOf[WHITE], squareAt("e1"));
    EXPECT_EQ(board.kingSquareOf[BLACK], squareAt("e8"));
    EXPECT_EQ(board.toFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_TRUE(boardIsConsistent(board));
}

// Move generation walks the piece lists in order, so the order in which the
// reader places the pieces (rank 8 first, files a to h) is part of the result.
TEST_F(FenTest, PieceListsFollowReadingOrder) {
    const Board board = boardFromFen("r3k2r/pp6/8/8/8/8/1P4PP/R3K2R w KQkq - 0 1");
    auto list = [&](Color c, PieceType t) {
        return std::vector<Square>(board.pieceSquares[c][t],
                                   board.pieceSquares[c][t] + board.pieceTally[c][t]);
    };
    EXPECT_EQ(list(BLACK, ROOK), (std::vector<Square>{squareAt("a8"), squareAt("h8")}));
    EXPECT_EQ(list(BLACK, PAWN), (std::vector<Square>{squareAt("a7"), squareAt("b7")}));
    EXPECT_EQ(list(WHITE, PAWN), (std::vector<Square>{squareAt("b2"), squareAt("g2"), squareAt("h2")}));
    EXPECT_EQ(list(WHITE, ROOK), (std::vector<Square>{squareAt("a1"), squareAt("h1")}));
}

TEST_F(FenTest, CheckersOfTheSideToMoveAreFound) {
    const Board board = boardFromFen("4k3/8/8/8/1b6/8/3P4/r3K2N w - - 0 1");
    EXPECT_EQ(board.checkingPieces, SQUARE_BIT[squareAt("a1")]);
    EXPECT_TRUE(boardIsConsistent(board));
}

TEST_F(FenTest, Chess960LettersSetTheCastlingFiles) {
    const Board board = boardFromFen("rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1");
    EXPECT_EQ(board.castleKingFile, 1);
    EXPECT_EQ(board.castleLongRookFile, 0);
    EXPECT_EQ(board.castleShortRookFile, 7);
    EXPECT_EQ(board.castlingFlags, 15);
    // The standard letters are written back, whatever the files.
    EXPECT_EQ(board.toFen(), "rk5r/8/8/8/8/8/8/RK5R w KQkq -");
    EXPECT_TRUE(boardIsConsistent(board));
}

// In Chess960 "KQkq" name the outermost rook on each wing, wherever the king
// stands on b..g; the same text read as standard chess keeps the standard
// files and drops what they do not fit.
TEST_F(FenTest, Chess960ReadsKQkqAsTheOutermostRooks) {
    struct Case {
        const char* fen;
        int chess960Flags;
        File kingFile;
        File shortRookFile;
        File longRookFile;
        int standardFlags;
    };
    const Case cases[] = {
        {"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1", 15, FILE_B, FILE_H, FILE_A, 0},
        {START_FEN, 15, FILE_E, FILE_H, FILE_A, 15},
        // Of two rooks on a wing, the one in the corner.
        {"1r3krr/8/8/8/8/8/8/1R3KRR b KQkq -", 15, FILE_F, FILE_H, FILE_B, 0},
        {"r3k1rr/8/8/8/8/8/8/R3K1RR w KQkq -", 15, FILE_E, FILE_H, FILE_A, 15},
        {"rr2k2r/8/8/8/8/8/8/RR2K2R w KQkq -", 15, FILE_E, FILE_H, FILE_A, 15},
        {"3k4/8/8/8/8/8/8/R2K4 w Q -", WHITE_LONG, FILE_D, FILE_H, FILE_A, 0},
        // A wing without a rook, or a king in the corner, gives no right.
        {"4k3/8/8/8/8/8/8/1K5R w KQ -", WHITE_SHORT, FILE_B, FILE_H, FILE_A, 0},
        {"4k3/8/8/8/8/8/8/K6R w K -", 0, FILE_E, FILE_H, FILE_A, 0},
    };
    for (const Case& c : cases) {
        Board board{};
        ASSERT_TRUE(board.setFromFen(c.fen, true)) << c.fen;
        EXPECT_EQ(board.castlingFlags, c.chess960Flags) << c.fen;
        EXPECT_EQ(board.castleKingFile, c.kingFile) << c.fen;
        EXPECT_EQ(board.castleShortRookFile, c.shortRookFile) << c.fen;
        EXPECT_EQ(board.castleLongRookFile, c.longRookFile) << c.fen;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen;
        EXPECT_EQ(boardFromFen(c.fen).castlingFlags, c.standardFlags) << c.fen;
    }
}

// Rook-file letters mean the same in both modes.
TEST_F(FenTest, RookFileLettersReadAlikeInEitherMode) {
    for (const char* fen :
         {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb -",
          "r3k2r/8/8/8/8/8/8/R3K2R w HAha -"}) {
        Board chess960{};
        ASSERT_TRUE(chess960.setFromFen(fen, true)) << fen;
        EXPECT_TRUE(boardsEqual(chess960, boardFromFen(fen))) << fen;
    }
}

TEST_F(FenTest, CastleRightMaskFollowsTheCastlingFiles) {
    struct Case {
        const char* fen;
        const char* kingSquare;
        const char* shortRookSquare;
        const char* longRookSquare;
    };
    const Case cases[] = {
        {START_FEN, "e1", "h1", "a1"},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "b1", "h1", "a1"},
        {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1", "f1", "g1", "b1"},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        for (Color colour : {WHITE, BLACK}) {
            const int flip = colour == WHITE ? 0 : 56;
            const Square king = squareAt(c.kingSquare) ^ flip;
            const Square shortRook = squareAt(c.shortRookSquare) ^ flip;
            const Square longRook = squareAt(c.longRookSquare) ^ flip;
            EXPECT_EQ(board.castleRightMask[king], 15 & ~(shortCastleRight(colour) | longCastleRight(colour)))
                << c.fen;
            EXPECT_EQ(board.castleRightMask[shortRook], 15 & ~shortCastleRight(colour)) << c.fen;
            EXPECT_EQ(board.castleRightMask[longRook], 15 & ~longCastleRight(colour)) << c.fen;
            for (Square s = 0; s < SQUARE_COUNT; ++s) {
                if (s != king && s != shortRook && s != longRook && rankOf(s) == rankOf(king)) {
                    EXPECT_EQ(board.castleRightMask[s], 15) << c.fen << " square " << s;
                }
            }
        }
        for (Square s = squareAt("a2"); s <= squareAt("h7"); ++s) EXPECT_EQ(board.castleRightMask[s], 15);
    }
}

TEST_F(FenTest, EnPassantSquareEntersTheKeyEvenWithoutACapturer) {
    const Board withTarget = boardFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    const Board without = boardFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(withTarget.enPassantTarget, squareAt("e3"));
    EXPECT_EQ(withTarget.positionKey, without.positionKey ^ ZOBRIST_EP[squareAt("e3")]);
    EXPECT_TRUE(boardIsConsistent(withTarget));
}

// Fields after the en-passant square are optional, and anything that does not
// name a square on the third or sixth rank there means "no target".
TEST_F(FenTest, OptionalAndOddTrailingFields) {
    struct Case {
        const char* fen;
        const char* expectedFen;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w -", "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 12 40 moves e1e2 ", "4k3/8/8/8/8/8/8/4K3 b - -"},
        {"4k3/3p4/8/4P3/8/8/8/4K3 w - d5 0 1", "4k3/3p4/8/4P3/8/8/8/4K3 w - -"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w -    d6", "4k3/8/8/3pP3/8/8/8/4K3 w - d6"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - x6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - -"},
        // A file letter in the castling field is a Chess960 letter: here a d8
        // rook's right, dropped for want of the rook; the digit ends the field.
        {"4k3/8/8/3pP3/8/8/8/4K3 w d6", "4k3/8/8/3pP3/8/8/8/4K3 w - -"},
        // Any other character ends the castling field unread.
        {"4k3/8/8/3pP3/8/8/8/4K3 w K8 d6", "4k3/8/8/3pP3/8/8/8/4K3 w - -"},
        {"4k3/8/8/8/8/8/8/04K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - -"},
        // Short ranks are filled with empty squares.
        {"4k3/8/8/8/8/8/8/4K w - -", "4k3/8/8/8/8/8/8/4K3 w - -"},
    };
    for (const Case& c : cases) {
        Board board{};
        const FenOutcome outcome = setFenCapturingOutput(board, c.fen);
        EXPECT_TRUE(outcome.accepted) << c.fen;
        EXPECT_EQ(outcome.output, "") << c.fen;
        EXPECT_EQ(board.toFen(), c.expectedFen) << c.fen;
    }
}

TEST_F(FenTest, ToFenRoundTrips) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
        "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
        "4k3/8/8/8/8/8/8/R3K3 w Q -",
        "r3k3/8/8/8/8/8/8/4K2R b Kq -",
    };
    for (const char* fen : fens) {
        const Board board = boardFromFen(fen);
        EXPECT_EQ(board.toFen(), fen);
        const Board again = boardFromFen(board.toFen());
        EXPECT_TRUE(boardsEqual(board, again)) << fen;
        EXPECT_TRUE(boardIsConsistent(board)) << fen;
    }
}

// --------------------------------------------------------- dropped state

TEST_F(FenTest, DropsCastlingRightsWithoutTheirKingAndRook) {
    struct Case {
        const char* fen;
        int expectedFlags;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 15},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq -", BLACK_SHORT | BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq -", WHITE_LONG | BLACK_SHORT | BLACK_LONG},
        {"4k2r/8/8/8/8/8/8/R3K2R b KQkq -", WHITE_SHORT | WHITE_LONG | BLACK_SHORT},
        // A rook of the other colour does not count.
        {"r3k2r/8/8/8/8/8/8/R3K2r w KQkq -", WHITE_LONG | BLACK_SHORT | BLACK_LONG},
        // A white king on e8 is no black castling king.
        {"r2nKn1r/8/8/8/8/8/8/4k3 b kq -", 0},
        {"rk5r/8/8/8/8/8/8/RK6 w HAha -", WHITE_LONG | BLACK_SHORT | BLACK_LONG},
        // Standard letters keep the standard files, whatever the placement.
        {"1k5r/8/8/8/8/8/8/1K5R w Kk -", 0},
        // Letters of the two colours moved the shared king file to d, leaving
        // the c-file "short" rook on the wrong side of the black king.
        {"r1rk4/8/8/8/8/8/8/1KR5 w Cak -", BLACK_LONG},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.castlingFlags, c.expectedFlags) << c.fen;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen;
    }
}

TEST_F(FenTest, KeepsOnlyAnEnPassantSquareADoubleStepJustPassed) {
    struct Case {
        const char* fen;
        Square expected;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", squareAt("d6")},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", squareAt("d3")},
        // Kept though no pawn can take.
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6", squareAt("d6")},
        // Wrong rank for the side to move.
        {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3", NO_SQUARE},
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6", NO_SQUARE},
        // No enemy pawn beyond the square.
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", NO_SQUARE},
        {"4k3/8/8/3nP3/8/8/8/4K3 w - d6", NO_SQUARE},
        {"4k3/8/8/3PP3/8/8/8/4K3 w - d6", NO_SQUARE},
        // The square itself or the pawn's start square occupied.
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", NO_SQUARE},
        {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6", NO_SQUARE},
        {"4k3/8/8/8/3Pp3/8/3N4/4K3 b - d3", NO_SQUARE},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.enPassantTarget, c.expected) << c.fen;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen;
    }
}

// ------------------------------------------------------------------ errors

TEST_F(FenErrorTest, ReportsTheIndexOfTheOffendingCharacter) {
    struct Case {
        const char* fen;
        int index;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/8 x", 16},
        {"", 0},
        // The end of the text inside a field is an error at the text's length.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 43},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 45},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 50},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w KQkq -", 44},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq -", 44},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w- -", 45},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 13},
        // A ninth rank, or a ninth square in a rank, is refused where it starts.
        {"8/8/8/8/8/8/8/8/8 w - -", 15},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -", 43},
        {"441/8/8/8/8/8/8/8 w - -", 2},
        {"ppppppppp/8/8/8/8/8/8/8 w - -", 8},
        {"9/8/8/8/8/8/8/8 w - -", 0},
        {"K7k/8/8/8/8/8/8/8 w - -", 2},
        {"7k/8/8/8/8/8/8/4K2R1 w - -", 19},
        // Chess960 letters need the king on b..g of its back rank.
        {"rk5r/8/8/8/8/8/8/K6R w HAha - 0 1", 23},
        {"r6k/8/8/8/8/8/8/RK5R w HAa -", 25},
        {"rk5r/8/8/8/8/8/8/RK5R w HA", 26},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(KIWIPETE);
        const Board before = board;
        const FenOutcome outcome = setFenCapturingOutput(board, c.fen);
        EXPECT_FALSE(outcome.accepted) << c.fen;
        EXPECT_EQ(outcome.output, "Error in FEN at character " + std::to_string(c.index) + "\n") << c.fen;
        EXPECT_TRUE(boardsEqual(before, board)) << c.fen;
    }
}

TEST_F(FenRefusalTest, RefusesPositionsTheEngineCannotPlay) {
    struct Case {
        const char* fen;
        const char* message;
    };
    const char* const KINGS = "Illegal position: each side must have exactly one king";
    const char* const TOO_MANY = "Illegal position: more pieces than promotions can give";
    const char* const EDGE_PAWN = "Illegal position: pawn on the first or last rank";
    const char* const IN_CHECK = "Illegal position: the side not to move is in check";
    const Case cases[] = {
        {"8/8/8/8/8/8/8/8 w - -", KINGS},
        {"4k3/8/8/8/8/8/8/8 w - -", KINGS},
        {"4k3/8/8/8/8/8/8/3KK3 w - -", KINGS},
        {"4kk2/8/8/8/8/8/8/4K3 b - -", KINGS},
        {"P3k3/8/8/8/8/8/8/4K3 w - -", EDGE_PAWN},
        {"4k3/8/8/8/8/8/8/p3K3 b - -", EDGE_PAWN},
        {"4k3/8/8/8/8/8/8/4R1K1 w - -", IN_CHECK},
        {"8/8/8/3kK3/8/8/8/8 b - -", IN_CHECK},
        {"4k3/8/8/8/8/8/3p4/4K3 b - -", IN_CHECK},
        {"4k3/8/8/8/8/5n2/8/4K3 b - -", IN_CHECK},
        {"4k3/8/8/8/1b6/8/8/4K3 b - -", IN_CHECK},
        // More of one kind than the piece lists and the material keys hold.
        {"NNNNNNNN/NNNNNNNN/8/8/8/8/8/k6K w - -", TOO_MANY},
        {"k7/PPPPPPPP/PPPPPPPP/PPPPPPPP/8/8/8/7K w - -", TOO_MANY},
        // Each piece beyond the starting set uses up a pawn.
        {"QQQQQQQQ/PPPPPPPP/8/8/8/8/8/k6K w - -", TOO_MANY},
        {"QQQQQQQQ/QQ6/8/8/8/8/8/k6K w - -", TOO_MANY},
        {"k7/8/8/8/8/8/PPPPPPPP/NNN3BK w - -", TOO_MANY},
        {"qqqqqqqq/8/8/8/8/8/pppppppp/k6K w - -", TOO_MANY},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(KIWIPETE);
        const Board before = board;
        const FenOutcome outcome = setFenCapturingOutput(board, c.fen);
        EXPECT_FALSE(outcome.accepted) << c.fen;
        EXPECT_EQ(outcome.output, std::string(c.message) + "\n") << c.fen;
        EXPECT_TRUE(boardsEqual(before, board)) << c.fen;
    }
}

TEST_F(FenRefusalTest, AcceptsTheLargestCountsThatStillFit) {
    // Nine queens, as when all eight pawns have promoted.
    const Board board = boardFromFen("QQQQQQQQ/Q7/8/8/8/8/8/k6K b - -");
    EXPECT_EQ(board.pieceTally[WHITE][QUEEN], 9);
    EXPECT_TRUE(boardIsConsistent(board));
    // Four promoted pieces beside four pawns.
    EXPECT_TRUE(boardIsConsistent(boardFromFen("NNNNBBBB/PPPP4/8/8/8/8/8/k6K b - -")));
}

TEST_F(FenRefusalTest, ARefusalKeepsTheCastlingMaskOfThePreviousSetUp) {
    Board board = boardFromFen("rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1");
    EXPECT_FALSE(setFenCapturingOutput(board, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq").accepted);
    EXPECT_FALSE(setFenCapturingOutput(board, "r3k2r/8/8/8/8/8/8/R3R2R w KQkq - 0 1").accepted);
    EXPECT_EQ(board.castleRightMask[squareAt("b1")], 15 & ~(WHITE_SHORT | WHITE_LONG));
    EXPECT_EQ(board.castleRightMask[squareAt("e1")], 15);
}

// Each board keeps the castling mask of its own set-up.
TEST_F(FenTest, SettingUpASecondBoardLeavesTheFirstBoardsCastling) {
    Board chess960 = boardFromFen("rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1");
    const Board standard = boardFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(chess960.castleRightMask[squareAt("b1")], 15 & ~(WHITE_SHORT | WHITE_LONG));
    EXPECT_EQ(standard.castleRightMask[squareAt("e1")], 15 & ~(WHITE_SHORT | WHITE_LONG));
    RestoreInfo info;
    chess960.doMove(testMove("a1a2"), info);  // the long rook leaves its square
    EXPECT_EQ(chess960.castlingFlags, WHITE_SHORT | BLACK_SHORT | BLACK_LONG);
}

// ------------------------------------------------------------------- fuzz

// Mangled and random texts never crash or write outside the board; each
// either sets up a consistent position silently or prints one error line and
// leaves the previous position as it was.
TEST_F(FenFuzzTest, RandomAndMutatedTextsLeaveAValidBoard) {
    const std::vector<std::string> seeds = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1",
        "1r3krr/pppppppp/8/8/8/8/PPPPPPPP/1R3KRR w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    };
    const std::string alphabet = "pnbrqkPNBRQK0123456789/ wb-KQkqABCDEFGHabcdefgh36x";
    std::mt19937 random(12345);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };

    int accepted = 0;
    int refused = 0;
    Board board = boardFromFen(seeds[1]);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        if (round % 4 == 0) {
            for (size_t n = pick(90); n > 0; --n) text += alphabet[pick(alphabet.size())];
        } else {
            text = seeds[pick(seeds.size())];
            for (size_t edits = 1 + pick(3); edits > 0; --edits) {
                const size_t at = pick(text.size() + 1);
                const char c = alphabet[pick(alphabet.size())];
                switch (pick(3)) {
                case 0: text.insert(at, 1, c); break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = c;
                    break;
                }
            }
        }

        const Board before = board;
        // Every other text is read with the Chess960 castling letters.
        const FenOutcome outcome = setFenCapturingOutput(board, text, round % 2 == 1);
        if (outcome.accepted) {
            ++accepted;
            ASSERT_EQ(outcome.output, "") << text;
            ASSERT_TRUE(boardIsConsistent(board)) << text;
        } else {
            ++refused;
            const bool knownLine = outcome.output.rfind("Error in FEN at character ", 0) == 0 ||
                                   outcome.output.rfind("Illegal position: ", 0) == 0;
            ASSERT_TRUE(knownLine) << text << " printed " << outcome.output;
            ASSERT_EQ(outcome.output.find('\n'), outcome.output.size() - 1) << text;
            ASSERT_EQ(board.toFen(), before.toFen()) << text;
            ASSERT_EQ(board.positionKey, before.positionKey) << text;
            ASSERT_TRUE(boardsEqual(before, board)) << text;
        }
    }
    // Both paths were exercised.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}

}  // namespace
