#include "search/threads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "search/poll.h"

#include "search/search_params.h"
#include "search/search_state.h"
#include "search/split_node.h"

std::atomic<bool> workersMustSleep{true};

namespace {

// Checks for work before an idle thread blocks: a split node's work often
// comes back within microseconds, and blocking costs a system call each way.
constexpr int IDLE_SPIN_ROUNDS = 2000;
// The main thread waiting at its split node wakes this often to read input
// and check the clock.
constexpr auto MAIN_THREAD_POLL_PERIOD = std::chrono::milliseconds(1);

// Where one idle thread blocks until it is given work or its wait ends.
struct alignas(64) ThreadSignal {
    std::mutex mutex;
    std::condition_variable condition;
};

// Everything the workers share, created by startWorkers. It is never destroyed
// while a worker might still use it, so that an exit without stopWorkers is safe.
struct WorkerPool {
    std::thread handles[MAX_THREADS];
    std::mutex splitMutex;  // opening and closing of split nodes, recruitment fields
    std::mutex wakeMutex;
    std::condition_variable wakeCondition;
    ThreadSignal signals[MAX_THREADS];
    SplitNode splitNodes[MAX_THREADS][MAX_SPLITS_PER_THREAD];  // [owner][nesting]
};

WorkerPool* pool = nullptr;
std::atomic<bool> workersMustExit{false};
// Workers at or above this id sleep; threadCount of the current search.
std::atomic<int> awakeThreadLimit{1};

bool mayRecruit(int masterId, int candidate) {
    const WorkerThread& worker = workerThreads[candidate];
    if (candidate == masterId || !worker.idle.load(std::memory_order_relaxed)) return false;
    const int owned = worker.ownedSplitCount.load(std::memory_order_relaxed);
    // A thread waiting for its own split node helps only the threads working for it.
    return owned == 0 || searchParams.threadCount == 2 ||
           pool->splitNodes[candidate][owned - 1].recruited[masterId].load(std::memory_order_relaxed) != 0;
}

bool mustSleep(int threadId) {
    return !workersMustExit.load(std::memory_order_relaxed) &&
           (workersMustSleep.load(std::memory_order_relaxed) ||
            threadId >= awakeThreadLimit.load(std::memory_order_relaxed));
}

// Frames 0..ply, and the two below, whose killers the node's children read.
void copyFrames(SearchFrame* to, const SearchFrame* from, int ply) {
    for (int p = 0; p <= ply + 2; ++p) to[p] = from[p];
}

// Leaving the wait for waitNode is decided under splitMutex, so that no
// recruiter can pick this thread in between.
bool waitIsOver(int threadId, const SplitNode& waitNode) {
    if (waitNode.workerCount.load(std::memory_order_acquire) != 0) return false;
    WorkerThread& thread = workerThreads[threadId];
    const std::lock_guard<std::mutex> guard(pool->splitMutex);
    if (thread.workReady.load(std::memory_order_acquire)) return false;
    thread.idle.store(false, std::memory_order_relaxed);
    return true;
}

// Whether an idle thread has a reason to leave its wait: work assigned, its
// split node finished, or (for a worker) a change of its sleep or exit orders.
bool idleWaitIsOver(int threadId, const SplitNode* waitNode) {
    if (workerThreads[threadId].workReady.load(std::memory_order_acquire)) return true;
    if (waitNode != nullptr && waitNode->workerCount.load(std::memory_order_acquire) == 0) return true;
    return threadId != 0 && (workersMustExit.load(std::memory_order_relaxed) || mustSleep(threadId));
}

void pauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins a little, then blocks until signalThread. The main thread waiting at
// its split node wakes every poll period to read input and check the clock,
// so that "stop", "isready" and the time limits are served while it waits.
void waitIdle(int threadId, const SplitNode* waitNode) {
    for (int round = 0; round < IDLE_SPIN_ROUNDS; ++round) {
        if (idleWaitIsOver(threadId, waitNode)) return;
        pauseBriefly();
    }
    ThreadSignal& signal = pool->signals[threadId];
    std::unique_lock<std::mutex> lock(signal.mutex);
    const auto over = [threadId, waitNode] { return idleWaitIsOver(threadId, waitNode); };
    if (threadId != 0 || waitNode == nullptr) {
        signal.condition.wait(lock, over);
        return;
    }
    if (signal.condition.wait_for(lock, MAIN_THREAD_POLL_PERIOD, over)) return;
    lock.unlock();
    pollWhileWaiting();
}

// The life of a worker (waitNode null) between searches and at split nodes,
// and the wait of a master for its split node.
void workerIdleLoop(int threadId, const SplitNode* waitNode) {
    WorkerThread& thread = workerThreads[threadId];
    thread.inLoop.store(true, std::memory_order_release);
    for (;;) {
        if (threadId != 0 && workersMustExit.load(std::memory_order_relaxed)) {
            thread.inLoop.store(false, std::memory_order_release);
            return;
        }
        if (threadId != 0 && mustSleep(threadId)) {
            std::unique_lock<std::mutex> lock(pool->wakeMutex);
            pool->wakeCondition.wait(lock, [threadId] { return !mustSleep(threadId); });
            continue;
        }
        if (thread.workReady.load(std::memory_order_acquire)) {
            thread.workReady.store(false, std::memory_order_relaxed);
            SplitNode& node = *thread.currentSplit.load(std::memory_order_relaxed);
            if (node.pvNode)
                searchSplitPV(node, threadId);
            else
                searchSplitNonPV(node, threadId);
            thread.idle.store(true, std::memory_order_relaxed);
        }
        if (waitNode != nullptr && waitIsOver(threadId, *waitNode)) return;
        waitIdle(threadId, waitNode);
    }
}

void assignWork(SplitNode& node, int threadId) {
    WorkerThread& thread = workerThreads[threadId];
    thread.currentSplit.store(&node, std::memory_order_relaxed);
    thread.idle.store(false, std::memory_order_relaxed);
    thread.mustStop.store(false, std::memory_order_relaxed);
    thread.workReady.store(true, std::memory_order_release);
}

}  // namespace

