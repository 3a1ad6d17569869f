// Memory for a large table that the search reads at random places, such as
// the transposition table. Where the system offers huge pages (Linux), a
// block of at least one huge page is aligned to one and the system is asked
// to back it with them, so that a probe seldom has to walk the page tables as
// well as wait for memory; elsewhere it is ordinary memory.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

// Gives a block back with the alignment it was made with.
struct LargeTableRelease {
    std::align_val_t alignment{alignof(std::max_align_t)};
    void operator()(void* block) const { ::operator delete(block, alignment); }
};

template <typename T>
using LargeTablePtr = std::unique_ptr<T[], LargeTableRelease>;

// Uninitialised memory of `bytes` bytes aligned to at least `alignment` (a
// power of two), or null when the system has none to give; `release` is set
// to the deleter that gives it back.
void* allocateLargeTable(size_t bytes, size_t alignment, LargeTableRelease& release);

// `count` value-initialised objects, or null when memory ran out or their
// size does not fit in a size_t (as with 4 GB on a 32-bit system). The release
// frees the memory only, so T must not need destroying.
template <typename T>
LargeTablePtr<T> makeLargeTable(size_t count) {
    static_assert(std::is_trivially_destructible_v<T>);
    LargeTableRelease release;
    if (count > std::numeric_limits<size_t>::max() / sizeof(T)) return LargeTablePtr<T>(nullptr, release);
    void* block = allocateLargeTable(count * sizeof(T), alignof(T), release);
    if (block == nullptr) return LargeTablePtr<T>(nullptr, release);
    T* objects = static_cast<T*>(block);
    std::uninitialized_value_construct_n(objects, count);
    return LargeTablePtr<T>(objects, release);
}
