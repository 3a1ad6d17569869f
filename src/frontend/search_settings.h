// The options turned into the plain settings of a search, once per "go": the
// search parameters and the evaluation's tuning, and the transposition table
// and thread caches sized to them. Only the front end
// reads the options; the search and the evaluation see these settings.
// The evaluation's settings and the game's piece-square tables belong to the
// conversation with the GUI, which hands them to the search and the root board.
#pragma once

#include "board/board.h"
#include "board/psq.h"
#include "eval/weights.h"
#include "search/search_params.h"
#include "search/think.h"

SearchParameters searchParametersFromOptions();
EvalTuning evalTuningFromOptions();

// What the conversation evaluates with: the piece-square tables of the current
// game (with its "Randomness" noise), which the root board points at, and the
// evaluation settings of the latest search request.
struct SessionEvaluation {
    PieceSquareTables pieceSquareTables;
    EvalSettings evalSettings;
};

SessionEvaluation& sessionEvaluation();

// Puts the evaluation options in effect for positions reached from `root`
// (the king-safety weights depend on the side to move there): the session's
// settings, returned for the search or the "eval" command.
const EvalSettings& applyEvalOptions(const Board& root);

// Rebuilds the session's piece-square tables with fresh "Randomness" noise.
void renewPieceSquareTables();

// Sizes the transposition table to "Hash" and the thread caches to "Threads".
// Also done at "isready", so that a GUI's wait for "readyok" covers the
// allocation instead of the next move's clock. A table the machine cannot
// give is refused with one "info string" line, the old one kept; caches it
// cannot give end the process.
void applyTableOptions();

// Sizes the transposition table to "Hash"; a table the machine cannot give is
// refused with one "info string" line and the old one kept.
void applyHashOption();
