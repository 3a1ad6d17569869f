// Whole-position mate tests. They live with the move generators because they
// are answered by generating moves.
#pragma once

#include "board/board.h"

// The side to move is in check and has no legal move.
bool isCheckmate(const Board& board);
// Colour c, moving now (the other side passing first when it is not c's turn),
// has a move that mates at once. False when the side to move is in check. The
// board is handed back unchanged.
bool hasMateInOne(Board& board, Color c);