// Taking the lock orders the caller's store before the waiter's test.
void signalThread(int threadId) {
    ThreadSignal& signal = pool->signals[threadId];
    const std::lock_guard<std::mutex> lock(signal.mutex);
    signal.condition.notify_one();
}

bool recruitAvailable(int masterId) {
    if (pool == nullptr) return false;
    for (int j = 0; j < searchParams.threadCount; ++j)
        if (mayRecruit(masterId, j)) return true;
    return false;
}

bool splitAt(const Board& board, SearchFrame* stack, int ply, Value& alpha, Value beta,
             Value& bestValue, Depth depth, int moveCount, MoveSorter& sorter,
             Bitboard dcCandidates, int masterId, bool pvNode) {
    WorkerThread& master = workerThreads[masterId];
    std::unique_lock<std::mutex> guard(pool->splitMutex);
    const int owned = master.ownedSplitCount.load(std::memory_order_relaxed);
    if (owned >= MAX_SPLITS_PER_THREAD || !recruitAvailable(masterId)) return false;

    SplitNode& node = pool->splitNodes[masterId][owned];
    master.ownedSplitCount.store(owned + 1, std::memory_order_relaxed);
    node.parent = master.currentSplit.load(std::memory_order_relaxed);
    node.cutoff.store(false, std::memory_order_relaxed);
    node.ply = ply;
    node.depth = depth;
    node.alpha.store(pvNode ? alpha : beta - 1, std::memory_order_relaxed);
    node.beta.store(beta, std::memory_order_relaxed);
    node.bestValue.store(bestValue, std::memory_order_relaxed);
    node.pvNode = pvNode;
    node.master = masterId;
    node.sorter = &sorter;
    node.dcCandidates = dcCandidates;
    node.moveCount = moveCount;
    node.workerCount.store(1, std::memory_order_relaxed);
    node.board = board;
    node.parentStack = stack;
    for (std::atomic<int>& flag : node.recruited) flag.store(0, std::memory_order_relaxed);

    copyFrames(node.stacks[masterId], stack, ply);
    master.currentSplit.store(&node, std::memory_order_relaxed);

    bool recruits[MAX_THREADS] = {};
    for (int i = 0; i < searchParams.threadCount &&
                    node.workerCount.load(std::memory_order_relaxed) < searchParams.maxThreadsPerSplit;
         ++i) {
        if (!mayRecruit(masterId, i)) continue;
        copyFrames(node.stacks[i], stack, ply);
        node.recruited[i].store(1, std::memory_order_relaxed);
        node.workerCount.fetch_add(1, std::memory_order_relaxed);
        recruits[i] = true;
    }
    for (int i = 0; i < MAX_THREADS; ++i)
        if (recruits[i] || i == masterId) assignWork(node, i);
    guard.unlock();
    for (int i = 0; i < MAX_THREADS; ++i)
        if (recruits[i]) signalThread(i);

    workerIdleLoop(masterId, &node);

    guard.lock();
    if (pvNode) alpha = node.alpha.load(std::memory_order_relaxed);
    bestValue = node.bestValue.load(std::memory_order_relaxed);
    master.mustStop.store(false, std::memory_order_relaxed);
    master.ownedSplitCount.store(owned, std::memory_order_relaxed);
    master.idle.store(false, std::memory_order_relaxed);
    master.currentSplit.store(node.parent, std::memory_order_relaxed);
    return true;
}

