#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "search/tt/tt.h"

namespace {

constexpr int THREAD_COUNT = 8;
constexpr int OPERATIONS_PER_THREAD = 100000;
constexpr uint64_t KEY_POOL_SIZE = 64;
// Keys share their low bits three by three, so the pool lands on 8 clusters
// and the threads keep overwriting each other's entries.
constexpr uint64_t CLUSTERS_USED = 8;

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

Key poolKey(uint64_t n) { return (mix(n) & ~Key{0xFFFF}) | (n % CLUSTERS_USED); }

// Every field a writer stores is a function of the key, so a reader can tell
// whether what it got for a key was written whole for that key.
Value valueFor(Key key) { return static_cast<int16_t>(key >> 16); }
Depth depthFor(Key key) { return static_cast<int16_t>(key >> 32); }
Move moveFor(Key key) { return static_cast<Move>((key >> 48) & 0xFFFF) | 1; }
ScoreKind kindFor(Key key) { return static_cast<ScoreKind>((key >> 62) & 3); }

struct ThreadTally {
    int hits = 0;
    int inconsistentHits = 0;
};

void hammer(TransTable& table, int threadId, ThreadTally& tally, std::atomic<int>& fullnessSeen) {
    uint64_t state = static_cast<uint64_t>(threadId) * 0x1234567ULL;
    FreshWriteBatch writes;
    for (int i = 0; i < OPERATIONS_PER_THREAD; ++i) {
        // The main thread reads the fullness for its progress lines while the others save.
        if (threadId == 0 && i % 1000 == 0) fullnessSeen.store(table.fullnessPermille(writes));
        const uint64_t draw = mix(state++);
        const Key key = poolKey(draw % KEY_POOL_SIZE);
        if (draw & (1ULL << 40)) {
            // Some saves pass no move, which keeps a stored one or leaves the slot empty of a move.
            const Move move = (draw & (3ULL << 41)) == 0 ? NO_MOVE : moveFor(key);
            table.save(key, valueFor(key), depthFor(key), move, kindFor(key), writes);
            continue;
        }
        TransHit hit;
        if (!table.probe(key, hit)) continue;
        ++tally.hits;
        const bool consistent = hit.value == valueFor(key) && hit.depth == depthFor(key) &&
                                hit.kind == kindFor(key) && (hit.move == moveFor(key) || hit.move == NO_MOVE);
        if (!consistent) ++tally.inconsistentHits;
    }
}

TEST(TransTableConcurrency, ProbesRacingWithSavesReturnWholeEntries) {
    TransTable table;
    ASSERT_TRUE(table.tryResize(MIN_HASH_MB));
    table.startNewSearch();

    std::vector<ThreadTally> tallies(THREAD_COUNT);
    std::atomic<int> fullnessSeen{-1};
    std::vector<std::thread> threads;
    for (int id = 0; id < THREAD_COUNT; ++id)
        threads.emplace_back(hammer, std::ref(table), id, std::ref(tallies[id]), std::ref(fullnessSeen));
    for (std::thread& thread : threads) thread.join();

    int hits = 0;
    for (int id = 0; id < THREAD_COUNT; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(tallies[id].inconsistentHits, 0);
        hits += tallies[id].hits;
    }
    EXPECT_GT(hits, 0);
    EXPECT_GE(fullnessSeen.load(), 0);
}

}  // namespace
