// Evaluation weights turned from the UCI options at every search request.
// Weighted fields are fixed-point factors with 256 = 1.0; the check and mate
// fields are king-danger units taken from their options as they are. Written
// only by the main thread while no search runs; read by every search thread.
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

extern EvalWeights evalWeights;
// [danger units]: the king-safety penalty; all zero until the first search.
extern int KING_DANGER_CURVE[KING_DANGER_UNITS];

// Rebuilds evalWeights and KING_DANGER_CURVE from the current option values.
// "Cowardice" weighs the king of the side to move at the root, "Aggressiveness"
// the other. Every numeric option is limited to its declared range first.
void applyEvalOptions(Color rootSideToMove);
