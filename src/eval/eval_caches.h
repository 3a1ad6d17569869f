// The caches one search thread brings to every evaluation: the material
// cache, the pawn cache and the score cache. Each thread owns its set, so
// nothing is locked.
// A cache is made all zero bytes (every record empty) and keeps its contents
// until it is released.
#pragma once

#include <cstddef>

#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/score_cache.h"

struct EvalCaches {
    MaterialCache* material = nullptr;
    PawnCache* pawns = nullptr;
    ScoreCache* scores = nullptr;
};

// What could not be allocated: the table's name and its size in bytes.
struct CacheShortfall {
    const char* table = nullptr;
    size_t bytes = 0;
};

// Makes whichever cache of the set is missing. False when memory ran out,
// with what failed in shortfall; the caches made so far are kept.
bool ensureEvalCaches(EvalCaches& caches, CacheShortfall& shortfall);
// Deletes every cache of the set.
void releaseEvalCaches(EvalCaches& caches);
