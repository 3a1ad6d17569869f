// The start-up of the engine's tables, shared by the program, its tools and
// the tests.
#pragma once

#include <string>

// Builds every table the engine reads, in the order they depend on each
// other: the fixed random seeding first, so that the Zobrist keys drawn right
// after it are the same in every run; the directions and bitboards; the
// option defaults that depend on the machine; the keys; the piece-square
// tables (with the "Randomness" noise); the endgame signatures;
// the KPK bitbase; the evaluation caches of the main thread.
// The work is done once per process: later calls return at once.
void initEngineTables();

// Gives search threads 0..threadCount-1 their evaluation caches; without the
// memory for them, says what could not be allocated and ends the process.
void sizeThreadCachesOrExit(int threadCount);

// Writes the message on standard error and ends the process with status 1.
[[noreturn]] void exitWithError(const std::string& message);

// Creates the transposition table of the given size, or ends the process
// when the memory is missing.
void resizeTransTableOrExit(int mb);
