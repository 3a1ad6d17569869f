/*
 * Drives the position, flip and ucinewgame commands through a token reader and judges them by the
 * root board they leave: its FEN text, its keys and its key trail. The state lives in one session
 * per test, so a second command in a test starts from the board the first one left, and several
 * tests depend on that. A refused move is also checked by the exact line it prints. Expected FENs
 * have four fields, as toFen() gives them here, without move counters.
 */
#include "frontend/position_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/notation.h"
#include "frontend/search_settings.h"
#include "board_test_support.h"
#include "frontend/command_loop.h"
#include "frontend/token_reader.h"

namespace {

// After e2e4 the expected en-passant field is "-" although the pawn made a double step: no black
// pawn stands on d4 or f4 to take on e3.
constexpr const char* AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
constexpr const char* AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
constexpr const char* START_FEN_FIELDS = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

class PositionCommandTest : public EngineTablesTest {
protected:
    // Runs "position <arguments>" and returns what it printed.
    std::string position(const std::string& arguments) {
        // The reader holds only what follows the command word, so the arguments must not repeat
        // "position".
        TokenReader reader(arguments);
        ::testing::internal::CaptureStdout();
        // Runs between capture start and end, so the returned text is this command's output alone;
        // a command that is accepted returns an empty string.
        positionCommand(session, reader);
        return ::testing::internal::GetCapturedStdout();
    }

