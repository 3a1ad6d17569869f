// Shared helpers for the move generation and sorter tests (whose fixtures
// build on EngineTablesTest): move lists as sorted sets, a legality reference
// that plays each move, and many positions reached by random legal playouts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

#include "board_test_support.h"
#include "movegen/movegen.h"

inline std::vector<Move> testMoves(std::initializer_list<std::string_view> texts) {
    std::vector<Move> moves;
    for (const std::string_view text : texts) moves.push_back(testMove(text));
    return moves;
}

inline std::vector<Move> movesOf(const MoveListEntry* list, int count) {
    std::vector<Move> moves;
    for (int i = 0; i < count; ++i) moves.push_back(list[i].move);
    return moves;
}

inline std::vector<Move> sortedMoves(std::vector<Move> moves) {
    std::sort(moves.begin(), moves.end());
    return moves;
}

inline std::vector<Move> legalMoveSet(const Board& board) {
    MoveListEntry list[MAX_MOVES];
    return sortedMoves(movesOf(list, generateLegalMoves(board, list)));
}

// Legality the slow way: play the move and look at the mover's king.
inline bool leavesKingSafe(const Board& board, Move move) {
    Board copy = board;
    RestoreInfo info;
    copy.doMove(move, info);
    return !copy.squareAttackedBy(copy.kingSquareOf[board.toMove], copy.toMove);
}

// Every pseudo-legal move (captures and non-captures) that leaves the king safe.
inline std::vector<Move> referenceLegalMoves(const Board& board) {
    MoveListEntry list[2 * MAX_MOVES];
    int count = generateCaptures(board, list);
    count += generateNonCaptures(board, list + count);
    std::vector<Move> legal;
    for (const Move move : movesOf(list, count)) {
        if (leavesKingSafe(board, move)) legal.push_back(move);
    }
    return sortedMoves(legal);
}

// The published perft positions, standard and Chess960.
constexpr std::string_view PLAYOUT_START_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
    "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9",
    "b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9",
};

// Every position met on a few random legal games from each start position,
// the start positions included. Fixed seed: the same positions every run.
inline std::vector<Board> randomPlayoutPositions(int gamesPerStart, int maxPlies) {
    std::mt19937 random(20240611);
    std::vector<Board> positions;
    for (const std::string_view fen : PLAYOUT_START_FENS) {
        for (int game = 0; game < gamesPerStart; ++game) {
            Board board = boardFromFen(fen);
            positions.push_back(board);
            for (int ply = 0; ply < maxPlies; ++ply) {
                MoveListEntry list[MAX_MOVES];
                const int count = generateLegalMoves(board, list);
                if (count == 0) break;
                RestoreInfo info;
                board.doMove(list[random() % count].move, info);
                positions.push_back(board);
            }
        }
    }
    return positions;
}
