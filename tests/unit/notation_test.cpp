/*
 * Checks the text forms of squares, pieces, moves and move lines against fixed tables of positions
 * and expected strings. Most cases build a board from a FEN, turn coordinate text into a move on
 * it, and compare the move or its SAN with the table. The SAN and line tests read their moves with
 * moveFromUci, so a fault in that parser shows up there as well. Line and log tests first replay
 * the moves through lineOf, which builds the NO_MOVE-terminated array the printers are given.
 */
#include "board/notation.h"
#include "movegen/san.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_test_support.h"

namespace {

// White to move, with both kings and all four rooks at home and nothing between them, so every
// castling move can be tried from this one position.
constexpr const char* CASTLING_FEN = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// Chess960: kings on b1/b8 with rooks on a1 and h1 (and a8, h8) holding all four rights.
constexpr const char* CHESS960_FEN = "rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1";

class NotationTest : public EngineTablesTest {};

class NotationSquareTest : public NotationTest {};
class NotationUciOutputTest : public NotationTest {};
class NotationUciInputTest : public NotationTest {};
class NotationSanTest : public NotationTest {};
class NotationLineTest : public NotationTest {};
class NotationPrettyPvTest : public NotationTest {};

// ------------------------------------------------------------ squares, letters

TEST_F(NotationSquareTest, SquaresRoundTripThroughText) {
    // Going through every square catches a swap of file and rank; the two corner checks below then
    // pin the numbering itself, which a round trip alone would not.
    for (Square s = 0; s < SQUARE_COUNT; ++s) EXPECT_EQ(squareFromString(squareToString(s)), s);
    EXPECT_EQ(squareToString(0), "a1");
    EXPECT_EQ(squareToString(63), "h8");
    EXPECT_EQ(squareFromString("e4"), squareAt("e4"));
}

TEST_F(NotationSquareTest, TextThatNamesNoSquareGivesNoSquare) {
    // The odd characters sit just outside the accepted ranges: the backquote comes right before
    // 'a' and 'i' right after 'h', while 0 and 9 flank the ranks 1 to 8. Upper-case files are
    // refused too.
    for (const char* text : {"", "e", "i1", "a0", "a9", "E4", "4e", "`1", "h:"})
        EXPECT_EQ(squareFromString(text), NO_SQUARE) << text;
}

TEST_F(NotationSquareTest, PieceLettersBothWays) {
    EXPECT_EQ(pieceTypeToChar(KNIGHT, false), 'n');
    EXPECT_EQ(pieceTypeToChar(QUEEN, true), 'Q');
    EXPECT_EQ(pieceTypeToChar(NO_TYPE, true), ' ');
    // Both letter cases must read back as the same type, so the letter's case carries no
    // information on input.
    for (PieceType t = PAWN; t <= KING; ++t) {
        EXPECT_EQ(pieceTypeFromChar(pieceTypeToChar(t, false)), t);
        EXPECT_EQ(pieceTypeFromChar(pieceTypeToChar(t, true)), t);
    }
    EXPECT_EQ(pieceTypeFromChar('x'), NO_TYPE);
    EXPECT_EQ(pieceTypeFromChar(' '), NO_TYPE);
}

// ------------------------------------------------------------ coordinate output

TEST_F(NotationUciOutputTest, CastlingFromTheCentreFollowsTheMode) {
    // The move text is always king-takes-rook, which is how castling is held in a move; the two
    // expected strings differ only in the destination that gets printed.
    struct Case {
        const char* move;
        const char* standard;
        const char* chess960;
    };
    const Case cases[] = {
        {"e1h1castle", "e1g1", "e1h1"},
        {"e1a1castle", "e1c1", "e1a1"},
        {"e8h8castle", "e8g8", "e8h8"},
        {"e8a8castle", "e8c8", "e8a8"},
        // Kings elsewhere always show the king-takes-rook form.
        {"b1a1castle", "b1a1", "b1a1"},
        {"f8h8castle", "f8h8", "f8h8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveToUci(testMove(c.move), false), c.standard) << c.move;
        EXPECT_EQ(moveToUci(testMove(c.move), true), c.chess960) << c.move;
    }
}

// The en passant mark leaves no trace in the output, and the promotion letter is lower case for
// White and Black alike.
TEST_F(NotationUciOutputTest, SpecialWordsAndPromotions) {
    EXPECT_EQ(moveToUci(NO_MOVE, false), "(none)");
    EXPECT_EQ(moveToUci(MOVE_NULL, false), "0000");
    EXPECT_EQ(moveToUci(testMove("e2e4"), false), "e2e4");
    EXPECT_EQ(moveToUci(testMove("e5d6ep"), false), "e5d6");
    EXPECT_EQ(moveToUci(testMove("e7e8q"), false), "e7e8q");
    EXPECT_EQ(moveToUci(testMove("b2a1n"), false), "b2a1n");
}

// ------------------------------------------------------------ coordinate input

struct UciInputCase {
    const char* fen;
    const char* text;
    // Built with testMove, whose "castle" and "ep" endings state outright what moveFromUci has to
    // work out from the board.
    Move expected;
};

// The same kind of text can mean different moves, so the board decides: e1g1 is castling for a
// king on e1 with its rook on h1, while e5d6 is en passant only because d6 is the target square.
// Parsing is not a legality check: e7e8 without a promotion letter, or a move of the side not on
// turn, still gives a move word.
TEST_F(NotationUciInputTest, TextGivesTheMoveWord) {
    const UciInputCase cases[] = {
        // Both castling forms, both wings, both colours.
        {CASTLING_FEN, "e1g1", testMove("e1h1castle")},
        {CASTLING_FEN, "e1h1", testMove("e1h1castle")},
        {CASTLING_FEN, "e1c1", testMove("e1a1castle")},
        {CASTLING_FEN, "e1a1", testMove("e1a1castle")},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", testMove("e8h8castle")},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8", testMove("e8a8castle")},
        // A king step of one square is a plain move even beside a castling rook.
        {CASTLING_FEN, "e1f1", testMove("e1f1")},
        {CASTLING_FEN, "e1d1", testMove("e1d1")},
        // Chess960: king takes rook, and a two-square king move finds the rook beyond.
        {CHESS960_FEN, "b1a1", testMove("b1a1castle")},
        {CHESS960_FEN, "b1h1", testMove("b1h1castle")},
        {CHESS960_FEN, "b1d1", testMove("b1h1castle")},
        {CHESS960_FEN, "b1c1", testMove("b1c1")},
        // Another side's king never castles.
        {CASTLING_FEN, "e8g8", testMove("e8g8")},
        // Promotion letters of either case; any other letter is ignored.
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", testMove("e7e8q")},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8N", testMove("e7e8n")},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8k", testMove("e7e8")},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", testMove("e7e8")},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1R", testMove("a2a1r")},
        // En passant onto the target square, and a plain pawn move elsewhere.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", testMove("e5d6ep")},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5e6", testMove("e5e6")},
    };
    for (const UciInputCase& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(moveFromUci(board, c.text), c.expected) << c.fen << " " << c.text;
    }
}