    // Google Test builds a new fixture for each test, so no board or table change leaks from one
    // test to the next.
    EngineSession session;
    // Must be declared after the session, because members are initialised in order of declaration
    // and this reference binds into it.
    Board& rootBoard = session.rootBoard;
};

class FlipCommandTest : public PositionCommandTest {};
class UciNewGameCommandTest : public PositionCommandTest {};

// ------------------------------------------------------------ position

struct PositionCase {
    const char* arguments;
    const char* fen;  // of the root board afterwards
};

// Castling may be sent as the king's target square (e1g1) or as the king taking its own rook
// (e1h1). In the "w A" case the king on b1 and the rook on a1 change to c1 and d1. In the last
// case the black king on b5 is in check from f1, and the pawn landing on d3 closes that diagonal.
TEST_F(PositionCommandTest, SetsTheRootBoard) {
    const PositionCase cases[] = {
        {"startpos moves e2e4 e7e5", AFTER_E4_E5},
        {"startpos", START_FEN_FIELDS},
        // Without "moves" the following tokens are not moves.
        {"startpos e2e4", START_FEN_FIELDS},
        {"startpos e2e4 moves e7e5", START_FEN_FIELDS},
        {"fen 8/8/8/8/8/8/8/K1k5 w - - 0 1", "8/8/8/8/8/8/8/K1k5 w - -"},
        {"fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1 moves e7e5", AFTER_E4_E5},
        // The FEN may stop after its en-passant field.
        {"fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - moves e7e5", AFTER_E4_E5},
        // Both castling forms.
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8", "2kr3r/8/8/8/8/8/8/R4RK1 w - -"},
        {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1 e8a8", "2kr3r/8/8/8/8/8/8/R4RK1 w - -"},
        {"fen 1k6/8/8/8/8/8/8/RK6 w A - 0 1 moves b1a1", "1k6/8/8/8/8/8/8/2KR4 b - -"},
        // Promotions, one of them a capture to an under-promoted piece.
        {"fen 3r4/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves e7e8q", "3rQ3/6k1/8/8/8/8/8/4K3 b - -"},
        {"fen 3r4/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves e7d8N", "3N4/6k1/8/8/8/8/8/4K3 b - -"},
        // En passant, also blocking a queen's check in a set-up position.
        {"startpos moves e2e4 a7a6 e4e5 d7d5 e5d6",
         "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq -"},
        {"fen 8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1 moves e4d3", "8/8/8/1k6/8/3p4/8/4KQ2 w - -"},
    };
    for (const PositionCase& c : cases) {
        // Each case starts from two bare kings, a position no case expects, so a command that did
        // nothing could not pass on the board of the case before.
        ASSERT_TRUE(rootBoard.setFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
        EXPECT_EQ(position(c.arguments), "") << c.arguments;
        EXPECT_EQ(rootBoard.toFen(), c.fen) << c.arguments;
    }
}

// Keys carried along move by move must equal keys computed afresh from the resulting FEN. The line
// includes a capture and a castling, so a removed piece and a second moving piece are covered too.
TEST_F(PositionCommandTest, MovesAgreeWithTheSameFenSetUp) {
    position("startpos moves g1f3 d7d5 e2e4 d5e4 f1c4 c8g4 e1g1");
    Board direct{};
    ASSERT_TRUE(direct.setFromFen(rootBoard.toFen()));
    EXPECT_EQ(rootBoard.positionKey, direct.positionKey);
    EXPECT_EQ(rootBoard.pawnStructureKey, direct.pawnStructureKey);
    EXPECT_EQ(rootBoard.materialSignature, direct.materialSignature);
}

// An unusable first token only skips the set-up of a board. A move list that follows is played
// from the current board, so "foo moves e7e5" continues the e2e4 left by the first command.
TEST_F(PositionCommandTest, MissingOrUnknownFirstTokenKeepsTheBoard) {
    position("startpos moves e2e4");
    for (const char* arguments : {"", "foo", "foo bar", "  "}) {
        position(arguments);
        EXPECT_EQ(rootBoard.toFen(), AFTER_E4) << arguments;
    }
    // A move list after an unknown first token is still played.
    position("foo moves e7e5");
    EXPECT_EQ(rootBoard.toFen(), AFTER_E4_E5);
}

// The list ends at the first move that is not legal, and one line names it as sent.
TEST_F(PositionCommandTest, MoveListStopsAtTheFirstMoveThatIsNotLegal) {
    struct Case {
        const char* arguments;
        const char* refused;
        const char* fen;
    };
    // Squares are read in lower case only, so E2E4 is refused, while the promotion letter in e7d8N
    // above is accepted in upper case.
    const Case cases[] = {
        {"startpos moves e2e4 e2e5 e7e5", "e2e5", AFTER_E4},  // a pawn that is gone
        {"startpos moves e2e4 e7e4 e7e5", "e7e4", AFTER_E4},  // a blocked pawn
        {"startpos moves e2e4 z9z9 e7e5", "z9z9", AFTER_E4},  // not squares
        {"startpos moves e2e4 e7 e7e5", "e7", AFTER_E4},      // too short
        {"startpos moves e2e4 d2d4 e7e5", "d2d4", AFTER_E4},  // the other side's piece
        {"startpos moves e2e4 e8g8 e7e5", "e8g8", AFTER_E4},  // castling through pieces
        {"startpos moves E2E4", "E2E4", START_FEN_FIELDS},
        // A pawn reaching the last rank must name its promotion piece.
        {"fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8 e8e7", "a7a8", "4k3/P7/8/8/8/8/8/4K3 w - -"},
        // Castling out of check is refused.
        {"fen r3k2r/8/8/8/8/8/8/R3K1qR w KQkq - 0 1 moves e1g1", "e1g1", "r3k2r/8/8/8/8/8/8/R3K1qR w KQkq -"},
    };
    for (const Case& c : cases) {
        // Compares the whole output, so the tokens after the refused move, such as e7e5, must not
        // cause a second message.
        EXPECT_EQ(position(c.arguments),
                  std::string("info string Illegal move in position command: ") + c.refused + "\n")
            << c.arguments;
        // Moves played before the refused one stay on the board: "e2e4 e2e5 e7e5" ends after e2e4.
        EXPECT_EQ(rootBoard.toFen(), c.fen) << c.arguments;
    }
}

TEST_F(PositionCommandTest, FailedFenKeepsTheBoardAndSkipsTheMoves) {
    // With e2e4 on the board e7e5 is legal, so a move list played in spite of the bad FEN would
    // show in the comparison.
    position("startpos moves e2e4");
    const Key keyBefore = rootBoard.positionKey;
    for (const char* arguments :
         {"fen xyz moves e7e5", "fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e7e5",
          "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1 moves e7e5", "fen"}) {
        position(arguments);
        EXPECT_EQ(rootBoard.toFen(), AFTER_E4) << arguments;
        // The FEN text would not reveal a key that changed while the pieces stayed, so the key is
        // compared as well.
        EXPECT_EQ(rootBoard.positionKey, keyBefore) << arguments;
    }
}

TEST_F(PositionCommandTest, IrreversibleMovesEmptyTheKeyTrail) {
    position("startpos moves e2e4 e7e5");
    EXPECT_EQ(rootBoard.trailLength, 0);
    // Two knight moves fill the trail before the pawn move, so the zero shows that e2e4 empties
    // it.
    position("startpos moves g1f3 g8f6 e2e4");
    EXPECT_EQ(rootBoard.trailLength, 0);
    // Three knight moves without a capture or pawn move leave one key each, and the reversible
    // count agrees.
    position("startpos moves g1f3 g8f6 f3g1");
    EXPECT_EQ(rootBoard.trailLength, 3);
    EXPECT_EQ(rootBoard.reversibleCount, 3);
}

// Replays the same moves on a second board to learn which keys the trail should hold. Four knight
// moves lead back to the start position, so the cycle can be repeated to twice the trail's size
// and stay legal.
TEST_F(PositionCommandTest, LongReversibleRunKeepsOnlyTheMostRecentKeys) {
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string arguments = "startpos moves";
    std::vector<Key> keysBeforeEachMove;
    Board replay = boardFromFen(START_FEN);
    for (int i = 0; i < 2 * KEY_TRAIL_SIZE; ++i) {
        const char* text = cycle[i % 4];
        arguments += std::string(" ") + text;
        // Taken before the move is made: the trail holds the positions that were left, not the
        // current one.
        keysBeforeEachMove.push_back(replay.positionKey);
        RestoreInfo info;
        replay.trailLength = 0;  // only the keys matter here
        replay.doMove(moveFromUci(replay, text), info);
    }
    position(arguments);

    // The count covers the whole run even though the older keys have been dropped from the trail.
    EXPECT_EQ(rootBoard.reversibleCount, 2 * KEY_TRAIL_SIZE);
    EXPECT_EQ(rootBoard.positionKey, replay.positionKey);
    // Room is left for a search of a hundred plies and more.
    ASSERT_GT(rootBoard.trailLength, 0);
    EXPECT_LE(rootBoard.trailLength + 110, KEY_TRAIL_SIZE);
    const int kept = rootBoard.trailLength;
    // The kept keys are the last ones of the replay in playing order, so entry 0 of the trail is
    // the oldest that survived.
    const std::vector<Key> recent(keysBeforeEachMove.end() - kept, keysBeforeEachMove.end());
    EXPECT_EQ(std::vector<Key>(rootBoard.keyTrail, rootBoard.keyTrail + kept), recent);
}

// ------------------------------------------------------------ flip

TEST_F(FlipCommandTest, MirrorsTheColoursAndTwiceGivesTheBoardBack) {
    // Ends with Black to move and a white knight on f3, so the flipped board must have White to
    // move and a black knight on f6.
    position("startpos moves e2e4 e7e5 g1f3");
    const std::string fen = rootBoard.toFen();
    const Key key = rootBoard.positionKey;
    TokenReader reader("");
    flipCommand(session, reader);
    EXPECT_EQ(rootBoard.toFen(), "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
    flipCommand(session, reader);
    EXPECT_EQ(rootBoard.toFen(), fen);
    EXPECT_EQ(rootBoard.positionKey, key);
}

// ------------------------------------------------------------ ucinewgame

TEST_F(UciNewGameCommandTest, RebuildsTheTablesAndSetsTheStartPosition) {
    position("startpos moves e2e4 e7e5");
    PieceSquareTables& tables = session.pieceSquareTables;
    const Value saved = tables.mg[WHITE_KNIGHT][squareAt("f3")];
    // Spoils one entry by 1, so only a rebuild of the tables can bring the saved value back.
    tables.mg[WHITE_KNIGHT][squareAt("f3")] = saved + 1;
    // The command must work the same with tokens after it.
    TokenReader reader("extra tokens");
    uciNewGameCommand(session, reader);
    EXPECT_EQ(tables.mg[WHITE_KNIGHT][squareAt("f3")], saved);
    EXPECT_EQ(rootBoard.pieceSquareTables, &tables);  // the game is played with them
    EXPECT_EQ(rootBoard.toFen(), START_FEN_FIELDS);
    EXPECT_EQ(rootBoard.trailLength, 0);
}

}  // namespace
