// What a running search tells the one who started it. The front end turns
// each event into the protocol's lines; the search only says what happened.
// Calls come from one thread at a time (the search holds its output lock),
// the current lines from whichever thread is asked for its line.
#pragma once

#include <cstdint>

#include "board/types.h"

// One reading of the search's counters and clock.
struct SearchProgress {
    int32_t elapsedMs;
    int64_t nodes;
    int32_t nodesPerSecond;
    int hashfullPermille;
};

class SearchReporter {
public:
    // The side to move has no legal move: its score, mated or drawn.
    virtual void noLegalMove(Value score) = 0;
    virtual void iterationStarted(int iteration) = 0;
    // A root move about to be searched; number counts from 1.
    virtual void currentMove(Move move, int number) = 0;
    // The best line with one PV; the line is NO_MOVE-ended.
    virtual void bestLine(int depth, Value score, const SearchProgress& progress, const Move* line) = 0;
    // One of the lines with several PVs; number counts from 1.
    virtual void multiPvLine(int number, int depth, Value score, const SearchProgress& progress,
                             const Move* line) = 0;
    // The counters, once a second and when the search ends.
    virtual void progress(const SearchProgress& progress) = 0;
    // The moves from the root to the node a thread is searching; thread counts from 1.
    virtual void currentLine(int thread, const Move* moves, int count) = 0;

protected:
    ~SearchReporter() = default;
};
