#include "movegen/history.h"

HistoryTable historyTable;

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

void clearEntries(std::atomic<int32_t> (&entries)[PIECE_CODE_COUNT][64]) {
    for (auto& row : entries) {
        for (auto& entry : row) entry.store(0, RELAXED);
    }
}

}  // namespace

void clearHistory() {
    clearEntries(historyTable.score);
    clearEntries(historyTable.successCount);
    clearEntries(historyTable.failureCount);
}

void recordSuccess(Piece piece, Move move, Depth depth) {
    const Square to = moveTo(move);
    historyTable.successCount[piece][to].fetch_add(1, RELAXED);
    const int32_t gain = depth * depth;
    if (historyTable.score[piece][to].fetch_add(gain, RELAXED) + gain < HISTORY_MAX) return;
    // Halving the whole table keeps every score below the killers while
    // preserving the order of the pairs.
    for (auto& row : historyTable.score) {
        for (auto& entry : row) entry.store(entry.load(RELAXED) / 2, RELAXED);
    }
}

void recordFailure(Piece piece, Move move) {
    historyTable.failureCount[piece][moveTo(move)].fetch_add(1, RELAXED);
}

int32_t historyScore(Piece piece, Move move) {
    return historyTable.score[piece][moveTo(move)].load(RELAXED);
}

bool historySaysPrune(Piece piece, Move move, Depth depth) {
    const Square to = moveTo(move);
    return depth * historyTable.successCount[piece][to].load(RELAXED) <
           historyTable.failureCount[piece][to].load(RELAXED);
}
