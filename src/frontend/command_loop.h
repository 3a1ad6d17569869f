// The UCI conversation: one command per input line, answered on standard output.
#pragma once

#include <string_view>

#include "board/board.h"

// The position that "position", "ucinewgame" and "flip" change and "go" searches.
extern Board rootBoard;

// Reads and runs commands until "quit" or the end of input; never returns.
[[noreturn]] void commandLoop();

// Runs one command line.
void dispatchCommand(std::string_view line);

// Releases what the engine holds and ends the process with status 0.
[[noreturn]] void shutdownEngine();
