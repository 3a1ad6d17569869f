// The options turned into the plain settings of a search, once per "go": the
// search parameters, the evaluation's tuning and the Chess960 notation, and
// the transposition table and thread caches sized to them. Only the front end
// reads the options; the search and the evaluation see these settings.
#pragma once

#include "board/board.h"
#include "eval/weights.h"
#include "search/search_params.h"
#include "search/think.h"

SearchParameters searchParametersFromOptions();
EvalTuning evalTuningFromOptions();

// Sizes the transposition table to "Hash" and the thread caches to "Threads".
// Also done at "isready", so that a GUI's wait for "readyok" covers the
// allocation instead of the next move's clock. A table the machine cannot
// give is refused with one "info string" line, the old one kept; caches it
// cannot give end the process.
void applyTableOptions();

// A whole search request after its parsing: the Chess960 notation is taken
// from its option and the book is asked first; then the options are
// converted, the tables sized, "Clear Hash" applied and the search run. The
// outcome tells whether "quit" arrived during the search; the caller ends the
// conversation then.
SearchOutcome thinkWithOptions(const Board& board, const SearchLimits& limits);
