#include "search/parallel/thread_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/spin_lock.h"
#include "movegen/sorter.h"
#include "search/move_loop.h"
#include "search/poll.h"

#include "search/search_state.h"
#include "search/parallel/split_node.h"

namespace {

// Checks for work before an idle thread blocks: a split node's work often
// comes back within microseconds, and blocking costs a system call each way.
// The spin lasts up to about half a millisecond, past most waits at the ends
// of split nodes, but only while every working thread of the search keeps
// counting nodes: one that stops has lost its processor (another program, or
// more search threads than processors), and the spinner then blocks so that
// its own processor goes to whoever is kept waiting for one.
constexpr int IDLE_SPIN_ROUNDS = 20000;
// Rounds between two looks at the working threads' node counts: about 25
// microseconds, dozens of nodes for a thread that runs.
constexpr int PROGRESS_CHECK_ROUNDS = 1024;
// The main thread waiting at its split node wakes this often to read input
// and check the clock.
constexpr auto MAIN_THREAD_POLL_PERIOD = std::chrono::milliseconds(1);

int64_t idleClockMicroseconds() { return nowNanoseconds() / 1000; }

// Where one idle thread blocks until it is given work or its wait ends.
struct alignas(64) ThreadSignal {
    std::mutex mutex;
    std::condition_variable condition;
};

// Frames 0..ply, and the two below, whose killers the node's children read.
void copyFrames(SearchFrame* to, const SearchFrame* from, int ply) {
    for (int p = 0; p <= ply + 2; ++p) to[p] = from[p];
}

// The killers of the node's children that the master's share found stay for
// the node's next siblings, which find them in the same frame when searched alone.
void keepChildKillers(SearchFrame& ownChildFrame, const SearchFrame& shareChildFrame) {
    ownChildFrame.mateKiller = shareChildFrame.mateKiller;
    ownChildFrame.killer1 = shareChildFrame.killer1;
    ownChildFrame.killer2 = shareChildFrame.killer2;
}

// Whether the node was opened, directly or further down, by a thread working under waitNode.
bool opensBelow(const SplitNode& node, const SplitNode& waitNode) {
    for (const SplitNode* above = node.parent; above != nullptr; above = above->parent)
        if (above == &waitNode) return true;
    return false;
}

// An open node that a late recruit can still help: moves left, no cutoff,
// room for one more thread. Under the node's lock.
bool welcomesLateRecruit(const SplitNode& node, int maxThreadsPerSplit) {
    const int workerCount = node.workerCount.load(std::memory_order_relaxed);
    return workerCount != 0 && workerCount < maxThreadsPerSplit &&
           !node.cutoff.load(std::memory_order_relaxed) && !node.sorter->finished;
}

void clearStats(ParallelStats& stats) {
    for (std::atomic<int64_t>* counter :
         {&stats.idleMicroseconds, &stats.ownSplitWaitMicroseconds, &stats.copyNanoseconds,
          &stats.lockWaitNanoseconds, &stats.splitsOpened, &stats.splitsRefused, &stats.helpersRecruited})
        counter->store(0, std::memory_order_relaxed);
}

void assignWork(SplitNode& node, WorkerThread& thread) {
    thread.currentSplit.store(&node, std::memory_order_relaxed);
    thread.idle.store(false, std::memory_order_relaxed);
    thread.mustStop.store(false, std::memory_order_relaxed);
    thread.workReady.store(true, std::memory_order_release);
}

}  // namespace

// Everything the workers share, created by start. The worker threads end in
// stop before it goes.
struct ThreadPool::Workers {
    std::thread handles[MAX_THREADS];
    SpinLock splitLock;  // opening and closing of split nodes, recruitment fields
    std::mutex wakeMutex;
    std::condition_variable wakeCondition;
    ThreadSignal signals[MAX_THREADS];
    SplitNode splitNodes[MAX_THREADS][MAX_SPLITS_PER_THREAD];  // [owner][nesting]
};

