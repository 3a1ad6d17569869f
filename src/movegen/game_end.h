// Whether the game is over in a position, as an arbiter rules it: the side to
// move has no legal move, the fifty-move rule applies, or the position stands
// for the third time. What the engine shows (its principal variations, its
// answer in a finished position) ends where the game does.
#pragma once

#include "board/board.h"

bool hasLegalMove(const Board& board);
// A checkmate here outranks the fifty-move rule, but the game ends either way.
bool gameIsOver(const Board& board);
