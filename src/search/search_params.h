// The search's tunable parameters, converted from the options at every "go"
// and read by the searches while it runs. Two-element arrays are indexed
// [0] = non-PV node, [1] = PV node; extensions are in depth units (2 = a ply).
#pragma once

#include "board/types.h"

struct SearchParameters {
    bool ponderTimeBonus = true;
    int multiPvCount = 1;
    Depth checkExtension[2] = {1, 2};
    Depth singleReplyExtension[2] = {2, 2};
    Depth pawnPush7thExtension[2] = {1, 1};
    Depth passedPawnExtension[2] = {0, 1};
    Depth pawnEndgameExtension[2] = {2, 2};
    Depth mateThreatExtension[2] = {0, 0};
    int fullDepthMovesPV = 15;
    int fullDepthMovesNonPV = 4;
    Depth threatDepth = 10;
    Depth selectiveDepth = 14;
    bool reportCurrLine = false;
    bool searchLogEnabled = false;
    bool useQuiescenceFutility = true;
    bool useMainFutility = true;
    Value futilityMargin0 = 128;
    Value futilityMargin1 = 256;
    Value futilityMargin2 = 512;
    Depth razorDepth = 8;
    Value razorMargin = 768;
    Value razorApproxMargin = 192;
    Depth minimumSplitDepth = 8;
    int maxThreadsPerSplit = 5;
    int threadCount = 1;
};

// Centipawn option values as search values (a pawn of 100 becomes 256).
constexpr Value valueFromCentipawns(int centipawns) { return centipawns * 256 / 100; }
