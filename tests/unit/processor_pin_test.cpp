/*
 * Checks on Linux that a scoped pin confines the calling thread to one processor, gives the former
 * set back at the end of its scope, and changes nothing if the processor cannot be used.
 */
#include "platform/processor_pin.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

namespace {

cpu_set_t currentProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof set, &set), 0);
    return set;
}

TEST(ProcessorPin, RunsTheThreadOnItsProcessorAndGivesTheOthersBack) {
    const cpu_set_t before = currentProcessors();
    if (!CPU_ISSET(0, &before)) GTEST_SKIP() << "processor 0 is not ours";
    {
        // The inner block ends the pin's life, so the set read after it is what the destructor
        // restored.
        const ProcessorPin pin(0);
        ASSERT_TRUE(pin.pinned());
        const cpu_set_t during = currentProcessors();
        EXPECT_EQ(CPU_COUNT(&during), 1);
        EXPECT_TRUE(CPU_ISSET(0, &during));
        sched_yield();
        EXPECT_EQ(sched_getcpu(), 0);
    }
    const cpu_set_t after = currentProcessors();
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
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
