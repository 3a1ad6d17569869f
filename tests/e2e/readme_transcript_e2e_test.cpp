// The README's "Driving it by hand" transcript is what the engine answers: the
// conversation is taken from the README, typed line by line as a person
// would (each line once the answer to the previous one is complete), and the
// engine's answers must be the lines the README shows, where "..." stands for
// any number of lines. Its search is one thread to a fixed depth, so that it
// goes the same way on every run.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_session.h"

namespace {

constexpr const char* SECTION = "## Driving it by hand";
constexpr const char* START_LINE = "$ ./build/kestrow";
constexpr const char* ANY_LINES = "...";
constexpr int ANSWER_MS = 30000;

// The lines of the first indented block of the section, without their indent.
std::vector<std::string> readmeTranscript() {
    std::ifstream readme(KESTROW_README);
    std::vector<std::string> block;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == SECTION;
        if (!inSection) continue;
        if (line.rfind("    ", 0) == 0)
            block.push_back(line.substr(4));
        else if (!block.empty() && !line.empty())
            break;
    }
    return block;
}

// A line of the transcript that the person types: it starts with a command word.
bool isTyped(const std::string& line) {
    static const std::set<std::string> commands = {"uci",      "isready", "setoption", "ucinewgame",
                                                   "position", "go",      "stop",      "quit",
                                                   "d",        "flip",    "eval",      "key"};
    return commands.count(line.substr(0, line.find(' '))) > 0;
}

// The typed lines sent one at a time, each after the answer to the one before:
// the whole terminal, input echoed, as the README shows it.
std::vector<std::string> conversation(const std::vector<std::string>& transcript) {
    EngineSession engine;
    std::vector<std::string> screen;
    size_t read = 0;
    const auto takeAnswer = [&] {
        for (; read < engine.transcript.size(); ++read) screen.push_back(engine.transcript[read].text);
    };
    EXPECT_TRUE(engine.waitFor("Talvik", ANSWER_MS).has_value());
    takeAnswer();
    for (const std::string& line : transcript) {
        if (!isTyped(line)) continue;
        screen.push_back(line);
        engine.sendLine(line);
        if (line == "quit") break;
        if (line.rfind("go", 0) == 0) {
            EXPECT_TRUE(engine.waitFor("bestmove ", ANSWER_MS).has_value()) << line;
            takeAnswer();
            continue;
        }
        // "readyok" marks the end of the answer and is not part of it.
        engine.sendLine("isready");
        EXPECT_TRUE(engine.waitFor("readyok", ANSWER_MS).has_value()) << line;
        engine.transcript.pop_back();
        takeAnswer();
    }
    EXPECT_EQ(engine.finish(5000), 0);
    takeAnswer();
    return screen;
}

// Whether the screen is the transcript, each "..." matching any number of lines.
bool matches(const std::vector<std::string>& transcript, const std::vector<std::string>& screen) {
    // reachable[j]: the transcript lines so far can match the first j screen lines.
    std::vector<bool> reachable(screen.size() + 1, false);
    reachable[0] = true;
    for (const std::string& expected : transcript) {
        std::vector<bool> next(screen.size() + 1, false);
        for (size_t j = 0; j <= screen.size(); ++j) {
            if (expected == ANY_LINES)
                next[j] = reachable[j] || (j > 0 && next[j - 1]);
            else
                next[j] = j > 0 && reachable[j - 1] && screen[j - 1] == expected;
        }
        reachable = next;
    }
    return reachable[screen.size()];
}

std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream text;
    for (const std::string& line : lines) text << "    " << line << '\n';
    return text.str();
}

TEST(ReadmeTranscript, DrivingItByHandShowsWhatTheEngineAnswers) {
    std::vector<std::string> transcript = readmeTranscript();
    ASSERT_FALSE(transcript.empty()) << "no transcript in the README's section " << SECTION;
    ASSERT_EQ(transcript.front(), START_LINE);
    transcript.erase(transcript.begin());
    const std::vector<std::string> screen = conversation(transcript);
    EXPECT_TRUE(matches(transcript, screen)) << "The README shows:\n"
                                             << joined(transcript) << "The engine answered:\n"
                                             << joined(screen);
}

}  // namespace
