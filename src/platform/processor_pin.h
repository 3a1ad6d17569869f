// Keeps the calling thread on one processor for a while: a measuring tool on
// a machine whose processors run at different speeds times the same work on
// each of them in turn.
#pragma once

#include <memory>

class ProcessorPin {
public:
    // Pins the calling thread to the processor (0 for the first), when the
    // system can and has that processor.
    explicit ProcessorPin(int processor);
    // Gives the thread back the processors it had before.
    ~ProcessorPin();
    ProcessorPin(const ProcessorPin&) = delete;
    ProcessorPin& operator=(const ProcessorPin&) = delete;

    bool pinned() const { return former != nullptr; }

private:
    // The thread's processors before the pin; null when it was not pinned.
    struct FormerProcessors;
    std::unique_ptr<FormerProcessors> former;
};
