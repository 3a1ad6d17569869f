#include "eval/score_cache.h"

#include <atomic>

#include "eval/eval_caches.h"
#include "eval/evaluate.h"

namespace {

// Mixed into the keys of the current search; an odd step keeps each search's
// salt apart from the others' for 2^64 searches.
constexpr Key SALT_STEP = 0x9E3779B97F4A7C15ULL;
std::atomic<Key> searchSalt{SALT_STEP};

static_assert((ScoreCache::ENTRY_COUNT & (ScoreCache::ENTRY_COUNT - 1)) == 0);

}  // namespace

Evaluation evaluateCached(const Board& board, const EvalCaches& caches) {
    const Key key = board.positionKey ^ searchSalt.load(std::memory_order_relaxed);
    ScoreRecord& record = caches.scores->entries[key & (ScoreCache::ENTRY_COUNT - 1)];
    if (record.key == key) return {record.value, record.moverKingDanger};
    EvalContext context;
    const Value value = evaluate(board, context, caches);
    record.key = key;
    record.moverKingDanger = context.moverKingDanger;
    record.value = static_cast<int16_t>(value);
    return {value, context.moverKingDanger};
}

void startNewScoreSearch() {
    searchSalt.store(searchSalt.load(std::memory_order_relaxed) + SALT_STEP, std::memory_order_relaxed);
}
