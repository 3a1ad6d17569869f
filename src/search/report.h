// What the root reports: the events of the search, which the search's
// reporter turns into lines, and the search log.
#pragma once

#include "search/root.h"

// The line as far as the game goes: up to and including the move after which
// the game is over, NO_MOVE-ended (shown has room for ROOT_PV_CAPACITY moves).
void copyLineWithinGame(const Board& board, const Move* line, Move* shown);
// The side to move has no legal move: mated or stalemated, before any iteration.
void reportNoLegalMove(SearchState& search, const Board& board);
void reportIterationStart(SearchState& search, int iteration);
// The root move searched, once the search has run long enough for it to be worth reading.
void reportCurrentMove(SearchState& search, Move move, int number);
// A new best line with one PV: reported and logged.
void reportNewBest(RootSearch& root, Value value);
// No root move finished a search: the best one as the scoring of the root
// moves left it, so that the answer follows a score.
void reportScoredMove(RootSearch& root);
// With several PVs: the first MultiPV lines of the table, ordered by score;
// those after `index` were not searched yet in this iteration.
void reportMultiPv(const RootSearch& root, int index);
// The closing counters, reported unless the search still ponders.
void reportSearchTotals(SearchState& search);
// With the log on, the search's summary: nodes, speed, the best and the ponder move.
void logBestMove(RootSearch& root, const Move* bestLine);
