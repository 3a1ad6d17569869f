/*
 * Turns option values into the numbers the evaluation works with. Two tables of member pointers
 * drive plain loops in applyEvalTuning, one scaling percentages by a base weight, the other
 * copying unit values; the king-safety weights are set apart because their colour depends on who
 * moves at the root. The king-danger curve is built in three passes, shape, slope limit and cap,
 * whose order matters.
 */
#include "eval/weights.h"

#include <algorithm>

namespace {

constexpr int PERCENT = 100;
constexpr double QUADRATIC_COEFFICIENT_SCALE = 0.01;

// A setting given in percent and the weight it yields at 100 percent.
struct PercentageWeight {
    int EvalTuning::*setting;
    int base;
    int EvalWeights::*field;
};

constexpr PercentageWeight PERCENTAGE_WEIGHTS[] = {
    {&EvalTuning::mobilityMg, 250, &EvalWeights::mobilityMgWeight},
    {&EvalTuning::mobilityEg, 266, &EvalWeights::mobilityEgWeight},
    {&EvalTuning::pawnStructureMg, 236, &EvalWeights::pawnStructureMgWeight},
    {&EvalTuning::pawnStructureEg, 205, &EvalWeights::pawnStructureEgWeight},
    {&EvalTuning::passedPawnsMg, 264, &EvalWeights::passedPawnMgWeight},
    {&EvalTuning::passedPawnsEg, 265, &EvalWeights::passedPawnEgWeight},
    {&EvalTuning::space, 47, &EvalWeights::spaceWeight},
};

constexpr int OWN_KING_SAFETY_BASE = 247;       // cowardice
constexpr int OPPONENT_KING_SAFETY_BASE = 257;  // aggressiveness

// Settings taken as king-danger units without scaling.
struct UnitWeight {
    int EvalTuning::*setting;
    int EvalWeights::*field;
};

constexpr UnitWeight UNIT_WEIGHTS[] = {
    {&EvalTuning::queenContactCheck, &EvalWeights::queenContactCheckWeight},
    {&EvalTuning::queenCheck, &EvalWeights::queenCheckWeight},
    {&EvalTuning::rookCheck, &EvalWeights::rookCheckWeight},
    {&EvalTuning::bishopCheck, &EvalWeights::bishopCheckWeight},
    {&EvalTuning::knightCheck, &EvalWeights::knightCheckWeight},
    {&EvalTuning::discoveredCheck, &EvalWeights::discoveredCheckWeight},
    {&EvalTuning::mateThreat, &EvalWeights::mateThreatWeight},
};

// Every setting is within its option's declared range, which keeps all the
// arithmetic here well inside an int.
int percentageWeight(int percent, int base) { return percent * WEIGHT_ONE / PERCENT * base / WEIGHT_ONE; }

void buildKingDangerCurve(int (&curve)[KING_DANGER_UNITS], const EvalTuning& tuning) {
    const KingDangerShape shape = tuning.curveShape;
    const int coefficient = tuning.curveCoefficient;
    const int intercept = tuning.curveXIntercept;
    const int maxSlope = tuning.curveMaxSlope;
    const int maxValue = tuning.curveMaxValue * WEIGHT_ONE / PERCENT;

    // An unknown shape keeps the entries from the intercept on as they were.
    for (int units = 0; units < KING_DANGER_UNITS; ++units) {
        const int x = units - intercept;
        // Entries below the intercept become zero whatever the shape. The quadratic drops
        // fractions: x = 5 with coefficient 50 gives 25 * 0.5 = 12.5, stored as 12.
        if (x < 0)
            curve[units] = 0;
        else if (shape == KingDangerShape::QUADRATIC)
            curve[units] = static_cast<int>(x * x * (coefficient * QUADRATIC_COEFFICIENT_SCALE));
        else if (shape == KingDangerShape::LINEAR)
            curve[units] = x * coefficient;
    }

    // From the first step steeper than the limit on, the curve rises in a straight line.
    for (int units = 1; units < KING_DANGER_UNITS; ++units) {
        // With a curve of 0, 1, 4, 9, 16 and a limit of 5, the step of 7 up to 16 is the first one
        // too steep, so the entries from there on become 14, 19, 24.
        if (curve[units] - curve[units - 1] > maxSlope) {
            for (int later = units; later < KING_DANGER_UNITS; ++later)
                curve[later] = curve[later - 1] + maxSlope;
            break;
        }
    }

    // The cap comes last: applied before the slope pass, it could be passed again by the straight
    // line. A curveMaxValue of 50 caps the curve at 128.
    for (int units = 0; units < KING_DANGER_UNITS; ++units) curve[units] = std::min(curve[units], maxValue);
}

}  // namespace

void applyEvalTuning(EvalSettings& settings, const EvalTuning& tuning, Color rootSideToMove) {
    EvalWeights& weights = settings.weights;
    for (const PercentageWeight& weight : PERCENTAGE_WEIGHTS)
        weights.*weight.field = percentageWeight(tuning.*weight.setting, weight.base);
    // Both divisions drop the fraction: cowardice 50 gives 50 * 256 / 100 = 128, then 128 * 247 /
    // 256 = 123. The weights are indexed by colour, so the same tuning must be applied again when
    // the other side is to move at the root.
    weights.kingSafetyWeight[rootSideToMove] = percentageWeight(tuning.cowardice, OWN_KING_SAFETY_BASE);
    weights.kingSafetyWeight[opponent(rootSideToMove)] =
        percentageWeight(tuning.aggressiveness, OPPONENT_KING_SAFETY_BASE);
    for (const UnitWeight& weight : UNIT_WEIGHTS) weights.*weight.field = tuning.*weight.setting;
    buildKingDangerCurve(settings.kingDangerCurve, tuning);
    settings.chess960 = tuning.chess960;
}
