// The time rules' state for one search: the budget of the move, what each
// iteration found, and what about the root buys more time (a fail low, a
// re-search, best-move changes). Each event of the root search is one call
// here; the poll and "ponderhit" ask whether the time is up. The flags that
// helper threads set below the root are relaxed atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "search/time/time_rules.h"

constexpr int MAX_ITERATIONS = 100;

// What the root knows when an iteration ends.
struct IterationEnd {
    int iteration;
    Value value;
    Move bestMove;
    int rootMoveCount;
    int64_t totalNodes;
    int64_t firstMoveNodes;  // cumulative nodes of the first root entry
    int32_t elapsed;
};

class TimeManager {
public:
    // A search on the clock gets the allotment's budget; one off the clock
    // (infinite, movetime, depth or nodes) has no time rules.
    void start(const TimeAllotment& allotment, bool onClock);
    bool onClock() const { return clockApplies; }
    const TimeAllotment& budget() const { return allotment; }

    // The root moves are scored: the first iteration's value and the move
    // that beats all others by far, if any.
    void rootScored(Value value, Move obviousMove);
    void iterationStarted(int iteration);
    // number counts from 1.
    void rootMoveStarted(int number);
    bool onFirstRootMove() const { return currentRootMove == 1; }
    // The full-window value of one of the first root moves.
    void firstMovesValue(int iteration, Value value);
    // A new best root move (index 0: the first move kept its place).
    void newBestMove(int iteration, int index, Value value);
    // A value below the first root move, from the root side's view.
    void plyOneValue(int iteration, Value value);
    // A root move beat alpha and is searched again with the full window.
    void rootReSearched() { rootReSearching.store(true, std::memory_order_relaxed); }
    // Records the iteration and tells whether the stop rules end the search.
    bool iterationEnded(const IterationEnd& end);
    // The stop rules ended a ponder search: it stops at "ponderhit" unless
    // the root fails low meanwhile.
    void stopAtPonderHit() { stopWhenPonderHit.store(true, std::memory_order_relaxed); }
    bool stopsAtPonderHit() const { return stopWhenPonderHit.load(std::memory_order_relaxed); }

    Value iterationValue(int iteration) const { return iterationValues[iteration]; }

    // The clock test of the poll (also applied at "ponderhit"): whether the
    // time is used up at `elapsed`. The hard limit holds in every phase; the
    // budget rules from the second iteration on. plyOneReSearching: a thread
    // is searching a first root move's reply again with the full window.
    bool timeIsUp(int iteration, int32_t elapsed, bool plyOneReSearching) const;

private:
    bool clockApplies = false;
    TimeAllotment allotment{0, 0};
    int32_t bonusTime = 0;
    Value iterationValues[MAX_ITERATIONS + 1] = {};
    int bestMoveSwitches[MAX_ITERATIONS + 1] = {};
    Move obviousMove = NO_MOVE;
    int currentRootMove = 0;
    std::atomic<bool> rootReSearching{false};
    std::atomic<bool> problemAtRoot{false};
    std::atomic<bool> stopWhenPonderHit{false};
};
