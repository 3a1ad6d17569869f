// The opening book over UCI: a move the book knows is played at once.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "book_files.h"
#include "engine_process.h"

namespace {

constexpr uint64_t START_KEY = 0x463b96181691fc9cULL;
constexpr uint64_t AFTER_E4_KEY = 0x823c9b50fd114196ULL;
// "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -": both sides may castle either way.
constexpr uint64_t CASTLING_KEY = 0xfda239cc692a6053ULL;

class BookE2e : public ::testing::Test {
protected:
    // The engine's whole output for the commands, with OwnBook on and the book
    // file holding the records.
    std::string runWithBook(const std::vector<BookRecord>& records, const std::string& commands) {
        const std::string path = files.write("opening.bin", records);
        const EngineRun run = runEngine("setoption name Book File value " + path + "\n" + commands);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    BookFiles files;
};

TEST_F(BookE2e, BookMoveIsPlayedWithoutASearchUnlessOwnBookIsOff) {
    const std::vector<BookRecord> book = {{START_KEY, bookMove("e2e4"), 1}};
    EXPECT_EQ(runWithBook(book, "position startpos\ngo depth 5\n"), bannerLine() + "bestmove e2e4\n");
    const std::string searched =
        runWithBook(book, "setoption name OwnBook value false\nposition startpos\ngo depth 5\n");
    EXPECT_EQ(searched.rfind(bannerLine() + "info depth 2\n", 0), 0u) << searched;
}

TEST_F(BookE2e, ChangedBookFileIsOpenedAtTheNextGo) {
    const std::string other = files.write("other.bin", {{START_KEY, bookMove("d2d4"), 1}});
    EXPECT_EQ(runWithBook({{START_KEY, bookMove("e2e4"), 1}},
                          "position startpos\ngo depth 5\nsetoption name Book File value " + other +
                              "\ngo depth 5\n"),
              bannerLine() + "bestmove e2e4\nbestmove d2d4\n");
}

// Requests the book answers at once: a fixed time per move, a position set up
// with an en-passant square no pawn can use, search moves the book knows.
TEST_F(BookE2e, BookAnswersTheseRequestsAtOnce) {
    struct Case {
        std::vector<BookRecord> book;
        std::string commands;
        std::string answer;
    };
    const Case cases[] = {
        {{{START_KEY, bookMove("e2e4"), 1}}, "position startpos\ngo movetime 60000\n", "bestmove e2e4\n"},
        {{{AFTER_E4_KEY, bookMove("e7e5"), 1}},
         "position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\ngo depth 5\n",
         "bestmove e7e5\n"},
        {{{START_KEY, bookMove("c2c3"), 1}, {START_KEY, bookMove("f2f4"), 1}},
         "position startpos\ngo wtime 2100 btime 1172 winc 80 binc 95 searchmoves a2a3 f2f4\n",
         "bestmove f2f4\n"},
        // Castling in the notation the interface asked for, on the first request after it asked.
        {{{CASTLING_KEY, bookMove("e1h1"), 1}},
         "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\ngo depth 3\n",
         "bestmove e1g1\n"},
        {{{CASTLING_KEY, bookMove("e1h1"), 1}},
         "setoption name UCI_Chess960 value true\nposition fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\ngo depth 3\n",
         "bestmove e1h1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runWithBook(c.book, c.commands), bannerLine() + c.answer) << c.commands;
}

// Requests the book leaves to the search: one that waits for "stop", and one
// whose search moves the book does not know.
TEST_F(BookE2e, SearchAnswersTheseRequests) {
    struct Case {
        std::string go;
        std::string answerPattern;
    };
    const Case cases[] = {
        {"go infinite\n", "bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?\n$"},
        {"go wtime 2100 btime 1172 winc 80 binc 95 searchmoves a2a3 f2f4\n",
         "bestmove (a2a3|f2f4)( ponder [a-h][1-8][a-h][1-8])?\n$"},
    };
    for (const Case& c : cases) {
        const std::string out = runWithBook({{START_KEY, bookMove("c2c3"), 1}}, "position startpos\n" + c.go);
        EXPECT_EQ(out.rfind(bannerLine() + "info depth 2\n", 0), 0u) << out;
        EXPECT_TRUE(std::regex_search(out, std::regex(c.answerPattern))) << out;
    }
}

// A "Book File" naming a directory: the engine searches, and says why it has no
// book once for that setting, not at every search.
TEST_F(BookE2e, DirectoryAsBookFileIsReportedOnceAndSearchedWithout) {
    const EngineRun run = runEngine("setoption name Book File value " + files.directory() +
                                    "\nposition startpos\ngo depth 3\ngo depth 3\n");
    const std::string notice =
        "info string Book File " + files.directory() + " is not a file; no book is used\n";
    EXPECT_EQ(run.out.rfind(bannerLine() + notice + "info depth 2\n", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find(notice, bannerLine().size() + notice.size()), std::string::npos) << run.out;
    EXPECT_EQ(std::regex_search(run.out, std::regex("bestmove [^\n]*\n(.*\n)*bestmove [^\n]*\n$")), true)
        << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
