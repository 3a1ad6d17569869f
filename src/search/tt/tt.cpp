#include "search/tt/tt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr uint64_t CLUSTER_BYTES = sizeof(TransCluster);
constexpr uint64_t FIRST_CLUSTER_COUNT = 1024;
// Beyond this many megabytes the byte count would not fit in 63 bits.
constexpr int64_t LARGEST_EXACT_MB = std::numeric_limits<int64_t>::max() >> 20;

// The casts to uint16_t keep a negative number's sign bits out of the fields above: a value of -5
// fills bits 32-47 with FFFB and leaves the depth alone.
uint64_t packDataWord(const TransRecord& record) {
    return static_cast<uint64_t>(record.packed) |
           static_cast<uint64_t>(static_cast<uint16_t>(record.value)) << 32 |
           static_cast<uint64_t>(static_cast<uint16_t>(record.depth)) << 48;
}

constexpr uint32_t FRESH_WRITE_BATCH = 256;

// Positive when slot s should be replaced rather than the current candidate c:
// an entry from an earlier search goes first, then the smaller depth.
int replacementPreference(const TransRecord& candidate, const TransRecord& slot, int generation) {
    // Age weighs 2 and depth 1, so depth decides only between entries of equal age. A current
    // candidate against an old slot gives 2 or 3 and the slot takes over; the reverse gives at
    // most -1; a full tie gives 0 and keeps the earlier slot.
    const int candidateCurrent = candidate.generation() == generation ? 2 : 0;
    const int slotCurrent = slot.generation() == generation ? 2 : 0;
    return candidateCurrent - slotCurrent + (slot.depth < candidate.depth ? 1 : 0);
}

}  // namespace

TransRecord TransEntry::load() const {
    const uint64_t data = dataWord.load(std::memory_order_relaxed);
    const uint64_t keyed = keyWord.load(std::memory_order_relaxed);
    TransRecord record;
    record.key = keyed ^ data;
    record.packed = static_cast<uint32_t>(data);
    record.value = static_cast<int16_t>(data >> 32);
    record.depth = static_cast<int16_t>(data >> 48);
    return record;
}

void TransEntry::store(const TransRecord& record) {
    const uint64_t data = packDataWord(record);
    dataWord.store(data, std::memory_order_relaxed);
    keyWord.store(record.key ^ data, std::memory_order_relaxed);
}

uint64_t clusterCountForMegabytes(int64_t mb) {
    const uint64_t budget = mb <= 0 ? 0 : static_cast<uint64_t>(std::min(mb, LARGEST_EXACT_MB)) << 20;
    // Doubles until the clusters no longer fit, then steps back once: 4 MB holds exactly 65536
    // clusters, 131072 fail the test, and half of that is returned.
    uint64_t count = FIRST_CLUSTER_COUNT;
    while (count * CLUSTER_BYTES <= budget) count *= 2;
    return count / 2;
}

int clampHashMegabytes(int mb) { return std::clamp(mb, MIN_HASH_MB, MAX_HASH_MB); }

bool TransTable::tryResize(int mb) {
    const uint64_t count = clusterCountForMegabytes(clampHashMegabytes(mb));
    if (count == clusterCount) return true;
    // The entries' constructors zero the new array. It is made before the old
    // one is released, so that a failure leaves the previous table usable.
    LargeTablePtr<TransCluster> fresh = makeLargeTable<TransCluster>(count);
    if (!fresh) return false;
    table = std::move(fresh);
    clusterCount = static_cast<uint32_t>(count);
    return true;
}

void TransTable::clear() {
    for (uint64_t i = 0; i < clusterCount; ++i)
        for (TransEntry& entry : table[i].entries) entry.store(TransRecord{});
}

void TransTable::startNewSearch() {
    // A new generation also makes the threads' unfinished batches stale, so that save drops them
    // instead of adding them to the new search's count.
    generation.store(static_cast<uint8_t>(generation.load(std::memory_order_relaxed) + 1),
                     std::memory_order_relaxed);
    freshWrites.store(0, std::memory_order_relaxed);
}

void TransTable::save(Key key, Value value, Depth depth, Move move, ScoreKind kind, FreshWriteBatch& writes) {
    TransCluster& cluster = clusterOf(key);
    const int currentGeneration = generation.load(std::memory_order_relaxed);
    TransRecord slots[CLUSTER_SIZE];
    for (int i = 0; i < CLUSTER_SIZE; ++i) slots[i] = cluster.entries[i].load();

    TransRecord record;
    record.key = key;
    record.value = static_cast<int16_t>(value);
    record.depth = static_cast<int16_t>(depth);

    // The position is already here: rewrite it in place, keeping its move when given none.
    for (int i = 0; i < CLUSTER_SIZE; ++i) {
        if (slots[i].key != key) continue;
        record.packed = packTransWord(move != NO_MOVE ? move : slots[i].move(), kind, currentGeneration);
        cluster.entries[i].store(record);
        return;
    }

    int victim = 0;
    for (int s = 1; s < CLUSTER_SIZE; ++s)
        if (replacementPreference(slots[victim], slots[s], currentGeneration) > 0) victim = s;
    record.packed = packTransWord(move, kind, currentGeneration);
    cluster.entries[victim].store(record);
    // Rewrites in place have returned above and are not counted. A batch from another table or
    // search starts again from zero.
    if (writes.table != this || writes.generation != currentGeneration) writes = {this, currentGeneration, 0};
    if (++writes.count == FRESH_WRITE_BATCH) {
        freshWrites.fetch_add(FRESH_WRITE_BATCH, std::memory_order_relaxed);
        writes.count = 0;
    }
}

bool TransTable::probe(Key key, TransHit& hit) const {
    const TransCluster& cluster = clusterOf(key);
    for (const TransEntry& entry : cluster.entries) {
        const TransRecord record = entry.load();
        if (record.key != key) continue;
        hit.move = record.move();
        hit.kind = record.kind();
        hit.value = record.value;
        hit.depth = record.depth;
        return true;
    }
    hit.move = NO_MOVE;
    return false;
}

void TransTable::storePv(const Board& board, const Move* line, FreshWriteBatch& writes) {
    Board walker = board;
    // Only the keys matter here; an empty trail keeps a long line inside keyTrail.
    walker.trailLength = 0;
    RestoreInfo info;
    for (; *line != NO_MOVE; ++line) {
        // The move belongs to the position before it is played, so the save comes before doMove.
        // An entry already there loses its score and depth.
        save(walker, VALUE_NONE, 0, *line, SCORE_NO_BOUND, writes);
        walker.doMove(*line, info);
    }
}

int TransTable::fullnessPermille(const FreshWriteBatch& own) const {
    if (clusterCount == 0) return 0;
    const double entryCount = static_cast<double>(CLUSTER_SIZE) * clusterCount;
    const bool ownBatch = own.table == this && own.generation == generation.load(std::memory_order_relaxed);
    const double writes = freshWrites.load(std::memory_order_relaxed) + (ownBatch ? own.count : 0);
    // A write misses a given entry with probability 1 - 1/N, so w writes all miss it with that to
    // the power w, formed here through exp and log. As many writes as entries give about 632.
    return static_cast<int>(1000.0 * (1.0 - std::exp(writes * std::log(1.0 - 1.0 / entryCount))));
}
