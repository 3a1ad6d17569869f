// Opening books made by polyglot from a collection of games: the engine with
// "OwnBook" on plays the book's moves without searching, through en passant
// and castling on both sides, whose book keys and move codes are the ones
// most easily got wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "engine_process.h"
#include "polyglot_program.h"
#include "scratch_folder.h"

namespace {

// 1. e4 Nf6 2. e5 d5 3. exd6 (en passant) exd6 4. Nf3 Be7 5. Bc4 O-O 6. O-O,
// drawn, so that make-book keeps the moves of both sides.
const char* const GAME_PGN =
    "[Event \"Book test\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"1\"]\n"
    "[White \"?\"]\n[Black \"?\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. e4 Nf6 2. e5 d5 3. exd6 exd6 4. Nf3 Be7 5. Bc4 O-O 6. O-O 1/2-1/2\n";
const std::vector<std::string> GAME_MOVES = {"e2e4", "g8f6", "e4e5", "d7d5", "e5d6", "e7d6",
                                             "g1f3", "f8e7", "f1c4", "e8g8", "e1g1"};

TEST(PolyglotBook, EnginePlaysEveryMoveOfABookMadeByPolyglot) {
    const std::string polyglot = polyglotPath();
    if (polyglot.empty()) GTEST_SKIP() << POLYGLOT_MISSING;
    const ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::ofstream(folder.path() + "/games.pgn") << GAME_PGN;
    ChildProcess makeBook({polyglot, "make-book", "-pgn", "games.pgn", "-bin", "book.bin", "-min-game", "1"},
                          folder.path(), ChildProcess::ErrorStream::WithOutput);
    std::string makeBookOutput;
    while (const std::optional<std::string> line =
               makeBook.readLine(ChildProcess::Clock::now() + std::chrono::seconds(60)))
        makeBookOutput += *line + "\n";
    ASSERT_EQ(makeBook.finish(std::chrono::seconds(60)), 0) << makeBookOutput;

    std::string conversation = "setoption name Book File value " + folder.path() + "/book.bin\n";
    std::string expected = bannerLine();
    std::string played;
    for (const std::string& move : GAME_MOVES) {
        conversation += "position startpos moves" + played + "\ngo depth 1\n";
        expected += "bestmove " + move + "\n";
        played += " " + move;
    }
    const EngineRun run = runEngine(conversation);
    EXPECT_EQ(run.out, expected) << makeBookOutput;
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
