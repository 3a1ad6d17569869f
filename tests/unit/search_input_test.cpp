// The input while a search runs: which lines become commands, the answer to
// "isready", and the end of input.
#include "frontend/search_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation_recorder.h"
#include "platform/platform.h"

namespace {

// What one run of polling gave: the commands in order, without the closing NONE, and the lines
// sent in reply.
struct Taken {
    std::vector<SearchCommand> commands;
    std::vector<std::string> sent;
};

// Polls until the input gives no command, as the search does.
Taken pollAll(const std::string& input, InputEnd atEnd) {
    // The input is given only to the conversation, never to SearchInput, so the conversation must
    // stay alive while polling.
    ConversationRecorder recorder;
    const MemoryConversation conversation(input, recorder);
    SearchInput searchInput(atEnd);
    Taken taken;
    for (SearchCommand command; (command = searchInput.poll()) != SearchCommand::NONE;) {
        taken.commands.push_back(command);
        // Polling ends at the first QUIT, so QUIT can only be the last command recorded.
        if (command == SearchCommand::QUIT) break;
    }
    taken.sent = recorder.sent;
    return taken;
}

TEST(SearchInput, LinesAreMatchedByTheirStartAndIsreadyIsAnsweredAtOnce) {
    const Taken taken =
        pollAll("go depth 3\nisready\nstopnow\nponderhit x\nd\nposition startpos\nquit\n", InputEnd::IGNORED);
    // "stopnow" counts as STOP. The "go", "d" and "position" lines are passed over within a poll;
    // a NONE for them would end pollAll early.
    EXPECT_EQ(taken.commands, (std::vector<SearchCommand>{SearchCommand::STOP, SearchCommand::PONDERHIT,
                                                          SearchCommand::QUIT}));
    EXPECT_EQ(taken.sent, std::vector<std::string>{"readyok"});
}

TEST(SearchInput, EndOfInputQuitsUnlessIgnored) {
    // "uci" is no command, so this QUIT comes from the end of input.
    EXPECT_EQ(pollAll("uci\n", InputEnd::QUITS).commands, std::vector<SearchCommand>{SearchCommand::QUIT});
    EXPECT_EQ(pollAll("uci\n", InputEnd::IGNORED).commands, std::vector<SearchCommand>{});
}

TEST(SearchInput, WaitSkipsOtherLinesAndEndsInQuit) {
    ConversationRecorder recorder;
    const MemoryConversation conversation("eval\nisready\nponderhit\n", recorder);
    SearchInput searchInput(InputEnd::IGNORED);
    EXPECT_EQ(searchInput.wait(), SearchCommand::PONDERHIT);
    // Even with IGNORED, a wait at the end of input returns QUIT, where a poll gives NONE.
    EXPECT_EQ(searchInput.wait(), SearchCommand::QUIT);
    EXPECT_EQ(recorder.sent, std::vector<std::string>{"readyok"});
}

}  // namespace
