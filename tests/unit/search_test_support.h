// A search of the test's own: a fresh SearchState with resources of its own
// (an empty table of the engine's first size, an empty history, and a thread
// pool whose main thread has its caches) joined to it, the parameters of the
// default options with one thread, the clock started and no input polling
// (commands come from a script of the test's, events are written as the
// protocol's lines), so that a test can call the searches directly and look
// at what they leave.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "frontend/search_settings.h"
#include "frontend/uci_reporter.h"
#include "search/search_resources.h"
#include "search/search_state.h"

// Commands for a search, handed out in the order given; then none, and for a
// search that waits, the end of input (QUIT).
class ScriptedCommands final : public SearchCommandSource {
public:
    std::vector<SearchCommand> script;

    SearchCommand poll() override { return next(SearchCommand::NONE); }
    SearchCommand wait() override { return next(SearchCommand::QUIT); }

private:
    size_t taken = 0;
    SearchCommand next(SearchCommand whenDone) { return taken < script.size() ? script[taken++] : whenDone; }
};

struct TestSearch {
    ScriptedCommands commands;
    UciReporter reporter{/*chess960Castling=*/false};
    SearchResources resources;
    SearchState state;
    WorkerThread* threads = nullptr;

    TestSearch() {
        EXPECT_TRUE(resources.transTable.tryResize(DEFAULT_HASH_MB));
        CacheShortfall shortfall;
        EXPECT_TRUE(resources.threads.resizeCaches(1, shortfall));
        state.transTable = &resources.transTable;
        state.history = &resources.history;
        state.pool = &resources.threads;
        state.commands = &commands;
        state.reporter = &reporter;
        state.params = searchParametersFromOptions(EngineOptions());
        state.params.threadCount = 1;
        state.searchStartMs = nowMs();
        threads = resources.threads.joinSearch(state);
        state.threads = threads;
    }
    TestSearch(const TestSearch&) = delete;
    TestSearch& operator=(const TestSearch&) = delete;
};

// A test with such a search at hand.
class SearchStateTest : public ::testing::Test {
protected:
    TestSearch test;
    SearchState& state = test.state;
    WorkerThread* threads = test.threads;
};
