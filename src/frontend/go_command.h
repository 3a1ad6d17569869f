// The "go" command: its tokens parsed into the limits of a search, which
// then runs on the command loop's root board, and the steps of every search
// request from the options to the "bestmove" answer.
#pragma once

#include "board/board.h"
#include "frontend/engine_session.h"
#include "frontend/search_input.h"
#include "frontend/token_reader.h"
#include "search/think.h"

// Reads the tokens after "go"; the board decides whose clock counts and reads
// the "searchmoves" moves.
SearchLimits parseGoCommand(TokenReader& reader, const Board& board);

// "go ...": searches the session's root board within the session's node
// ceiling; the reader stands after "go". The outcome tells whether "quit"
// arrived during the search.
SearchOutcome goCommand(EngineSession& session, TokenReader& reader);

// A whole search request after its parsing: the book is asked first, then the
// options are turned into the search's settings and tables and the search is
// run; either way the answer is written as the "bestmove" line. The outcome
// tells whether "quit" arrived during the search; the caller ends the
// conversation then.
SearchOutcome runSearchRequest(EngineSession& session, const Board& board, const SearchLimits& limits,
                               InputEnd atEnd = InputEnd::QUITS);
