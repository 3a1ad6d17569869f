// The parallel search: worker threads that help the main thread at split
// nodes. A thread at a deep enough node that has searched a move (or that the
// table expects to fail low with every move) publishes the node, recruits idle
// threads, and all of them take the node's remaining moves from the shared
// sorter until the moves run out or one of them cuts off.
// A master whose own share is done does not just wait for the others: it
// joins an open node below its own that still has moves, or is recruited at
// the next node its helpers open. Thread 0 is the main thread; workers
// 1..MAX_THREADS-1 live in their idle loop from start to stop, asleep between
// searches. The pool owns the thread records, one per thread, the workers'
// orders and the split nodes; its owner starts and stops it, and a search
// reaches it through its SearchState.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "board/board.h"
#include "board/types.h"
#include "eval/eval_caches.h"
#include "movegen/history.h"
#include "search/search.h"
#include "search/search_state.h"

struct MoveLoop;
struct SplitNode;

class ThreadPool {
public:
    ThreadPool();
    // Stops the workers when its owner has not, and releases the caches.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Creates the workers; once, after the tables are built. A build without
    // threads searches with the main thread alone.
    void start();
    // Ends and joins every worker and releases the split nodes. Harmless when
    // the workers were never started.
    void stop();

    // Gives threads 0..threadCount-1 their evaluation caches (a kept cache keeps
    // its contents) and releases those of the other threads; false when memory
    // ran out, with what failed in shortfall.
    bool resizeCaches(int threadCount, CacheShortfall& shortfall);
    // The main thread's caches, for an evaluation outside a search.
    const EvalCaches& mainThreadEvalCaches() const { return records[0].evalCaches; }

    // Points every thread record at the search about to start, clears its
    // counters and gives it its history: the search's to the main thread, its
    // own cleared table to each worker of the search. Returns the records,
    // [thread id].
    WorkerThread* joinSearch(SearchState& search);
    // Lets workers 1..threadCount-1 take part in the search about to start and
    // sends the others (back) to sleep.
    void wakeWorkers(const SearchState& search);
    // After a search: every worker goes back to sleep, and the calling (main)
    // thread's lock waits no longer count towards the search's figures.
    void sendWorkersToSleep();

    // Where the thread's time went in the last search, and its splits.
    const ParallelStats& statsOf(int threadId) const { return records[threadId].stats; }

    // Whether some other thread could be recruited by the master now.
    bool recruitAvailable(const WorkerThread& master) const;
    // Searches the remaining moves of the master's own node (loop) with the
    // available threads; false when nobody could be recruited, the node then
    // stays the caller's alone. Returns the node's best value in
    // loop.bestValue and, at PV nodes, its alpha in loop.alpha.
    bool splitAt(MoveLoop& loop, bool pvNode);

    // Wakes the thread if it blocks waiting for work or for its split node; the
    // caller has already stored what ends that wait.
    void signalThread(const WorkerThread& thread);

private:
    // The worker threads, their locks and signals and the split nodes: made by
    // start, released by stop.
    struct Workers;

    bool mayRecruit(const WorkerThread& master, int candidate) const;
    bool mustSleep(int threadId) const;
    bool waitIsOver(WorkerThread& thread, const SplitNode& waitNode);
    // A master waiting for its own node joins an open node below it.
    bool joinNodeBelow(WorkerThread& master, const SplitNode& waitNode);
    bool idleWaitIsOver(const WorkerThread& thread, const SplitNode* waitNode) const;
    bool workingThreadsProgress(const WorkerThread& thread, int64_t* seen) const;
    void waitIdle(WorkerThread& thread, const SplitNode* waitNode);
    void workerIdleLoop(WorkerThread& thread, const SplitNode* waitNode);

    // [thread id]: every search thread's record, the main thread's included.
    // The ids are fixed here, before any worker exists to read them.
    WorkerThread records[MAX_THREADS]{0, 1, 2, 3, 4, 5, 6, 7};
    static_assert(MAX_THREADS == 8, "one record with its id per thread");
    // [thread id]: the workers' histories; the main thread's is the search's.
    HistoryTable workerHistories[MAX_THREADS];
    std::unique_ptr<Workers> workers;
    // True while no search runs: the workers sleep.
    std::atomic<bool> workersMustSleep{true};
    std::atomic<bool> workersMustExit{false};
    // Workers at or above this id sleep; threadCount of the current search.
    std::atomic<int> awakeThreadLimit{1};
    // When the current search began, on the clock of the idle times.
    std::atomic<int64_t> searchStartMicroseconds{0};
};

// The thread must unwind: told so directly, or (with more than two threads)
// a split node it works under has cut off.
bool threadShouldStop(WorkerThread& thread);
bool cutoffAbove(WorkerThread& thread);