ThreadPool::ThreadPool() = default;

ThreadPool::~ThreadPool() {
    // The main thread's lock waits may still count into a record of this pool.
    countSpinLockWaits(nullptr);
    stop();
    for (WorkerThread& thread : records) releaseEvalCaches(thread.evalCaches);
}

bool ThreadPool::mayRecruit(const WorkerThread& master, int candidate) const {
    const WorkerThread& worker = records[candidate];
    if (candidate == master.id || !worker.idle.load(std::memory_order_relaxed)) return false;
    const int owned = worker.ownedSplitCount.load(std::memory_order_relaxed);
    // A thread waiting for its own split node helps only the threads working for it.
    return owned == 0 || master.search->params.threadCount == 2 ||
           workers->splitNodes[candidate][owned - 1].recruited[master.id].load(std::memory_order_relaxed) !=
               0;
}

bool ThreadPool::mustSleep(int threadId) const {
    return !workersMustExit.load(std::memory_order_relaxed) &&
           (workersMustSleep.load(std::memory_order_relaxed) ||
            threadId >= awakeThreadLimit.load(std::memory_order_relaxed));
}

// Leaving the wait for waitNode is decided under splitLock, so that no
// recruiter can pick this thread in between.
bool ThreadPool::waitIsOver(WorkerThread& thread, const SplitNode& waitNode) {
    if (waitNode.workerCount.load(std::memory_order_acquire) != 0) return false;
    const std::lock_guard<SpinLock> guard(workers->splitLock);
    // A late recruit may have joined since: joins happen under splitLock.
    if (waitNode.workerCount.load(std::memory_order_acquire) != 0 ||
        thread.workReady.load(std::memory_order_acquire))
        return false;
    thread.idle.store(false, std::memory_order_relaxed);
    return true;
}

// The master's helpers' open nodes that still hand out moves and have room
// for one more thread; the one of greatest depth (the most work left) is joined:
// frames from the node's master, which leaves them alone while the node is
// open, and the recruit's bookkeeping as at a split. Under splitLock, with
// the node's lock for the fields its workers change.
bool ThreadPool::joinNodeBelow(WorkerThread& master, const SplitNode& waitNode) {
    const std::lock_guard<SpinLock> guard(workers->splitLock);
    if (master.workReady.load(std::memory_order_acquire)) return false;
    const SearchParameters& params = master.search->params;
    SplitNode* best = nullptr;
    for (int id = 0; id < params.threadCount; ++id) {
        const int owned = records[id].ownedSplitCount.load(std::memory_order_relaxed);
        for (int k = 0; k < owned; ++k) {
            SplitNode& node = workers->splitNodes[id][k];
            if (!opensBelow(node, waitNode) || (best != nullptr && node.depth <= best->depth)) continue;
            const std::lock_guard<SpinLock> nodeGuard(node.lock);
            if (welcomesLateRecruit(node, params.maxThreadsPerSplit)) best = &node;
        }
    }
    if (best == nullptr) return false;
    {
        const std::lock_guard<SpinLock> nodeGuard(best->lock);
        if (!welcomesLateRecruit(*best, params.maxThreadsPerSplit)) return false;
        const int64_t copyStart = nowNanoseconds();
        copyFrames(best->stacks[master.id], best->parentStack, best->ply);
        addOwn(master.stats.copyNanoseconds, nowNanoseconds() - copyStart);
        best->recruited[master.id].store(1, std::memory_order_relaxed);
        best->workerCount.fetch_add(1, std::memory_order_relaxed);
    }
    assignWork(*best, master);
    return true;
}

// Whether an idle thread has a reason to leave its wait: work assigned, its
// split node finished, or (for a worker) a change of its sleep or exit orders.
bool ThreadPool::idleWaitIsOver(const WorkerThread& thread, const SplitNode* waitNode) const {
    if (thread.workReady.load(std::memory_order_acquire)) return true;
    if (waitNode != nullptr && waitNode->workerCount.load(std::memory_order_acquire) == 0) return true;
    return thread.id != 0 && (workersMustExit.load(std::memory_order_relaxed) || mustSleep(thread.id));
}

