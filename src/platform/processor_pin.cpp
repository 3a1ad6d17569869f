/*
 * Narrows the calling thread's affinity to one processor and puts the former affinity back on
 * destruction, with one implementation per system. The former affinity is stored only once the pin
 * has succeeded, so it also serves as the success flag. Both ends act on the thread that runs
 * them, so a pin must be destroyed on the thread that created it.
 */
#include "platform/processor_pin.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>

struct ProcessorPin::FormerProcessors {
    cpu_set_t set;
};

ProcessorPin::ProcessorPin(int processor) {
    auto saved = std::make_unique<FormerProcessors>();
    if (processor < 0 || processor >= CPU_SETSIZE ||
        pthread_getaffinity_np(pthread_self(), sizeof saved->set, &saved->set) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) former = std::move(saved);
}

ProcessorPin::~ProcessorPin() {
    if (former != nullptr) pthread_setaffinity_np(pthread_self(), sizeof former->set, &former->set);
}

#elif defined(_WIN32)
#include <windows.h>

struct ProcessorPin::FormerProcessors {
    DWORD_PTR mask;
};

ProcessorPin::ProcessorPin(int processor) {
    // Shifting by the mask's width or more is undefined: with a 64-bit mask, 63 is the last
    // processor accepted.
    if (processor < 0 || processor >= static_cast<int>(sizeof(DWORD_PTR) * 8)) return;
    const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << processor);
    if (previous != 0) former = std::make_unique<FormerProcessors>(FormerProcessors{previous});
}

ProcessorPin::~ProcessorPin() {
    if (former != nullptr) SetThreadAffinityMask(GetCurrentThread(), former->mask);
}

#else
// No pinning here: the thread stays where the system puts it.
struct ProcessorPin::FormerProcessors {};

ProcessorPin::ProcessorPin(int) {}

ProcessorPin::~ProcessorPin() = default;
#endif
