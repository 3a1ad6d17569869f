#include "search/time/time_manager.h"

#include "search/search.h"

namespace {

// A first root move this far below the previous iteration is a problem.
constexpr Value FAIL_LOW_MARGIN = 40;
// A best move back within this margin of the previous iteration settles the root.
constexpr Value RECOVERY_MARGIN = 20;
// A drop of the first root move's value by this much since the last iteration,
// seen below it, is a problem.
constexpr Value PROBLEM_AT_ROOT_MARGIN = 40;
// Within an iteration a settled root gets this many times its budget.
constexpr int64_t SETTLED_ROOT_BUDGET_FACTOR = 6;

}  // namespace

void TimeManager::start(const TimeAllotment& budgetOfMove, bool onClock) {
    clockApplies = onClock;
    allotment = budgetOfMove;
}

void TimeManager::rootScored(Value value, Move obvious) {
    iterationValues[0] = 0;
    iterationValues[1] = value;
    obviousMove = obvious;
}

void TimeManager::iterationStarted(int iteration) {
    bestMoveSwitches[iteration] = 0;
    if (iteration <= LAST_ITERATION_WITHOUT_BONUS) bonusTime = 0;
}

void TimeManager::rootMoveStarted(int number) {
    currentRootMove = number;
    rootReSearching.store(false, std::memory_order_relaxed);
}

void TimeManager::firstMovesValue(int iteration, Value value) {
    const bool failedLow = value <= iterationValues[iteration - 1] - FAIL_LOW_MARGIN;
    problemAtRoot.store(failedLow, std::memory_order_relaxed);
    if (failedLow) stopWhenPonderHit.store(false, std::memory_order_relaxed);
}

void TimeManager::newBestMove(int iteration, int index, Value value) {
    if (index > 0) bestMoveSwitches[iteration] += 1;
    if (value > iterationValues[iteration - 1] - RECOVERY_MARGIN)
        problemAtRoot.store(false, std::memory_order_relaxed);
}

void TimeManager::plyOneValue(int iteration, Value value) {
    if (iteration > 1 && value <= iterationValues[iteration - 1] - PROBLEM_AT_ROOT_MARGIN)
        problemAtRoot.store(true, std::memory_order_relaxed);
}

bool TimeManager::iterationEnded(const IterationEnd& end) {
    const int iteration = end.iteration;
    iterationValues[iteration] = end.value;
    if (end.bestMove != obviousMove) obviousMove = NO_MOVE;
    problemAtRoot.store(false, std::memory_order_relaxed);
    if (!clockApplies) return false;
    const StopDecision decision = applyStopRules({
        .iteration = iteration,
        .rootMoveCount = end.rootMoveCount,
        .value = end.value,
        .previousValue = iterationValues[iteration - 1],
        .bestIsObvious = obviousMove != NO_MOVE,
        .totalNodes = end.totalNodes,
        .firstMoveNodes = end.firstMoveNodes,
        .elapsed = end.elapsed,
        .targetTime = allotment.targetTime,
        .bonusTime = bonusTime,
        .switches = bestMoveSwitches[iteration],
        .previousSwitches = bestMoveSwitches[iteration - 1],
    });
    bonusTime = decision.bonusTime;
    return decision.stop;
}

bool TimeManager::timeIsUp(int iteration, int32_t elapsed, bool plyOneReSearching) const {
    if (!clockApplies) return false;
    // The hard limit holds from the scoring of the root moves on: a position
    // whose captures and promotions take long to score must not lose on time.
    if (elapsed > allotment.hardTimeLimit) return true;
    if (iteration < 2) return false;
    // 64 bits: a large clock and many best-move changes could overflow 32.
    const int64_t budget = int64_t{allotment.targetTime} + bonusTime;
    if (currentRootMove == 1 && elapsed > budget) return true;
    const bool unsettled = rootReSearching.load(std::memory_order_relaxed) ||
                           problemAtRoot.load(std::memory_order_relaxed) || plyOneReSearching;
    return !unsettled && elapsed > SETTLED_ROOT_BUDGET_FACTOR * budget;
}
