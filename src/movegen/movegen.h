// Move generators: bitboard-based, each writing move words into a caller's
// array (at least MAX_MOVES entries) from its start and returning the count.
// Every generator emits in a fixed order (pawns set-wise, other pieces in
// piece-list order, targets lowest square first); the sorter relies on that
// order only to break ties between equal scores.
//
// Captures, non-captures and checks are pseudo-legal: callers pass each move
// through Board::isLegalPseudo. Evasions and the full legal list are legal.
#pragma once

#include <cstdint>

#include "board/board.h"

// One slot of a move list. Generators write only the move; the score belongs
// to the move sorter.
struct MoveListEntry {
    Move move;
    int32_t score;
};

// Room for every move of any position the engine plays.
constexpr int MAX_MOVES = 256;

// Whether a NO_MOVE-ended list of moves, such as the "searchmoves" of a search
// request, admits the move: an empty list, or none at all, admits every move.
inline bool listAdmits(const Move* list, Move move) {
    if (list == nullptr || list[0] == NO_MOVE) return true;
    for (; *list != NO_MOVE; ++list)
        if (*list == move) return true;
    return false;
}

// Not in check: captures (en passant included) and every queen promotion.
int generateCaptures(const Board& board, MoveListEntry* list);
// Not in check: quiet moves, rook/bishop/knight promotions and castling.
int generateNonCaptures(const Board& board, MoveListEntry* list);
// In check: every legal reply.
int generateEvasions(const Board& board, MoveListEntry* list);
// Not in check: quiet, non-promoting moves that give check directly or by discovery.
int generateChecks(const Board& board, MoveListEntry* list);
// Any position: every legal move.
int generateLegalMoves(const Board& board, MoveListEntry* list);
// Not in check: the move itself when it is legal here, else NO_MOVE. For moves
// that may come from another position (hash table, mate killer). The second
// form takes pinnedOf the side to move, when the caller knows it already.
Move validateStoredMove(const Board& board, Move move);
Move validateStoredMove(const Board& board, Move move, Bitboard pinned);
