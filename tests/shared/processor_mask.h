// Runs the calling thread, and the threads and processes it starts, on some
// of its processors for a while: tests of what the engine makes of the
// processors it may use.
#pragma once

#include <sched.h>

#include <vector>

class ProcessorMaskScope {
public:
    explicit ProcessorMaskScope(const std::vector<int>& processors) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int processor : processors) CPU_SET(processor, &set);
        applied_ = sched_getaffinity(0, sizeof former_, &former_) == 0 &&
                   sched_setaffinity(0, sizeof set, &set) == 0;
    }
    // Gives the thread back the processors it had before.
    ~ProcessorMaskScope() {
        if (applied_) sched_setaffinity(0, sizeof former_, &former_);
    }
    ProcessorMaskScope(const ProcessorMaskScope&) = delete;
    ProcessorMaskScope& operator=(const ProcessorMaskScope&) = delete;

    bool applied() const { return applied_; }

private:
    cpu_set_t former_;
    bool applied_ = false;
};
