#include "movegen/history.h"

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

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
    successCounts[piece][to].fetch_add(1, RELAXED);
    const int32_t gain = depth * depth;
    if (scores[piece][to].fetch_add(gain, RELAXED) + gain < HISTORY_MAX) return;
    // Halving the whole table keeps every score below the killers while
    // preserving the order of the pairs.
    for (auto& row : scores) {
        for (auto& entry : row) entry.store(entry.load(RELAXED) / 2, RELAXED);
    }
}

void HistoryTable::recordFailure(Piece piece, Move move) { failureCounts[piece][moveTo(move)].fetch_add(1, RELAXED); }
