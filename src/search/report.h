// What the root writes: the "info" lines of the protocol and the search log. Every line takes the search's output lock, so
// that a worker's current line never interleaves with them.
#pragma once

#include <string>

#include "search/root.h"

// "cp <centipawns>" or "mate <moves>".
std::string scoreToUci(Value v);

void reportIterationStart(SearchState& search, int iteration);
// "info currmove", once the search has run long enough for it to be worth reading.
void reportCurrentMove(SearchState& search, Move move, int number);
// A new best line with one PV: reported and logged.
void reportNewBest(RootSearch& root, Value value);
// With several PVs: the first MultiPV lines of the table, ordered by score;
// those after `index` were not searched yet in this iteration.
void reportMultiPv(const RootSearch& root, int index);
// The closing "info nodes" line, written unless the search still ponders.
void reportSearchTotals(SearchState& search);
// With the log on, the search's summary: nodes, speed, the best and the ponder move.
void logBestMove(RootSearch& root, const Move* bestLine);
