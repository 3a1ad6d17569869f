#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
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

// A thread's waits for a lock another thread holds are added to the counter
// it named, and taking a free lock adds nothing.
TEST(SpinLockConcurrency, CountsOnlyTheWaitsForAHeldLock) {
    SpinLock lock;
    std::atomic<int64_t> waited{0};
    std::atomic<bool> tookFreeLock{false};
    std::atomic<bool> lockHeld{false};
    int64_t freeLockWaits = -1;
    std::thread waiter([&] {
        countSpinLockWaits(&waited);
        lock.lock();
        lock.unlock();
        freeLockWaits = waited.load();
        tookFreeLock = true;
        while (!lockHeld.load()) std::this_thread::yield();
        lock.lock();
        lock.unlock();
        countSpinLockWaits(nullptr);
    });
    while (!tookFreeLock.load()) std::this_thread::yield();
    lock.lock();
    lockHeld = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lock.unlock();
    waiter.join();
    EXPECT_EQ(freeLockWaits, 0);
    EXPECT_GT(waited.load(), 0);
}

}  // namespace
