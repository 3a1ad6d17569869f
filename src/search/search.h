// The searches below the root: the PV search (open window), the non-PV search
// (null window just below beta, where all the selectivity lives) and the
// quiescence search. Values are from the side to move's view; depths are in
// depth units (ONE_PLY = 2).
#pragma once

#include "board/board.h"
#include "board/types.h"

constexpr int MAX_PLY = 100;

// What a finished search answered: the move it plays and the move it expects
// in reply (NO_MOVE when it has none).
struct SearchOutcome {
    Move bestMove = NO_MOVE;
    Move ponderMove = NO_MOVE;
};
constexpr int SEARCH_STACK_SIZE = MAX_PLY + 2;
constexpr Value MATE_BOUND = 29900;

// One ply of a thread's search stack.
struct SearchFrame {
    Move pv[MAX_PLY];  // at frame p, entries p, p+1, ... hold the line from ply p, NO_MOVE-ended
    Move currentMove;
    Move mateKiller;
    Move killer1;
    Move killer2;
    Move threatMove;
    int reduction;
};

Value searchPV(Board& board, SearchFrame* stack, Value alpha, Value beta, Depth depth, int ply,
               int threadId);
Value searchNonPV(Board& board, SearchFrame* stack, Value beta, Depth depth, int ply,
                  bool allowNullMove, int threadId);
Value quiescence(Board& board, SearchFrame* stack, Value alpha, Value beta, Depth depth, int ply,
                 int threadId);

Depth moveExtension(const Board& board, Move move, bool pvNode, bool givesCheck, bool singleReply,
                    bool mateThreat);
bool okToPruneMove(const Board& board, Move move, Move threat, Depth depth);
bool isPassedPawnPush(const Board& board, Move move);
// pv of frame ply = its currentMove followed by the line of frame ply + 1.
void updatePv(SearchFrame* stack, int ply);

// A node at ply p that mates with its move scores mateInOneValue(p); one that is mated, matedValue(p).
constexpr Value mateInOneValue(int ply) { return VALUE_MATE - 1 - ply; }
constexpr Value matedValue(int ply) { return ply - VALUE_MATE; }

// Values of a square's content, 0 for BLANK, whose code lies past the value tables.
constexpr Value contentValueMg(Piece content) { return PIECE_VALUE_MG[typeOf(content)]; }
constexpr Value contentValueEg(Piece content) { return PIECE_VALUE_EG[typeOf(content)]; }

// Whether the null-move threat t (a move of the opponent of the side to move)
// follows from the opponent's last move m, the one that was searched reduced.
bool isThreatConnected(const Board& board, Move threat, Move reducedMove);

// Node entry shared by the three searches: counts the node, initialises its
// frames and tells whether the position is a draw.
bool enterNodeIsDraw(const Board& board, SearchFrame* stack, int ply, int threadId);

// Mate scores are stored relative to the node, read back relative to the root.
constexpr Value valueToTable(Value v, int ply) {
    return v > MATE_BOUND - 1 ? v + ply : v < 1 - MATE_BOUND ? v - ply : v;
}
constexpr Value valueFromTable(Value v, int ply) {
    return v > MATE_BOUND - 1 ? v - ply : v < 1 - MATE_BOUND ? v + ply : v;
}
