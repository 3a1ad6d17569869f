// The hook every node calls: node counting and frame set-up on every thread,
// and on the main thread, every pollInterval nodes, reading "stop",
// "ponderhit" and "quit", enforcing the limits and the periodic progress line.
#include <mutex>
#include <string>
#include <string_view>

#include "board/notation.h"
#include "frontend/platform.h"
#include "search/root.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace {

constexpr int32_t PROGRESS_INTERVAL_MS = 1000;

bool anyThreadReSearchingPlyOne() {
    for (const WorkerThread& thread : workerThreads)
        if (thread.plyOneReSearch.load(std::memory_order_relaxed)) return true;
    return false;
}

void abortSearch() { searchState.searchAborted.store(true, std::memory_order_relaxed); }

void handleInputLine() {
    std::string line;
    if (!readInputLine(line)) {
        if (!searchState.endOfInputQuits) return;
        line = "quit";
    }
    const std::string_view text(line);

    if (text.starts_with("quit")) {
        abortSearch();
        searchState.quitAfterSearch.store(true, std::memory_order_relaxed);
        searchState.pondering.store(false, std::memory_order_relaxed);
    } else if (text.starts_with("stop")) {
        abortSearch();
        searchState.pondering.store(false, std::memory_order_relaxed);
    } else if (text.starts_with("ponderhit")) {
        // The ponder search becomes a normal one and ends at once when its time is used up.
        searchState.pondering.store(false, std::memory_order_relaxed);
        const bool onClock = searchState.iterationNumber >= 2 && !searchState.noClockLimits;
        if (onClock && searchState.stopWhenPonderHit.load(std::memory_order_relaxed)) abortSearch();
        if (clockSaysStop(elapsedMs())) abortSearch();
    }
}

void reportProgress(int32_t elapsed) {
    if (elapsed < PROGRESS_INTERVAL_MS || elapsed < searchState.lastReportMs) {
        searchState.lastReportMs = 0;
        return;
    }
    if (elapsed - searchState.lastReportMs < PROGRESS_INTERVAL_MS) return;
    searchState.lastReportMs = elapsed;
    {
        const std::lock_guard<std::mutex> lock(ioMutex);
        sendLine("info nodes " + std::to_string(totalNodes()) + " nps " +
                 std::to_string(nodesPerSecond()) + " time " + std::to_string(elapsed) +
                 " hashfull " + std::to_string(transTable.fullnessPermille()));
    }
    if (searchParams.reportCurrLine) workerThreads[0].reportLineNow.store(true, std::memory_order_relaxed);
}

void enforceLimits(int32_t elapsed) {
    if (clockSaysStop(elapsed)) abortSearch();
    if (searchState.fixedMoveTime != 0 && elapsed >= searchState.fixedMoveTime) abortSearch();
    if (searchState.iterationNumber >= 3 && searchState.nodeLimit != 0 &&
        totalNodes() >= searchState.nodeLimit)
        abortSearch();
}

void pollMainThread() {
    const int32_t elapsed = elapsedMs();
    if (stdinHasData()) handleInputLine();
    reportProgress(elapsed);
    if (!searchState.pondering.load(std::memory_order_relaxed)) enforceLimits(elapsed);
}

// "info currline <thread> <moves from the root to this node>", then hands the
// request on to the next thread so that one trigger prints every thread's line.
void reportCurrentLine(const SearchFrame* stack, int ply, int threadId) {
    WorkerThread& thread = workerThreads[threadId];
    if (!thread.idle.load(std::memory_order_relaxed)) {
        std::string line = "info currline " + std::to_string(threadId + 1);
        for (int p = 0; p < ply; ++p) line += ' ' + moveToUci(stack[p].currentMove);
        const std::lock_guard<std::mutex> lock(ioMutex);
        sendLine(line);
    }
    thread.reportLineNow.store(false, std::memory_order_relaxed);
    if (threadId + 1 < searchParams.threadCount)
        workerThreads[threadId + 1].reportLineNow.store(true, std::memory_order_relaxed);
}

}  // namespace

int32_t elapsedMs() {
    // The clock wraps at 32 bits: subtract without signed overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(nowMs()) -
                                static_cast<uint32_t>(searchState.searchStartMs));
}

int64_t totalNodes() {
    int64_t sum = 0;
    for (const WorkerThread& thread : workerThreads) sum += thread.nodes.load(std::memory_order_relaxed);
    return sum;
}

int32_t nodesPerSecond() {
    const int32_t elapsed = elapsedMs();
    if (elapsed <= 0) return 0;
    return static_cast<int32_t>(totalNodes() * 1000 / elapsed);
}

bool clockSaysStop(int32_t elapsed) {
    if (searchState.iterationNumber < 2 || searchState.noClockLimits) return false;
    // 64 bits: a large clock and many best-move changes could overflow 32.
    const int64_t budget = int64_t{searchState.targetTime} + searchState.bonusTime;
    if (elapsed > searchState.hardTimeLimit) return true;
    if (searchState.currentRootMoveIndex == 1 && elapsed > budget) return true;
    const bool unsettled = searchState.rootReSearching.load(std::memory_order_relaxed) ||
                           searchState.problemAtRoot.load(std::memory_order_relaxed) ||
                           anyThreadReSearchingPlyOne();
    return !unsettled && elapsed > 6 * budget;
}

void pollInput(SearchFrame* stack, int ply, int threadId) {
    WorkerThread& thread = workerThreads[threadId];
    // Only this thread writes its counter.
    thread.nodes.store(thread.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);

    if (threadId == 0 && ++searchState.pollCounter >= searchState.pollInterval) {
        pollMainThread();
        searchState.pollCounter = 0;
    }

    SearchFrame& frame = stack[ply];
    frame.pv[ply] = NO_MOVE;
    if (ply + 1 < MAX_PLY) frame.pv[ply + 1] = NO_MOVE;
    frame.currentMove = NO_MOVE;
    frame.threatMove = NO_MOVE;
    frame.reduction = 0;
    SearchFrame& twoAhead = stack[ply + 2];
    twoAhead.mateKiller = NO_MOVE;
    twoAhead.killer1 = NO_MOVE;
    twoAhead.killer2 = NO_MOVE;

    if (thread.reportLineNow.load(std::memory_order_relaxed)) reportCurrentLine(stack, ply, threadId);
}
