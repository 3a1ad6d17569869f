// Piece-square tables: each piece's middle-game and endgame value on each
// square, material included, from white's point of view (black rows are the
// negated vertical mirror of the white ones). Rebuilt at start-up and on
// "ucinewgame", optionally with per-entry noise.
#pragma once

#include "board/types.h"

extern Value pieceSquareMg[PIECE_CODE_COUNT][64];  // [piece code][square]
extern Value pieceSquareEg[PIECE_CODE_COUNT][64];  // [piece code][square]

// Fills pieceSquareMg and pieceSquareEg from the base tables, each white entry shifted by
// its own noise drawn evenly from -randomness..randomness-1 (none for 0).
// randomness must not be negative.
void initPieceSquareTables(int randomness);
