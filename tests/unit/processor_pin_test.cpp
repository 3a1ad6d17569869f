#include "platform/processor_pin.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

#include <vector>

#include "platform/processors.h"

namespace {

cpu_set_t currentProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof set, &set), 0);
    return set;
}

// On the first and the last of the processors the process may use.
TEST(ProcessorPin, RunsTheThreadOnItsProcessorAndGivesTheOthersBack) {
    const std::vector<int> allowed = allowedProcessors();
    ASSERT_FALSE(allowed.empty());
    const cpu_set_t before = currentProcessors();
    for (const int processor : {allowed.front(), allowed.back()}) {
        {
            const ProcessorPin pin(processor);
            ASSERT_TRUE(pin.pinned()) << processor;
            const cpu_set_t during = currentProcessors();
            EXPECT_EQ(CPU_COUNT(&during), 1) << processor;
            EXPECT_TRUE(CPU_ISSET(processor, &during)) << processor;
            sched_yield();
            EXPECT_EQ(sched_getcpu(), processor);
        }
        const cpu_set_t after = currentProcessors();
        EXPECT_TRUE(CPU_EQUAL(&before, &after)) << processor;
    }
}

TEST(ProcessorPin, AProcessorTheSystemLacksLeavesTheThreadAlone) {
    const cpu_set_t before = currentProcessors();
    // A cpu_set_t has indexes 0 to CPU_SETSIZE - 1, so -1 and CPU_SETSIZE lie just outside it; the
    // middle value fits the set but needs a machine with fewer processors.
    for (const int processor : {-1, CPU_SETSIZE - 1, CPU_SETSIZE}) {
        const ProcessorPin pin(processor);
        EXPECT_FALSE(pin.pinned()) << processor;
        const cpu_set_t during = currentProcessors();
        EXPECT_TRUE(CPU_EQUAL(&before, &during)) << processor;
    }
}

}  // namespace
#endif
