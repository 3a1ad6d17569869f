#include "platform/processors.h"

#include <thread>

#include "platform/cpu_quota.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>

// The calling thread's mask; at start-up, the one the process was started with.
std::vector<int> allowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return {};
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor)
        if (CPU_ISSET(processor, &set)) processors.push_back(processor);
    return processors;
}

#elif defined(_WIN32)
#include <windows.h>

// The processors of the process's group that its mask allows.
std::vector<int> allowedProcessors() {
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) return {};
    std::vector<int> processors;
    for (int processor = 0; processor < static_cast<int>(sizeof processMask * 8); ++processor)
        if ((processMask >> processor) & 1) processors.push_back(processor);
    return processors;
}

#else
// The browser and other systems: the standard library's count stands alone.
std::vector<int> allowedProcessors() { return {}; }
#endif

int cappedProcessorCount(long online) {
    if (online > 7) return 8;
    return online < 1 ? 1 : static_cast<int>(online);
}

int onlineProcessorCount() {
    const std::vector<int> allowed = allowedProcessors();
    // Without a mask, the standard library's count of the processors online (0 when it cannot tell).
    long processors = allowed.empty() ? static_cast<long>(std::thread::hardware_concurrency())
                                      : static_cast<long>(allowed.size());
    const int quota = processCpuQuota();
    if (quota != NO_CPU_QUOTA && quota < processors) processors = quota;
    return cappedProcessorCount(processors);
}
