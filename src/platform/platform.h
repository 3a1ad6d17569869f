// Thin layer over the operating system: clock, standard input and output (the
// processors are in platform/processors.h). Standard input is read through one
// buffer of our own, so that a poll for input sees a line already read but not
// yet handed out; a test or a fuzz target can put a whole conversation into
// that buffer instead.
// The bytes come from the build's streams backend (platform/byte_source.h):
// POSIX descriptors, a Windows reader thread, or a host that pushes them
// (platform/external_input.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Monotonic milliseconds, wrapped to a signed 32-bit count; only differences matter.
int32_t nowMs();
// Monotonic nanoseconds, for timing short waits; only differences matter.
int64_t nowNanoseconds();

// Makes the standard streams unbuffered at the C and the stream level.
void makeStreamsUnbuffered();

// Reads one line without its terminator ("\n" or "\r\n").
// False at end of input or on a read failure.
bool readInputLine(std::string& line);

enum class InputPoll { LINE, PARTIAL_OR_NONE, ENDED };
// Takes a complete line if one has arrived, without ever blocking: bytes
// that have arrived are kept until their line is complete, so a command sent
// in pieces never holds up the caller. ENDED once input is over and every
// line has been handed out.
InputPoll pollInputLine(std::string& line);

// Writes the text and a newline to standard output in one write.
void sendLine(std::string_view text);
// While muted, sendLine writes nothing: a tool that runs searches for their
// figures keeps their protocol lines out of its own output.
void muteStandardOutput(bool muted);
// Writes the text and a newline to standard error in one write.
void sendErrorLine(std::string_view text);

// Sees a conversation held in memory: each input line as it is handed out,
// each output line as it is sent (from any thread, one call at a time).
class ConversationObserver {
public:
    virtual void lineRead(std::string_view line) = 0;
    virtual void lineSent(std::string_view line) = 0;

protected:
    ~ConversationObserver() = default;
};

// While it lives, input is the given bytes followed by the end of input, and
// the lines sendLine writes go to the observer instead of standard output.
// Standard input is not read meanwhile. One at a time.
class MemoryConversation {
public:
    MemoryConversation(std::string input, ConversationObserver& observer);
    ~MemoryConversation();
    MemoryConversation(const MemoryConversation&) = delete;
    MemoryConversation& operator=(const MemoryConversation&) = delete;
};

// Whether this build can start threads besides the main one: not in a
// browser build without shared memory, whose engine searches with one thread.
bool threadsAvailable();
