/*
 * Answers mate questions by generating moves: one test asks a sorter whether any evasion exists,
 * the other plays each legal move and applies the first test to the position reached.
 */
#include "movegen/mate_queries.h"

#include "movegen/movegen.h"
#include "movegen/sorter.h"

bool isCheckmate(const Board& board) {
    if (!board.inCheck()) return false;
    // In check the sorter yields the evasions, whatever the depth.
    MoveSorter sorter(board, EMPTY_HISTORY, false, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, 0);
    return sorter.nextMove() == NO_MOVE;
}

bool hasMateInOne(Board& board, Color c) {
    if (board.inCheck()) return false;
    RestoreInfo passInfo;
    const bool passed = c != board.toMove;
    // Passing gives c the turn, so the generator below lists c's moves.
    if (passed) board.doNullMove(passInfo);

    MoveListEntry moves[MAX_MOVES];
    const int count = generateLegalMoves(board, moves);
    // Computed once, before any move is played, because it describes the position all the moves
    // start from.
    const Bitboard discoverers = board.discoveryCandidatesOf(board.toMove);
    bool mates = false;
    for (int i = 0; i < count; ++i) {
        RestoreInfo info;
        board.doMove(moves[i].move, info, discoverers);
        mates = isCheckmate(board) || mates;
        board.undoMove(moves[i].move, info);
    }

    if (passed) board.undoNullMove(passInfo);
    return mates;
}
