// The parallel search: worker threads that help the main thread at split
// nodes. A thread at a deep enough node that has searched a move publishes the
// node, recruits idle threads, and all of them take the node's remaining moves
// from the shared sorter until the moves run out or one of them cuts off.
// Thread 0 is the main thread; workers 1..MAX_THREADS-1 live in their idle
// loop from startWorkers to stopWorkers, asleep between searches.
#pragma once

#include <atomic>

#include "board/board.h"
#include "board/types.h"
#include "search/search.h"

struct MoveSorter;

// True while no search runs: the workers sleep.
extern std::atomic<bool> workersMustSleep;

// Creates the workers; once at start-up, after the tables are built.
void startWorkers();
// Lets workers 1..threadCount-1 take part in the search about to start and
// sends the others (back) to sleep.
void wakeWorkers();
// Ends and joins every worker and releases the split nodes. Harmless when
// the workers were never started.
void stopWorkers();

// Whether some other thread could be recruited by masterId now.
bool recruitAvailable(int masterId);
// Searches the remaining moves of the node with the available threads; false
// when nobody could be recruited, the node then stays the caller's alone.
// Returns the node's best value in bestValue and, at PV nodes, its alpha.
bool splitAt(const Board& board, SearchFrame* stack, int ply, Value& alpha, Value beta,
             Value& bestValue, Depth depth, int moveCount, MoveSorter& sorter,
             Bitboard dcCandidates, int masterId, bool pvNode);

// Wakes the thread if it blocks waiting for work or for its split node; the
// caller has already stored what ends that wait.
void signalThread(int threadId);

// The thread must unwind: told so directly, or (with more than two threads)
// a split node it works under has cut off.
bool threadShouldStop(int threadId);
bool cutoffAbove(int threadId);
