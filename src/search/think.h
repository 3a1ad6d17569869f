// The search request: the limits of one search, and the one call that runs a
// whole search on the calling thread with the parameters the front end gives.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/types.h"
#include "search/search.h"
#include "search/search_commands.h"
#include "search/search_params.h"
#include "search/search_reporter.h"

struct EvalSettings;
struct SearchResources;
struct SearchState;

// Room for the root moves of "searchmoves" including the NO_MOVE that ends them.
constexpr int SEARCH_MOVES_CAPACITY = 500;

// The arguments of one search. Clock fields are those of the side to move.
struct SearchLimits {
    bool infinite = false;   // "infinite", or a non-zero "movetime"
    bool untilStop = false;  // "infinite" itself: the answer waits for "stop"
    bool ponder = false;
    int32_t clockTime = 0;       // ms
    int32_t clockIncrement = 0;  // ms
    int32_t movesToGo = 0;
    int32_t depth = 0;  // plies
    int32_t nodes = 0;
    int32_t moveTime = 0;  // ms
    // NO_MOVE-ended; empty means every legal move.
    Move searchMoves[SEARCH_MOVES_CAPACITY] = {};
    // When not 0, the search stops once this many nodes are searched, from the
    // first iteration on and while pondering too, whatever the other limits.
    // No protocol command sets it; a fuzz target does, so that every search ends quickly.
    int64_t nodeCeiling = 0;
};

// Sets the search's time budget (with the ponder bonus of its parameters) and
// its limits: fixed move time, depth, nodes, the poll interval, and whether the
// clock rules apply at all ("infinite", "movetime", "depth" and "nodes" switch
// them off).
void applySearchLimits(SearchState& search, const SearchLimits& limits);

// Runs one complete search of the board with the table, the history and the
// thread pool of `resources` (its thread caches already sized for
// params.threadCount), evaluating with evalSettings (which must stay unchanged
// until the search is over), tells `reporter` what it finds, takes the
// commands that arrive meanwhile from `commands`, and returns the answer when
// the search is over; outcome.quit tells that "quit" arrived meanwhile.
SearchOutcome startThinking(SearchResources& resources, const Board& board, const SearchLimits& limits,
                            const SearchParameters& params, const EvalSettings& evalSettings,
                            SearchCommandSource& commands, SearchReporter& reporter);
