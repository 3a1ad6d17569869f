// A lock for the parallel search's short critical sections (taking the next
// move of a shared node, publishing a value, opening or closing a node). Both
// search threads often want it at the same moment, at the start and end of a
// node's shares; a blocking mutex then puts the loser to sleep in the kernel
// and wakes it with a system call, which costs more than the section itself.
#pragma once

#include <atomic>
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

class SpinLock {
public:
    void lock() {
        while (locked.exchange(true, std::memory_order_acquire)) {
            // Spins on a read, which stays in the cache, for about as long as
            // the longest section; the holder then more likely lost its
            // processor (more threads than processors), so the waiter gives
            // its own up.
            for (int round = 0; locked.load(std::memory_order_relaxed); ++round) {
                if (round < PAUSE_ROUNDS)
                    spinPause();
                else
                    std::this_thread::yield();
            }
        }
    }
    void unlock() { locked.store(false, std::memory_order_release); }

private:
    static constexpr int PAUSE_ROUNDS = 1000;
    std::atomic<bool> locked{false};
};
