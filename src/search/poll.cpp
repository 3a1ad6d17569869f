// The hook every node calls: node counting and frame set-up on every thread,
// and on the main thread, every pollInterval nodes, reading "stop",
// "ponderhit", "quit" and "isready", enforcing the limits and the periodic
// progress line. Input is taken without blocking, so a line that arrives in
// pieces never delays the clock checks.
#include "search/poll.h"

#include <mutex>
#include <string>
#include <string_view>

#include "board/notation.h"
#include "frontend/platform.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace {

constexpr int32_t PROGRESS_INTERVAL_MS = 1000;
constexpr int64_t WORKER_NODE_CHECK_INTERVAL = 1024;

bool anyThreadReSearchingPlyOne() {
    for (const WorkerThread& thread : workerThreads)
        if (thread.plyOneReSearch.load(std::memory_order_relaxed)) return true;
    return false;
}

void abortSearch() { searchState.searchAborted.store(true, std::memory_order_relaxed); }

bool searchAborted() { return searchState.searchAborted.load(std::memory_order_relaxed); }

void endPonder() { searchState.pondering.store(false, std::memory_order_relaxed); }

void stopSearch() {
    abortSearch();
    searchState.stopReceived.store(true, std::memory_order_relaxed);
    endPonder();
}

// A ponder search becomes a normal one and ends at once when its time is used up.
void ponderHit() {
    endPonder();
    const bool onClock = searchState.iterationNumber >= 2 && !searchState.noClockLimits;
    if (onClock && searchState.stopWhenPonderHit.load(std::memory_order_relaxed)) abortSearch();
    if (clockSaysStop(elapsedMs())) abortSearch();
}

// The commands a search answers; every other line is dropped. "isready" is
// answered at once and the search goes on.
void handleSearchCommand(std::string_view text) {
    if (text.starts_with("quit")) {
        searchState.quitAfterSearch.store(true, std::memory_order_relaxed);
        stopSearch();
    } else if (text.starts_with("stop")) {
        stopSearch();
    } else if (text.starts_with("ponderhit")) {
        ponderHit();
    } else if (text.starts_with("isready")) {
        const std::lock_guard<std::mutex> lock(ioMutex);
        sendLine("readyok");
    }
}

// Every complete line that has arrived, without waiting for more. Once the
// search is stopped, later lines are left for the command loop.
void readSearchCommands() {
    std::string line;
    while (!searchAborted()) {
        switch (pollInputLine(line)) {
            case InputPoll::LINE:
                handleSearchCommand(line);
                break;
            case InputPoll::PARTIAL_OR_NONE:
                return;
            case InputPoll::ENDED:
                if (searchState.endOfInputQuits) handleSearchCommand("quit");
                return;
        }
    }
}

void checkNodeLimit() {
    if (searchState.nodeLimitArmed.load(std::memory_order_relaxed) && totalNodes() >= searchState.nodeLimit)
        abortSearch();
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
    checkNodeLimit();
}

void pollMainThread() {
    const int32_t elapsed = elapsedMs();
    readSearchCommands();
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

bool mustHoldAnswer() {
    return searchState.pondering.load(std::memory_order_relaxed) ||
           (searchState.untilStop && !searchState.stopReceived.load(std::memory_order_relaxed));
}

}  // namespace

void pollWhileWaiting() {
    if (searchState.pollInterval != POLLING_OFF) pollMainThread();
}

void holdAnswerUntilReleased() {
    std::string line;
    while (mustHoldAnswer()) {
        if (!readInputLine(line)) line = "quit";
        handleSearchCommand(line);
    }
}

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

    if (threadId == 0) {
        if (++searchState.pollCounter >= searchState.pollInterval) {
            pollMainThread();
            searchState.pollCounter = 0;
        }
    } else if (thread.nodes.load(std::memory_order_relaxed) % WORKER_NODE_CHECK_INTERVAL == 0) {
        // Helpers count towards a node limit too: they check it themselves, so
        // that the limit holds while the main thread waits or falls behind.
        checkNodeLimit();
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
