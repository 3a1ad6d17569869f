/*
 * A direct-mapped table in front of evaluate(): the low bits of the salted position key pick the
 * one slot a position can use, and a miss overwrites whatever that slot held.
 */
#include "eval/score_cache.h"

#include "eval/eval_caches.h"
#include "eval/evaluate.h"

namespace {

// An odd step keeps each search's salt apart from the others' for 2^64 searches.
constexpr Key SALT_STEP = 0x9E3779B97F4A7C15ULL;

// The mask 8191 keeps the low 13 bits of a key, which reaches every slot only because the count is
// a power of two.
static_assert((ScoreCache::ENTRY_COUNT & (ScoreCache::ENTRY_COUNT - 1)) == 0);

}  // namespace

Evaluation evaluateCached(const Board& board, const EvalCaches& caches, const EvalSettings& settings) {
    ScoreCache& cache = *caches.scores;
    const Key key = board.positionKey ^ cache.salt;
    ScoreRecord& record = cache.entries[key & (ScoreCache::ENTRY_COUNT - 1)];
    if (record.key == key) return {record.value, record.moverKingDanger};
    EvalContext context;
    const Value value = evaluate(board, context, caches, settings);
    record.key = key;
    record.moverKingDanger = context.moverKingDanger;
    record.value = static_cast<int16_t>(value);
    return {value, context.moverKingDanger};
}

void startNewScoreSearch(ScoreCache& cache) { cache.salt += SALT_STEP; }
