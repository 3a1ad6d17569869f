// A search of the test's own: a fresh SearchState with the engine's thread
// records joined to it, the parameters of the options as they stand (their
// defaults unless a test changed them) with one thread, the clock started
// and no input polling,
// so that a test can call the searches directly and look at what they leave.
#pragma once

#include "platform/platform.h"
#include "frontend/search_settings.h"
#include "search/search_state.h"
#include "search/thread_pool.h"

struct TestSearch {
    SearchState state;
    WorkerThread* threads = joinSearch(state);

    TestSearch() {
        state.threads = threads;
        state.params = searchParametersFromOptions();
        state.params.threadCount = 1;
        state.searchStartMs = nowMs();
        for (int id = 0; id < MAX_THREADS; ++id) {
            threads[id].idle = false;
            threads[id].reportLineNow = false;
            threads[id].mustStop = false;
        }
    }
    TestSearch(const TestSearch&) = delete;
    TestSearch& operator=(const TestSearch&) = delete;
};
