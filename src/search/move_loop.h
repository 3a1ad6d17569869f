// The move loop of the two node kinds, written once for a node that a thread
// searches alone and for a thread's share of a split node. At its own node the
// thread takes the moves from its sorter and keeps the count and the results
// itself; at a split node it takes them from the shared sorter and publishes
// its results to the SplitNode under the node's lock. What else differs
// between the two is named in the loop's rules (move_loop.cpp).
#pragma once

#include "board/board.h"
#include "search/search.h"

struct MoveSorter;
struct SplitNode;

// The fields after split start as at a node that has searched nothing: no
// check, no threat, no pruning, bestValue -VALUE_INFINITE.
struct MoveLoop {
    Board& board;
    WorkerThread& thread;
    SearchFrame* stack;
    int ply;
    Depth depth;
    Value alpha;  // beta - 1 at non-PV nodes, throughout
    Value beta;
    MoveSorter& sorter;
    SplitNode* split;     // the split node whose moves are shared, or null
    Move* searchedMoves;  // at its own node, where the moves searched are listed; else null
    Value bestValue = -VALUE_INFINITE;
    bool inCheck = false;
    bool mateThreat = false;           // the opponent would mate at once if we passed
    bool mayPrune = false;             // non-PV, shallow enough and not in check: quiet moves may be pruned
    Value approximate = VALUE_NONE;    // the node's approximate evaluation, for futility
    Value futilityValue = VALUE_NONE;  // computed once, at the first move it is needed for
    // The table expects every move of this non-PV node to fail low: the node
    // may be shared before its first move, since no move is likely to cut.
    bool allMovesExpected = false;
    int moveCount = 0;       // at its own node, the moves taken so far
    int splitMoveCount = 0;  // after a split of the node, the moves all its threads took
};

// Searches the node's moves until they run out, a cutoff or a stop; at its own
// node the thread may hand the rest to a split. The results stay in the loop
// (own node) or in the split node.
template <bool PvNode, bool AtSplit>
void searchMoves(MoveLoop& loop);

// Whether quiet moves may be pruned at a non-PV node of this depth.
bool mayPruneAt(const SearchParameters& params, Depth depth, bool inCheck);
