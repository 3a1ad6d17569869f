#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/platform.h"

namespace {

TEST(Platform, ProcessorCountIsCappedAtEight) {
    EXPECT_EQ(cappedProcessorCount(2), 2);
    EXPECT_EQ(cappedProcessorCount(7), 7);
    EXPECT_EQ(cappedProcessorCount(8), 8);
    EXPECT_EQ(cappedProcessorCount(16), 8);
    // A failed query (-1) still gives a usable count.
    EXPECT_EQ(cappedProcessorCount(-1), 1);
    EXPECT_EQ(onlineProcessorCount(), cappedProcessorCount(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(Platform, ClockDifferencesAreNonNegative) {
    const int32_t first = nowMs();
    const int32_t second = nowMs();
    EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(second) - static_cast<uint32_t>(first)), 0);
}

}  // namespace