// Whether every other thread of the search that works at a split node has
// counted a node since its count was last taken into seen, [thread id].
bool ThreadPool::workingThreadsProgress(const WorkerThread& thread, int64_t* seen) const {
    // The pool's own count: a worker may wait here after its search has ended.
    const int threadCount = awakeThreadLimit.load(std::memory_order_relaxed);
    bool progress = true;
    for (int id = 0; id < threadCount; ++id) {
        const WorkerThread& other = records[id];
        const int64_t nodes = other.nodes.load(std::memory_order_relaxed);
        if (id != thread.id && !other.idle.load(std::memory_order_relaxed) && nodes == seen[id])
            progress = false;
        seen[id] = nodes;
    }
    return progress;
}

// Spins while the working threads run, then blocks until signalThread. The
// main thread waiting at its split node wakes every poll period to read input
// and check the clock, so that "stop", "isready" and the time limits are
// served while it waits.
void ThreadPool::waitIdle(WorkerThread& thread, const SplitNode* waitNode) {
    int64_t seen[MAX_THREADS] = {};
    workingThreadsProgress(thread, seen);
    for (int round = 1; round <= IDLE_SPIN_ROUNDS; ++round) {
        if (idleWaitIsOver(thread, waitNode)) return;
        if (round % PROGRESS_CHECK_ROUNDS == 0 && !workingThreadsProgress(thread, seen)) break;
        spinPause();
    }
    ThreadSignal& signal = workers->signals[thread.id];
    std::unique_lock<std::mutex> lock(signal.mutex);
    const auto over = [this, &thread, waitNode] { return idleWaitIsOver(thread, waitNode); };
    if (thread.id != 0 || waitNode == nullptr) {
        signal.condition.wait(lock, over);
        return;
    }
    if (signal.condition.wait_for(lock, MAIN_THREAD_POLL_PERIOD, over)) return;
    lock.unlock();
    pollWhileWaiting(*thread.search);
}

// The life of a worker (waitNode null) between searches and at split nodes,
// and the wait of a master for its split node.
void ThreadPool::workerIdleLoop(WorkerThread& thread, const SplitNode* waitNode) {
    const int threadId = thread.id;
    // A worker counts its lock waits for its whole life; the main thread from joinSearch on.
    if (waitNode == nullptr && threadId != 0) countSpinLockWaits(&thread.stats.lockWaitNanoseconds);
    thread.inLoop.store(true, std::memory_order_release);
    for (;;) {
        if (threadId != 0 && workersMustExit.load(std::memory_order_relaxed)) {
            thread.inLoop.store(false, std::memory_order_release);
            return;
        }
        if (threadId != 0 && mustSleep(threadId)) {
            std::unique_lock<std::mutex> lock(workers->wakeMutex);
            workers->wakeCondition.wait(lock, [this, threadId] { return !mustSleep(threadId); });
            continue;
        }
        if (thread.workReady.load(std::memory_order_acquire)) {
            thread.workReady.store(false, std::memory_order_relaxed);
            SplitNode& node = *thread.currentSplit.load(std::memory_order_relaxed);
            searchSplitShare(node, thread);
            thread.idle.store(true, std::memory_order_relaxed);
        }
        if (waitNode != nullptr && waitIsOver(thread, *waitNode)) return;
        if (waitNode != nullptr && joinNodeBelow(thread, *waitNode)) continue;
        const int64_t idleStart = idleClockMicroseconds();
        waitIdle(thread, waitNode);
        // A worker may still be in the wait it began during an earlier search:
        // only the part within this search counts.
        const int64_t counted = std::max<int64_t>(
            0, idleClockMicroseconds() -
                   std::max(idleStart, searchStartMicroseconds.load(std::memory_order_relaxed)));
        addOwn(thread.stats.idleMicroseconds, counted);
        if (waitNode != nullptr) addOwn(thread.stats.ownSplitWaitMicroseconds, counted);
    }
}

