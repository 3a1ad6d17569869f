// Quiet checking moves for the first ply of the quiescence search: pieces that
// stand between an own slider and the enemy king (discovery candidates) with
// every quiet move that leaves the line, the others onto squares from which
// they attack the king. No captures, promotions or castling.
#include "board/bitboard.h"
#include "board/board.h"
#include "movegen/generator_parts.h"
#include "movegen/movegen.h"

using namespace movegen_parts;

namespace {

// Discovery candidates of the type first, with all their quiet moves, then the
// other pieces of the type onto the squares that check directly.
template <Color Us, PieceType Type>
MoveListEntry* emitPieceChecks(const Board& board, MoveListEntry* list, Bitboard candidates,
                               Bitboard directCheckSquares) {
    list = emitPieceMoves<Us, Type>(board, list, ~board.occupied(), candidates);
    return emitPieceMoves<Us, Type>(board, list, directCheckSquares, ~candidates);
}

template <Color Us>
MoveListEntry* emitChecks(const Board& board, MoveListEntry* list) {
    using G = PawnGeometry<Us>;
    const Square enemyKing = board.kingSquareOf[G::THEM];
    const Bitboard candidates = board.discoveryCandidatesOf(Us);
    const Bitboard occupancy = board.occupied();
    const Bitboard empty = ~occupancy;
    // A pawn on the king's file neither attacks the king by a push nor leaves a line through it.
    const Bitboard pawns = board.pieces(Us, PAWN) & ~FILE_MASK[fileOf(enemyKing)];

    const Bitboard uncovering = pawns & candidates;
    list = emitPawnMoves<G::PUSH>(list, pawnSinglePushes<Us>(uncovering, empty) & ~G::LAST_RANK);
    list = emitPawnMoves<2 * G::PUSH>(list, pawnDoublePushes<Us>(uncovering, empty));
    const Bitboard pawnCheckSquares = STEP_ATTACKS[G::THEIR_PAWN][enemyKing];
    const Bitboard beside = pawns & ~candidates & ADJACENT_FILES_MASK[fileOf(enemyKing)];
    list = emitPawnMoves<G::PUSH>(list, pawnSinglePushes<Us>(beside, empty) & pawnCheckSquares);
    list = emitPawnMoves<2 * G::PUSH>(list, pawnDoublePushes<Us>(beside, empty) & pawnCheckSquares);

    list =
        emitPieceChecks<Us, KNIGHT>(board, list, candidates, STEP_ATTACKS[WHITE_KNIGHT][enemyKing] & empty);
    list = emitPieceChecks<Us, BISHOP>(board, list, candidates, bishopAttacks(enemyKing, occupancy) & empty);
    list = emitPieceChecks<Us, ROOK>(board, list, candidates, rookAttacks(enemyKing, occupancy) & empty);
    // A queen is never a discovery candidate: on the line it would already give check.
    list = emitPieceMoves<Us, QUEEN>(board, list, queenAttacks(enemyKing, occupancy) & empty);

    // The king uncovers check when it steps off every line through the enemy king.
    const Square king = board.kingSquareOf[Us];
    if (SQUARE_BIT[king] & candidates) {
        const Bitboard offEveryLine = ~QUEEN_EMPTY_ATTACKS[enemyKing];
        list = emitTargets(list, king, STEP_ATTACKS[WHITE_KING][king] & empty & offEveryLine);
    }
    return list;
}

}  // namespace

int generateChecks(const Board& board, MoveListEntry* list) {
    return countEmittedForSideToMove<emitChecks<WHITE>, emitChecks<BLACK>>(board, list);
}
