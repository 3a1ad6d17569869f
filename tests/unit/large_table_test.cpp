#include "platform/large_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// Like a transposition table cluster: a cache line with initialised members.
struct alignas(64) Line {
    uint64_t marked = 7;
    uint64_t rest[7];
};

constexpr size_t HUGE_PAGE_BYTES = size_t{2} << 20;

TEST(LargeTable, ObjectsAreValueInitialisedAndAlignedForTheirType) {
    // A few lines, and more than a huge page's worth.
    for (const size_t count : {size_t{3}, HUGE_PAGE_BYTES / sizeof(Line) + 1}) {
        const LargeTablePtr<Line> table = makeLargeTable<Line>(count);
        ASSERT_NE(table, nullptr) << count;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table.get()) % alignof(Line), 0U) << count;
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(table[i].marked, 7U) << i;
            for (const uint64_t word : table[i].rest) ASSERT_EQ(word, 0U) << i;
        }
    }
}

TEST(LargeTable, ACountWhoseSizeOverflowsGetsNoTable) {
    const size_t tooMany = std::numeric_limits<size_t>::max() / sizeof(Line) + 1;
    EXPECT_EQ(makeLargeTable<Line>(tooMany), nullptr);
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
TEST(LargeTable, ABlockOfAHugePageOrMoreStartsOnAHugePage) {
    const LargeTablePtr<Line> table = makeLargeTable<Line>(HUGE_PAGE_BYTES / sizeof(Line));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(table.get()) % HUGE_PAGE_BYTES, 0U);
}
#endif

}  // namespace