// Taking the lock orders the caller's store before the waiter's test.
void ThreadPool::signalThread(const WorkerThread& thread) {
    ThreadSignal& signal = workers->signals[thread.id];
    const std::lock_guard<std::mutex> lock(signal.mutex);
    signal.condition.notify_one();
}

bool ThreadPool::recruitAvailable(const WorkerThread& master) const {
    if (workers == nullptr) return false;
    for (int j = 0; j < master.search->params.threadCount; ++j)
        if (mayRecruit(master, j)) return true;
    return false;
}

bool ThreadPool::splitAt(MoveLoop& loop, bool pvNode) {
    WorkerThread& master = loop.thread;
    SearchFrame* stack = loop.stack;
    const int ply = loop.ply;
    const int masterId = master.id;
    const SearchParameters& params = master.search->params;
    std::unique_lock<SpinLock> guard(workers->splitLock);
    const int owned = master.ownedSplitCount.load(std::memory_order_relaxed);
    if (owned >= MAX_SPLITS_PER_THREAD || !recruitAvailable(master)) {
        addOwn(master.stats.splitsRefused, 1);
        return false;
    }
    const int64_t copyStart = nowNanoseconds();

    SplitNode& node = workers->splitNodes[masterId][owned];
    master.ownedSplitCount.store(owned + 1, std::memory_order_relaxed);
    node.parent = master.currentSplit.load(std::memory_order_relaxed);
    node.cutoff.store(false, std::memory_order_relaxed);
    node.ply = ply;
    node.depth = loop.depth;
    node.alpha.store(pvNode ? loop.alpha : loop.beta - 1, std::memory_order_relaxed);
    node.beta.store(loop.beta, std::memory_order_relaxed);
    node.bestValue.store(loop.bestValue, std::memory_order_relaxed);
    node.pvNode = pvNode;
    node.mateThreat = loop.mateThreat;
    node.approximate = loop.approximate;
    node.master = masterId;
    node.sorter = &loop.sorter;
    node.moveCount = loop.moveCount;
    node.workerCount.store(1, std::memory_order_relaxed);
    node.board = loop.board;
    node.parentStack = stack;
    for (std::atomic<int>& flag : node.recruited) flag.store(0, std::memory_order_relaxed);

    copyFrames(node.stacks[masterId], stack, ply);
    master.currentSplit.store(&node, std::memory_order_relaxed);

    bool recruits[MAX_THREADS] = {};
    for (int i = 0; i < params.threadCount &&
                    node.workerCount.load(std::memory_order_relaxed) < params.maxThreadsPerSplit;
         ++i) {
        if (!mayRecruit(master, i)) continue;
        copyFrames(node.stacks[i], stack, ply);
        node.recruited[i].store(1, std::memory_order_relaxed);
        node.workerCount.fetch_add(1, std::memory_order_relaxed);
        recruits[i] = true;
    }
    for (int i = 0; i < MAX_THREADS; ++i)
        if (recruits[i] || i == masterId) assignWork(node, records[i]);
    guard.unlock();
    addOwn(master.stats.copyNanoseconds, nowNanoseconds() - copyStart);
    addOwn(master.stats.splitsOpened, 1);
    addOwn(master.stats.helpersRecruited, node.workerCount.load(std::memory_order_relaxed) - 1);
    for (int i = 0; i < MAX_THREADS; ++i)
        if (recruits[i]) signalThread(records[i]);

    workerIdleLoop(master, &node);
    keepChildKillers(stack[ply + 1], node.stacks[masterId][ply + 1]);

    guard.lock();
    if (pvNode) loop.alpha = node.alpha.load(std::memory_order_relaxed);
    loop.bestValue = node.bestValue.load(std::memory_order_relaxed);
    loop.splitMoveCount = node.moveCount;
    master.mustStop.store(false, std::memory_order_relaxed);
    master.ownedSplitCount.store(owned, std::memory_order_relaxed);
    master.idle.store(false, std::memory_order_relaxed);
    master.currentSplit.store(node.parent, std::memory_order_relaxed);
    return true;
}

