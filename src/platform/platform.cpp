#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "platform/byte_source.h"

namespace {

// Bytes read from standard input but not yet handed out as lines.
std::string pendingInput;
bool inputEnded = false;
std::mutex outputMutex;
std::atomic<bool> outputMuted{false};
// Set while a MemoryConversation lives; guarded by outputMutex for the output side.
ConversationObserver* memoryObserver = nullptr;

void writeLine(OutputStream stream, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    std::lock_guard<std::mutex> lock(outputMutex);
    writeOutputBytes(stream, line);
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

// Moves what has arrived (with `wait`, at least a byte or the end) into pendingInput.
void fillPendingInput(bool wait) {
    if (!fetchInputBytes(pendingInput, wait)) inputEnded = true;
}

}  // namespace

int32_t nowMs() {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
        if (inputEnded) return takeUnterminatedLine(line);
        fillPendingInput(true);
    }
}

InputPoll pollInputLine(std::string& line) {
    if (takePendingLine(line)) return InputPoll::LINE;
    if (!inputEnded) {
        fillPendingInput(false);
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
    writeLine(OutputStream::STANDARD_OUTPUT, text);
}

void muteStandardOutput(bool muted) { outputMuted.store(muted, std::memory_order_relaxed); }

void sendErrorLine(std::string_view text) { writeLine(OutputStream::STANDARD_ERROR, text); }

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

bool threadsAvailable() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}
