// A node shared by several threads in the parallel search, and the share of
// its moves that each thread searches there.
#pragma once

#include <atomic>
#include <mutex>

#include "board/board.h"
#include "platform/spin_lock.h"
#include "search/search.h"
#include "search/search_state.h"

struct MoveSorter;

constexpr int MAX_SPLITS_PER_THREAD = 8;

// The fields are grouped by how often they change, each group on cache lines
// of its own: the threads below the node read its cutoff flag at every node,
// and a line that changes with every move taken would cost them a cache miss
// each time.
struct SplitNode {
    // Written when the node is opened; only read while it is open.
    Board board;
    SearchFrame stacks[MAX_THREADS][SEARCH_STACK_SIZE];  // [thread id][ply]
    SearchFrame* parentStack;                            // the master's own stack, for the result line
    int ply;
    Depth depth;
    std::atomic<Value> beta;
    bool pvNode;
    bool mateThreat;    // the master's null move found a mate threat
    Value approximate;  // the master's approximate evaluation, for value futility
    int master;         // the id of the thread that opened the node
    MoveSorter* sorter;
    // Read at every node below the node: written when it is opened and at its cutoff.
    alignas(64) SplitNode* parent;  // the master's split node when this one was opened
    std::atomic<bool> cutoff;
    // Written as threads join and leave.
    alignas(64) std::atomic<int> workerCount;  // threads still working here, master included
    std::atomic<int> recruited[MAX_THREADS];   // [thread id]: 1 while the thread works here as a recruit
    // Written with every move taken and every value raised.
    alignas(64) SpinLock lock;  // sorter, moveCount, results and the bookkeeping
    int moveCount;
    std::atomic<Value> alpha;  // equals beta - 1 at non-PV nodes
    std::atomic<Value> bestValue;
};

// The thread's share of the node's moves, searched on its own board copy and
// stack; then the thread leaves the node.
void searchSplitShare(SplitNode& node, WorkerThread& thread);
// Writes the thread's current move and the line below it into frame ply of
// both the master's stack and the thread's own.
void copyPvToSplit(SearchFrame* parentStack, SearchFrame* ownStack, int ply);
