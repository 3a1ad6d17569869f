// Shared set-up for the evaluation tests: a fixture that evaluates with the
// engine's tables and settings and caches of its own, and the endgame rule
// objects of both stronger sides as one value.
#pragma once

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "eval/endgame.h"
#include "eval/eval_caches.h"
#include "eval/material.h"
#include "eval/weights.h"

// The white-strong and the black-strong object of one rule; both null for none.
template <typename Result>
struct RulePair {
    const EndgameRule<Result>* forStrong[2];
};

template <typename SpecificRule>
constexpr RulePair<typename SpecificRule::ResultType> bothSides() {
    return {{&endgameRule<SpecificRule>[WHITE], &endgameRule<SpecificRule>[BLACK]}};
}

class EvalTest : public EngineTablesTest {
protected:
    void SetUp() override {
        CacheShortfall shortfall;
        ASSERT_TRUE(ensureEvalCaches(caches, shortfall));
    }
    void TearDown() override { releaseEvalCaches(caches); }

    // The test's own, as a search has: every weight 1.0, no king danger and
    // standard chess until the test tunes them.
    EvalSettings settings;
    EvalCaches caches;  // the test's own, as a search thread has
};
