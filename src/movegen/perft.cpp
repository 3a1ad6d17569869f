#include "movegen/perft.h"

#include "movegen/movegen.h"
#include "movegen/sorter.h"

namespace {

uint64_t perftLegal(Board& board, int depth) {
    MoveListEntry moves[MAX_MOVES];
    const int count = generateLegalMoves(board, moves);
    if (depth == 1) return static_cast<uint64_t>(count);

    uint64_t nodes = 0;
    RestoreInfo info;
    for (int i = 0; i < count; ++i) {
        board.doMove(moves[i].move, info);
        nodes += perftLegal(board, depth - 1);
        board.undoMove(moves[i].move, info);
    }
    return nodes;
}

// A sorter as the search builds it at a node with `depth` plies to go and
// nothing remembered: no hash move, no mate killer, no killers, no history.
MoveSorter plainSorter(const Board& board, bool pvNode, int depth) {
    return MoveSorter(board, EMPTY_HISTORY, pvNode, NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE, depth * ONE_PLY);
}

// The first move of a PV node is searched as a PV node again and all others
// as non-PV nodes, as in the search, so both of the sorter's ways of picking
// quiet moves are walked.
uint64_t perftSearch(Board& board, int depth, bool pvNode) {
    MoveSorter sorter = plainSorter(board, pvNode, depth);
    uint64_t nodes = 0;
    if (depth == 1) {
        while (sorter.nextMove() != NO_MOVE) ++nodes;
        return nodes;
    }

    RestoreInfo info;
    bool firstMove = true;
    for (Move move; (move = sorter.nextMove()) != NO_MOVE; firstMove = false) {
        board.doMove(move, info, sorter.dcCandidates);
        nodes += perftSearch(board, depth - 1, pvNode && firstMove);
        board.undoMove(move, info);
    }
    return nodes;
}

uint64_t perftBelow(Board& board, int depth, PerftMode mode, bool pvNode) {
    if (depth == 0) return 1;
    return mode == PerftMode::Legal ? perftLegal(board, depth) : perftSearch(board, depth, pvNode);
}

}  // namespace

uint64_t perft(Board& board, int depth, PerftMode mode) { return perftBelow(board, depth, mode, true); }

std::vector<RootMoveCount> perftDivide(Board& board, int depth, PerftMode mode) {
    std::vector<RootMoveCount> counts;
    const auto countBelow = [&](Move move, Bitboard discoverers, bool pvChild) {
        RestoreInfo info;
        board.doMove(move, info, discoverers);
        counts.push_back({move, perftBelow(board, depth - 1, mode, pvChild)});
        board.undoMove(move, info);
    };

    if (mode == PerftMode::Legal) {
        MoveListEntry moves[MAX_MOVES];
        const int count = generateLegalMoves(board, moves);
        const Bitboard discoverers = board.discoveryCandidatesOf(board.toMove);
        for (int i = 0; i < count; ++i) countBelow(moves[i].move, discoverers, false);
    } else {
        MoveSorter sorter = plainSorter(board, true, depth);
        for (Move move; (move = sorter.nextMove()) != NO_MOVE;)
            countBelow(move, sorter.dcCandidates, counts.empty());
    }
    return counts;
}
