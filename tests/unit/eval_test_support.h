// Shared set-up for the evaluation tests: the evaluation's global settings
// (weights, king-danger curve, Chess960 flag) put back after each test, a
// fixture that evaluates with the engine's tables and caches of its own,
// and the endgame rule objects of both stronger sides as one value.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "board/notation.h"
#include "engine_test_support.h"
#include "eval/endgame.h"
#include "eval/eval_caches.h"
#include "eval/material.h"
#include "eval/weights.h"

// Saves the evaluation's global settings when made and puts them back when
// destroyed, so a test may change them freely.
class SavedEvalSettings {
public:
    SavedEvalSettings() : weights(evalWeights), chess960(chess960Mode) {
        std::copy(std::begin(kingDangerCurve), std::end(kingDangerCurve), curve.begin());
    }
    ~SavedEvalSettings() {
        evalWeights = weights;
        std::copy(curve.begin(), curve.end(), kingDangerCurve);
        chess960Mode = chess960;
    }
    SavedEvalSettings(const SavedEvalSettings&) = delete;
    SavedEvalSettings& operator=(const SavedEvalSettings&) = delete;

private:
    EvalWeights weights;
    std::array<int, KING_DANGER_UNITS> curve{};
    bool chess960;
};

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

    SavedEvalSettings savedSettings;
    EvalCaches caches;  // the test's own, as a search thread has
};
