// The search's contact with the outside while it runs: node counting, the
// commands read during a search, the clock and the limits, and the wait that
// holds back the answer of a ponder or infinite search.
#pragma once

#include <cstdint>

#include "search/search.h"

// Called on entry to every node by every thread: counts the node, initialises
// the frames and, on the main thread every pollInterval nodes, reads input and
// checks the clock and the limits.
void pollInput(SearchFrame* stack, int ply, int threadId);
// The main thread's poll while it waits for the helpers at its split node.
void pollWhileWaiting();

// After the last iteration: a ponder search keeps its answer until "ponderhit"
// or "stop", and a "go infinite" search until "stop" (or "quit"); commands read
// meanwhile are handled as during the search.
void holdAnswerUntilReleased();

int32_t elapsedMs();
int64_t totalNodes();
int32_t nodesPerSecond();

// The clock test of the poll (also applied at "ponderhit"): from the second
// iteration of a search on the clock, whether the time is used up at `elapsed`.
bool clockSaysStop(int32_t elapsed);
