// A conversation with the built engine in real time: the test writes text at
// moments of its choosing and reads the engine's lines as they arrive, each
// with the time it arrived. For the protocol's timing: answers during a
// search, limits kept, input that arrives in pieces.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

struct TimedLine {
    std::string text;
    int64_t ms;  // since the session started
};

class EngineSession {
public:
    explicit EngineSession(const std::vector<std::string>& arguments = {});
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Writes the text as it is: no newline is added.
    void send(const std::string& text) { process_.send(text); }
    void sendLine(const std::string& line) { send(line + "\n"); }
    void closeInput() { process_.closeInput(); }

    // The next line starting with the prefix, skipping others, or nothing when
    // none arrives within the time. Every line read is kept in `transcript`.
    std::optional<TimedLine> waitFor(const std::string& prefix, int withinMs);
    // Lines that arrive within the time, all of them.
    std::vector<TimedLine> collectFor(int ms);
    // Waits for the process to end (killing it after the time): its exit
    // status, or -1 when it was killed. Its standard error is then in `errorOutput`.
    int finish(int withinMs);

    int64_t elapsedMs() const;

    std::vector<TimedLine> transcript;
    std::string errorOutput;

private:
    // The next whole line, or nothing when none arrives before the deadline.
    std::optional<TimedLine> readLine(std::chrono::steady_clock::time_point deadline);

    std::chrono::steady_clock::time_point start_;
    ChildProcess process_;
};
