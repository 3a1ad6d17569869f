// Conversations with the engine over standard input and output.
#include <gtest/gtest.h>

#include "engine_process.h"

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Conversation {
    const char* name;
    std::string input;
    std::string expectedAfterBanner;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const Conversation& conversation, std::ostream* out) { *out << conversation.name; }

class CommandLoopConversation : public testing::TestWithParam<Conversation> {};

TEST_P(CommandLoopConversation, RepliesExactlyAndExitsCleanly) {
    const Conversation& conversation = GetParam();
    const EngineRun run = runEngine(conversation.input);
    EXPECT_EQ(run.out, bannerLine() + conversation.expectedAfterBanner);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

// An unknown line is echoed whole with its spacing kept, then each further word follows on a line
// of its own: "foo  bar baz" gives the echo, then bar, then baz. Tabs separate words as blanks do,
// and blanks around a known command do not matter. End of input acts like "quit", even when the
// last line has no newline.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLoopConversation,
    testing::Values(Conversation{"ReadyUnknownAndBlank", "isready\nfoo  bar baz\n\nquit\n",
                                 "readyok\nUnknown command: foo  bar baz\nbar\nbaz\nUnknown command: \n"},
                    Conversation{"EndOfInputActsAsQuit", "isready\n", "readyok\n"},
                    Conversation{"NoInputAtAll", "", ""},
                    Conversation{"LastLineWithoutNewline", "isready", "readyok\n"},
                    Conversation{"CommandsAreCaseSensitive", "UCI\nQuit\n",
                                 "Unknown command: UCI\nUnknown command: Quit\n"},
                    Conversation{"BlanksOnlyAndLeadingBlanksKept", "   \n  isready  \n  foo\tbar \n",
                                 "Unknown command:    \nreadyok\nUnknown command:   foo\tbar \nbar\n"},
                    Conversation{"StopAndPonderhitOutsideSearchAreIgnored",
                                 "stop\nponderhit\nisready\nstop\nponderhit\n", "readyok\n"},
                    Conversation{"NothingAfterQuitIsRead", "quit\nisready\n", ""}),
    [](const testing::TestParamInfo<Conversation>& param) { return std::string(param.param.name); });

}  // namespace
