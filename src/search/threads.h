// The parallel search: worker threads that help the main thread at split
// nodes. A thread at a deep enough node that has searched a move publishes the
// node, recruits idle threads, and all of them take the node's remaining moves
// from the shared sorter until the moves run out or one of them cuts off.
// Thread 0 is the main thread; workers 1..MAX_THREADS-1 live in their idle
// loop from startWorkers to stopWorkers, asleep between searches. The thread
// records, one per thread, belong to this module. This header holds what the
// rest of the engine calls; the search's own use is in thread_pool.h.
#pragma once

#include "eval/eval_caches.h"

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
