/*
 * Checks the processor count, the millisecond clock and a conversation held in memory in place of
 * standard input and output. The conversation is tied to a scope: while the object lives, reading,
 * polling and sending go through it and the recorder notes the lines; once it is destroyed, output
 * reaches standard output again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "conversation_recorder.h"
#include "platform/platform.h"

namespace {

TEST(Platform, ProcessorCountIsCappedAtEight) {
    EXPECT_EQ(cappedProcessorCount(2), 2);
    EXPECT_EQ(cappedProcessorCount(7), 7);
    EXPECT_EQ(cappedProcessorCount(8), 8);
    EXPECT_EQ(cappedProcessorCount(16), 8);
    // A failed query (-1) still gives a usable count.
    EXPECT_EQ(cappedProcessorCount(-1), 1);
    EXPECT_EQ(onlineProcessorCount(), cappedProcessorCount(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(Platform, ClockDifferencesAreNonNegative) {
    const int32_t first = nowMs();
    const int32_t second = nowMs();
    // Subtracting as unsigned keeps the result defined when the clock wraps: from INT32_MAX to
    // INT32_MIN the difference is 1, where signed subtraction would overflow.
    EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(second) - static_cast<uint32_t>(first)), 0);
}

// Both readers hand out the same lines: "\r\n" ends a line as "\n" does, a NUL
// byte is part of its line, and a last line without a newline still counts.
TEST(Platform, MemoryConversationHandsOutItsBytesAsLinesThenTheEnd) {
    // The length of 28 is given because a plain C string would end at the NUL after "go".
    const std::string input("isready\r\ngo\0x\n\n  quit \r\nlast", 28);
    const std::vector<std::string> expected = {"isready", std::string("go\0x", 4), "", "  quit ", "last"};
    ConversationRecorder recorder;
    std::vector<std::string> lines;
    {
        const MemoryConversation conversation(input, recorder);
        std::string line;
        for (size_t k = 0; k < expected.size(); ++k) {
            // Alternating the two calls shows that they share one position in the input.
            const bool polled = k % 2 == 1;
            ASSERT_TRUE(polled ? pollInputLine(line) == InputPoll::LINE : readInputLine(line)) << k;
            lines.push_back(line);
        }
        EXPECT_FALSE(readInputLine(line));
        EXPECT_EQ(pollInputLine(line), InputPoll::ENDED);
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(recorder.read, expected);
}

TEST(Platform, MemoryConversationTakesTheOutputUntilItEnds) {
    ConversationRecorder recorder;
    testing::internal::CaptureStdout();
    {
        const MemoryConversation conversation("", recorder);
        sendLine("bestmove e2e4");
        muteStandardOutput(true);
        // While muted, a line reaches neither the recorder nor standard output.
        sendLine("muted");
        muteStandardOutput(false);
    }
    sendLine("readyok");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    EXPECT_EQ(recorder.sent, std::vector<std::string>{"bestmove e2e4"});
}

}  // namespace
