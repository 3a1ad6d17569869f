/*
 * Allocates a thread's three evaluation caches on demand and frees them, resetting the pointers to
 * null so the set can be filled again.
 */
#include "eval/eval_caches.h"

#include <new>

namespace {

template <typename Cache>
bool ensureCache(Cache*& cache, const char* tableName, CacheShortfall& shortfall) {
    if (cache != nullptr) return true;
    cache = new (std::nothrow) Cache();  // value-initialised: all zero
    if (cache != nullptr) return true;
    shortfall = {tableName, sizeof(Cache::entries)};
    return false;
}

}  // namespace

bool ensureEvalCaches(EvalCaches& caches, CacheShortfall& shortfall) {
    // Stops at the first failure, so shortfall names that table; a repeated call retries only what
    // is still null.
    return ensureCache(caches.pawns, "pawn", shortfall) &&
           ensureCache(caches.material, "material", shortfall) &&
           ensureCache(caches.scores, "score", shortfall);
}

void releaseEvalCaches(EvalCaches& caches) {
    delete caches.pawns;
    delete caches.material;
    delete caches.scores;
    caches = EvalCaches{};
}
