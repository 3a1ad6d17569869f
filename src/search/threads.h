// The parallel search: worker threads that help the main thread at split
// nodes. A thread at a deep enough node that has searched a move publishes the
// node, recruits idle threads, and all of them take the node's remaining moves
// from the shared sorter until the moves run out or one of them cuts off.
// Thread 0 is the main thread; workers 1..MAX_THREADS-1 live in their idle
// loop from startWorkers to stopWorkers, asleep between searches. The thread
// records, one per thread, belong to this module.
#pragma once

#include "board/board.h"
#include "board/types.h"
#include "eval/eval_caches.h"
#include "search/search.h"
#include "search/search_state.h"

struct MoveSorter;

// Creates the workers; once at start-up, after the tables are built.
void startWorkers();
// Ends and joins every worker and releases the split nodes. Harmless when
// the workers were never started.
void stopWorkers();

// Gives threads 0..threadCount-1 their evaluation caches (a kept cache keeps
// its contents) and releases those of the other threads; false when memory
// ran out, with what failed in shortfall.
bool resizeThreadCaches(int threadCount, CacheShortfall& shortfall);
// The main thread's caches, for an evaluation outside a search.
const EvalCaches& mainThreadEvalCaches();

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
// Searches the remaining moves of the node with the available threads; false
// when nobody could be recruited, the node then stays the caller's alone.
// Returns the node's best value in bestValue and, at PV nodes, its alpha.
bool splitAt(WorkerThread& master, const Board& board, SearchFrame* stack, int ply, Value& alpha,
             Value beta, Value& bestValue, Depth depth, int moveCount, MoveSorter& sorter, bool pvNode);

// Wakes the thread if it blocks waiting for work or for its split node; the
// caller has already stored what ends that wait.
void signalThread(const WorkerThread& thread);

// The thread must unwind: told so directly, or (with more than two threads)
// a split node it works under has cut off.
bool threadShouldStop(WorkerThread& thread);
bool cutoffAbove(WorkerThread& thread);
