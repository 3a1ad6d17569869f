// The root of a search: the table of root moves, the iterations over them and
// the iterative deepening that drives them, run by the main thread.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search.h"
#include "search/search_state.h"

constexpr int ROOT_MOVE_CAPACITY = 500;
constexpr int ROOT_PV_CAPACITY = MAX_PLY + 2;

// One legal root move and what its searches found.
struct RootMoveEntry {
    Move move;
    Value score;                // latest result; -VALUE_INFINITE when that search failed low
    int64_t moveNodes;          // nodes of its latest completed search
    int64_t cumulativeNodes;    // nodes over all iterations of this search
    Move pv[ROOT_PV_CAPACITY];  // the line starting with the move, NO_MOVE-ended
};

struct RootMoveTable {
    RootMoveEntry entries[ROOT_MOVE_CAPACITY];
    int count;
};

// Everything one search keeps on the main thread's stack.
struct RootSearch {
    SearchState& search;
    WorkerThread& thread;  // the main thread's record
    Board board;           // a copy of the root position; the search works on it only
    RootMoveTable table;
    SearchFrame stack[SEARCH_STACK_SIZE];
    SearchFrame scoringStack[SEARCH_STACK_SIZE];  // only for scoring the root moves
    Move rootLine[ROOT_PV_CAPACITY];              // the root frame's line, always NO_MOVE-ended
    Move firstReportedLine[ROOT_PV_CAPACITY];  // with several PVs, the line last reported first; NO_MOVE-ended
};

// Runs the whole search on a copy of the board with the main thread's record;
// searchMoves is NO_MOVE-ended (empty: every legal move).
SearchOutcome iterativeDeepening(SearchState& search, WorkerThread& mainThread, const Board& board,
                                 const Move* searchMoves);

// Every legal (and listed) root move, scored by a quiescence search and sorted.
void buildRootTable(RootSearch& root, const Move* searchMoves);
// One iteration over the root moves; the result is the final root alpha.
Value searchRootMoves(RootSearch& root);
// Best first: higher score, then more nodes on an equal score. Entries tied on
// both keys come out in reverse order.
void sortRootMoves(RootMoveTable& table);
// The root move whose score beats every other by a wide margin, or NO_MOVE.
Move findObviousMove(const RootMoveTable& table);
