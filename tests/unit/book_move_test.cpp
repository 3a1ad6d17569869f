// The book's part in a search request: which requests ask it, how a
// "searchmoves" list limits it, and a book file that stops being readable.
#include "frontend/book_move.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "board_test_support.h"
#include "board/notation.h"
#include "book_files.h"
#include "frontend/go_command.h"
#include "frontend/token_reader.h"

namespace {

constexpr Key START_KEY = 0x463b96181691fc9cULL;

class BookMoveTest : public EngineTablesTest {
protected:
    void SetUp() override {
        bookPath = files.write("opening.bin", {{START_KEY, bookMove("e2e4"), 1}});
        session.options.set("OwnBook", "true");
        session.options.set("Book File", bookPath);
    }

    // What the book prints for "go <arguments>" in the start position,
    // followed by the "bestmove" line of the move it gives, if any.
    std::string bookAnswerTo(const std::string& arguments) {
        TokenReader reader(arguments);
        const SearchLimits limits = parseGoCommand(reader, start);
        ::testing::internal::CaptureStdout();
        const Move move = bookMoveFor(session, start, limits);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        return move == NO_MOVE ? printed : printed + "bestmove " + moveToUci(move, false) + "\n";
    }

    EngineSession session;
    BookFiles files;
    std::string bookPath;
    const Board start = boardFromFen(START_FEN);
};

// Every request that ends by itself asks the book, a fixed time per move
// included; one that waits for "stop" or ponders does not. A book move must
// be one of the search moves.
TEST_F(BookMoveTest, RequestsThatEndByThemselvesAskTheBook) {
    struct Case {
        const char* arguments;
        const char* printed;
    };
    const Case cases[] = {
        {"depth 5", "bestmove e2e4\n"},
        {"movetime 1000", "bestmove e2e4\n"},
        {"wtime 1000 btime 1000", "bestmove e2e4\n"},
        {"nodes 5000", "bestmove e2e4\n"},
        {"infinite", ""},
        {"movetime 1000 infinite", ""},
        {"ponder wtime 1000 btime 1000", ""},
        {"wtime 2100 btime 1172 winc 80 binc 95 searchmoves a2a3 f2f4", ""},
        {"wtime 2100 btime 1172 winc 80 binc 95 searchmoves a2a3 e2e4", "bestmove e2e4\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(bookAnswerTo(c.arguments), c.printed) << c.arguments;
    session.options.set("OwnBook", "false");
    EXPECT_EQ(bookAnswerTo("depth 5"), "");
}

// A book file cut short while open gives no move and one line; the book is
// closed, and opened again once the file is whole.
TEST_F(BookMoveTest, UnreadableBookIsClosedWithOneLine) {
    ASSERT_EQ(bookAnswerTo("depth 5"), "bestmove e2e4\n");
    ASSERT_EQ(truncate(bookPath.c_str(), 8), 0);
    EXPECT_EQ(bookAnswerTo("depth 5"),
              "info string Could not read the book file " + bookPath + "; book closed\n");
    EXPECT_EQ(session.book.openName(), "");
    EXPECT_EQ(bookAnswerTo("depth 5"), "");
    files.write("opening.bin", {{START_KEY, bookMove("d2d4"), 1}});
    EXPECT_EQ(bookAnswerTo("depth 5"), "bestmove d2d4\n");
}

}  // namespace
