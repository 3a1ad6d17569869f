// The evaluation's settings: weights, king-danger curve and Chess960 switch,
// turned from the evaluation options at every search request into an object
// the search hands to every evaluation. Weighted fields are fixed-point
// factors with 256 = 1.0; the check and mate fields are king-danger units
// taken from their options as they are. Filled while no search uses the
// object; read by every search thread.
#pragma once

#include "board/types.h"

constexpr int WEIGHT_ONE = 256;
constexpr int KING_DANGER_UNITS = 100;

struct EvalWeights {
    int mobilityMgWeight = WEIGHT_ONE;
    int mobilityEgWeight = WEIGHT_ONE;
    int pawnStructureMgWeight = WEIGHT_ONE;
    int pawnStructureEgWeight = WEIGHT_ONE;
    int passedPawnMgWeight = WEIGHT_ONE;
    int passedPawnEgWeight = WEIGHT_ONE;
    int kingSafetyWeight[2] = {WEIGHT_ONE, WEIGHT_ONE};  // [colour of the king protected]
    int spaceWeight = 0;
    int queenContactCheckWeight = 3;
    int queenCheckWeight = 2;
    int rookCheckWeight = 1;
    int bishopCheckWeight = 1;
    int knightCheckWeight = 1;
    int discoveredCheckWeight = 3;
    int mateThreatWeight = 3;

    friend bool operator==(const EvalWeights&, const EvalWeights&) = default;
};

struct EvalSettings {
    EvalWeights weights;
    // [danger units]: the king-safety penalty; all zero until first filled.
    int kingDangerCurve[KING_DANGER_UNITS] = {};
    // Bishops shut in a corner by their own pawn are penalised: only Chess960
    // starts put bishops there.
    bool chess960 = false;
};

// Settings with every weight 1.0, no king danger and standard chess: what an
// evaluation uses when no tuning was asked for.
inline constexpr EvalSettings DEFAULT_EVAL_SETTINGS{};

// The shape of the king-danger curve; any other choice leaves the curve's
// entries from the intercept on as they were.
enum class KingDangerShape { QUADRATIC, LINEAR, OTHER };

// The evaluation's settings as the options give them, each within its
// declared range: percentages of the base weights, the curve's shape and
// limits, and the check and mate bonuses in king-danger units.
struct EvalTuning {
    int mobilityMg;
    int mobilityEg;
    int pawnStructureMg;
    int pawnStructureEg;
    int passedPawnsMg;
    int passedPawnsEg;
    int space;
    int aggressiveness;  // the opponent's king
    int cowardice;       // the king of the side to move at the root
    KingDangerShape curveShape;
    int curveCoefficient;
    int curveXIntercept;
    int curveMaxSlope;
    int curveMaxValue;
    int queenContactCheck;
    int queenCheck;
    int rookCheck;
    int bishopCheck;
    int knightCheck;
    int discoveredCheck;
    int mateThreat;
    bool chess960;  // the game is Chess960
};

// Rebuilds the settings from the tuning for a search whose root has
// rootSideToMove to move.
void applyEvalTuning(EvalSettings& settings, const EvalTuning& tuning, Color rootSideToMove);
