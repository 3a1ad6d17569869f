#include "movegen/history.h"

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

// The table's only writer adds: a load and a store, no locked instruction.
int32_t add(std::atomic<int32_t>& entry, int32_t amount) {
    const int32_t sum = entry.load(RELAXED) + amount;
    entry.store(sum, RELAXED);
    return sum;
}

void clearEntries(std::atomic<int32_t> (&entries)[PIECE_CODE_COUNT][64]) {
    for (auto& row : entries) {
        for (auto& entry : row) entry.store(0, RELAXED);
    }
}

}  // namespace

void HistoryTable::clear() {
    clearEntries(scores);
    clearEntries(successCounts);
    clearEntries(failureCounts);
}

void HistoryTable::recordSuccess(Piece piece, Move move, Depth depth) {
    const Square to = moveTo(move);
    add(successCounts[piece][to], 1);
    if (add(scores[piece][to], depth * depth) < HISTORY_MAX) return;
    // Halving the whole table keeps every score below the killers while
    // preserving the order of the pairs.
    for (auto& row : scores) {
        for (auto& entry : row) entry.store(entry.load(RELAXED) / 2, RELAXED);
    }
}

void HistoryTable::recordFailure(Piece piece, Move move) { add(failureCounts[piece][moveTo(move)], 1); }