bool cutoffAbove(int threadId) {
    WorkerThread& thread = workerThreads[threadId];
    for (const SplitNode* node = thread.currentSplit.load(std::memory_order_relaxed); node != nullptr;
         node = node->parent) {
        if (node->cutoff.load(std::memory_order_relaxed)) {
            thread.mustStop.store(true, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

bool threadShouldStop(int threadId) {
    return workerThreads[threadId].mustStop.load(std::memory_order_relaxed) ||
           (searchParams.threadCount > 2 && cutoffAbove(threadId));
}

void startWorkers() {
    if (pool != nullptr) return;
    pool = new WorkerPool;
    workersMustExit = false;
    for (WorkerThread& thread : workerThreads) {
        thread.ownedSplitCount = 0;
        thread.currentSplit = nullptr;
    }
    for (int id = 1; id < MAX_THREADS; ++id) {
        WorkerThread& thread = workerThreads[id];
        thread.mustStop = false;
        thread.workReady = false;
        thread.idle = true;
        thread.inLoop = false;
    }
    for (int id = 1; id < MAX_THREADS; ++id) {
        pool->handles[id] = std::thread(workerIdleLoop, id, nullptr);
        while (!workerThreads[id].inLoop.load(std::memory_order_acquire)) std::this_thread::yield();
    }
}

void wakeWorkers() {
    if (pool == nullptr) return;
    for (int id = 1; id < searchParams.threadCount; ++id) {
        workerThreads[id].idle.store(true, std::memory_order_relaxed);
        workerThreads[id].workReady.store(false, std::memory_order_relaxed);
    }
    awakeThreadLimit.store(searchParams.threadCount, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(pool->wakeMutex);
    pool->wakeCondition.notify_all();
}

void stopWorkers() {
    if (pool == nullptr) return;
    workersMustExit.store(true, std::memory_order_relaxed);
    for (int id = 1; id < MAX_THREADS; ++id) workerThreads[id].mustStop.store(true, std::memory_order_relaxed);
    {
        const std::lock_guard<std::mutex> lock(pool->wakeMutex);
        pool->wakeCondition.notify_all();
    }
    for (int id = 1; id < MAX_THREADS; ++id) signalThread(id);
    for (int id = 1; id < MAX_THREADS; ++id) {
        pool->handles[id].join();
        workerThreads[id].idle = false;
    }
    delete pool;
    pool = nullptr;
}
