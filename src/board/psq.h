// Piece-square tables: each piece's middle-game and endgame value on each
// square, material included, from white's point of view (black rows are the
// negated vertical mirror of the white ones). Every board reads the tables it
// points at: the noise-free ones unless it is given others, such as a game's
// tables with per-entry noise.
#pragma once

#include "board/types.h"

struct PieceSquareTables {
    Value mg[PIECE_CODE_COUNT][64];  // [piece code][square]
    Value eg[PIECE_CODE_COUNT][64];  // [piece code][square]
};

// The base tables without noise, fixed when the program is built.
extern const PieceSquareTables NOISE_FREE_PIECE_SQUARE_TABLES;

// Fills the tables from the base tables, each white entry shifted by its own
// noise drawn evenly from -randomness..randomness-1 (none for 0).
// randomness must not be negative.
void initPieceSquareTables(PieceSquareTables& tables, int randomness);
