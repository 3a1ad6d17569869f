// The benchmark command line: argument checks and a benchmark cut short by "quit".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

TEST(Bench, OutOfRangeArgumentsAreRefusedBeforeAnySearch) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string hash = "The hash table size must be between 4 and 1024\n";
    const std::string threads = "The number of threads must be between 1 and 8\n";
    const Case cases[] = {
        {{"bench", "2", "1"}, hash},     {{"bench", "4096", "1"}, hash},    {{"bench", "abc", "1"}, hash},
        {{"bench", "32", "9"}, threads}, {{"bench", "32", "0x4"}, threads}, {{"bench", "32", "-1"}, threads},
    };
    for (const Case& c : cases) {
        const EngineRun run = runEngine("", c.arguments);
        EXPECT_EQ(run.out, "") << c.arguments[1] << " " << c.arguments[2];
        EXPECT_EQ(run.err, c.message) << c.arguments[1] << " " << c.arguments[2];
        EXPECT_EQ(run.exitStatus, 1);
    }
}

// "quit" stops the first search at its first poll, without waiting for its
// minute; its bestmove is still written and the process ends with status 0,
// without a banner and without searching another position.
TEST(Bench, QuitStopsTheRunningSearchAndEndsTheBenchmark) {
    const EngineRun run = runEngine("quit\n", {"bench", "16", "1"});
    EXPECT_EQ(run.out.rfind("info depth 2\n", 0), 0u);
    const size_t lastLine = run.out.rfind('\n', run.out.size() - 2);
    ASSERT_NE(lastLine, std::string::npos);
    EXPECT_EQ(run.out.compare(lastLine + 1, 9, "bestmove "), 0);
    EXPECT_EQ(run.out.find("bestmove "), lastLine + 1) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
