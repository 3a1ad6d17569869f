// The state of one running search and of the threads that run it. A
// SearchState is made by startThinking for each search and owns the limits,
// the clock, the root's progress, the stop flags and the search log; it points
// at what outlives the search (the transposition table, the history and the
// thread pool), which the search's owner passes down. Every thread reaches it
// through its WorkerThread record, which a node function receives by
// reference. Flags and counters that more than one thread may touch are
// relaxed atomics: only eventual visibility is relied on.
#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>

#include "board/types.h"
#include "eval/eval_caches.h"
#include "eval/weights.h"
#include "search/search_commands.h"
#include "search/search_params.h"
#include "search/search_reporter.h"
#include "search/time/time_manager.h"
#include "search/tt/tt.h"

constexpr int MAX_THREADS = 8;
// A poll interval that switches the main thread's polls off, for searches that
// tests run directly without a search request.
constexpr int POLLING_OFF = INT32_MAX;

class HistoryTable;
class ThreadPool;
struct SplitNode;
struct SearchState;

// Where a thread's time in the current search went besides searching, and
// what its splits came to: counted where the thread waits, copies or splits,
// never per node, so the counting costs no speed. Only the thread itself
// writes them; the benchmark reads them after the search.
struct ParallelStats {
    // Waiting for work, at split nodes or for the first split.
    std::atomic<int64_t> idleMicroseconds{0};
    // The part of it spent at a split node of its own, its share done, while
    // its helpers still search there.
    std::atomic<int64_t> ownSplitWaitMicroseconds{0};
    // Setting up its split nodes (the board and the stack frames copied, the
    // helpers recruited), and copying the frames when it joins a node late.
    std::atomic<int64_t> copyNanoseconds{0};
    // Waiting for the split nodes' and the split bookkeeping's locks.
    std::atomic<int64_t> lockWaitNanoseconds{0};
    std::atomic<int64_t> splitsOpened{0};
    // Split tests that found a thread to recruit, but the split found none.
    std::atomic<int64_t> splitsRefused{0};
    // Threads that joined its split nodes, itself not counted.
    std::atomic<int64_t> helpersRecruited{0};
};

// Adds to a counter of the thread's own, which no other thread writes.
inline void addOwn(std::atomic<int64_t>& counter, int64_t amount) {
    counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}

// One search thread: its identity, its evaluation caches, its node counter and
// flags, and its place in the parallel search. Other threads read the atomics
// without a lock. The counters, written by the thread at every node, have a
// cache line of their own, so that the flags other threads read when they
// recruit or stop it stay in their caches.
struct alignas(64) WorkerThread {
    WorkerThread(int threadId = 0) : id(threadId) {}

    int id;                         // 0 is the main thread
    SearchState* search = nullptr;  // the search the thread takes part in
    EvalCaches evalCaches;
    // The history the thread orders its quiet moves by and learns in: the
    // search's for the main thread, one of its own for a worker.
    HistoryTable* history = nullptr;
    std::atomic<SplitNode*> currentSplit{nullptr};  // the split node worked under, null outside
    std::atomic<int> ownedSplitCount{0};            // split nodes opened and not yet closed
    alignas(64) std::atomic<int64_t> nodes{0};
    FreshWriteBatch tableWrites;  // the thread's saves into the transposition table
    ParallelStats stats;
    alignas(64) std::atomic<bool> plyOneReSearch{false};
    std::atomic<bool> mustStop{false};   // abandon the current work and unwind
    std::atomic<bool> inLoop{false};     // inside the idle loop
    std::atomic<bool> idle{false};       // available to help at a split node
    std::atomic<bool> workReady{false};  // assigned to a split node, not yet started
    std::atomic<bool> reportLineNow{false};
};

struct SearchState {
    SearchParameters params{};
    // [thread id]: the records of the params.threadCount threads of the search.
    WorkerThread* threads = nullptr;
    // Kept for the next search: the table, shared by all the threads of the
    // search, and the main thread's history.
    TransTable* transTable = nullptr;
    HistoryTable* history = nullptr;
    ThreadPool* pool = nullptr;  // the threads' pool, for splitting nodes

    // Set at the search request.
    int32_t fixedMoveTime = 0;
    int depthLimit = 0;
    int64_t nodeLimit = 0;
    int64_t nodeCeiling = 0;  // see SearchLimits::nodeCeiling
    int32_t searchStartMs = 0;
    int pollInterval = POLLING_OFF;
    // Where the main thread's polls take "stop", "ponderhit" and "quit" from.
    SearchCommandSource* commands = nullptr;
    // Where the search's events go.
    SearchReporter* reporter = nullptr;
    // What every evaluation of the search weighs the position with.
    const EvalSettings* evalSettings = &DEFAULT_EVAL_SETTINGS;
    bool untilStop = false;  // "go infinite": the answer waits for "stop"

    // Kept by the root search and the poll.
    int iterationNumber = 1;
    TimeManager time;
    // Counted by the main thread at every node: kept off the line of the
    // flags that every thread reads at every node.
    alignas(64) int pollCounter = 0;
    int32_t lastReportMs = 0;

    alignas(64) std::atomic<bool> searchAborted{false};
    std::atomic<bool> pondering{false};
    std::atomic<bool> quitAfterSearch{false};
    std::atomic<bool> stopReceived{false};  // "stop" or "quit" arrived
    // A node limit applies from the third iteration on, checked by every thread.
    std::atomic<bool> nodeLimitArmed{false};

    // Serialises the output lines that worker threads may write with the others.
    std::mutex ioMutex;
    // The search log, open for the whole search when enabled.
    std::ofstream log;
};