bool cutoffAbove(WorkerThread& thread) {
    for (const SplitNode* node = thread.currentSplit.load(std::memory_order_relaxed); node != nullptr;
         node = node->parent) {
        if (node->cutoff.load(std::memory_order_relaxed)) {
            thread.mustStop.store(true, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

bool threadShouldStop(WorkerThread& thread) {
    return thread.mustStop.load(std::memory_order_relaxed) ||
           (thread.search->params.threadCount > 2 && cutoffAbove(thread));
}

void ThreadPool::start() {
    if (workers != nullptr || !threadsAvailable()) return;
    // Default-initialised: the split nodes are written before they are read.
    workers.reset(new Workers);
    workersMustExit = false;
    for (WorkerThread& thread : records) {
        thread.ownedSplitCount = 0;
        thread.currentSplit = nullptr;
    }
    for (int id = 1; id < MAX_THREADS; ++id) {
        WorkerThread& thread = records[id];
        thread.mustStop = false;
        thread.workReady = false;
        thread.idle = true;
        thread.inLoop = false;
    }
    for (int id = 1; id < MAX_THREADS; ++id) {
        workers->handles[id] = std::thread(&ThreadPool::workerIdleLoop, this, std::ref(records[id]), nullptr);
        while (!records[id].inLoop.load(std::memory_order_acquire)) std::this_thread::yield();
    }
}

void ThreadPool::sendWorkersToSleep() {
    workersMustSleep = true;
    countSpinLockWaits(nullptr);
}

WorkerThread* ThreadPool::joinSearch(SearchState& search) {
    searchStartMicroseconds.store(idleClockMicroseconds(), std::memory_order_relaxed);
    countSpinLockWaits(&records[0].stats.lockWaitNanoseconds);
    for (WorkerThread& thread : records) {
        thread.search = &search;
        thread.history = thread.id == 0 ? search.history : &workerHistories[thread.id];
        if (thread.id != 0 && thread.id < search.params.threadCount) thread.history->clear();
        thread.nodes = 0;
        clearStats(thread.stats);
        thread.plyOneReSearch = false;
    }
    return records;
}

void ThreadPool::wakeWorkers(const SearchState& search) {
    workersMustSleep = false;
    if (workers == nullptr) return;
    const int threadCount = search.params.threadCount;
    for (int id = 1; id < threadCount; ++id) {
        records[id].idle.store(true, std::memory_order_relaxed);
        records[id].workReady.store(false, std::memory_order_relaxed);
    }
    awakeThreadLimit.store(threadCount, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(workers->wakeMutex);
    workers->wakeCondition.notify_all();
}

void ThreadPool::stop() {
    if (workers == nullptr) return;
    workersMustExit.store(true, std::memory_order_relaxed);
    for (int id = 1; id < MAX_THREADS; ++id) records[id].mustStop.store(true, std::memory_order_relaxed);
    {
        const std::lock_guard<std::mutex> lock(workers->wakeMutex);
        workers->wakeCondition.notify_all();
    }
    for (int id = 1; id < MAX_THREADS; ++id) signalThread(records[id]);
    for (int id = 1; id < MAX_THREADS; ++id) {
        workers->handles[id].join();
        records[id].idle = false;
    }
    workers.reset();
}

bool ThreadPool::resizeCaches(int threadCount, CacheShortfall& shortfall) {
    for (int id = 0; id < MAX_THREADS; ++id) {
        if (id >= threadCount)
            releaseEvalCaches(records[id].evalCaches);
        else if (!ensureEvalCaches(records[id].evalCaches, shortfall))
            return false;
    }
    return true;
}
