// The UCI conversation: one command per input line, answered on standard output.
#pragma once

#include <string_view>

#include "frontend/engine_session.h"

// Reads and runs commands on the session until "quit" (also one that arrives
// during a search) or the end of input, then returns.
void commandLoop(EngineSession& session);

// Runs one command line; false when it was "quit" or a search it started
// received "quit".
bool dispatchCommand(EngineSession& session, std::string_view line);

// Releases what the engine holds once the conversation is over: the book,
// the workers and the thread caches. A book that cannot be closed properly
// ends the process with status 1.
void releaseEngine(EngineSession& session);
