// History of quiet moves, per (piece code, destination square): the sum of
// depth squared over the cutoffs a pair caused orders quiet moves, and its
// success and failure counts drive the shallow-depth pruning of quiet moves.
// One table is shared by all search threads without locks: every entry is a
// relaxed atomic, so a lost update or a halving that overlaps other updates
// only perturbs ordering statistics.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"

// No score stays at or above this; the killers' sorter scores rank above it.
constexpr int32_t HISTORY_MAX = 50000;

struct HistoryTable {
    std::atomic<int32_t> score[PIECE_CODE_COUNT][64];         // [piece code][destination]
    std::atomic<int32_t> successCount[PIECE_CODE_COUNT][64];  // [piece code][destination]
    std::atomic<int32_t> failureCount[PIECE_CODE_COUNT][64];  // [piece code][destination]
};

extern HistoryTable historyTable;

// All three arrays to zero: at program start and at the start of every search.
void clearHistory();
// The quiet move of `piece` caused a cutoff at remaining depth `depth`.
void recordSuccess(Piece piece, Move move, Depth depth);
// The quiet move of `piece` was searched before another move cut off.
void recordFailure(Piece piece, Move move);
int32_t historyScore(Piece piece, Move move);
// Whether the pair has failed too often, for its successes, to be searched at this depth.
bool historySaysPrune(Piece piece, Move move, Depth depth);
