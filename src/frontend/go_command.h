// The "go" command: its tokens parsed into the limits of a search, which
// then runs on the command loop's root board, and the steps of every search
// request from the options to the "bestmove" answer.
#pragma once

#include "board/board.h"
#include "frontend/search_input.h"
#include "frontend/token_reader.h"
#include "search/think.h"

// Reads the tokens after "go"; the board decides whose clock counts and reads
// the "searchmoves" moves.
SearchLimits parseGoCommand(TokenReader& reader, const Board& board);

// "go ...": searches the command loop's root board; the reader stands after "go".
// The outcome tells whether "quit" arrived during the search.
SearchOutcome goCommand(TokenReader& reader);

// A whole search request after its parsing: the book is asked first, then the
// options are turned into the search's settings and tables and the search is
// run; either way the answer is written as the "bestmove" line. The outcome
// tells whether "quit" arrived during the search; the caller ends the
// conversation then.
SearchOutcome runSearchRequest(const Board& board, const SearchLimits& limits,
                               InputEnd atEnd = InputEnd::QUITS);

// A node ceiling for every later "go", whatever its limits (0, the start-up
// value, for none): a fuzz target sets it so that any request ends quickly.
void setGoNodeCeiling(int64_t nodes);
