// The "go" command: its tokens parsed into the limits of a search, which
// then runs on the command loop's root board.
#pragma once

#include "board/board.h"
#include "frontend/token_reader.h"
#include "search/think.h"

// Reads the tokens after "go"; the board decides whose clock counts and reads
// the "searchmoves" moves.
SearchLimits parseGoCommand(TokenReader& reader, const Board& board);

// "go ...": searches the command loop's root board; the reader stands after "go".
void goCommand(TokenReader& reader);
