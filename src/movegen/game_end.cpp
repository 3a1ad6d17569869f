#include "movegen/game_end.h"

#include <algorithm>

#include "movegen/movegen.h"

namespace {

constexpr int FIFTY_MOVE_PLIES = 100;
// The position and two earlier occurrences of it with the same side to move.
constexpr int REPETITIONS_THAT_END_THE_GAME = 2;

// Earlier occurrences since the last irreversible move, the earliest of them
// (reversibleCount half-moves back) included; the key trail holds the key
// before each move.
int earlierOccurrences(const Board& board) {
    const int window = std::min(board.reversibleCount, board.trailLength);
    int occurrences = 0;
    for (int back = 2; back <= window; back += 2)
        if (board.keyTrail[board.trailLength - back] == board.positionKey) ++occurrences;
    return occurrences;
}

}  // namespace

bool hasLegalMove(const Board& board) {
    MoveListEntry moves[MAX_MOVES];
    return generateLegalMoves(board, moves) > 0;
}

bool gameIsOver(const Board& board) {
    return board.reversibleCount >= FIFTY_MOVE_PLIES ||
           earlierOccurrences(board) >= REPETITIONS_THAT_END_THE_GAME || !hasLegalMove(board);
}
