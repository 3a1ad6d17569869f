// The command loop on conversations held in memory: it returns at "quit",
// also one that a search takes, or at the end of input, and answers every
// "go" it runs exactly once.
#include "frontend/fatal_errors.h"
#include "frontend/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/notation.h"
#include "conversation_recorder.h"
#include "engine_test_support.h"

namespace {

struct LoopCase {
    const char* name;
    std::string input;
    int bestMoves;
    int readyReplies;
    // Shows that the rest was left unread: in the first case the second "isready" follows "quit",
    // so it is neither read nor answered.
    std::string lastLineRead;  // where the loop stopped reading
};

// GoogleTest finds this overload by its argument type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const LoopCase& loopCase, std::ostream* out) { *out << loopCase.name; }

class CommandLoopRun : public EngineTablesTest, public testing::WithParamInterface<LoopCase> {
protected:
    // With the book off, a "go" has to be answered by a search and not by a book move.
    void SetUp() override { session.options.set(OptionId::OWN_BOOK, "false"); }

    EngineSession session;
};

int countStartingWith(const std::vector<std::string>& lines, const std::string& word) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.starts_with(word); }));
}

TEST_P(CommandLoopRun, ReturnsAndAnswersEachSearchOnce) {
    const LoopCase& loopCase = GetParam();
    // Declared outside the block because the conversation, which ends with the block, reports its
    // lines here and the checks read them afterwards.
    ConversationRecorder recorder;
    {
        const MemoryConversation conversation(loopCase.input, recorder);
        commandLoop(session);
    }
    EXPECT_EQ(countStartingWith(recorder.sent, "bestmove "), loopCase.bestMoves);
    EXPECT_EQ(countStartingWith(recorder.sent, "readyok"), loopCase.readyReplies);
    ASSERT_FALSE(recorder.read.empty());
    EXPECT_EQ(recorder.read.back(), loopCase.lastLineRead);
}

// In GoDuringASearchIsDropped three "go" lines give two answers: the second arrives while the
// first search is running and is dropped, the third runs after "stop". Where input ends during a
// search or while pondering, the pending "go" still gets its one "bestmove".
INSTANTIATE_TEST_SUITE_P(
    Conversations, CommandLoopRun,
    testing::Values(LoopCase{"QuitEndsTheLoop", "isready\nquit\nisready\n", 0, 1, "quit"},
                    LoopCase{"QuitAfterASearch", "go depth 1\nquit\nisready\n", 1, 0, "quit"},
                    LoopCase{"QuitDuringASearch", "go infinite\nquit\nisready\n", 1, 0, "quit"},
                    LoopCase{"EndOfInputDuringASearch", "go infinite", 1, 0, "go infinite"},
                    LoopCase{"GoDuringASearchIsDropped", "go infinite\ngo depth 1\nstop\ngo depth 1\n", 2, 0,
                             "go depth 1"},
                    LoopCase{"PonderAnswersOnceInputEnds", "go ponder\nisready\n", 1, 1, "isready"},
                    LoopCase{"SearchCommandsThenTheLoopAgain",
                             "go infinite\nisready\nponderhit\nstop\nisready\n", 1, 2, "isready"}),
    [](const testing::TestParamInfo<LoopCase>& param) { return std::string(param.param.name); });

}  // namespace
