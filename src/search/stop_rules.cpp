// When a search on the clock stops: after an iteration (applyStopRules) and,
// between iterations, at every poll of the main thread (clockSaysStop).
#include <algorithm>
#include <cstdlib>

#include "search/search.h"
#include "search/search_state.h"
#include "search/time_rules.h"

namespace {

// From this iteration on, a single legal move or a mate seen twice ends the search.
constexpr int FIRST_DECISIVE_ITERATION = 6;
// From this iteration on, an obvious move that took most of the nodes ends it
// early: more than the share of nodes after the fraction of the target time.
constexpr int FIRST_OBVIOUS_MOVE_ITERATION = 8;
struct ObviousMoveRule {
    int64_t nodeSharePercent;
    int32_t targetTimeDivisor;
};
constexpr ObviousMoveRule OBVIOUS_MOVE_RULES[] = {{85, 16}, {98, 32}};
// Best-move changes earn bonus time in iterations 6 to 50: half the target
// per change in this iteration, a third per change in the one before.
constexpr int LAST_BONUS_ITERATION = 50;
constexpr int32_t SWITCH_BONUS_DIVISOR = 2;
constexpr int32_t PREVIOUS_SWITCH_BONUS_DIVISOR = 3;
// A new iteration is not begun once this share of the budget is spent.
constexpr int64_t ITERATION_BUDGET_NUMERATOR = 80;
constexpr int64_t ITERATION_BUDGET_DENOMINATOR = 128;
// Within an iteration a settled root gets this many times its budget.
constexpr int64_t SETTLED_ROOT_BUDGET_FACTOR = 6;

bool anyThreadReSearchingPlyOne(const SearchState& search) {
    for (int id = 0; id < search.params.threadCount; ++id)
        if (search.threads[id].plyOneReSearch.load(std::memory_order_relaxed)) return true;
    return false;
}

}  // namespace

StopDecision applyStopRules(const IterationFacts& facts) {
    const int iteration = facts.iteration;
    bool stop = false;
    if (iteration >= FIRST_DECISIVE_ITERATION) {
        const bool mateTwice = std::abs(facts.value) >= MATE_BOUND && std::abs(facts.previousValue) >= MATE_BOUND;
        stop = facts.rootMoveCount == 1 || mateTwice;
    }
    if (iteration >= FIRST_OBVIOUS_MOVE_ITERATION && facts.bestIsObvious) {
        for (const ObviousMoveRule& rule : OBVIOUS_MOVE_RULES)
            if (facts.firstMoveNodes > facts.totalNodes * rule.nodeSharePercent / 100 &&
                facts.elapsed > facts.targetTime / rule.targetTimeDivisor)
                stop = true;
    }
    // 64 bits: many best-move changes on a long clock would overflow 32.
    int64_t bonusTime = facts.bonusTime;
    if (iteration > LAST_ITERATION_WITHOUT_BONUS && iteration <= LAST_BONUS_ITERATION)
        bonusTime = int64_t{facts.switches} * (facts.targetTime / SWITCH_BONUS_DIVISOR) +
                    int64_t{facts.previousSwitches} * (facts.targetTime / PREVIOUS_SWITCH_BONUS_DIVISOR);
    bonusTime = std::clamp<int64_t>(bonusTime, INT32_MIN, INT32_MAX);
    if (facts.elapsed > (int64_t{facts.targetTime} + bonusTime) * ITERATION_BUDGET_NUMERATOR /
                            ITERATION_BUDGET_DENOMINATOR)
        stop = true;
    return {stop, static_cast<int32_t>(bonusTime)};
}

bool clockSaysStop(const SearchState& search, int32_t elapsed) {
    if (search.noClockLimits) return false;
    // The hard limit holds from the scoring of the root moves on: a position
    // whose captures and promotions take long to score must not lose on time.
    if (elapsed > search.hardTimeLimit) return true;
    if (search.iterationNumber < 2) return false;
    // 64 bits: a large clock and many best-move changes could overflow 32.
    const int64_t budget = int64_t{search.targetTime} + search.bonusTime;
    if (search.currentRootMoveIndex == 1 && elapsed > budget) return true;
    const bool unsettled = search.rootReSearching.load(std::memory_order_relaxed) ||
                           search.problemAtRoot.load(std::memory_order_relaxed) ||
                           anyThreadReSearchingPlyOne(search);
    return !unsettled && elapsed > SETTLED_ROOT_BUDGET_FACTOR * budget;
}
