// Building blocks shared by the generators in this folder (not for other
// subsystems): writing target sets as moves, the per-colour pawn geometry,
// piece attacks by type, and the castling conditions.
#pragma once

#include "board/bitboard.h"
#include "board/board.h"
#include "movegen/movegen.h"

namespace movegen_parts {

// Pawn directions and ranks seen from the side Us.
template <Color Us>
struct PawnGeometry {
    static constexpr Color THEM = opponent(Us);
    static constexpr int PUSH = Us == WHITE ? 8 : -8;
    static constexpr int CAPTURE_TOWARD_H = Us == WHITE ? 9 : -7;
    static constexpr int CAPTURE_TOWARD_A = Us == WHITE ? 7 : -9;
    static constexpr Bitboard START_RANK = RELATIVE_RANK_MASK[Us][1];
    static constexpr Bitboard LAST_RANK = RELATIVE_RANK_MASK[Us][7];
    static constexpr Piece OUR_PAWN = makePiece(Us, PAWN);
    static constexpr Piece THEIR_PAWN = makePiece(THEM, PAWN);
};

template <int Delta>
constexpr Bitboard shiftedBy(Bitboard b) {
    if constexpr (Delta > 0) {
        return b << Delta;
    } else {
        return b >> -Delta;
    }
}

// Destinations of captures toward the h-file (toward the a-file): a shift that
// wraps around the board edge lands on the a-file (h-file) and is cut off.
template <Color Us>
Bitboard pawnCapturesTowardH(Bitboard pawns) {
    return shiftedBy<PawnGeometry<Us>::CAPTURE_TOWARD_H>(pawns) & ~FILE_MASK[FILE_A];
}
template <Color Us>
Bitboard pawnCapturesTowardA(Bitboard pawns) {
    return shiftedBy<PawnGeometry<Us>::CAPTURE_TOWARD_A>(pawns) & ~FILE_MASK[FILE_H];
}
template <Color Us>
Bitboard pawnSinglePushes(Bitboard pawns, Bitboard empty) {
    return shiftedBy<PawnGeometry<Us>::PUSH>(pawns) & empty;
}
template <Color Us>
Bitboard pawnDoublePushes(Bitboard pawns, Bitboard empty) {
    using G = PawnGeometry<Us>;
    return shiftedBy<G::PUSH>(pawnSinglePushes<Us>(pawns & G::START_RANK, empty)) & empty;
}

// One move per target, from a fixed origin.
inline MoveListEntry* emitTargets(MoveListEntry* list, Square from, Bitboard targets) {
    while (targets) (list++)->move = makeMove(from, popLowestSquare(targets));
    return list;
}

// One move per destination of a pawn set shifted by Delta (origin = destination - Delta),
// with one promotion move per type of Promotions when that is not empty.
template <int Delta, PieceType... Promotions>
MoveListEntry* emitPawnMoves(MoveListEntry* list, Bitboard destinations) {
    while (destinations) {
        const Square to = popLowestSquare(destinations);
        if constexpr (sizeof...(Promotions) == 0) {
            (list++)->move = makeMove(to - Delta, to);
        } else {
            (((list++)->move = makeMove(to - Delta, to, Promotions)), ...);
        }
    }
    return list;
}

// Squares a knight, bishop, rook, queen or king on s attacks.
template <PieceType Type>
Bitboard pieceAttacks(Square s, Bitboard occupancy) {
    static_assert(Type >= KNIGHT && Type <= KING);
    if constexpr (Type == KNIGHT) {
        return STEP_ATTACKS[WHITE_KNIGHT][s];
    } else if constexpr (Type == BISHOP) {
        return bishopAttacks(s, occupancy);
    } else if constexpr (Type == ROOK) {
        return rookAttacks(s, occupancy);
    } else if constexpr (Type == QUEEN) {
        return queenAttacks(s, occupancy);
    } else {
        return STEP_ATTACKS[WHITE_KING][s];
    }
}

constexpr Bitboard EVERY_SQUARE = ~Bitboard{0};

// Each piece of the type standing in `movable`, in piece-list order, to the
// squares it attacks within `allowed`.
template <Color Us, PieceType Type>
MoveListEntry* emitMovesOfType(const Board& board, MoveListEntry* list, Bitboard allowed, Bitboard movable) {
    const Square* squares = board.pieceSquares[Us][Type];
    for (int i = 0; i < board.pieceTally[Us][Type]; ++i) {
        const Square from = squares[i];
        if (!(SQUARE_BIT[from] & movable)) continue;
        list = emitTargets(list, from, pieceAttacks<Type>(from, board.occupied()) & allowed);
    }
    return list;
}

// emitMovesOfType for each of the types in turn, in the order given.
template <Color Us, PieceType... Types>
MoveListEntry* emitPieceMoves(const Board& board, MoveListEntry* list, Bitboard allowed,
                              Bitboard movable = EVERY_SQUARE) {
    ((list = emitMovesOfType<Us, Types>(board, list, allowed, movable)), ...);
    return list;
}

// Runs the side to move's instance of a per-colour emitter on `list` and
// returns how many moves it wrote.
using Emitter = MoveListEntry* (*)(const Board&, MoveListEntry*);
template <Emitter ForWhite, Emitter ForBlack>
int countEmittedForSideToMove(const Board& board, MoveListEntry* list) {
    const MoveListEntry* end = board.toMove == WHITE ? ForWhite(board, list) : ForBlack(board, list);
    return static_cast<int>(end - list);
}

// The side's own pawns that attack the en-passant square, if one is set.
template <Color Us>
Bitboard enPassantCapturers(const Board& board) {
    const Square target = board.enPassantTarget;
    if (target == NO_SQUARE) return 0;
    return board.pieces(Us, PAWN) & STEP_ATTACKS[PawnGeometry<Us>::THEIR_PAWN][target];
}

// The castling move of the side on one wing when every condition holds (the
// right, the king's and rook's paths, no attacked square on the king's path,
// no enemy rook or queen behind a b-file rook), else NO_MOVE.
Move castlingMove(const Board& board, Color us, bool kingSide);

}  // namespace movegen_parts
