// The search's contact with the outside while it runs: node counting, the
// commands read during a search, the clock and the limits, and the wait that
// holds back the answer of a ponder or infinite search.
#pragma once

#include <cstdint>

#include "search/search.h"
#include "search/search_state.h"

// Called on entry to every node by every thread: counts the node, initialises
// the frames and, on the main thread every pollInterval nodes, reads input and
// checks the clock and the limits.
void pollInput(WorkerThread& thread, SearchFrame* stack, int ply);
// The main thread's poll while it waits for the helpers at its split node.
void pollWhileWaiting(SearchState& search);

// After the last iteration: a ponder search keeps its answer until "ponderhit"
// or "stop", and a "go infinite" search until "stop" (or "quit"); commands read
// meanwhile are handled as during the search.
void holdAnswerUntilReleased(SearchState& search);

int32_t elapsedMs(const SearchState& search);
int64_t totalNodes(const SearchState& search);
int64_t totalIdleMicroseconds(const SearchState& search);
int32_t nodesPerSecond(const SearchState& search);
// The clock, the nodes and their rate from one reading; the table's fullness
// only on request, since reading it costs a scan of part of the table.
SearchProgress readProgress(const SearchState& search);
// The main thread's reading: its own batch of table writes counts too.
SearchProgress readProgressWithHashfull(const SearchState& search);
