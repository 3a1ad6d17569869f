// Thin layer over the operating system: clock, standard input and output,
// processor count. Standard input is read through one buffer of our own so
// that "is input pending" sees a line already read but not yet handed out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Wall-clock milliseconds, wrapped to a signed 32-bit count; only differences matter.
int32_t nowMs();

// Makes the standard streams unbuffered at the C and the stream level.
void makeStreamsUnbuffered();

// Reads one line without its terminator ("\n" or "\r\n").
// False at end of input or on a read failure.
bool readInputLine(std::string& line);

// True when a line (or part of one) can be read without blocking.
bool stdinHasData();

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

// Processors online, reported as 8 when there are more than 7.
int onlineProcessorCount();
// The rule behind onlineProcessorCount, for a count the system reported.
int cappedProcessorCount(long online);
