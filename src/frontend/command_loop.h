// The UCI conversation: one command per input line, answered on standard output.
#pragma once

#include <string_view>

#include "board/board.h"
#include "search/search_resources.h"

// The position that "position", "ucinewgame" and "flip" change and "go" searches.
extern Board rootBoard;

// The transposition table, history and thread pool of every search the
// commands start.
SearchResources& searchResources();

// Reads and runs commands from the start position until "quit" (also one
// that arrives during a search) or the end of input, then returns.
void commandLoop();

// Runs one command line; false when it was "quit" or a search it started
// received "quit".
bool dispatchCommand(std::string_view line);

// Releases what the engine holds once the conversation is over: the book,
// the workers and the thread caches. A book that cannot be closed properly
// ends the process with status 1.
void releaseEngine();
