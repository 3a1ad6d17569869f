// The start-up of the engine's tables, shared by the program, its tools and
// the tests.
#pragma once

// Builds every table the engine reads, in the order they depend on each
// other: the fixed random seeding first, so that the Zobrist keys drawn right
// after it are the same in every run; the directions and bitboards; the
// option defaults that depend on the machine; the keys; the piece-square
// tables (which read "Randomness"); the endgame signatures; the sorter's
// phase lists; the evaluation caches of one thread; the KPK bitbase.
// The work is done once per process: later calls return at once.
void initEngineTables();

// Gives search threads 0..threadCount-1 their evaluation caches; without the
// memory for them, says what could not be allocated and ends the process.
void sizeThreadCachesOrExit(int threadCount);
