// What a build's standard streams backend supplies to the platform layer
// (src/platform/streams/, one file chosen at build time): the bytes of
// standard input and the writing of output. The line buffer in platform.cpp
// works the same over every backend.
#pragma once

#include <string>
#include <string_view>

// Appends the bytes of standard input that have arrived to `into`. With
// `wait`, blocks until at least one byte has arrived or input has ended;
// without it, never blocks. False once input has ended (bytes appended by
// that same call still count).
bool fetchInputBytes(std::string& into, bool wait);

enum class OutputStream { STANDARD_OUTPUT, STANDARD_ERROR };
// Writes all of the text to the stream, as one write where the system allows.
void writeOutputBytes(OutputStream stream, std::string_view text);
