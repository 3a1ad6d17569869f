// The conversations whose input holds odd bytes (conversations.txt), each
// answered byte for byte by one engine: the built one, or the program given
// on the command line, such as a port under its emulator (tests/ports):
//   odd_bytes_tests [gtest flags] [program [arguments]]
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "conversation_file.h"
#include "engine_process.h"

// Found by gtest beside FileConversation: a conversation is shown by its name.
void PrintTo(const FileConversation& conversation, std::ostream* out) { *out << conversation.name; }

namespace {

std::vector<std::string> engineUnderTest = {KESTROW_BINARY};

class OddBytesConversation : public testing::TestWithParam<FileConversation> {};

TEST_P(OddBytesConversation, IsAnsweredByteForByte) {
    const FileConversation& conversation = GetParam();
    ChildProcess engine(engineUnderTest);
    ASSERT_TRUE(engine.running()) << engineUnderTest[0] << " could not be started";
    const ChildRun run = engine.runToEnd(conversation.input);
    EXPECT_EQ(run.out, bannerLine() + conversation.expected);
    EXPECT_EQ(run.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Conversations, OddBytesConversation,
                         testing::ValuesIn(readConversationFile(ODD_BYTES_CONVERSATIONS)),
                         [](const testing::TestParamInfo<FileConversation>& param) {
                             return param.param.name;
                         });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) engineUnderTest.assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
