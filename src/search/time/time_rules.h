// The rules that spend the time: the budget of a move from the clock and the
// stop rules applied after each iteration.
#pragma once

#include <cstdint>

#include "board/types.h"

// The time budget of one move: the normal target and the limit beyond which
// the search stops in any case.
struct TimeAllotment {
    int32_t targetTime;
    int32_t hardTimeLimit;

    friend bool operator==(const TimeAllotment&, const TimeAllotment&) = default;
};

// Time for the move from the side to move's clock, increment and moves to the
// next time control, never past the clock less a safety margin; with the
// ponder bonus the target grows by a quarter, up to the hard limit.
TimeAllotment allotTime(int32_t clockTime, int32_t increment, int32_t movesToGo, bool ponderBonus);

// What the stop rules look at after an iteration of a search on the clock.
struct IterationFacts {
    int iteration;
    int rootMoveCount;
    Value value;          // this iteration's root value
    Value previousValue;  // the previous iteration's
    bool bestIsObvious;   // the root line starts with the obvious move
    int64_t totalNodes;
    int64_t firstMoveNodes;  // cumulative nodes of the first root entry
    int32_t elapsed;
    int32_t targetTime;
    int32_t bonusTime;
    int switches;          // best-move changes in this iteration
    int previousSwitches;  // and in the one before
};

struct StopDecision {
    bool stop;
    int32_t bonusTime;  // the bonus time from now on
};

StopDecision applyStopRules(const IterationFacts& facts);

// Iterations up to this one start without bonus time.
constexpr int LAST_ITERATION_WITHOUT_BONUS = 5;
