// Whole-position mate tests. They live with the move generators because they
// are answered by generating moves.
#include "board/board.h"
#include "movegen/movegen.h"
#include "movegen/sorter.h"

bool Board::isCheckmate() const {
    if (!inCheck()) return false;
    // In check the sorter yields the evasions, whatever the depth.
    MoveSorter sorter(*this, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 0);
    return sorter.nextMove() == NO_MOVE;
}

bool Board::hasMateInOne(Color c) {
    if (inCheck()) return false;
    RestoreInfo passInfo;
    const bool passed = c != toMove;
    if (passed) doNullMove(passInfo);

    MoveListEntry moves[MAX_MOVES];
    const int count = generateLegalMoves(*this, moves);
    const Bitboard discoverers = discoveryCandidatesOf(toMove);
    bool mates = false;
    for (int i = 0; i < count; ++i) {
        RestoreInfo info;
        doMove(moves[i].move, info, discoverers);
        mates = isCheckmate() || mates;
        undoMove(moves[i].move, info);
    }

    if (passed) undoNullMove(passInfo);
    return mates;
}
