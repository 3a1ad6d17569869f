// Checks a move that may belong to another position (hash table, mate killer)
// against the current one without generating the whole list: the move word
// must be one a generator could have produced here, and legal.
#include "board/bitboard.h"
#include "board/board.h"
#include "movegen/generator_parts.h"
#include "movegen/movegen.h"

using namespace movegen_parts;

namespace {

// Bits a move word may use: squares, promotion type and the two flags.
constexpr Move MOVE_WORD_BITS = 0x1FFFF;

template <Color Us>
bool pawnReaches(const Board& board, Square from, Square to) {
    using G = PawnGeometry<Us>;
    const Bitboard empty = ~board.occupied();
    const Bitboard origin = SQUARE_BIT[from];
    const Bitboard reachable = pawnSinglePushes<Us>(origin, empty) | pawnDoublePushes<Us>(origin, empty) |
                               (STEP_ATTACKS[G::OUR_PAWN][from] & board.colorOccupancy[G::THEM]);
    return reachable & SQUARE_BIT[to];
}

Bitboard pieceAttacksByType(PieceType type, Square s, Bitboard occupancy) {
    switch (type) {
    case KNIGHT: return pieceAttacks<KNIGHT>(s, occupancy);
    case BISHOP: return pieceAttacks<BISHOP>(s, occupancy);
    case ROOK: return pieceAttacks<ROOK>(s, occupancy);
    case QUEEN: return pieceAttacks<QUEEN>(s, occupancy);
    case KING: return pieceAttacks<KING>(s, occupancy);
    default: return 0;
    }
}

template <Color Us>
bool isPseudoLegalHere(const Board& board, Move move) {
    using G = PawnGeometry<Us>;
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const Piece piece = board.squareContent[from];
    if (colorOf(piece) != Us) return false;
    const PieceType type = typeOf(piece);

    if (isCastling(move)) return type == KING && move == castlingMove(board, Us, to > from);
    if (isEnPassant(move)) {
        return (enPassantCapturers<Us>(board) & SQUARE_BIT[from]) &&
               move == makeMove(from, board.enPassantTarget, NO_TYPE, EN_PASSANT_FLAG);
    }
    if (board.colorOccupancy[Us] & SQUARE_BIT[to]) return false;

    const PieceType promotion = movePromotion(move);
    if (type == PAWN) {
        // A pawn reaching the last rank must name a piece; nowhere else may it.
        const bool promotionFits = (SQUARE_BIT[to] & G::LAST_RANK) ? promotion >= KNIGHT && promotion <= QUEEN
                                                                   : promotion == NO_TYPE;
        return promotionFits && pawnReaches<Us>(board, from, to);
    }
    return promotion == NO_TYPE && (pieceAttacksByType(type, from, board.occupied()) & SQUARE_BIT[to]);
}

}  // namespace

Move validateStoredMove(const Board& board, Move move) {
    return validateStoredMove(board, move, board.pinnedOf(board.toMove));
}

Move validateStoredMove(const Board& board, Move move, Bitboard pinned) {
    if (move & ~MOVE_WORD_BITS) return NO_MOVE;
    const bool pseudoLegal =
        board.toMove == WHITE ? isPseudoLegalHere<WHITE>(board, move) : isPseudoLegalHere<BLACK>(board, move);
    return pseudoLegal && board.isLegalPseudo(move, pinned) ? move : NO_MOVE;
}
