// Perft: the number of leaf positions a fixed number of plies below a
// position, for checking the move generators, the legality test, make/unmake
// and the move sorter against published counts.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"

enum class PerftMode {
    // Every node lists its moves with generateLegalMoves.
    Legal,
    // Every node walks its moves through a MoveSorter as the search does
    // (main sequence or evasions, no hash move and no killers), so all of the
    // sorter's phases and its legality filter are exercised.
    Search,
};

// Leaf positions `depth` plies below the board (1 for depth 0). The board is
// played on and handed back as it was; depth plus its trailLength must stay
// within KEY_TRAIL_SIZE.
uint64_t perft(Board& board, int depth, PerftMode mode);

struct RootMoveCount {
    Move move;
    uint64_t nodes;
};

// The perft count below each root move, in the order the mode yields the
// moves; depth is at least 1 and counts the root move.
std::vector<RootMoveCount> perftDivide(Board& board, int depth, PerftMode mode);
