#include "platform/platform.h"

#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace {

// Bytes read from standard input but not yet handed out as lines.
std::string pendingInput;
bool inputEnded = false;
std::mutex outputMutex;
std::atomic<bool> outputMuted{false};
// Set while a MemoryConversation lives; guarded by outputMutex for the output side.
ConversationObserver* memoryObserver = nullptr;

void writeAll(int descriptor, std::string_view text) {
    std::lock_guard<std::mutex> lock(outputMutex);
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
}

void writeLine(int descriptor, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    writeAll(descriptor, line);
}

void noteLineRead(const std::string& line) {
    if (memoryObserver != nullptr) memoryObserver->lineRead(line);
}

// Hands out the first complete line of pendingInput, if there is one.
bool takePendingLine(std::string& line) {
    const size_t end = pendingInput.find('\n');
    if (end == std::string::npos) return false;
    // A "\r\n" terminator from a GUI on another system is a terminator too.
    line.assign(pendingInput, 0, end > 0 && pendingInput[end - 1] == '\r' ? end - 1 : end);
    pendingInput.erase(0, end + 1);
    noteLineRead(line);
    return true;
}

// A last line without its newline still counts as a line once input has ended.
bool takeUnterminatedLine(std::string& line) {
    if (pendingInput.empty()) return false;
    line = std::move(pendingInput);
    pendingInput.clear();
    noteLineRead(line);
    return true;
}

bool inputReadable() {
    pollfd request{STDIN_FILENO, POLLIN, 0};
    return poll(&request, 1, 0) > 0;
}

// Reads whatever is available (blocking until something is) into pendingInput.
bool fillPendingInput() {
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got > 0) {
            pendingInput.append(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        inputEnded = true;
        return false;
    }
}

}  // namespace

int32_t nowMs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void makeStreamsUnbuffered() {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::ios::sync_with_stdio(true);
}

bool readInputLine(std::string& line) {
    for (;;) {
        if (takePendingLine(line)) return true;
        if (inputEnded || !fillPendingInput()) return takeUnterminatedLine(line);
    }
}

InputPoll pollInputLine(std::string& line) {
    if (takePendingLine(line)) return InputPoll::LINE;
    // One read of what has arrived: the poll said it will not block.
    if (!inputEnded && inputReadable()) {
        fillPendingInput();
        if (takePendingLine(line)) return InputPoll::LINE;
    }
    if (!inputEnded) return InputPoll::PARTIAL_OR_NONE;
    return takeUnterminatedLine(line) ? InputPoll::LINE : InputPoll::ENDED;
}

void sendLine(std::string_view text) {
    if (outputMuted.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard<std::mutex> lock(outputMutex);
        if (memoryObserver != nullptr) {
            memoryObserver->lineSent(text);
            return;
        }
    }
    writeLine(STDOUT_FILENO, text);
}

void muteStandardOutput(bool muted) { outputMuted.store(muted, std::memory_order_relaxed); }

void sendErrorLine(std::string_view text) { writeLine(STDERR_FILENO, text); }

MemoryConversation::MemoryConversation(std::string input, ConversationObserver& observer) {
    pendingInput = std::move(input);
    inputEnded = true;
    std::lock_guard<std::mutex> lock(outputMutex);
    memoryObserver = &observer;
}

MemoryConversation::~MemoryConversation() {
    pendingInput.clear();
    inputEnded = false;
    std::lock_guard<std::mutex> lock(outputMutex);
    memoryObserver = nullptr;
}

int cappedProcessorCount(long online) {
    if (online > 7) return 8;
    return online < 1 ? 1 : static_cast<int>(online);
}

int onlineProcessorCount() { return cappedProcessorCount(sysconf(_SC_NPROCESSORS_ONLN)); }
