// A node shared by several threads in the parallel search, and the searches
// that the threads run at it.
#pragma once

#include <atomic>
#include <mutex>

#include "board/board.h"
#include "search/search.h"
#include "search/search_state.h"

struct MoveSorter;

constexpr int MAX_SPLITS_PER_THREAD = 8;

struct SplitNode {
    SplitNode* parent;  // the master's split node when this one was opened
    Board board;
    SearchFrame stacks[MAX_THREADS][SEARCH_STACK_SIZE];  // [thread id][ply]
    SearchFrame* parentStack;                            // the master's own stack, for the result line
    int ply;
    Depth depth;
    std::atomic<Value> alpha;  // equals beta - 1 at non-PV nodes
    std::atomic<Value> beta;
    std::atomic<Value> bestValue;
    bool pvNode;
    Bitboard dcCandidates;
    int master;
    std::atomic<int> recruited[MAX_THREADS];  // 1 while thread i works here as a recruit
    std::mutex lock;  // sorter, moveCount, results and the bookkeeping
    MoveSorter* sorter;
    int moveCount;
    std::atomic<int> workerCount;  // threads still working here, master included
    std::atomic<bool> cutoff;
};

// Shared with the ordinary move loops of both node types.
constexpr Depth LMR_REDUCTION = 2;
// A late quiet move that may be searched with a reduction.
bool isReducible(const SearchFrame& frame, Move move, bool capture, bool passed);
// A non-PV node's move searched with the null window below beta: first with
// the late-move reduction when it applies, again at full depth when that holds beta.
Value searchNonPVChild(Board& board, SearchFrame* stack, Value beta, Depth newDepth, int ply,
                       bool reduce, int threadId);
// Below the first root move (ply 1), a value far under the last iteration's
// warns the root.
void notePlyOneValue(int ply, Value value);

// Thread threadId's share of the node's moves.
void searchSplitPV(SplitNode& node, int threadId);
void searchSplitNonPV(SplitNode& node, int threadId);
// Writes the thread's current move and the line below it into frame ply of
// both the master's stack and the thread's own.
void copyPvToSplit(SearchFrame* parentStack, SearchFrame* ownStack, int ply);
