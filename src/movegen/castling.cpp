// Castling conditions, shared by the non-capture generator and the stored-move
// validator. The rules are written for Chess960 starting squares, which cover
// the standard game: the king may already stand on its target square and the
// rook may stand on the king's path or the king on the rook's.
#include "board/bitboard.h"
#include "board/board.h"
#include "movegen/generator_parts.h"

namespace movegen_parts {

namespace {

// Squares of one rank from a to b, both included.
Bitboard rankSpan(Square a, Square b) { return BETWEEN_MASK[a][b] | SQUARE_BIT[a] | SQUARE_BIT[b]; }

}  // namespace

Move castlingMove(const Board& board, Color us, bool kingSide) {
    const int right = kingSide ? shortCastleRight(us) : longCastleRight(us);
    if (!(board.castlingFlags & right)) return NO_MOVE;

    const Color them = opponent(us);
    const Square base = us == WHITE ? makeSquare(FILE_A, RANK_1) : makeSquare(FILE_A, RANK_8);
    const Square king = board.kingSquareOf[us];
    const Square rook = base + (kingSide ? board.castleShortRookFile : board.castleLongRookFile);
    const Move castling = makeMove(king, rook, NO_TYPE, CASTLING_FLAG);
    const Square kingTarget = castlingKingTarget(castling);
    const Square rookTarget = castlingRookTarget(castling);
    const Bitboard kingPath = rankSpan(king, kingTarget);
    const Bitboard others = board.occupied() & ~SQUARE_BIT[king] & ~SQUARE_BIT[rook];
    if ((kingPath | rankSpan(rook, rookTarget)) & others) return NO_MOVE;

    for (Bitboard path = kingPath; path;) {
        if (board.squareAttackedBy(popLowestSquare(path), them)) return NO_MOVE;
    }
    // A b-file rook shields c1 (c8) from the corner; once it has left, an enemy
    // rook or queen there would attack the castled king along the rank.
    if (!kingSide && fileOf(rook) == FILE_B) {
        const Piece corner = board.squareContent[base];
        if (corner == makePiece(them, ROOK) || corner == makePiece(them, QUEEN)) return NO_MOVE;
    }
    return castling;
}

}  // namespace movegen_parts
