// The search's tunable parameters, given by the front end at every "go" and
// read by the searches while it runs. Two-element arrays are indexed
// [0] = non-PV node, [1] = PV node; extensions are in depth units (2 = a ply).
#pragma once

#include <string>

#include "board/types.h"

struct SearchParameters {
    bool ponderTimeBonus;
    int multiPvCount;
    Depth checkExtension[2];
    Depth singleReplyExtension[2];
    Depth pawnPush7thExtension[2];
    Depth passedPawnExtension[2];
    Depth pawnEndgameExtension[2];
    Depth mateThreatExtension[2];
    int fullDepthMovesPV;
    int fullDepthMovesNonPV;
    Depth threatDepth;
    Depth selectiveDepth;
    bool reportCurrLine;
    bool searchLogEnabled;
    std::string searchLogFile;  // appended to while the search runs, when enabled
    bool useQuiescenceFutility;
    bool useMainFutility;
    Value futilityMargin0;
    Value futilityMargin1;
    Value futilityMargin2;
    Depth razorDepth;
    Value razorMargin;
    Value razorApproxMargin;
    Depth minimumSplitDepth;
    int maxThreadsPerSplit;
    int threadCount;
};

// Centipawn option values as search values (a pawn of 100 becomes 256).
constexpr Value valueFromCentipawns(int centipawns) { return centipawns * 256 / 100; }
