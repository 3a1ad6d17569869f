// The opening book's part in a search request: whether the book is asked, and
// the answer it gives without a search.
#pragma once

#include "board/board.h"
#include "frontend/engine_session.h"
#include "search/think.h"

// With "OwnBook" set, a book move for the board (one of the search moves, if
// the request lists any); NO_MOVE when the book is not asked or has no such
// move. A book file that can no longer be read is closed, with one "info
// string" line.
Move bookMoveFor(EngineSession& session, const Board& board, const SearchLimits& limits);
