// The protocol while a search runs, in real time: "isready" answered at once,
// infinite and ponder searches holding their answer until the interface
// releases it, "ponderhit", time and node limits kept, and input that arrives
// in pieces. Time bounds here are generous: they catch an answer held back by
// seconds, not a few milliseconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine_session.h"

namespace {

constexpr const char* MATE_IN_ONE = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
constexpr const char* CHECKMATED = "position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";
// Time for the engine to answer a line it must answer at once, on a busy machine.
constexpr int PROMPT_MS = 1000;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool sawLine(const EngineSession& engine, const std::string& prefix) {
    return std::any_of(engine.transcript.begin(), engine.transcript.end(),
                       [&](const TimedLine& line) { return line.text.rfind(prefix, 0) == 0; });
}

// An engine with the book off (a test's working folder may hold any file),
// started up before the setup lines are sent, so that their timing is the search's.
void startEngine(EngineSession& engine, const std::vector<std::string>& setup) {
    engine.sendLine("setoption name OwnBook value false");
    engine.sendLine("isready");
    ASSERT_TRUE(engine.waitFor("readyok", 30000).has_value());
    for (const std::string& line : setup) engine.sendLine(line);
}

TEST(SearchProtocol, IsreadyIsAnsweredAtOnceAndTheSearchGoesOn) {
    const char* searches[] = {"go movetime 1500", "go infinite", "go ponder wtime 60000 btime 60000",
                              "go depth 60"};
    for (const char* go : searches) {
        SCOPED_TRACE(go);
        EngineSession engine;
        startEngine(engine, {"position startpos", go});
        pause(300);
        engine.sendLine("isready");
        EXPECT_TRUE(engine.waitFor("readyok", PROMPT_MS).has_value());
        EXPECT_FALSE(sawLine(engine, "bestmove"));
        // Still searching: more iterations follow the answer.
        EXPECT_TRUE(engine.waitFor("info depth", 2000).has_value());
        EXPECT_FALSE(sawLine(engine, "bestmove"));
        engine.sendLine("stop");
        EXPECT_TRUE(engine.waitFor("bestmove ", PROMPT_MS).has_value());
        EXPECT_EQ(engine.finish(5000), 0);
    }
}

// A search that ends by itself (mate found, no legal move, depth reached)
// still waits for "stop" under "go infinite", and for "ponderhit" or "stop"
// under "go ponder"; "isready" is answered while it waits.
TEST(SearchProtocol, InfiniteAndPonderAnswersWaitForTheInterface) {
    struct Case {
        const char* position;
        const char* go;
        const char* release;
        const char* answer;
    };
    const Case cases[] = {
        {MATE_IN_ONE, "go infinite", "stop", "bestmove d1d8"},
        {MATE_IN_ONE, "go infinite depth 3", "stop", "bestmove d1d8"},
        {CHECKMATED, "go infinite", "stop", "bestmove (none)"},
        {MATE_IN_ONE, "go ponder wtime 5000 btime 5000", "ponderhit", "bestmove d1d8"},
        {MATE_IN_ONE, "go ponder wtime 5000 btime 5000", "stop", "bestmove d1d8"},
        {"position startpos", "go ponder depth 2", "ponderhit", "bestmove "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.go) + " then " + c.release);
        EngineSession engine;
        startEngine(engine, {c.position, c.go});
        engine.collectFor(800);
        EXPECT_FALSE(sawLine(engine, "bestmove"));
        engine.sendLine("isready");
        EXPECT_TRUE(engine.waitFor("readyok", PROMPT_MS).has_value());
        engine.sendLine("ponderhit" == std::string(c.release) ? "ponderhit" : "stop");
        const std::optional<TimedLine> answer = engine.waitFor("bestmove", PROMPT_MS);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->text.rfind(c.answer, 0), 0u) << answer->text;
        // The loop reads commands again: a late "stop" or "ponderhit" has no
        // search to act on and gets no reply.
        engine.sendLine("stop");
        engine.sendLine("ponderhit");
        engine.sendLine("isready");
        EXPECT_TRUE(engine.waitFor("readyok", PROMPT_MS).has_value());
        EXPECT_EQ(engine.transcript.end()[-2].text, answer->text);
        EXPECT_EQ(engine.finish(5000), 0);
    }
}

// "ponderhit" on an infinite search ends no wait: only "stop" does.
TEST(SearchProtocol, PonderhitDoesNotReleaseAnInfiniteSearch) {
    EngineSession engine;
    startEngine(engine, {MATE_IN_ONE, "go infinite"});
    pause(300);
    engine.sendLine("ponderhit");
    engine.collectFor(500);
    EXPECT_FALSE(sawLine(engine, "bestmove"));
    engine.sendLine("stop");
    EXPECT_TRUE(engine.waitFor("bestmove d1d8", PROMPT_MS).has_value());
}

// After "ponderhit" a ponder search runs on the clock it was given: here its
// time is already used up, so it answers at once.
TEST(SearchProtocol, PonderhitTurnsThePonderSearchIntoANormalOne) {
    EngineSession engine;
    startEngine(engine, {"position startpos moves e2e4", "go ponder wtime 1000 btime 1000"});
    engine.collectFor(1500);
    EXPECT_FALSE(sawLine(engine, "bestmove"));
    engine.sendLine("ponderhit");
    EXPECT_TRUE(engine.waitFor("bestmove ", PROMPT_MS).has_value());
    EXPECT_EQ(engine.finish(5000), 0);
}

