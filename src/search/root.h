// The root of a search: iterative deepening over the root moves, the stop
// rules, every "info" line and the "bestmove" line, and the input poll that
// every node calls.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"
#include "search/poll.h"
#include "search/search.h"

constexpr int ROOT_MOVE_CAPACITY = 500;
constexpr int ROOT_PV_CAPACITY = MAX_PLY + 2;

// One legal root move and what its searches found.
struct RootMoveEntry {
    Move move;
    Value score;               // latest result; -VALUE_INFINITE when that search failed low
    int64_t moveNodes;         // nodes of its latest completed search
    int64_t cumulativeNodes;   // nodes over all iterations of this search
    Move pv[ROOT_PV_CAPACITY]; // the line starting with the move, NO_MOVE-ended
};

struct RootMoveTable {
    RootMoveEntry entries[ROOT_MOVE_CAPACITY];
    int count;
};

// Runs the whole search on a copy of the board; searchMoves is NO_MOVE-ended
// (empty: every legal move).
SearchOutcome iterativeDeepening(const Board& board, const Move* searchMoves);

// "cp <centipawns>" or "mate <moves>".
std::string scoreToUci(Value v);

// Best first: higher score, then more nodes on an equal score. Entries tied on
// both keys come out in reverse order.
void sortRootMoves(RootMoveTable& table);

// What the stop rules look at after an iteration of a search on the clock.
struct IterationFacts {
    int iteration;
    int rootMoveCount;
    Value value;              // this iteration's root value
    Value previousValue;      // the previous iteration's
    bool bestIsObvious;       // the root line starts with the obvious move
    int64_t totalNodes;
    int64_t firstMoveNodes;   // cumulative nodes of the first root entry
    int32_t elapsed;
    int32_t targetTime;
    int32_t bonusTime;
    int switches;             // best-move changes in this iteration
    int previousSwitches;     // and in the one before
};

struct StopDecision {
    bool stop;
    int32_t bonusTime;        // the bonus time from now on
};

StopDecision applyStopRules(const IterationFacts& facts);
