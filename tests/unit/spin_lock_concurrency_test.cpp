#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/spin_lock.h"

namespace {

// Threads that add to plain counters under the lock: a lost update or a torn
// pair shows a section that two threads were in at once. Eight threads on a
// machine with fewer processors also take the path where the holder lost its
// processor.
TEST(SpinLockConcurrency, KeepsOneThreadInTheSectionAtATime) {
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 20000;
    SpinLock lock;
    long long total = 0;
    long long mirror = 0;
    int tornPairs = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < ROUNDS; ++round) {
                const std::lock_guard<SpinLock> guard(lock);
                if (total != mirror) ++tornPairs;
                ++total;
                ++mirror;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(total, static_cast<long long>(THREADS) * ROUNDS);
    EXPECT_EQ(tornPairs, 0);
}

}  // namespace
