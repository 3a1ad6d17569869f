/*
 * Holds a conversation with a running engine, with a time limit on each wait for output. Bytes
 * from the engine gather in buffered_, and readLine cuts them into lines, stamps each with the
 * time since the start and records it in transcript. waitFor, collectFor and finish are loops over
 * readLine, so a line one of them takes is gone for the next but stays in transcript. finish ends
 * the engine and gives its status; the destructor kills one that was not finished.
 */
#include "engine_session.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "engine_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because a negative timeout makes poll wait without limit. Fractions are cut: 0.7 ms
// left gives 0.
int msUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

EngineSession::EngineSession(const std::vector<std::string>& arguments) : start_(Clock::now()) {
    const SpawnedEngine engine = spawnEngine(arguments);
    pid_ = engine.pid;
    input_ = engine.input;
    output_ = engine.output;
    errors_ = engine.errors;
}

EngineSession::~EngineSession() {
    closeInput();
    if (pid_ >= 0) {
        kill(pid_, SIGKILL);
        waitForExit(pid_);
    }
    if (output_ >= 0) close(output_);
    if (errors_ >= 0) close(errors_);
}

void EngineSession::send(const std::string& text) { writeAll(input_, text); }

void EngineSession::closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

int64_t EngineSession::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

std::optional<TimedLine> EngineSession::readLine(Clock::time_point deadline) {
    for (;;) {
        // Complete lines already buffered are returned first, even after the deadline. The time
        // stamp is taken here, when the line is cut out, not when its bytes arrived.
        const size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            TimedLine line{buffered_.substr(0, end), elapsedMs()};
            buffered_.erase(0, end + 1);
            transcript.push_back(line);
            return line;
        }
        if (output_ < 0) return std::nullopt;
        pollfd watched{output_, POLLIN, 0};
        const int ready = poll(&watched, 1, msUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // On a timeout a partial line stays in buffered_, and a later call can complete it.
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(output_, chunk, sizeof chunk);
        if (n <= 0) {
            close(output_);
            output_ = -1;
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<TimedLine> EngineSession::waitFor(const std::string& prefix, int withinMs) {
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
    while (readLine(deadline)) {
    }
    if (pid_ < 0) return -1;
    // The output is still open only if the engine did not close it in time; killing it keeps the
    // wait below from hanging.
    if (output_ >= 0) kill(pid_, SIGKILL);
    const int status = waitForExit(pid_);
    // The process is reaped, so the destructor must not signal this number again.
    pid_ = -1;
    char chunk[4096];
    ssize_t n;
    while (errors_ >= 0 && (n = read(errors_, chunk, sizeof chunk)) > 0) errorOutput.append(chunk, static_cast<size_t>(n));
    return status;
}
