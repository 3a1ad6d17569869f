/*
 * Wraps one engine process and stamps its lines with the time since the session began. Both
 * waitFor and collectFor go through readLine, which records each line in the transcript, so a line
 * skipped by one call can still be found there.
 */
#include "engine_session.h"

#include "engine_process.h"

using Clock = std::chrono::steady_clock;

EngineSession::EngineSession(const std::vector<std::string>& arguments)
    : start_(Clock::now()), process_(engineCommand(arguments)) {}

int64_t EngineSession::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

std::optional<TimedLine> EngineSession::readLine(Clock::time_point deadline) {
    std::optional<std::string> text = process_.readLine(deadline);
    if (!text) return std::nullopt;
    // The time is taken when the line is read here, so a line that sat in the pipe gets a later
    // stamp.
    const TimedLine line{std::move(*text), elapsedMs()};
    transcript.push_back(line);
    return line;
}

std::optional<TimedLine> EngineSession::waitFor(const std::string& prefix, int withinMs) {
    // One deadline covers the whole search; skipped lines do not extend it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(withinMs);
    while (std::optional<TimedLine> line = readLine(deadline))
        if (line->text.rfind(prefix, 0) == 0) return line;
    return std::nullopt;
}

std::vector<TimedLine> EngineSession::collectFor(int ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<TimedLine> lines;
    while (std::optional<TimedLine> line = readLine(deadline)) lines.push_back(*line);
    return lines;
}

int EngineSession::finish(int withinMs) {
    closeInput();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(withinMs);
    // Draining the output keeps the engine from blocking on a full pipe before it can exit.
    while (readLine(deadline)) {
    }
    // An engine whose output is still open at the deadline is killed.
    const int status = process_.wait(process_.outputEnded() ? Clock::time_point::max() : Clock::now());
    errorOutput += process_.remainingErrors();
    return status;
}
