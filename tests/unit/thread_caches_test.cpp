// The evaluation caches of the search threads: made for the threads a search
// uses, kept with their contents while the thread count allows, released for
// the others.
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "search/search_state.h"
#include "search/parallel/thread_pool.h"

namespace {

// Each test gets its own pool and search joined together, resizes the caches through resize() and
// then reads the thread records directly to see which ones hold caches.
class ThreadCachesTest : public EngineTablesTest {
protected:
    ThreadPool pool;
    SearchState search;
    // Must stay declared after pool and search: members are initialized in declaration order, and
    // joinSearch() uses both.
    WorkerThread* threads = pool.joinSearch(search);

    void resize(int threadCount) {
        CacheShortfall shortfall;
        // A failed ASSERT leaves just this helper, so the calling test carries on with its own
        // checks.
        ASSERT_TRUE(pool.resizeCaches(threadCount, shortfall));
    }

    bool hasCaches(int id) const {
        const EvalCaches& caches = threads[id].evalCaches;
        // The two caches come and go together; a record holding one without the other fails here,
        // whatever the caller expected.
        EXPECT_EQ(caches.material != nullptr, caches.pawns != nullptr) << id;
        return caches.material != nullptr;
    }
};

TEST_F(ThreadCachesTest, ThreadCountChangesReleaseAndCreateCaches) {
    resize(4);
    for (int id = 0; id < MAX_THREADS; ++id) EXPECT_EQ(hasCaches(id), id < 4) << id;
    MaterialCache* const keptCache = threads[1].evalCaches.material;
    // The record lies inside thread 1's cache, so reading it after the next resize works because
    // that cache is kept.
    const MaterialRecord* filled = probeMaterial(*keptCache, boardFromFen(START_FEN));

    resize(2);
    EXPECT_EQ(threads[1].evalCaches.material, keptCache);
    EXPECT_EQ(filled->key, boardFromFen(START_FEN).materialSignature);  // contents survive
    for (int id = 2; id < MAX_THREADS; ++id) EXPECT_FALSE(hasCaches(id)) << id;

    resize(4);
    ASSERT_TRUE(hasCaches(3));
    // Thread 3 lost its caches at two threads, so these are new ones and must start with blank
    // records.
    for (const MaterialRecord& record : threads[3].evalCaches.material->entries) {
        ASSERT_EQ(record.key, 0u);
        ASSERT_EQ(record.evaluator, nullptr);
    }
    for (const PawnRecord& record : threads[3].evalCaches.pawns->entries) ASSERT_FALSE(record.filled);
}

TEST_F(ThreadCachesTest, MoreThreadsThanRecordsFillEveryRecordAndNoneReleasesAll) {
    resize(100);
    for (int id = 0; id < MAX_THREADS; ++id) EXPECT_TRUE(hasCaches(id)) << id;
    resize(0);
    for (int id = 0; id < MAX_THREADS; ++id) EXPECT_FALSE(hasCaches(id)) << id;
}

TEST_F(ThreadCachesTest, TheMainThreadsCachesServeEvaluationsOutsideASearch) {
    resize(1);
    EXPECT_EQ(pool.mainThreadEvalCaches().material, threads[0].evalCaches.material);
    EXPECT_NE(pool.mainThreadEvalCaches().pawns, nullptr);
}

}  // namespace
