// The search request: a "go" line parsed into limits, the options turned into
// search parameters, the time allotted for the move, and the one call that
// runs a whole search on the calling thread and cleans up after it.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/types.h"
#include "search/search.h"
#include "search/search_state.h"

struct TokenReader;

// Room for the root moves of "searchmoves" including the NO_MOVE that ends them.
constexpr int SEARCH_MOVES_CAPACITY = 500;

// The arguments of one search. Clock fields are those of the side to move.
struct SearchLimits {
    bool infinite = false;  // "infinite", or a non-zero "movetime"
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
    // Whether the end of standard input ends the search as "quit" does; the
    // benchmarks run on without input.
    bool endOfInputQuits = true;
};

// Reads the tokens after "go"; the board decides whose clock counts and reads
// the "searchmoves" moves.
SearchLimits parseGoCommand(TokenReader& reader, const Board& board);

// Sets the search's time budget (with the ponder bonus of its parameters) and
// its limits: fixed move time, depth, nodes, the poll interval, and whether the
// clock rules apply at all ("infinite", "movetime", "depth" and "nodes" switch
// them off).
void applySearchLimits(SearchState& search, const SearchLimits& limits);

// Converts the current option values into the parameters and chess960Mode.
void readSearchParameters(SearchParameters& params);

// Sizes the transposition table and the per-thread caches to the "Hash" and
// "Threads" options. Also done at "isready", so that a GUI's wait for
// "readyok" covers the allocation instead of the next move's clock.
void applyTableOptions();

// Runs one complete search of the board and writes its "info" and "bestmove"
// lines; returns the answer when the search is over (or ends the process when
// "quit" arrived during it).
SearchOutcome startThinking(const Board& board, const SearchLimits& limits);

// "go ...": searches the command loop's root board; the reader stands after "go".
void goCommand(TokenReader& reader);
