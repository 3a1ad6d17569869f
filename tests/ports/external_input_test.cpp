// The line reader over input pushed by a host, as the browser build gets it:
// built with the external streams backend on this machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/external_input.h"
#include "platform/platform.h"

namespace {

using namespace std::string_literals;

// Pushes the next piece each time the reader waits, as a host's event loop would.
std::vector<std::string> piecesToPush;
size_t nextPiece = 0;
int waits = 0;

void pushNextPiece() {
    ++waits;
    if (nextPiece < piecesToPush.size())
        pushInputBytes(piecesToPush[nextPiece++]);
    else
        endInput();
}

// One process holds one standard input, so the whole conversation is one test:
// lines split across pushes, several lines in one push, "\r\n", NUL and bytes
// above 0x7F kept, polls that find only part of a line, a last line without a
// newline, then the end.
TEST(ExternalInput, PushedPiecesAreHandedOutAsLinesThroughTheHostsWait) {
    std::string line;
    EXPECT_EQ(pollInputLine(line), InputPoll::PARTIAL_OR_NONE);
    pushInputBytes("uc");
    EXPECT_EQ(pollInputLine(line), InputPoll::PARTIAL_OR_NONE);
    pushInputBytes("i\r\nisready\nposition startpos\n");
    ASSERT_EQ(pollInputLine(line), InputPoll::LINE);
    EXPECT_EQ(line, "uci");
    ASSERT_TRUE(readInputLine(line));
    EXPECT_EQ(line, "isready");
    ASSERT_EQ(pollInputLine(line), InputPoll::LINE);
    EXPECT_EQ(line, "position startpos");

    // A poll lets the host deliver what it holds first, as a page whose
    // engine runs on its only thread does during a search.
    piecesToPush = {"stop\n"};
    setInputCheck(pushNextPiece);
    ASSERT_EQ(pollInputLine(line), InputPoll::LINE);
    EXPECT_EQ(line, "stop");
    EXPECT_EQ(waits, 1);
    setInputCheck(nullptr);

    piecesToPush = {"go de", "pth 3\nst", "op\r\nFoo\0bar \xfa\n"s, "quit"};
    nextPiece = 0;
    waits = 0;
    setInputWait(pushNextPiece);
    const std::vector<std::string> expected = {"go depth 3", "stop", "Foo\0bar \xfa"s, "quit"};
    for (const std::string& wanted : expected) {
        ASSERT_TRUE(readInputLine(line));
        EXPECT_EQ(line, wanted);
    }
    EXPECT_FALSE(readInputLine(line));
    EXPECT_EQ(pollInputLine(line), InputPoll::ENDED);
    EXPECT_EQ(waits, 5);
    setInputWait(nullptr);
}

}  // namespace
