// Conversations that set up positions with "position", "flip" and
// "ucinewgame" and look at the result with "d".
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine_process.h"

namespace {

// What the engine prints after its banner for the input.
std::string replyTo(const std::string& input) {
    // The checks on stderr and the exit status are not fatal, so the caller still gets the output
    // and can compare it.
    const EngineRun run = runEngine(input);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    const std::string banner = bannerLine();
    // The marker makes the caller's comparison fail with the whole output in its message, where
    // cutting off a banner that is not there would hide what the engine printed.
    if (run.out.compare(0, banner.size(), banner) != 0) return "(no banner) " + run.out;
    return run.out.substr(banner.size());
}

// The board report of "d" after the commands.
std::string boardAfter(const std::string& commands) { return replyTo(commands + "d\n"); }

// The FEN line of a board report: the line before the last (the key).
std::string fenLineOf(const std::string& report) {
    // The report ends with a newline, so the search starts one character before it and finds the
    // break in front of the key line. For "A\nFEN\nKEY\n" (10 characters) keyStart is 5 and
    // fenStart is 1, so the 3 characters from index 2 are returned: "FEN".
    const size_t keyStart = report.rfind('\n', report.size() - 2);
    const size_t fenStart = report.rfind('\n', keyStart - 1);
    if (keyStart == std::string::npos || fenStart == std::string::npos) return "(no FEN line) " + report;
    return report.substr(fenStart + 1, keyStart - fenStart - 1);
}

// Playing the moves must give the very same report, key included, as setting
// up the expected position directly.
struct SetUpCase {
    // Also the test's name in gtest, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    // Complete lines, the last one ended by "\n", because boardAfter appends "d\n" directly.
    std::string commands;
    // Four fields only: board, side to move, castling rights and en passant square, without the
    // move counters.
    std::string expectedFen;
};

void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class PositionConversation : public testing::TestWithParam<SetUpCase> {};

TEST_P(PositionConversation, BoardMatchesTheExpectedPosition) {
    const SetUpCase& c = GetParam();
    const std::string report = boardAfter(c.commands);
    // The FEN is compared first because its failure message shows the wrong field directly; the
    // whole report then adds the diagram and the key.
    EXPECT_EQ(fenLineOf(report), c.expectedFen);
    EXPECT_EQ(report, boardAfter("position fen " + c.expectedFen + "\n"));
}

// The en passant field is "-" although e2e4 is a double step: no black pawn stands on d4 or f4 to
// capture on e3.
const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
const std::string AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// Ends in "moves " so that a case only has to append its moves. Both sides hold both castling
// rights.
const std::string CASTLING = "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves ";

// Each cycle takes both knights out and back, four half-moves that leave the board as it was, so
// 70 cycles make 280 half-moves ending in the start position. Every move has a space before it, so
// the result can follow "moves" directly.
std::string knightShuffle(int cycles) {
    std::string moves;
    for (int i = 0; i < cycles; ++i) moves += " g1f3 g8f6 f3g1 f6g8";
    return moves;
}

// Both castling spellings must give one result: e1g1 and e1h1 each put the king on g1 and the rook
// on f1. In the Chess960 case the king on b1 takes its own rook on a1 and ends on c1 with the rook
// on d1. In EnPassantBlockingACheck the queen on f1 checks the king on b5, and the pawn landing on
// d3 closes that diagonal. FlipOnce turns White's knight on f3 into Black's on f6 and passes the
// move to White.
INSTANTIATE_TEST_SUITE_P(
    SetUps, PositionConversation,
    testing::Values(
        SetUpCase{"StartposWithMoves", "position startpos moves e2e4 e7e5\n", AFTER_E4_E5},
        SetUpCase{"FenWithMoves",
                  "position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1 moves e7e5\n",
                  AFTER_E4_E5},
        SetUpCase{"TokensAfterStartposWithoutMovesAreIgnored", "position startpos e2e4\n", START},
        SetUpCase{"PositionWithoutArgumentsKeepsTheBoard",
                  "position startpos moves e2e4\nposition\nposition foo\n", AFTER_E4},
        SetUpCase{"CastlingKingToItsSquare", CASTLING + "e1g1 e8c8\n", "2kr3r/8/8/8/8/8/8/R4RK1 w - -"},
        SetUpCase{"CastlingKingTakesRook", CASTLING + "e1h1 e8a8\n", "2kr3r/8/8/8/8/8/8/R4RK1 w - -"},
        SetUpCase{"Chess960Castling", "position fen 1k6/8/8/8/8/8/8/RK6 w A - 0 1 moves b1a1\n",
                  "1k6/8/8/8/8/8/8/2KR4 b - -"},
        SetUpCase{"Promotion", "position fen 3r4/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves e7e8q g7h7\n",
                  "3rQ3/7k/8/8/8/8/8/4K3 w - -"},
        SetUpCase{"CapturingUnderPromotion", "position fen 3r4/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves e7d8n\n",
                  "3N4/6k1/8/8/8/8/8/4K3 b - -"},
        SetUpCase{"EnPassant", "position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6\n",
                  "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq -"},
        SetUpCase{"EnPassantBlockingACheck", "position fen 8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1 moves e4d3\n",
                  "8/8/8/1k6/8/3p4/8/4KQ2 w - -"},
        SetUpCase{"FlipTwice", "position startpos moves e2e4 e7e5 g1f3\nflip\nflip\n",
                  "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -"},
        SetUpCase{"FlipOnce", "position startpos moves e2e4 e7e5 g1f3\nflip\n",
                  "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -"},
        SetUpCase{"UciNewGame", "position startpos moves e2e4\nucinewgame\n", START},
        SetUpCase{"LongReversibleRun", "position startpos moves" + knightShuffle(70) + "\n", START}),
    [](const testing::TestParamInfo<SetUpCase>& param) { return std::string(param.param.name); });

TEST(PositionReport, StartposWithMovesShowsTheDiagram) {
    const std::string separator = "+---+---+---+---+---+---+---+---+\n";
    // The eighth rank comes first. Black pieces stand between "=" signs, white ones between
    // spaces, and an empty light square shows a dot while an empty dark one is blank.
    const std::string expected =
        separator + "|=R=|=N=|=B=|=Q=|=K=|=B=|=N=|=R=|\n" + separator +
        "|=P=|=P=|=P=|=P=|   |=P=|=P=|=P=|\n" + separator + "| . |   | . |   | . |   | . |   |\n" +
        separator + "|   | . |   | . |=P=| . |   | . |\n" + separator +
        "| . |   | . |   | P |   | . |   |\n" + separator + "|   | . |   | . |   | . |   | . |\n" +
        separator + "| P | P | P | P | . | P | P | P |\n" + separator +
        "| R | N | B | Q | K | B | N | R |\n" + separator + AFTER_E4_E5 + "\n";
    const std::string report = boardAfter("position startpos moves e2e4 e7e5\n");
    // Only the leading part is compared; the key line after the FEN is left out, so no key value
    // has to be written down here.
    EXPECT_EQ(report.substr(0, expected.size()), expected);
}

// A move that is not legal ends the list, and one line names it as sent.
TEST(PositionReport, RefusedMoveIsNamedAndEndsTheList) {
    struct Case {
        std::string commands;
        std::string refused;
        std::string fen;
    };
    // Three ways to be refused: e2 is already empty after e2e4, "j9x0" names no squares of the
    // board, and e7e8 lacks its promotion letter. The move after each refused one would be legal
    // on the position Black faces in the first two cases, so the expected FEN shows that it was
    // not played.
    const Case cases[] = {
        {"position startpos moves e2e4 e2e5 e7e5\n", "e2e5", AFTER_E4},
        {"position startpos moves e2e4 j9x0 e7e5\n", "j9x0", AFTER_E4},
        {"position fen 3r4/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves e7e8 g7g6\n", "e7e8",
         "3r4/4P1k1/8/8/8/8/8/4K3 w - -"},
    };
    for (const Case& c : cases) {
        // The expected text is the refusal line followed by the report of the position before the
        // refused move, so the key is compared too.
        EXPECT_EQ(boardAfter(c.commands), "info string Illegal move in position command: " + c.refused +
                                              "\n" + boardAfter("position fen " + c.fen + "\n"))
            << c.commands;
    }
}

// With "UCI_Chess960" on, "KQkq" name the outermost rooks whatever the king's
// file, so the king on b1 castles with the h1 rook and Black moves next; the
// same text in standard chess has no rights and refuses the move.
TEST(PositionReport, Chess960ReadsKQkqAsTheOutermostRooks) {
    const std::string setUp = "position fen rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1 moves b1h1\n";
    const std::string chess960 = "setoption name UCI_Chess960 value true\n";
    const std::string castled = boardAfter(chess960 + setUp);
    EXPECT_EQ(fenLineOf(castled), "rk5r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b kq -");
    // This run does not set the option: "ha" names Black's rooks by their files, which must give
    // the same report as "kq" read with the option on.
    EXPECT_EQ(castled, boardAfter("position fen rk5r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b ha - 0 1\n"));
    // The answer is a move of a black piece.
    const std::string reply = replyTo(chess960 + setUp + "go depth 3\n");
    // Black's pieces all stand on the seventh and eighth ranks, so a start square there proves
    // that the side to move changed with the castling.
    EXPECT_TRUE(std::regex_search(reply, std::regex("\nbestmove [a-h][78][a-h][1-8]"))) << reply;

    EXPECT_EQ(boardAfter(setUp), "info string Illegal move in position command: b1h1\n" +
                                     boardAfter("position fen rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w - -\n"));
}

TEST(PositionReport, FailedFenKeepsTheBoardAndSkipsItsMoves) {
    // The later command adds "moves e7e5", which would be legal on this kept board, so playing it
    // by mistake would change the report.
    const std::string before = boardAfter("position startpos moves e2e4\n");
    EXPECT_EQ(boardAfter("position startpos moves e2e4\nposition fen xyz moves e7e5\n"),
              "Error in FEN at character 0\n" + before);
}

TEST(PositionReport, FlipChangesTheKeyAndTwiceRestoresIt) {
    const std::string before = boardAfter("position startpos moves e2e4\n");
    const std::string flipped = boardAfter("position startpos moves e2e4\nflip\n");
    EXPECT_NE(flipped, before);
    EXPECT_EQ(boardAfter("position startpos moves e2e4\nflip\nflip\n"), before);
}

}  // namespace
