// The searches below the root: the PV search (open window), the non-PV search
// (null window just below beta, where all the selectivity lives) and the
// quiescence search. Values are from the side to move's view; depths are in
// depth units (ONE_PLY = 2).
#pragma once

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "board/types.h"

constexpr int MAX_PLY = 100;

// What a finished search answered: the move it plays and the move it expects
// in reply (NO_MOVE when it has none).
struct SearchOutcome {
    Move bestMove = NO_MOVE;
    Move ponderMove = NO_MOVE;
    int64_t nodes = 0;             // searched by all threads
    int64_t idleMicroseconds = 0;  // summed over the threads: waiting for work to help with
    bool quit = false;             // "quit" arrived during the search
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

class HistoryTable;
struct WorkerThread;
struct SearchParameters;

// The thread's record carries its caches, counters and the search it belongs to;
// the stack is the one the thread searches on (frames up to ply + 2 are used).
Value searchPV(Board& board, WorkerThread& thread, SearchFrame* stack, Value alpha, Value beta, Depth depth,
               int ply);
Value searchNonPV(Board& board, WorkerThread& thread, SearchFrame* stack, Value beta, Depth depth, int ply,
                  bool allowNullMove);
Value quiescence(Board& board, WorkerThread& thread, SearchFrame* stack, Value alpha, Value beta, Depth depth,
                 int ply);

// A move after a node's first, searched with the null window at alpha:
// reduced first when reduce (a late quiet move), again at full depth when that
// beats alpha and, when the window is wider (a PV node), once more with the
// full window when the value lands inside it. sharedAlpha: at a split node,
// the node's alpha, which other threads may raise meanwhile.
Value searchLaterMove(Board& board, WorkerThread& thread, SearchFrame* stack, int ply, Value alpha,
                      Value beta, Depth newDepth, bool reduce,
                      const std::atomic<Value>* sharedAlpha = nullptr);

// Late-move reductions take this much off the depth.
constexpr Depth LMR_REDUCTION = 2;
// A late quiet move that may be searched with a reduction.
bool isReducible(const SearchFrame& frame, Move move, bool capture, bool passed);

Depth moveExtension(const SearchParameters& params, const Board& board, Move move, bool pvNode,
                    bool givesCheck, bool singleReply, bool mateThreat);
bool okToPruneMove(const HistoryTable& history, const Board& board, Move move, Move threat, Depth depth);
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
bool enterNodeIsDraw(const Board& board, WorkerThread& thread, SearchFrame* stack, int ply);

// Mate scores are stored relative to the node, read back relative to the root.
constexpr Value valueToTable(Value v, int ply) {
    return v > MATE_BOUND - 1 ? v + ply : v < 1 - MATE_BOUND ? v - ply : v;
}
constexpr Value valueFromTable(Value v, int ply) {
    return v > MATE_BOUND - 1 ? v - ply : v < 1 - MATE_BOUND ? v + ply : v;
}
