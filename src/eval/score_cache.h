// The evaluations a search thread has made during the current search: the
// value and the side to move's king danger by position. The quiescence search
// meets the same positions again in re-searches and later iterations, and a
// hit costs one probe instead of an evaluation. An entry counts only in the
// search that wrote it: between searches the weights, the piece-square noise
// or the Chess960 mode may change what a position is worth.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/types.h"

struct ScoreRecord {
    Key key = 0;  // the position key mixed with the search's salt; 0 when empty
    int32_t moverKingDanger = 0;
    int16_t value = 0;
};

struct ScoreCache {
    // 128 KB: small enough to stay in the processor's own cache. A larger one
    // hits more often but waits on memory for most probes, and is slower.
    static constexpr int ENTRY_COUNT = 8192;
    ScoreRecord entries[ENTRY_COUNT];
    // Mixed into the keys of the search the cache serves; only its thread
    // reads it during a search.
    Key salt = 0;
};

// What the search reads of an evaluation.
struct Evaluation {
    Value value;
    int moverKingDanger;  // EvalContext::moverKingDanger
};

struct EvalCaches;
struct EvalSettings;

// The evaluation of the board from the thread's score cache, made with the
// search's settings and stored on a miss.
Evaluation evaluateCached(const Board& board, const EvalCaches& caches, const EvalSettings& settings);

// Called for the cache of every thread of a search at its start, before any
// thread evaluates: the entries of earlier searches no longer match.
void startNewScoreSearch(ScoreCache& cache);
