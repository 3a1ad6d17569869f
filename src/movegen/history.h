// History of quiet moves, per (piece code, destination square): the sum of
// depth squared over the cutoffs a pair caused orders quiet moves, and its
// success and failure counts drive the shallow-depth pruning of quiet moves.
// The main thread's table outlives a search: a search's root moves are
// ordered by what the previous search learnt, and only then is it cleared.
// Every search thread learns in a table of its own, so that the threads do not
// write each other's cache lines at every cutoff: a table has one writer. Its
// entries are relaxed atomics all the same, as the sorter of a split node,
// which orders by its master's table, may be run by a helper thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"

// No score stays at or above this; the killers' sorter scores rank above it.
constexpr int32_t HISTORY_MAX = 50000;

class HistoryTable {
public:
    // All three arrays to zero: a new table starts so, and every search clears it.
    void clear();
    // The quiet move of `piece` caused a cutoff at remaining depth `depth`.
    void recordSuccess(Piece piece, Move move, Depth depth);
    // The quiet move of `piece` was searched before another move cut off.
    void recordFailure(Piece piece, Move move);
    int32_t score(Piece piece, Move move) const {
        return scores[piece][moveTo(move)].load(std::memory_order_relaxed);
    }
    // Whether the pair has failed too often, for its successes, to be searched at this depth.
    bool saysPrune(Piece piece, Move move, Depth depth) const {
        const Square to = moveTo(move);
        return depth * successCounts[piece][to].load(std::memory_order_relaxed) <
               failureCounts[piece][to].load(std::memory_order_relaxed);
    }

private:
    using Entries = std::atomic<int32_t>[PIECE_CODE_COUNT][64];  // [piece code][destination]
    Entries scores{};
    Entries successCounts{};
    Entries failureCounts{};
};

// A table that learns nothing, for the sorters outside a search (perft, the
// checkmate test) whose order does not matter.
inline constexpr HistoryTable EMPTY_HISTORY{};
