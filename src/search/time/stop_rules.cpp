// When a search on the clock stops after an iteration.
#include <algorithm>
#include <cstdlib>

#include "search/search.h"
#include "search/time/time_rules.h"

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

}  // namespace

StopDecision applyStopRules(const IterationFacts& facts) {
    const int iteration = facts.iteration;
    bool stop = false;
    if (iteration >= FIRST_DECISIVE_ITERATION) {
        const bool mateTwice =
            std::abs(facts.value) >= MATE_BOUND && std::abs(facts.previousValue) >= MATE_BOUND;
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
    if (facts.elapsed >
        (int64_t{facts.targetTime} + bonusTime) * ITERATION_BUDGET_NUMERATOR / ITERATION_BUDGET_DENOMINATOR)
        stop = true;
    return {stop, static_cast<int32_t>(bonusTime)};
}
