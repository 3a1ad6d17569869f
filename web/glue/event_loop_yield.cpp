// The one-thread build's engine runs on its worker's only thread, whose event
// loop delivers the input the page sends. Waiting for a line and, during a
// search, now and then a look for input give that loop a turn (Asyncify
// unwinds the engine's stack and resumes it), so that "stop" and "isready"
// reach a running search.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/external_input.h"
#include "platform/platform.h"

namespace {

// Each turn costs a macrotask of the event loop (a few milliseconds in a
// busy page), so a search gives one at most this often.
constexpr int32_t SEARCH_YIELD_INTERVAL_MS = 50;

int32_t lastYieldMs = 0;

// Sleeps until the host has handed over input: after each push it calls
// Module.kestrowInputArrived (web/glue/host_input.js), so that an idle
// engine costs nothing and wakes at once.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_ASYNC_JS(void, yieldUntilInput, (), {
    await new Promise((resolve) => { Module['kestrowInputArrived'] = resolve; });
});
// clang-format on

void yieldNowAndThen() {
    const int32_t now = nowMs();
    if (now - lastYieldMs < SEARCH_YIELD_INTERVAL_MS) return;
    lastYieldMs = now;
    emscripten_sleep(0);
}

const bool installed = [] {
    setInputWait(yieldUntilInput);
    setInputCheck(yieldNowAndThen);
    return true;
}();

}  // namespace
