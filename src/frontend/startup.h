// The start-up of the engine's tables, shared by the program, its tools and
// the tests.
#pragma once

// Builds every table the engine reads, in the order they depend on each
// other: the fixed random seeding first, so that the Zobrist keys drawn right
// after it are the same in every run; the directions and bitboards; the
// keys; the piece-square tables (without noise); the endgame signatures;
// the KPK bitbase.
// The work is done once per process: later calls return at once.
void initEngineTables();
