/*
 * Checks how option text becomes evaluation weights and the king danger curve. A test sets options
 * by name, turns them into a tuning with evalTuningFromOptions, and has applyEvalTuning write the
 * result into the fixture's settings for a given root side. The fixture's references read those
 * settings in place, so an expectation sees the latest apply, and a result needed across a second
 * apply must be copied out first.
 */
#include "eval/weights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/options.h"
#include "frontend/search_settings.h"

namespace {

using Curve = std::array<int, KING_DANGER_UNITS>;

// Copies the raw array into a std::array, which == compares entry by entry and which a later apply
// cannot change.
Curve curveOf(const EvalSettings& settings) {
    Curve curve;
    std::copy(std::begin(settings.kingDangerCurve), std::end(settings.kingDangerCurve), curve.begin());
    return curve;
}

// Each test starts from options of its own with the declared defaults and a
// settings object of its own.
class WeightsTest : public ::testing::Test {
protected:
    EngineOptions options;
    EvalSettings settings;
    const EvalWeights& weights = settings.weights;
    const int (&kingDangerCurve)[KING_DANGER_UNITS] = settings.kingDangerCurve;
};

TEST_F(WeightsTest, DefaultOptionsGiveTheBaseWeights) {
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    EXPECT_EQ(weights.mobilityMgWeight, 250);
    EXPECT_EQ(weights.mobilityEgWeight, 266);
    EXPECT_EQ(weights.pawnStructureMgWeight, 236);
    EXPECT_EQ(weights.pawnStructureEgWeight, 205);
    EXPECT_EQ(weights.passedPawnMgWeight, 264);
    EXPECT_EQ(weights.passedPawnEgWeight, 265);
    // The base differs by role, not by colour: 247 for the root side's own king, 257 for the
    // opponent's. White is the root side here.
    EXPECT_EQ(weights.kingSafetyWeight[WHITE], 247);
    EXPECT_EQ(weights.kingSafetyWeight[BLACK], 257);
    EXPECT_EQ(weights.spaceWeight, 47);
    EXPECT_EQ(weights.queenContactCheckWeight, 3);
    EXPECT_EQ(weights.queenCheckWeight, 2);
    EXPECT_EQ(weights.rookCheckWeight, 1);
    EXPECT_EQ(weights.bishopCheckWeight, 1);
    EXPECT_EQ(weights.knightCheckWeight, 1);
    EXPECT_EQ(weights.discoveredCheckWeight, 3);
    EXPECT_EQ(weights.mateThreatWeight, 3);
}

TEST_F(WeightsTest, PercentageIsTruncatedTwice) {
    options.set("Mobility (Middle Game)", "200");
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    EXPECT_EQ(weights.mobilityMgWeight, 500);
    // 37 percent first becomes 37 * 256 / 100 = 94.72, cut to 94 parts of 256; the weight is then
    // cut again. A single truncation of 37 * 250 / 100 would give 92, so the expected 91 tells the
    // two apart.
    options.set("Mobility (Middle Game)", "37");
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    EXPECT_EQ(weights.mobilityMgWeight, 91);  // trunc(94 * 250 / 256)
}

// "Cowardice" weighs the root mover's own king, whichever colour that is.
TEST_F(WeightsTest, CowardiceFollowsTheRootSideToMove) {
    options.set("Cowardice", "0");
    applyEvalTuning(settings, evalTuningFromOptions(options), BLACK);
    EXPECT_EQ(weights.kingSafetyWeight[BLACK], 0);
    EXPECT_EQ(weights.kingSafetyWeight[WHITE], 257);
    // Applied to the same settings with the sides swapped, so Black's entry has to come back from
    // 0 to 257: both kings' weights are rewritten, not just the root side's.
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    EXPECT_EQ(weights.kingSafetyWeight[WHITE], 0);
    EXPECT_EQ(weights.kingSafetyWeight[BLACK], 257);
}

TEST_F(WeightsTest, DefaultCurveIsQuadraticThenSlopeLimitedThenCapped) {
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    // The start follows 0.4 * units * units, truncated: 3 units give 3.6, so 3, and 7 give 19.6,
    // so 19.
    const int start[] = {0, 0, 1, 3, 6, 10, 14, 19, 25, 32, 40};
    for (int units = 0; units <= 10; ++units) EXPECT_EQ(kingDangerCurve[units], start[units]) << units;
    EXPECT_EQ(kingDangerCurve[38], 577);
    // The square would rise from 577 to 608 at 39 units, a step of 31. The limit of 30 makes it
    // 607, and from there the curve is a straight line until one more step from 1267 would pass
    // the cap of 1280.
    for (int units = 39; units <= 61; ++units)
        EXPECT_EQ(kingDangerCurve[units], 577 + 30 * (units - 38)) << units;
    EXPECT_EQ(kingDangerCurve[61], 1267);
    for (int units = 62; units < KING_DANGER_UNITS; ++units) EXPECT_EQ(kingDangerCurve[units], 1280) << units;
}

// Linear with coefficient 40 is steeper than the limit 30 from the first step.
TEST_F(WeightsTest, LinearCurveSteeperThanTheLimitBecomesTheLimit) {
    options.set("King Safety Curve", "Linear");
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    for (int units = 0; units < KING_DANGER_UNITS; ++units)
        EXPECT_EQ(kingDangerCurve[units], std::min(30 * units, 1280)) << units;
}

TEST_F(WeightsTest, InterceptShiftsTheCurve) {
    options.set("King Safety X Intercept", "20");
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    // The curve counts units beyond the intercept: 21 units leave 1, worth 0.4 and cut to 0, while
    // 30 leave 10, worth 40 as in the default curve.
    for (int units = 0; units <= 21; ++units) EXPECT_EQ(kingDangerCurve[units], 0) << units;
    EXPECT_EQ(kingDangerCurve[22], 1);
    EXPECT_EQ(kingDangerCurve[30], 40);
}

TEST_F(WeightsTest, UnknownCurveShapeKeepsTheEntriesItHad) {
    // Linear comes first so that the kept entries differ from the default quadratic ones;
    // otherwise a fall back to the default would go unnoticed.
    options.set("King Safety Curve", "Linear");
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    const Curve linear = curveOf(settings);
    options.set("King Safety Curve", "Cubic");
    applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
    EXPECT_EQ(curveOf(settings), linear);
}

struct ClampCase {
    const char* option;
    const char* outOfRange;
    const char* bound;
};

// Far outside the declared ranges these would overflow the curve arithmetic;
// each must act exactly like the nearest bound.
const ClampCase CLAMP_CASES[] = {
    {"King Safety Coefficient", "2147483647", "100"},
    {"King Safety Coefficient", "-2147483648", "1"},
    {"King Safety X Intercept", "-2147483648", "0"},
    {"King Safety X Intercept", "2147483647", "20"},
    {"King Safety Max Slope", "2147483647", "100"},
    {"King Safety Max Slope", "-2147483648", "10"},
    {"King Safety Max Value", "2147483647", "1000"},
    {"King Safety Max Value", "-2147483648", "100"},
    {"Mobility (Middle Game)", "2147483647", "200"},
    {"Space", "-1", "0"},
    {"Cowardice", "999999", "200"},
    {"Mate Threat Bonus", "500", "8"},
    {"Knight Check Bonus", "-3", "0"},
};

class WeightsClampTest : public WeightsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(WeightsClampTest, OutOfRangeValueActsAsTheBound) {
    const ClampCase& c = GetParam();
    // Both shapes are tried because coefficient, intercept, slope and cap enter the curve through
    // different arithmetic in each.
    for (const char* shape : {"Quadratic", "Linear"}) {
        options.set("King Safety Curve", shape);
        // Set anew for each shape, since the previous pass left the out-of-range value in the
        // options.
        options.set(c.option, c.bound);
        applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
        // A copy, not a reference: weights refers to the settings that the second apply
        // overwrites, and would otherwise be compared with itself.
        const EvalWeights boundWeights = weights;
        const Curve boundCurve = curveOf(settings);

        options.set(c.option, c.outOfRange);
        applyEvalTuning(settings, evalTuningFromOptions(options), WHITE);
        EXPECT_EQ(weights, boundWeights) << shape;
        EXPECT_EQ(curveOf(settings), boundCurve) << shape;
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, WeightsClampTest, ::testing::ValuesIn(CLAMP_CASES));

}  // namespace