TEST(SearchProtocol, QuitWhilePonderingAnswersAndEnds) {
    for (const char* position : {"position startpos", MATE_IN_ONE}) {
        SCOPED_TRACE(position);
        EngineSession engine;
        startEngine(engine, {position, "go ponder wtime 5000 btime 5000"});
        pause(300);
        engine.sendLine("quit");
        EXPECT_TRUE(engine.waitFor("bestmove ", PROMPT_MS).has_value());
        EXPECT_EQ(engine.finish(5000), 0);
    }
}

// Fixed time per move with more threads than this machine may have cores:
// waiting helpers must not hold the main thread back.
TEST(SearchProtocol, MoveTimeIsKeptWithAnyThreadCount) {
    for (const char* threads : {"1", "2", "4", "8"}) {
        SCOPED_TRACE(std::string("Threads ") + threads);
        EngineSession engine;
        startEngine(engine, {std::string("setoption name Threads value ") + threads, "isready"});
        ASSERT_TRUE(engine.waitFor("readyok", 30000).has_value());
        engine.sendLine("position startpos");
        const int64_t sent = engine.elapsedMs();
        engine.sendLine("go movetime 300");
        const std::optional<TimedLine> answer = engine.waitFor("bestmove ", 3000);
        ASSERT_TRUE(answer.has_value());
        EXPECT_GE(answer->ms - sent, 290);
        EXPECT_LT(answer->ms - sent, 300 + PROMPT_MS);
    }
}

// The search's answer and the lines before it, input kept open until then
// (the end of input would stop the search as "quit" does).
std::string conversationUntilAnswer(const std::vector<std::string>& lines) {
    EngineSession engine;
    startEngine(engine, lines);
    engine.waitFor("bestmove ", 30000);
    std::string text;
    for (const TimedLine& line : engine.transcript) text += line.text + "\n";
    return text;
}

// A node limit counts the nodes of every thread.
TEST(SearchProtocol, NodeLimitCountsAllThreads) {
    const std::string out =
        conversationUntilAnswer({"setoption name Threads value 2", "position startpos", "go nodes 50000"});
    std::smatch match;
    ASSERT_TRUE(std::regex_search(out, match, std::regex("info nodes (\\d+) nps"))) << out;
    const long nodes = std::stol(match[1]);
    EXPECT_GE(nodes, 50000);
    EXPECT_LT(nodes, 56000);
}

// A command that arrives in pieces does not hold the search up: the search
// keeps its time, and the line is handled once it is complete.
TEST(SearchProtocol, APartialLineNeverDelaysTheAnswer) {
    EngineSession engine;
    startEngine(engine, {"position startpos"});
    const int64_t sent = engine.elapsedMs();
    engine.sendLine("go movetime 200");
    engine.send("isr");
    const std::optional<TimedLine> answer = engine.waitFor("bestmove ", 3000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_LT(answer->ms - sent, 200 + PROMPT_MS);
    engine.send("eady\n");
    EXPECT_TRUE(engine.waitFor("readyok", PROMPT_MS).has_value());

    // The same in an infinite search: half of "stop" stops nothing.
    engine.sendLine("go infinite");
    engine.send("st");
    engine.collectFor(500);
    EXPECT_FALSE(engine.waitFor("bestmove ", 200).has_value());
    engine.send("op\n");
    EXPECT_TRUE(engine.waitFor("bestmove ", PROMPT_MS).has_value());
    EXPECT_EQ(engine.finish(5000), 0);
}

// The end of input does not end the benchmark: only "quit" does.
TEST(SearchProtocol, BenchmarkRunsOnWithoutInput) {
    EngineSession engine({"bench", "4", "1"});
    engine.closeInput();
    engine.collectFor(1500);
    EXPECT_TRUE(sawLine(engine, "info depth"));
    EXPECT_FALSE(sawLine(engine, "bestmove"));
}

// A node limit holds from the first node on, also while the root moves are
// scored: a promotion race whose captures take millions of nodes to score is
// answered within the limit, with a move scored before the cut.
TEST(SearchProtocol, NodeLimitHoldsWhileTheRootMovesAreScored) {
    EngineSession engine;
    startEngine(engine, {"position fen 8/PPPPPPPP/8/3k4/8/3K4/pppppppp/8 w - - 0 1", "go nodes 1000"});
    const std::optional<TimedLine> answer = engine.waitFor("bestmove ", 30000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text.substr(0, 12), "bestmove a7a");
    EXPECT_FALSE(sawLine(engine, "info depth 2")) << "no iteration starts after the cut";
    std::smatch nodes;
    std::string transcript;
    for (const TimedLine& line : engine.transcript) transcript += line.text + "\n";
    ASSERT_TRUE(std::regex_search(transcript, nodes, std::regex("(^|\n)info nodes (\\d+) ")));
    EXPECT_LE(std::stol(nodes[2]), 1000);
}

}  // namespace
