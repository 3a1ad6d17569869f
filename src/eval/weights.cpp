#include "eval/weights.h"

#include <algorithm>
#include <string>

#include "frontend/options.h"

EvalWeights evalWeights;
int KING_DANGER_CURVE[KING_DANGER_UNITS] = {};

namespace {

constexpr int PERCENT = 100;
constexpr double QUADRATIC_COEFFICIENT_SCALE = 0.01;

// An option given in percent and the weight it yields at 100 percent.
struct PercentageWeight {
    const char* option;
    int base;
    int EvalWeights::*field;
};

constexpr PercentageWeight PERCENTAGE_WEIGHTS[] = {
    {"Mobility (Middle Game)", 250, &EvalWeights::mobilityMgWeight},
    {"Mobility (Endgame)", 266, &EvalWeights::mobilityEgWeight},
    {"Pawn Structure (Middle Game)", 236, &EvalWeights::pawnStructureMgWeight},
    {"Pawn Structure (Endgame)", 205, &EvalWeights::pawnStructureEgWeight},
    {"Passed Pawns (Middle Game)", 264, &EvalWeights::passedPawnMgWeight},
    {"Passed Pawns (Endgame)", 265, &EvalWeights::passedPawnEgWeight},
    {"Space", 47, &EvalWeights::spaceWeight},
};

constexpr int OWN_KING_SAFETY_BASE = 247;       // "Cowardice"
constexpr int OPPONENT_KING_SAFETY_BASE = 257;  // "Aggressiveness"

// Options taken as king-danger units without scaling.
struct UnitWeight {
    const char* option;
    int EvalWeights::*field;
};

constexpr UnitWeight UNIT_WEIGHTS[] = {
    {"Queen Contact Check Bonus", &EvalWeights::queenContactCheckWeight},
    {"Queen Check Bonus", &EvalWeights::queenCheckWeight},
    {"Rook Check Bonus", &EvalWeights::rookCheckWeight},
    {"Bishop Check Bonus", &EvalWeights::bishopCheckWeight},
    {"Knight Check Bonus", &EvalWeights::knightCheckWeight},
    {"Discovered Check Bonus", &EvalWeights::discoveredCheckWeight},
    {"Mate Threat Bonus", &EvalWeights::mateThreatWeight},
};

// Every option is limited to its declared range, which keeps all the
// arithmetic here well inside an int.
int percentageWeight(const char* option, int base) {
    return optionIntClamped(option) * WEIGHT_ONE / PERCENT * base / WEIGHT_ONE;
}

void buildKingDangerCurve() {
    const std::string shape = optionString("King Safety Curve");
    const int coefficient = optionIntClamped("King Safety Coefficient");
    const int intercept = optionIntClamped("King Safety X Intercept");
    const int maxSlope = optionIntClamped("King Safety Max Slope");
    const int maxValue = optionIntClamped("King Safety Max Value") * WEIGHT_ONE / PERCENT;
    int* curve = KING_DANGER_CURVE;

    // An unknown shape keeps the entries from the intercept on as they were.
    for (int units = 0; units < KING_DANGER_UNITS; ++units) {
        const int x = units - intercept;
        if (x < 0)
            curve[units] = 0;
        else if (shape == "Quadratic")
            curve[units] = static_cast<int>(x * x * (coefficient * QUADRATIC_COEFFICIENT_SCALE));
        else if (shape == "Linear")
            curve[units] = x * coefficient;
    }

    // From the first step steeper than the limit on, the curve rises in a straight line.
    for (int units = 1; units < KING_DANGER_UNITS; ++units) {
        if (curve[units] - curve[units - 1] > maxSlope) {
            for (int later = units; later < KING_DANGER_UNITS; ++later)
                curve[later] = curve[later - 1] + maxSlope;
            break;
        }
    }

    for (int units = 0; units < KING_DANGER_UNITS; ++units)
        curve[units] = std::min(curve[units], maxValue);
}

}  // namespace

void applyEvalOptions(Color rootSideToMove) {
    for (const PercentageWeight& weight : PERCENTAGE_WEIGHTS)
        evalWeights.*weight.field = percentageWeight(weight.option, weight.base);
    evalWeights.kingSafetyWeight[rootSideToMove] = percentageWeight("Cowardice", OWN_KING_SAFETY_BASE);
    evalWeights.kingSafetyWeight[opponent(rootSideToMove)] =
        percentageWeight("Aggressiveness", OPPONENT_KING_SAFETY_BASE);
    for (const UnitWeight& weight : UNIT_WEIGHTS)
        evalWeights.*weight.field = optionIntClamped(weight.option);
    buildKingDangerCurve();
}
