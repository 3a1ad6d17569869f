// A thread's share of a split node: the node's move loop run on the thread's
// own board copy and stack, with the moves taken from the shared sorter and
// the results published under the node's lock.
#include "movegen/sorter.h"
#include "search/move_loop.h"
#include "search/parallel/split_node.h"
#include "search/parallel/thread_pool.h"

namespace {

void leaveSplit(SplitNode& node, WorkerThread& thread) {
    const int master = node.master;
    // Taken now: once this thread is out, the master may end the whole search.
    const WorkerThread& masterThread = thread.search->threads[master];
    ThreadPool& pool = *thread.search->pool;
    int stillWorking;
    {
        const std::lock_guard<SpinLock> guard(node.lock);
        if (thread.id == master && threadShouldStop(thread))
            for (int i = 0; i < MAX_THREADS; ++i)
                if (node.recruited[i].load(std::memory_order_relaxed))
                    thread.search->threads[i].mustStop.store(true, std::memory_order_relaxed);
        node.recruited[thread.id].store(0, std::memory_order_relaxed);
        stillWorking = node.workerCount.fetch_sub(1, std::memory_order_release) - 1;
    }
    // The last one out releases the master's wait; the node may be reused from then on.
    if (stillWorking == 0 && thread.id != master) pool.signalThread(masterThread);
}

}  // namespace

void copyPvToSplit(SearchFrame* parentStack, SearchFrame* ownStack, int ply) {
    const Move move = ownStack[ply].currentMove;
    parentStack[ply].pv[ply] = ownStack[ply].pv[ply] = move;
    for (int i = ply + 1; i < MAX_PLY; ++i) {
        const Move next = ownStack[ply + 1].pv[i];
        parentStack[ply].pv[i] = ownStack[ply].pv[i] = next;
        if (next == NO_MOVE) break;
    }
}

void searchSplitShare(SplitNode& node, WorkerThread& thread) {
    Board board = node.board;
    MoveLoop loop{.board = board,
                  .thread = thread,
                  .stack = node.stacks[thread.id],
                  .ply = node.ply,
                  .depth = node.depth,
                  .alpha = node.alpha.load(std::memory_order_relaxed),
                  .beta = node.beta.load(std::memory_order_relaxed),
                  .sorter = *node.sorter,
                  .split = &node,
                  .searchedMoves = nullptr};
    loop.bestValue = node.bestValue.load(std::memory_order_relaxed);
    loop.inCheck = board.inCheck();
    loop.mateThreat = node.mateThreat;
    loop.approximate = node.approximate;
    loop.mayPrune = !node.pvNode && mayPruneAt(thread.search->params, node.depth, loop.inCheck);
    if (node.pvNode)
        searchMoves<true, true>(loop);
    else
        searchMoves<false, true>(loop);
    leaveSplit(node, thread);
}
