// A lock for the parallel search's short critical sections (taking the next
// move of a shared node, publishing a value, opening or closing a node). Both
// search threads often want it at the same moment, at the start and end of a
// node's shares; a blocking mutex then puts the loser to sleep in the kernel
// and wakes it with a system call, which costs more than the section itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// One round of a busy wait: tells the processor that the thread is spinning,
// which frees resources for a sibling hardware thread and saves power.
inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#else
    std::this_thread::yield();
#endif
}

// Where the calling thread adds the nanoseconds it waits for spin locks that
// other threads hold; null (the default) to count nothing. Only the waits
// are timed: taking a free lock costs what it did.
void countSpinLockWaits(std::atomic<int64_t>* nanoseconds);

class SpinLock {
public:
    void lock() {
        if (locked.exchange(true, std::memory_order_acquire)) waitForUnlock();
    }
    void unlock() { locked.store(false, std::memory_order_release); }

private:
    // Out of line: the wait is rare, and its timing stays out of the callers.
    void waitForUnlock();
    static constexpr int PAUSE_ROUNDS = 1000;
    std::atomic<bool> locked{false};
};
