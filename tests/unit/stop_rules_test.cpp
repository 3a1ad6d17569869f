// When a search on the clock stops after an iteration.
#include <gtest/gtest.h>

#include <climits>

#include "search/time/time_rules.h"

namespace {

// A baseline that triggers no stop rule at iteration 7: many root moves, an ordinary and steady
// score, and 10 of 1000 ms used. Each test changes only the facts its rule looks at, so a stop can
// be traced to them.
IterationFacts quietIteration(int iteration) {
    return IterationFacts{.iteration = iteration,
                          .rootMoveCount = 20,
                          .value = 30,
                          .previousValue = 25,
                          .bestIsObvious = false,
                          .totalNodes = 100000,
                          .firstMoveNodes = 10000,
                          .elapsed = 10,
                          .targetTime = 1000,
                          .bonusTime = 0,
                          .switches = 0,
                          .previousSwitches = 0};
}

// These rules begin at iteration 6. The "early" cases hold the same kind of facts at iteration 5
// and must go on.
TEST(StopRules, StopRulesEndSearchesWithNothingLeftToDecide) {
    const struct {
        const char* name;
        IterationFacts facts;
        bool stop;
    } cases[] = {
        {"quiet", quietIteration(7), false},
        {"one move, early",
         [] {
             auto f = quietIteration(5);
             f.rootMoveCount = 1;
             return f;
         }(),
         false},
        {"one move",
         [] {
             auto f = quietIteration(6);
             f.rootMoveCount = 1;
             return f;
         }(),
         true},
        {"no move",
         [] {
             auto f = quietIteration(6);
             f.rootMoveCount = 0;
             // With no root move there is no score either, so both values stay at minus infinity.
             f.value = f.previousValue = -VALUE_INFINITE;
             return f;
         }(),
         true},
        {"mate twice",
         [] {
             auto f = quietIteration(6);
             f.value = 29995;
             // The sign does not matter: a win and a loss in successive iterations both count as
             // mate scores. The size does: 29900 is enough, while 29899 in the next case is not.
             f.previousValue = -29900;
             return f;
         }(),
         true},
        {"mate once",
         [] {
             auto f = quietIteration(6);
             f.value = 29995;
             f.previousValue = 29899;
             return f;
         }(),
         false},
        {"mate twice, early",
         [] {
             auto f = quietIteration(5);
             f.value = 29995;
             f.previousValue = 29995;
             return f;
         }(),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(applyStopRules(c.facts).stop, c.stop) << c.name;
}

// The share of nodes spent on the first move decides how soon an obvious move ends the search.
// Both the share and the time must be exceeded, not just reached: 86% stops at 63 ms but not at
// 62, and exactly 85% does not stop at 500.
TEST(StopRules, StopRulesEndEarlyOnAnObviousMove) {
    const struct {
        const char* name;
        int iteration;
        bool obvious;
        int64_t firstMoveNodes;
        int32_t elapsed;
        bool stop;
    } cases[] = {
        // targetTime 1000: /16 = 62, /32 = 31; 100000 nodes in all.
        {"86% after 63 ms", 8, true, 86000, 63, true},  {"86% after 62 ms", 8, true, 86000, 62, false},
        {"85% exactly", 8, true, 85000, 500, false},    {"99% after 32 ms", 8, true, 99000, 32, true},
        {"99% after 31 ms", 8, true, 99000, 31, false}, {"not obvious", 8, false, 99000, 500, false},
        {"iteration 7", 7, true, 99000, 500, false},
    };
    for (const auto& c : cases) {
        // The baseline's 500 ms cases stay below the 625 ms at which the ordinary time rule would
        // stop, so only the obvious-move rule is being tested.
        IterationFacts facts = quietIteration(c.iteration);
        facts.bestIsObvious = c.obvious;
        facts.firstMoveNodes = c.firstMoveNodes;
        facts.elapsed = c.elapsed;
        EXPECT_EQ(applyStopRules(facts).stop, c.stop) << c.name;
    }
}

TEST(StopRules, BonusTimeFollowsBestMoveChangesFromIterationSixToFifty) {
    IterationFacts facts = quietIteration(6);
    facts.switches = 2;
    facts.previousSwitches = 1;
    facts.bonusTime = 77;
    // Each switch adds half the target time and each earlier switch a third: 2 * 500 + 1 * 333 =
    // 1333. The old bonus of 77 is replaced, not added to.
    EXPECT_EQ(applyStopRules(facts).bonusTime, 2 * 500 + 333);

    // Outside iterations 6 to 50 the bonus passes through unchanged, although the switches would
    // give another value.
    facts.iteration = 51;
    EXPECT_EQ(applyStopRules(facts).bonusTime, 77);
    facts.iteration = 5;
    EXPECT_EQ(applyStopRules(facts).bonusTime, 77);
}

// The bonus worked out in a call already counts in that call's stop decision, though the facts
// come in with a bonus of 0. Without it, 1458 ms would be far past the limit of 625.
TEST(StopRules, TimeRuleCountsTheBonus) {
    IterationFacts facts = quietIteration(6);
    facts.switches = 2;
    facts.previousSwitches = 1;
    // (1000 + 1333) * 80 / 128 = 1458
    facts.elapsed = 1458;
    EXPECT_FALSE(applyStopRules(facts).stop);
    facts.elapsed = 1459;
    EXPECT_TRUE(applyStopRules(facts).stop);

    // Starting from fresh facts clears the switches. Iteration 3 also shows that the time rule
    // applies before iteration 6.
    facts = quietIteration(3);
    facts.elapsed = 625;  // 1000 * 80 / 128
    EXPECT_FALSE(applyStopRules(facts).stop);
    facts.elapsed = 626;
    EXPECT_TRUE(applyStopRules(facts).stop);
}

TEST(StopRules, HugeClockWithManyBestMoveChangesDoesNotOverflow) {
    IterationFacts facts = quietIteration(20);
    facts.targetTime = INT32_MAX;
    facts.switches = 40;
    facts.previousSwitches = 40;
    facts.elapsed = INT32_MAX;
    const StopDecision decision = applyStopRules(facts);
    EXPECT_EQ(decision.bonusTime, INT32_MAX);
    EXPECT_FALSE(decision.stop);
}

}  // namespace
