// The hook every node calls: node counting and frame set-up on every thread,
// and on the main thread, every pollInterval nodes, taking the commands that
// have arrived, enforcing the limits and the periodic progress report. Commands
// are taken without blocking, so input never delays the clock checks.
#include "search/poll.h"

#include <mutex>
#include <span>

#include "platform/platform.h"
#include "search/search_state.h"
#include "search/tt/tt.h"

namespace {

constexpr int32_t PROGRESS_INTERVAL_MS = 1000;
constexpr int64_t WORKER_NODE_CHECK_INTERVAL = 1024;

std::span<const WorkerThread> threadsOf(const SearchState& search) {
    return {search.threads, static_cast<size_t>(search.params.threadCount)};
}

int64_t sumOverThreads(const SearchState& search, std::atomic<int64_t> WorkerThread::*counter) {
    int64_t sum = 0;
    for (const WorkerThread& thread : threadsOf(search))
        sum += (thread.*counter).load(std::memory_order_relaxed);
    return sum;
}

void abortSearch(SearchState& search) { search.searchAborted.store(true, std::memory_order_relaxed); }

bool searchAborted(const SearchState& search) { return search.searchAborted.load(std::memory_order_relaxed); }

bool anyThreadReSearchingPlyOne(const SearchState& search) {
    for (const WorkerThread& thread : threadsOf(search))
        if (thread.plyOneReSearch.load(std::memory_order_relaxed)) return true;
    return false;
}

bool timeIsUp(const SearchState& search, int32_t elapsed) {
    return search.time.timeIsUp(search.iterationNumber, elapsed, anyThreadReSearchingPlyOne(search));
}

void endPonder(SearchState& search) { search.pondering.store(false, std::memory_order_relaxed); }

void stopSearch(SearchState& search) {
    abortSearch(search);
    search.stopReceived.store(true, std::memory_order_relaxed);
    endPonder(search);
}

// A ponder search becomes a normal one and ends at once when its time is used up.
void ponderHit(SearchState& search) {
    endPonder(search);
    const bool onClock = search.iterationNumber >= 2 && search.time.onClock();
    if (onClock && search.time.stopsAtPonderHit()) abortSearch(search);
    if (timeIsUp(search, elapsedMs(search))) abortSearch(search);
}

void handleSearchCommand(SearchState& search, SearchCommand command) {
    switch (command) {
    case SearchCommand::QUIT:
        search.quitAfterSearch.store(true, std::memory_order_relaxed);
        stopSearch(search);
        break;
    case SearchCommand::STOP: stopSearch(search); break;
    case SearchCommand::PONDERHIT: ponderHit(search); break;
    case SearchCommand::NONE: break;
    }
}

// Every command that has arrived, without waiting for more. Once the search
// is stopped, later input is left for the command loop.
void readSearchCommands(SearchState& search) {
    while (!searchAborted(search)) {
        const SearchCommand command = search.commands->poll();
        if (command == SearchCommand::NONE) return;
        handleSearchCommand(search, command);
    }
}

void checkNodeLimit(SearchState& search) {
    if (search.nodeLimitArmed.load(std::memory_order_relaxed) && totalNodes(search) >= search.nodeLimit)
        abortSearch(search);
}

void checkNodeCeiling(SearchState& search) {
    if (search.nodeCeiling != 0 && totalNodes(search) >= search.nodeCeiling) abortSearch(search);
}

void reportProgress(SearchState& search, int32_t elapsed) {
    if (elapsed < PROGRESS_INTERVAL_MS || elapsed < search.lastReportMs) {
        search.lastReportMs = 0;
        return;
    }
    if (elapsed - search.lastReportMs < PROGRESS_INTERVAL_MS) return;
    search.lastReportMs = elapsed;
    {
        const SearchProgress progress = readProgressWithHashfull(search);
        const std::lock_guard<std::mutex> lock(search.ioMutex);
        search.reporter->progress(progress);
    }
    if (search.params.reportCurrLine) search.threads[0].reportLineNow.store(true, std::memory_order_relaxed);
}

void enforceLimits(SearchState& search, int32_t elapsed) {
    if (timeIsUp(search, elapsed)) abortSearch(search);
    if (search.fixedMoveTime != 0 && elapsed >= search.fixedMoveTime) abortSearch(search);
    checkNodeLimit(search);
}

void pollMainThread(SearchState& search) {
    const int32_t elapsed = elapsedMs(search);
    readSearchCommands(search);
    reportProgress(search, elapsed);
    if (!search.pondering.load(std::memory_order_relaxed)) enforceLimits(search, elapsed);
    checkNodeCeiling(search);
}

// The moves from the root to this node, then hands the request on to the
// next thread so that one trigger reports every thread's line.
void reportCurrentLine(WorkerThread& thread, const SearchFrame* stack, int ply) {
    SearchState& search = *thread.search;
    if (!thread.idle.load(std::memory_order_relaxed)) {
        Move moves[MAX_PLY];
        for (int p = 0; p < ply; ++p) moves[p] = stack[p].currentMove;
        const std::lock_guard<std::mutex> lock(search.ioMutex);
        search.reporter->currentLine(thread.id + 1, moves, ply);
    }
    thread.reportLineNow.store(false, std::memory_order_relaxed);
    if (thread.id + 1 < search.params.threadCount)
        search.threads[thread.id + 1].reportLineNow.store(true, std::memory_order_relaxed);
}

bool mustHoldAnswer(const SearchState& search) {
    return search.pondering.load(std::memory_order_relaxed) ||
           (search.untilStop && !search.stopReceived.load(std::memory_order_relaxed));
}

}  // namespace

