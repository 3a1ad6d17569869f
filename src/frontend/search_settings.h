// The options turned into the plain settings of a search, once per "go": the
// search parameters and the evaluation's tuning, and the transposition table
// and thread caches sized to them. Only the front end
// reads the options; the search and the evaluation see these settings.
#pragma once

#include "board/board.h"
#include "eval/weights.h"
#include "frontend/options.h"
#include "search/search_params.h"
#include "search/search_resources.h"
#include "search/think.h"

SearchParameters searchParametersFromOptions(const EngineOptions& options);
EvalTuning evalTuningFromOptions(const EngineOptions& options);

// Puts the evaluation options in effect for positions reached from `root`
// (the king-safety weights depend on the side to move there): the settings
// a search or the "eval" command evaluates with.
void applyEvalOptions(const EngineOptions& options, const Board& root, EvalSettings& settings);

// Sizes the transposition table to "Hash" and the thread caches to "Threads".
// Also done at "isready", so that a GUI's wait for "readyok" covers the
// allocation instead of the next move's clock. A table the machine cannot
// give is refused with one "info string" line, the old one kept; caches it
// cannot give end the process.
void applyTableOptions(const EngineOptions& options, SearchResources& resources);

// Sizes the transposition table to "Hash"; a table the machine cannot give is
// refused with one "info string" line and the old one kept.
void applyHashOption(const EngineOptions& options, TransTable& transTable);