TEST_F(NotationUciInputTest, ShortOrOffTheBoardTextGivesNoMove) {
    const Board board = boardFromFen(START_FEN);
    // Covers text that is too short, each coordinate out of range in turn, upper case, and bytes
    // that are negative where char is signed. In "e2-e4" the third and fourth characters are "-e",
    // which is no square.
    for (const char* text :
         {"", "e2", "e2e", "i2e4", "e2i4", "e0e4", "e2e9", "E2E4", "z9z9", "\xff\xff\xff\xff", "e2-e4"})
        EXPECT_EQ(moveFromUci(board, text), NO_MOVE) << text;
}

// ------------------------------------------------------------ SAN

struct SanCase {
    const char* fen;
    // Coordinate text, turned into a move on the board of this row, so castling may be written
    // either as e1g1 or as b1a1.
    const char* uci;
    const char* san;
};

TEST_F(NotationSanTest, MovesAreWrittenInSan) {
    const SanCase cases[] = {
        // Disambiguation by file, by rank and by the whole square.
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        {"2k5/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"},
        {"2k5/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "e4e1", "Qee1"},
        {"2k5/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h1e1", "Q1e1"},
        // A pinned knight that could otherwise reach d2 needs no mention.
        {"4k3/8/8/8/4b3/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
        // Pawns: captures name the file, promotions the new piece.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "e8=Q"},
        {"4r3/3P4/8/8/8/8/k7/5K2 w - - 0 1", "d7e8n", "dxe8=N"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
        // Piece captures, castling, checks and mates.
        {"4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Nxe5"},
        {CASTLING_FEN, "e1g1", "O-O"},
        {CASTLING_FEN, "e1c1", "O-O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
        {CHESS960_FEN, "b1a1", "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d2", "Kd2"},
    };
    for (const SanCase& c : cases) {
        Board board = boardFromFen(c.fen);
        // Taken before the call, because moveToSan must hand the board back unchanged. The key is
        // compared separately since the FEN text does not contain it.
        const std::string before = board.toFen();
        const Key keyBefore = board.positionKey;
        EXPECT_EQ(moveToSan(board, moveFromUci(board, c.uci)), c.san) << c.fen << " " << c.uci;
        EXPECT_EQ(board.toFen(), before);
        EXPECT_EQ(board.positionKey, keyBefore);
    }
}

TEST_F(NotationSanTest, SpecialWords) {
    Board board = boardFromFen(START_FEN);
    EXPECT_EQ(moveToSan(board, NO_MOVE), "(none)");
    EXPECT_EQ(moveToSan(board, MOVE_NULL), "(null)");
}

// The level says what must be added to the piece letter: 0 nothing, 1 the file, 2 the rank, 3 the
// whole square. For e1, the e4 queen is alone on its file (Qee1) and the h1 queen alone on its
// rank (Q1e1), but the h4 queen shares its file with one and its rank with the other (Qh4e1). Only
// the e4 queen reaches e8, hence 0.
TEST_F(NotationSanTest, AmbiguityLevels) {
    const Board queens = boardFromFen("2k5/8/8/8/4Q2Q/8/8/K6Q w - - 0 1");
    EXPECT_EQ(sanAmbiguity(queens, testMove("e4e1")), 1);
    EXPECT_EQ(sanAmbiguity(queens, testMove("h1e1")), 2);
    EXPECT_EQ(sanAmbiguity(queens, testMove("h4e1")), 3);
    EXPECT_EQ(sanAmbiguity(queens, testMove("e4e8")), 0);
    EXPECT_EQ(sanAmbiguity(queens, testMove("a1b1")), 0);
}

// ------------------------------------------------------------ move lines

std::vector<Move> lineOf(const Board& start, const std::vector<const char*>& texts) {
    // Moves are played on a copy, since each text has to be read in the position reached by the
    // ones before it, while the caller still needs the start position for printing.
    Board board = start;
    std::vector<Move> line;
    for (const char* text : texts) {
        // The null move is matched here because "0000" names no squares. The std::string makes
        // this a comparison of text, not of pointers.
        const Move move = std::string(text) == "0000" ? MOVE_NULL : moveFromUci(board, text);
        line.push_back(move);
        RestoreInfo info;
        if (move == MOVE_NULL)
            board.doNullMove(info);
        else
            board.doMove(move, info);
    }
    // The printers receive a bare pointer without a length, so this entry marks the end; an empty
    // list yields just the terminator.
    line.push_back(NO_MOVE);
    return line;
}

TEST_F(NotationLineTest, EachMoveIsFollowedByABlank) {
    const Board start = boardFromFen(START_FEN);
    // The last two arguments are the column where the text starts and whether to wrap. The blank
    // also follows the final move, so expected strings end in one.
    EXPECT_EQ(lineToSan(start, lineOf(start, {"e2e4", "e7e5", "g1f3"}).data(), 0, false), "e4 e5 Nf3 ");
    EXPECT_EQ(lineToSan(start, lineOf(start, {"e2e4", "0000", "d2d4"}).data(), 0, false), "e4 (null) d4 ");
    EXPECT_EQ(lineToSan(start, lineOf(start, {}).data(), 30, true), "");
}

TEST_F(NotationLineTest, LongLinesWrapUnderTheirFirstMove) {
    const Board start = boardFromFen(START_FEN);
    std::vector<const char*> shuffle;
    // Each cycle brings the knights home again, so the same four moves stay playable six times
    // over, giving 24 moves.
    for (int cycle = 0; cycle < 6; ++cycle)
        for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"}) shuffle.push_back(move);
    const std::vector<Move> line = lineOf(start, shuffle);

    // Every SAN here is three characters: with 30 columns taken, twelve fit
    // before column 80.
    std::string row;
    // Three cycles make 12 moves of four characters with their blanks, 48 in all. Starting at
    // column 30 that ends at 78, and a thirteenth move would pass 80.
    for (int cycle = 0; cycle < 3; ++cycle) row += "Nf3 Nf6 Ng1 Ng8 ";
    EXPECT_EQ(lineToSan(start, line.data(), 30, true), row + "\n" + std::string(30, ' ') + row);
    EXPECT_EQ(lineToSan(start, line.data(), 30, false), row + row);
    // From column 0 the line breaks only before passing 80 columns.
    const std::string wide = lineToSan(start, line.data(), 0, true);
    // Here 20 moves fill exactly 80 columns, the 48 of one row plus 32 of the next, and the last
    // four moves follow with no indent.
    EXPECT_EQ(wide, row + row.substr(0, 32) + "\n" + row.substr(32));
}

// ------------------------------------------------------------ search-log line

TEST_F(NotationPrettyPvTest, ColumnsOfTheLine) {
    struct Case {
        int depth;
        // The rows imply 204 units to a pawn: 102 prints as 0.50 and 2040 as 10.00. The values
        // close to 30000 in size print as mates instead, with the minus sign before the '#'.
        Value value;
        // Fractions of a second are dropped, so 999 shows 00:00 and 59999 shows 00:59. Hours
        // appear only when needed: 3725000 is 3725 seconds, or 1:02:05.
        int32_t timeMs;
        // Counts stay in full up to 999999 and turn to thousands at 1000000. The largest row
        // exceeds a signed 32-bit integer.
        uint64_t nodes;
        const char* expected;
    };
    const Case cases[] = {
        {7, 102, 65000, 5000, " 7     +0.50   01:05     5000 "},
        {7, -102, 65000, 5000, " 7     -0.50   01:05     5000 "},
        {12, 0, 0, 0, "12     +0.00   00:00        0 "},
        {3, 29995, 999, 999999, " 3        #3   00:00   999999 "},
        {3, -29996, 3725000, 1000000, " 3       -#2 1:02:05    1000k "},
        {15, 2040, 59999, 1500000, "15    +10.00   00:59    1500k "},
        {20, -20400, 600000, 2500000000ULL, "20   -100.00   10:00    2500M "},
    };
    const Board start = boardFromFen(START_FEN);
    // With only the terminator in the line, the result is the leading columns alone, so their
    // width can be measured.
    const Move empty[] = {NO_MOVE};
    for (const Case& c : cases) {
        const std::string text = prettyPv(start, c.timeMs, c.depth, c.nodes, c.value, empty);
        EXPECT_EQ(text, c.expected) << c.value;
        // The width must hold for every row, or the moves in a log would not start in the same
        // column.
        EXPECT_EQ(text.size(), 30u);
    }
}

TEST_F(NotationPrettyPvTest, MovesFollowInSan) {
    const Board start = boardFromFen(START_FEN);
    const std::vector<Move> line = lineOf(start, {"e2e4", "e7e5"});
    // The same columns as in the first row above, followed directly by the moves, each with its
    // blank.
    EXPECT_EQ(prettyPv(start, 65000, 7, 5000, 102, line.data()), " 7     +0.50   01:05     5000 e4 e5 ");
}

}  // namespace
