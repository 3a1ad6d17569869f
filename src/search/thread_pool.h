// The search's own use of the thread pool: joining a search, waking and
// sleeping the workers, and splitting a node among the idle threads.
#pragma once

#include "board/board.h"
#include "board/types.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/threads.h"

struct MoveLoop;

// Points every thread record at the search about to start and clears its
// counters; returns the records, [thread id].
WorkerThread* joinSearch(SearchState& search);
// Lets workers 1..threadCount-1 take part in the search about to start and
// sends the others (back) to sleep.
void wakeWorkers(const SearchState& search);
// After a search: every worker goes back to sleep.
void sendWorkersToSleep();

// Whether some other thread could be recruited by the master now.
bool recruitAvailable(const WorkerThread& master);
// Searches the remaining moves of the master's own node (loop) with the
// available threads; false when nobody could be recruited, the node then stays
// the caller's alone. Returns the node's best value in loop.bestValue and, at
// PV nodes, its alpha in loop.alpha.
bool splitAt(MoveLoop& loop, bool pvNode);

// Wakes the thread if it blocks waiting for work or for its split node; the
// caller has already stored what ends that wait.
void signalThread(const WorkerThread& thread);

// The thread must unwind: told so directly, or (with more than two threads)
// a split node it works under has cut off.
bool threadShouldStop(WorkerThread& thread);
bool cutoffAbove(WorkerThread& thread);