void pollWhileWaiting(SearchState& search) {
    if (search.pollInterval != POLLING_OFF) pollMainThread(search);
}

void holdAnswerUntilReleased(SearchState& search) {
    while (mustHoldAnswer(search)) handleSearchCommand(search, search.commands->wait());
}

int32_t elapsedMs(const SearchState& search) {
    // The clock wraps at 32 bits: subtract without signed overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(nowMs()) - static_cast<uint32_t>(search.searchStartMs));
}

int64_t totalNodes(const SearchState& search) { return sumOverThreads(search, &WorkerThread::nodes); }

int64_t totalIdleMicroseconds(const SearchState& search) {
    int64_t sum = 0;
    for (const WorkerThread& thread : threadsOf(search))
        sum += thread.stats.idleMicroseconds.load(std::memory_order_relaxed);
    return sum;
}

SearchProgress readProgress(const SearchState& search) {
    const int32_t elapsed = elapsedMs(search);
    const int64_t nodes = totalNodes(search);
    const int32_t nps = elapsed <= 0 ? 0 : static_cast<int32_t>(nodes * 1000 / elapsed);
    return {.elapsedMs = elapsed, .nodes = nodes, .nodesPerSecond = nps, .hashfullPermille = 0};
}

SearchProgress readProgressWithHashfull(const SearchState& search) {
    SearchProgress progress = readProgress(search);
    // Read by the main thread, whose own batch counts too.
    progress.hashfullPermille = search.transTable->fullnessPermille(search.threads[0].tableWrites);
    return progress;
}

int32_t nodesPerSecond(const SearchState& search) { return readProgress(search).nodesPerSecond; }

void pollInput(WorkerThread& thread, SearchFrame* stack, int ply) {
    SearchState& search = *thread.search;
    // Only this thread writes its counter.
    thread.nodes.store(thread.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);

    if (thread.id == 0) {
        if (++search.pollCounter >= search.pollInterval) {
            pollMainThread(search);
            search.pollCounter = 0;
        }
    } else if (thread.nodes.load(std::memory_order_relaxed) % WORKER_NODE_CHECK_INTERVAL == 0) {
        // Helpers count towards a node limit too: they check it themselves, so
        // that the limit holds while the main thread waits or falls behind.
        checkNodeLimit(search);
        checkNodeCeiling(search);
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

    if (thread.reportLineNow.load(std::memory_order_relaxed)) reportCurrentLine(thread, stack, ply);
}
