/*
 * Checks the transposition table from its size arithmetic up to storing a whole line of play.
 * SmallTable gives most tests a 4 MB table and lets them lay out one cluster slot by slot, after
 * which a normal save shows which entry gives way. Other tests cap the process's address space to
 * make a large allocation fail and check that the old table survives. Replacement depends on the
 * generation, which startNewSearch() moves on, so tests that mix old and new entries start a
 * search before placing them.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdint>

#include "board/board.h"
#include "engine_test_support.h"
#include "frontend/options.h"
#include "frontend/search_settings.h"
#include "frontend/fatal_errors.h"
#include "search/tt/tt.h"

namespace {

constexpr Key BASE_KEY = 0x9E3779B97F4A7C15ULL;
constexpr Move STORED_MOVE = makeMove(12, 28);  // e2e4

// One megabyte gives 2^14 clusters, so a cluster takes 64 bytes. Sizes between powers of two round
// down: 33 and 63 MB both give the 2^19 clusters of 32 MB. Zero and negative sizes still give 512
// clusters, and the largest input stops at 2^56 instead of overflowing.
TEST(TransTable, ClusterCountIsLargestPowerOfTwoThatFits) {
    struct Case {
        int64_t megabytes;
        uint64_t clusters;
    };
    const Case cases[] = {
        {0, 512},       {-7, 512},      {1, 1U << 14},    {4, 1U << 16},           {32, 1U << 19},
        {33, 1U << 19}, {63, 1U << 19}, {4096, 1U << 26}, {INT64_MAX, 1ULL << 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        EXPECT_EQ(clusterCountForMegabytes(c.megabytes), c.clusters);
    }
}

// The allowed range is 4 to 4096 MB, both ends included; the cases sit on each bound, next to it
// and at the extremes of int.
TEST(TransTable, HashSizeIsClampedToTheOptionRange) {
    struct Case {
        int requested;
        int used;
    };
    const Case cases[] = {{INT_MIN, 4}, {0, 4},       {3, 4},       {4, 4},
                          {100, 100},   {4096, 4096}, {4097, 4096}, {INT_MAX, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(clampHashMegabytes(c.requested), c.used);
    }
}

// The records go to the edges of their fields: generations 0 and 255, value -32768, depth 32767
// and a negative depth. A sign lost in packing, or one field spilling into another, would show up
// as a mismatch. Squares count from a1 = 0, so 52 to 60 is e7e8 and 36 to 43 is e5d6.
TEST(TransTable, EntryRecordsRoundTripThroughBothWords) {
    const TransRecord records[] = {
        {BASE_KEY, packTransWord(CASTLING_FLAG | 4 << 6 | 7, SCORE_AT_MOST, 255), -29990, -2},
        {~0ULL, packTransWord(makeMove(52, 60, QUEEN), SCORE_NO_BOUND, 0), VALUE_NONE, 0},
        {1, packTransWord(43 | 36 << 6 | EN_PASSANT_FLAG, SCORE_EXACT, 17), -32768, 32767},
    };
    for (const TransRecord& record : records) {
        TransEntry entry;
        entry.store(record);
        EXPECT_EQ(entry.key(), record.key);
        EXPECT_EQ(entry.packed(), record.packed);
        EXPECT_EQ(entry.value(), record.value);
        EXPECT_EQ(entry.depth(), record.depth);
    }
}

// A 4 MB table (65536 clusters) of its own, with helpers to lay out one cluster.
struct SmallTable : TransTable {
    SmallTable() { tryResize(MIN_HASH_MB); }

    // The batch of the test's thread, which does all the writing.
    FreshWriteBatch writes;
    // Hides the six-argument save of the base class and supplies the batch, so the tests need not
    // pass it.
    void save(Key key, Value value, Depth depth, Move move, ScoreKind kind) {
        TransTable::save(key, value, depth, move, kind, writes);
    }

    // Distinct keys that all fall into the cluster of BASE_KEY.
    Key sameClusterKey(int n) const { return BASE_KEY + static_cast<Key>(n) * clusterCount; }

    // Writes straight into the slot, past the replacement choice and the write counting of save(),
    // so a test can set any generation and depth. The move is STORED_MOVE in each entry placed
    // this way.
    void placeEntry(int slot, Key key, int generationOfWrite, Depth depth) {
        clusterOf(key).entries[slot].store({key, packTransWord(STORED_MOVE, SCORE_EXACT, generationOfWrite),
                                            0, static_cast<int16_t>(depth)});
    }

    // Looks through the key's own cluster and gives -1 when the key is absent, which is how a test
    // notices that an entry was evicted.
    int slotOf(Key key) const {
        for (int slot = 0; slot < CLUSTER_SIZE; ++slot)
            if (clusterOf(key).entries[slot].key() == key) return slot;
        return -1;
    }
};

// Both requests are raised to the 4 MB minimum, which is 4 * 2^14 = 65536 clusters, and still
// count as successful.
TEST(TransTable, ResizeOutOfRangeUsesTheNearestAllowedSize) {
    SmallTable table;
    ASSERT_TRUE(table.tryResize(0));
    EXPECT_EQ(table.clusterCount, 1U << 16);
    ASSERT_TRUE(table.tryResize(-1));
    EXPECT_EQ(table.clusterCount, 1U << 16);
}

TEST(TransTable, ResizeKeepsEntriesOnlyWhileTheClusterCountStays) {
    SmallTable table;
    table.save(BASE_KEY, 11, 6, STORED_MOVE, SCORE_EXACT);
    TransHit hit;
    // 7 MB still holds 65536 clusters, like 4 MB.
    ASSERT_TRUE(table.tryResize(7));
    EXPECT_TRUE(table.probe(BASE_KEY, hit));
    ASSERT_TRUE(table.tryResize(8));
    // Twice the memory doubles the clusters to 131072. A key's cluster depends on that count, and
    // the old contents are dropped.
    EXPECT_EQ(table.clusterCount, 1U << 17);
    EXPECT_FALSE(table.probe(BASE_KEY, hit));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A constant tested at run time, rather than an #if around the tests, keeps them compiled in both
// kinds of build and reports them as skipped.
constexpr bool ALLOCATION_FAILURE_RETURNS = false;  // the sanitizers' allocators end the process instead
#else
constexpr bool ALLOCATION_FAILURE_RETURNS = true;
#endif

// Keeps this process below 2 GB of address space while it lives, so that a
// 4096 MB table cannot be had.
class AddressSpaceCap {
public:
    AddressSpaceCap() {
        getrlimit(RLIMIT_AS, &original_);
        rlimit capped = original_;
        // Lowers just the soft limit. The hard limit stays as it was, so the destructor may raise
        // the soft one again without special rights. The rlim_t operand keeps the shift from
        // overflowing an int.
        capped.rlim_cur = rlim_t{2} << 30;
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &original_); }

private:
    rlimit original_;
};

TEST(TransTable, FailedResizeKeepsThePreviousTable) {
    if (!ALLOCATION_FAILURE_RETURNS) GTEST_SKIP() << "allocation failure ends sanitized processes";
    SmallTable table;
    table.save(BASE_KEY, 11, 6, STORED_MOVE, SCORE_EXACT);
    {
        // The cap affects the whole process, so it lives in a block of its own and is lifted
        // before the checks that follow.
        AddressSpaceCap cap;
        EXPECT_FALSE(table.tryResize(MAX_HASH_MB));
    }
    EXPECT_EQ(table.clusterCount, 1U << 16);
    TransHit hit;
    EXPECT_TRUE(table.probe(BASE_KEY, hit));
}

// Follows a Hash option that cannot be met: the user is told, the 32 MB table stays, and setting
// the option back to 32 must not empty it either.
TEST(TransTable, HashOptionTooLargeForTheMachineKeepsTheTable) {
    if (!ALLOCATION_FAILURE_RETURNS) GTEST_SKIP() << "allocation failure ends sanitized processes";
    TransTable transTable;
    ASSERT_TRUE(transTable.tryResize(DEFAULT_HASH_MB));
    FreshWriteBatch writes;
    transTable.save(BASE_KEY, 11, 6, STORED_MOVE, SCORE_EXACT, writes);
    EngineOptions options;
    options.set("Hash", "4096");
    testing::internal::CaptureStdout();
    {
        AddressSpaceCap cap;
        applyHashOption(options, transTable);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info string Could not allocate 4096 MB for the hash table; keeping 32 MB\n");
    options.set("Hash", "32");
    // The table already has the size asked for, so this must leave its contents alone; the probe
    // below would miss after a reallocation.
    applyHashOption(options, transTable);
    TransHit hit;
    EXPECT_TRUE(transTable.probe(BASE_KEY, hit));
    EXPECT_EQ(hit.move, STORED_MOVE);
}

TEST(TransTable, FailedAllocationAtStartUpIsFatal) {
    if (!ALLOCATION_FAILURE_RETURNS) GTEST_SKIP() << "allocation failure ends sanitized processes";
    // The statement runs in a child process, so neither the cap nor the exit reaches this one. The
    // request is 4097 MB but the expected message, matched against stderr, says 4096: the size is
    // clamped before the allocation is tried.
    EXPECT_EXIT(
        {
            AddressSpaceCap cap;
            TransTable table;
            resizeTransTableOrExit(table, MAX_HASH_MB + 1);
        },
        ::testing::ExitedWithCode(1), "^Failed to allocate 4096 MB for transposition table.\n$");
}

// Covers what a search may store besides ordinary scores: a negative depth, special moves,
// VALUE_NONE as the value and no move at all.
TEST(TransTable, ProbeReturnsWhatSaveStored) {
    SmallTable table;
    struct Case {
        Value value;
        Depth depth;
        Move move;
        ScoreKind kind;
    };
    const Case cases[] = {
        {-29990, -2, CASTLING_FLAG | 4 << 6 | 7, SCORE_AT_MOST},
        {29995, 200, 43 | 36 << 6 | EN_PASSANT_FLAG, SCORE_EXACT},
        {VALUE_NONE, 0, makeMove(52, 60, KNIGHT), SCORE_NO_BOUND},
        {0, 1, NO_MOVE, SCORE_AT_LEAST},
    };
    Key key = BASE_KEY;
    for (const Case& c : cases) {
        // Gives each case a key not used before, so a hit cannot come from an earlier case.
        key = key * 6364136223846793005ULL + 1442695040888963407ULL;
        table.save(key, c.value, c.depth, c.move, c.kind);
        TransHit hit;
        ASSERT_TRUE(table.probe(key, hit));
        EXPECT_EQ(hit.value, c.value);
        EXPECT_EQ(hit.depth, c.depth);
        EXPECT_EQ(hit.move, c.move);
        EXPECT_EQ(hit.kind, c.kind);
    }
}

TEST(TransTable, MissReportsNoMove) {
    SmallTable table;
    TransHit hit;
    // Preset to a real move, so the check below fails if a miss leaves the caller's old move in
    // place.
    hit.move = STORED_MOVE;
    EXPECT_FALSE(table.probe(BASE_KEY, hit));
    EXPECT_EQ(hit.move, NO_MOVE);
}

// The rule these cases pin down: entries from an earlier search go first, then the smallest depth,
// then the lowest slot. With depths 9, 1, 1, 4 and slots 0 and 3 from an earlier search, the
// choice is between 9 and 4, so slot 3 goes although slots 1 and 2 are shallower.
TEST(TransTable, SaveChoosesTheSlotToReplace) {
    SmallTable table;
    struct Case {
        const char* what;
        bool fromEarlierSearch[CLUSTER_SIZE];
        Depth depth[CLUSTER_SIZE];
        int replaced;
    };
    const Case cases[] = {
        {"smallest depth, earlier slot on a tie", {false, false, false, false}, {6, 2, 4, 2}, 1},
        {"equal depths", {false, false, false, false}, {3, 3, 3, 3}, 0},
        {"smallest depth in the last slot", {false, false, false, false}, {5, 6, 7, 1}, 3},
        {"depths compare signed", {false, false, false, false}, {-2, 0, 4, 1}, 0},
        {"earlier search whatever its depth", {false, false, true, false}, {1, 1, 100, 1}, 2},
        {"earlier search before a smaller depth", {true, false, false, false}, {1, 0, 0, 0}, 0},
        {"smaller depth among earlier searches", {true, false, false, true}, {9, 1, 1, 4}, 3},
        {"all from earlier searches", {true, true, true, true}, {4, 2, 8, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves the generation on, so that current - 1 marks an entry as written in the search
        // before.
        table.startNewSearch();
        const int current = table.generation.load();
        for (int slot = 0; slot < CLUSTER_SIZE; ++slot)
            table.placeEntry(slot, table.sameClusterKey(slot),
                             c.fromEarlierSearch[slot] ? current - 1 : current, c.depth[slot]);
        // Slots 0 to 3 hold keys 0 to 3 of this cluster, so number 4 is a position not present and
        // has to evict one.
        const Key newcomer = table.sameClusterKey(CLUSTER_SIZE);
        table.save(newcomer, 5, 3, STORED_MOVE, SCORE_AT_LEAST);
        EXPECT_EQ(table.slotOf(newcomer), c.replaced);
        // Exactly one entry may give way; the other three must still be in their own slots.
        for (int slot = 0; slot < CLUSTER_SIZE; ++slot) {
            if (slot != c.replaced) {
                EXPECT_EQ(table.slotOf(table.sameClusterKey(slot)), slot);
            }
        }
    }
}

TEST(TransTable, SavingAPresentPositionRewritesItInPlace) {
    SmallTable table;
    table.startNewSearch();
    const int current = table.generation.load();
    // Slot 0 would be the replacement choice; the position itself sits in slot 2.
    table.placeEntry(0, table.sameClusterKey(0), current - 1, 0);
    table.placeEntry(1, table.sameClusterKey(1), current, 9);
    table.placeEntry(2, table.sameClusterKey(2), current - 1, 9);
    table.placeEntry(3, table.sameClusterKey(3), current, 9);

    // The stored entry is deeper, 9 against 4, yet the new result replaces it: a matching key
    // takes precedence over both age and depth.
    table.save(table.sameClusterKey(2), -40, 4, NO_MOVE, SCORE_AT_MOST);

    EXPECT_EQ(table.slotOf(table.sameClusterKey(0)), 0);
    EXPECT_EQ(table.slotOf(table.sameClusterKey(2)), 2);
    const TransRecord record = table.clusterOf(BASE_KEY).entries[2].load();
    EXPECT_EQ(record.move(), STORED_MOVE);  // NO_MOVE keeps the stored move
    EXPECT_EQ(record.kind(), SCORE_AT_MOST);
    // The rewrite also renews the generation, so the entry no longer counts as left over from an
    // earlier search.
    EXPECT_EQ(record.generation(), current);
    EXPECT_EQ(record.value, -40);
    EXPECT_EQ(record.depth, 4);
    // A rewrite in place takes no new slot and so must not add to the fullness count.
    EXPECT_EQ(table.freshWrites.load(), 0U);

    const Move otherMove = makeMove(6, 21);
    table.save(table.sameClusterKey(2), -40, 4, otherMove, SCORE_AT_MOST);
    EXPECT_EQ(table.clusterOf(BASE_KEY).entries[2].load().move(), otherMove);
}

// Slot 0 has the smallest depth and is evicted. Its STORED_MOVE belongs to another position, so
// unlike a rewrite of the same position, this save must not carry the move over.
TEST(TransTable, NoMoveIntoANewSlotStoresNoMove) {
    SmallTable table;
    const int current = table.generation.load();
    table.placeEntry(0, table.sameClusterKey(0), current, 1);
    for (int slot = 1; slot < CLUSTER_SIZE; ++slot)
        table.placeEntry(slot, table.sameClusterKey(slot), current, 8);

    table.save(table.sameClusterKey(CLUSTER_SIZE), 3, 2, NO_MOVE, SCORE_EXACT);

    TransHit hit;
    ASSERT_TRUE(table.probe(table.sameClusterKey(CLUSTER_SIZE), hit));
    EXPECT_EQ(table.slotOf(table.sameClusterKey(CLUSTER_SIZE)), 0);
    EXPECT_EQ(hit.move, NO_MOVE);
}

// Generations are kept modulo 256. After 1 or 255 searches slot 0 still looks old and goes despite
// its depth of 10. After 256 its generation equals the current one again, so it passes for a fresh
// entry and slot 1, with depth 5, is the shallowest.
TEST(TransTable, GenerationWrapsAfter256Searches) {
    SmallTable table;
    struct Case {
        int searchesLater;
        int replaced;
    };
    // Slot 0 is deep but written some searches ago; the other slots are current and shallower.
    const Case cases[] = {{1, 0}, {255, 0}, {256, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchesLater);
        table.clear();
        const int first = table.generation.load();
        table.placeEntry(0, table.sameClusterKey(0), first, 10);
        for (int i = 0; i < c.searchesLater; ++i) table.startNewSearch();
        const int current = table.generation.load();
        EXPECT_EQ(current, (first + c.searchesLater) % 256);
        for (int slot = 1; slot < CLUSTER_SIZE; ++slot)
            table.placeEntry(slot, table.sameClusterKey(slot), current, 4 + slot);

        table.save(table.sameClusterKey(CLUSTER_SIZE), 0, 1, STORED_MOVE, SCORE_EXACT);
        EXPECT_EQ(table.slotOf(table.sameClusterKey(CLUSTER_SIZE)), c.replaced);
    }
}

TEST(TransTable, FullnessCountsFreshWritesSinceTheSearchStarted) {
    SmallTable table;
    // Four slots in each of 65536 clusters make 262144 entries.
    const uint32_t entryCount = CLUSTER_SIZE * table.clusterCount;
    // Keys 1..E fill every cluster with exactly four positions, so none is evicted.
    auto writeAll = [&] {
        for (uint32_t key = 1; key <= entryCount; ++key) table.save(key, 0, 1, NO_MOVE, SCORE_EXACT);
    };
    EXPECT_EQ(table.fullnessPermille(table.writes), 0);
    table.startNewSearch();
    writeAll();
    // As many fresh writes as there are entries give 632 and not 1000, so the figure is not a
    // plain share of occupied slots.
    EXPECT_EQ(table.fullnessPermille(table.writes), 632);
    // Writing the same positions again touches no new slot.
    writeAll();
    EXPECT_EQ(table.fullnessPermille(table.writes), 632);
    table.startNewSearch();
    // The entries are still in the table, but the count starts over with each search.
    EXPECT_EQ(table.fullnessPermille(table.writes), 0);
}

TEST(TransTable, ClearZeroesEveryEntry) {
    SmallTable table;
    table.save(BASE_KEY, 9, 9, STORED_MOVE, SCORE_EXACT);
    // The complement differs in the low bits too, so the two saves land in different clusters.
    table.save(~BASE_KEY, 9, 9, STORED_MOVE, SCORE_EXACT);
    table.clear();
    TransHit hit;
    EXPECT_FALSE(table.probe(BASE_KEY, hit));
    // Reads the raw words, because a failed probe alone would not prove that the memory was
    // zeroed.
    for (uint32_t i = 0; i < table.clusterCount; ++i) {
        for (const TransEntry& entry : table.table[i].entries) {
            ASSERT_EQ(entry.dataWord.load(), 0U);
            ASSERT_EQ(entry.keyWord.load(), 0U);
        }
    }
}

// Saves race without a lock, so a reader may catch one word of an entry from each of two writes.
// The key word must therefore depend on the data as well as the key: with the older data put back,
// the key no longer comes out as BASE_KEY and the probe misses, although both writes were for that
// very position.
TEST(TransTable, EntryMixedFromTwoWritesIsRejected) {
    SmallTable table;
    TransEntry& entry = table.clusterOf(BASE_KEY).entries[0];
    table.save(BASE_KEY, 100, 6, STORED_MOVE, SCORE_EXACT);
    const uint64_t olderData = entry.dataWord.load();
    // Same key, so this rewrites slot 0 in place and olderData becomes the stale half.
    table.save(BASE_KEY, -7, 8, makeMove(6, 21), SCORE_AT_LEAST);
    TransHit hit;
    ASSERT_TRUE(table.probe(BASE_KEY, hit));

    // A reader that sees the key word of the second write with the data word of the first.
    entry.dataWord.store(olderData);
    EXPECT_FALSE(table.probe(BASE_KEY, hit));
}

// Storing a line walks real positions, so it needs the engine's tables.
class TransTablePv : public EngineTablesTest {};

TEST_F(TransTablePv, StorePvWritesEachPositionOfTheLine) {
    SmallTable table;
    Board board;
    ASSERT_TRUE(board.setFromFen(START_FEN));
    // The moves e2e4, e7e5 and g1f3; NO_MOVE ends the line, both for storePv() and for the loop
    // below.
    const Move line[] = {makeMove(12, 28), makeMove(52, 36), makeMove(6, 21), NO_MOVE};
    const Key rootKey = board.positionKey;

    // A deeper result already stored for the position after e2e4 is overwritten.
    Board afterFirst = board;
    RestoreInfo info;
    afterFirst.doMove(line[0], info);
    // Depth 12 and an exact score would normally be worth keeping, but the line's move e7e5 has to
    // replace d7d5 here.
    table.save(afterFirst.positionKey, 250, 12, makeMove(51, 35), SCORE_EXACT);

    table.storePv(board, line, table.writes);

    // Whatever storePv() plays on the way, the caller's board must be back at the root position
    // afterwards.
    EXPECT_EQ(board.positionKey, rootKey);
    Board walker = board;
    for (int i = 0; line[i] != NO_MOVE; ++i) {
        SCOPED_TRACE(i);
        TransHit hit;
        ASSERT_TRUE(table.probe(walker, hit));
        EXPECT_EQ(hit.move, line[i]);
        // Entries of the line carry just a move: no value, depth 0 and no bound, so they offer no
        // score to rely on.
        EXPECT_EQ(hit.value, VALUE_NONE);
        EXPECT_EQ(hit.depth, 0);
        EXPECT_EQ(hit.kind, SCORE_NO_BOUND);
        walker.doMove(line[i], info);
    }
    TransHit hit;
    EXPECT_FALSE(table.probe(walker, hit));  // the position after the last move is not written
}

}  // namespace
