// The conditions that end the process: each writes one line on standard
// error and ends it with status 1.
#pragma once

#include <string>

#include "search/parallel/thread_pool.h"
#include "search/tt/tt.h"

[[noreturn]] void exitWithError(const std::string& message);

// Gives search threads 0..threadCount-1 their evaluation caches; without the
// memory for them, says what could not be allocated and ends the process.
void sizeThreadCachesOrExit(ThreadPool& threads, int threadCount);

// Creates the transposition table of the given size, or ends the process
// when the memory is missing.
void resizeTransTableOrExit(TransTable& transTable, int mb);
