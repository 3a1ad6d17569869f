#include "platform/spin_lock.h"

#include "platform/platform.h"

namespace {

thread_local std::atomic<int64_t>* spinLockWaitCounter = nullptr;

}  // namespace

void countSpinLockWaits(std::atomic<int64_t>* nanoseconds) { spinLockWaitCounter = nanoseconds; }

void SpinLock::waitForUnlock() {
    const int64_t start = nowNanoseconds();
    do {
        // Spins on a read, which stays in the cache, for about as long as the
        // longest section; the holder then more likely lost its processor
        // (more threads than processors), so the waiter gives its own up.
        for (int round = 0; locked.load(std::memory_order_relaxed); ++round) {
            if (round < PAUSE_ROUNDS)
                spinPause();
            else
                std::this_thread::yield();
        }
    } while (locked.exchange(true, std::memory_order_acquire));
    // Only this thread adds to its counter.
    if (spinLockWaitCounter != nullptr)
        spinLockWaitCounter->store(
            spinLockWaitCounter->load(std::memory_order_relaxed) + nowNanoseconds() - start,
            std::memory_order_relaxed);
}
