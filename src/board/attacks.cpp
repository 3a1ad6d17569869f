// Attack, pin, check, legality and draw queries on a Board. They run at every
// node, so none of them makes a move: pins and discovery candidates are found
// from the king's lines (after an empty-board test that skips the magic
// lookups when no slider is aligned), and discovered checks are set membership
// plus a LINE_CLASS comparison.
#include "board/bitboard.h"
#include "board/board.h"

#include <algorithm>

namespace {

// Without pawns, this much material on the whole board (one minor piece) cannot mate.
constexpr Value LONE_MINOR_MATERIAL = PIECE_VALUE_MG[BISHOP];
// Half-moves without a capture or pawn move that end the game.
constexpr int FIFTY_MOVE_PLIES = 100;
// A repeated position lies an even number of plies back, at least this far.
constexpr int NEAREST_REPETITION_PLIES = 2;

// Pieces of `candidates` that are the only piece between square k and one of
// the given sliders: the first piece met from k on each line, kept when a
// slider stands behind it. Serves both pins (own pieces, enemy sliders, own
// king) and discovery candidates (own pieces, own sliders, enemy king).
Bitboard loneBlockers(Square k, Bitboard occupancy, Bitboard candidates, Bitboard rookSliders,
                      Bitboard bishopSliders) {
    Bitboard result = 0;
    if (rookSliders & ROOK_EMPTY_ATTACKS[k]) {
        const Bitboard first = rookAttacks(k, occupancy) & candidates;
        Bitboard sliders = rookSliders & rookAttacks(k, occupancy ^ first);
        while (sliders) result |= first & BETWEEN_MASK[k][popLowestSquare(sliders)];
    }
    if (bishopSliders & BISHOP_EMPTY_ATTACKS[k]) {
        const Bitboard first = bishopAttacks(k, occupancy) & candidates;
        Bitboard sliders = bishopSliders & bishopAttacks(k, occupancy ^ first);
        while (sliders) result |= first & BETWEEN_MASK[k][popLowestSquare(sliders)];
    }
    return result;
}

// Squares the given piece attacks from square s; an empty square attacks nothing.
Bitboard attacksOfPiece(Piece piece, Square s, Bitboard occupancy) {
    switch (typeOf(piece)) {
    case NO_TYPE: return 0;
    case BISHOP: return bishopAttacks(s, occupancy);
    case ROOK: return rookAttacks(s, occupancy);
    case QUEEN: return queenAttacks(s, occupancy);
    default: return STEP_ATTACKS[piece][s];  // pawns by colour, knights, kings
    }
}

}  // namespace

Bitboard Board::attackersOf(Square s) const {
    const Bitboard occupancy = occupied();
    return (pieces(WHITE, PAWN) & STEP_ATTACKS[BLACK_PAWN][s]) |
           (pieces(BLACK, PAWN) & STEP_ATTACKS[WHITE_PAWN][s]) |
           (typeOccupancy[KNIGHT] & STEP_ATTACKS[WHITE_KNIGHT][s]) |
           (typeOccupancy[KING] & STEP_ATTACKS[WHITE_KING][s]) |
           ((typeOccupancy[ROOK] | typeOccupancy[QUEEN]) & rookAttacks(s, occupancy)) |
           ((typeOccupancy[BISHOP] | typeOccupancy[QUEEN]) & bishopAttacks(s, occupancy));
}

bool Board::squareAttackedBy(Square s, Color c) const {
    const Bitboard queens = pieces(c, QUEEN);
    return (pieces(c, PAWN) & STEP_ATTACKS[makePiece(opponent(c), PAWN)][s]) ||
           (pieces(c, KNIGHT) & STEP_ATTACKS[WHITE_KNIGHT][s]) ||
           (pieces(c, KING) & STEP_ATTACKS[WHITE_KING][s]) ||
           ((pieces(c, ROOK) | queens) & rookAttacks(s, occupied())) ||
           ((pieces(c, BISHOP) | queens) & bishopAttacks(s, occupied()));
}

void Board::refreshCheckers() {
    checkingPieces = attackersOf(kingSquareOf[toMove]) & colorOccupancy[opponent(toMove)];
}

Bitboard Board::pinnedOf(Color c) const {
    const Color them = opponent(c);
    const Bitboard queens = pieces(them, QUEEN);
    // A slider that gives check pins nothing: there is no piece between it and the king.
    return loneBlockers(kingSquareOf[c], occupied(), colorOccupancy[c],
                        (pieces(them, ROOK) | queens) & ~checkingPieces,
                        (pieces(them, BISHOP) | queens) & ~checkingPieces);
}

Bitboard Board::discoveryCandidatesOf(Color c) const {
    const Bitboard queens = pieces(c, QUEEN);
    return loneBlockers(kingSquareOf[opponent(c)], occupied(), colorOccupancy[c], pieces(c, ROOK) | queens,
                        pieces(c, BISHOP) | queens);
}

bool Board::pieceOnAttacks(Square a, Square b) const {
    return attacksOfPiece(squareContent[a], a, occupied()) & SQUARE_BIT[b];
}

bool Board::moveAttacksSquare(Move m, Square s) const {
    return attacksOfPiece(squareContent[moveFrom(m)], moveTo(m), occupied()) & SQUARE_BIT[s];
}

bool Board::isLegalPseudo(Move m, Bitboard pinned) const {
    // Evasions come from a generator that yields only legal moves, and the
    // castling generator checks the king's path itself.
    if (inCheck() || isCastling(m)) return true;

    const Color us = toMove;
    const Color them = opponent(us);
    const Square from = moveFrom(m);
    const Square to = moveTo(m);
    const Square king = kingSquareOf[us];

    if (isEnPassant(m)) {
        // Both pawns leave their squares at once, which can open a rank or a diagonal.
        const Bitboard after =
            (occupied() & ~SQUARE_BIT[from] & ~SQUARE_BIT[enPassantVictimSquare(m)]) | SQUARE_BIT[to];
        const Bitboard queens = pieces(them, QUEEN);
        return !((pieces(them, ROOK) | queens) & rookAttacks(king, after)) &&
               !((pieces(them, BISHOP) | queens) & bishopAttacks(king, after));
    }
    // Not in check, so no enemy slider's line runs through the king itself.
    if (from == king) return !squareAttackedBy(to, them);
    return !(pinned & SQUARE_BIT[from]) || LINE_CLASS[from][king] == LINE_CLASS[to][king];
}

bool Board::isLegalPseudo(Move m) const { return isLegalPseudo(m, pinnedOf(toMove)); }

void Board::findCheckSquares(Color c, Bitboard squares[8]) const {
    const Square king = kingSquareOf[opponent(c)];
    const Bitboard bishopLines = bishopAttacks(king, occupied());
    const Bitboard rookLines = rookAttacks(king, occupied());
    squares[NO_TYPE] = 0;
    squares[PAWN] = STEP_ATTACKS[makePiece(opponent(c), PAWN)][king];
    squares[KNIGHT] = STEP_ATTACKS[WHITE_KNIGHT][king];
    squares[BISHOP] = bishopLines;
    squares[ROOK] = rookLines;
    squares[QUEEN] = bishopLines | rookLines;
    squares[KING] = 0;
    squares[7] = 0;
}

bool Board::moveGivesCheck(Move m, Bitboard discoverers, const Bitboard checkSquares[8]) const {
    const Color us = toMove;
    const Square from = moveFrom(m);
    const Square to = moveTo(m);
    const Square king = kingSquareOf[opponent(us)];

    // Direct checks of sliders use the occupancy before the move: a slider whose
    // origin lay between its destination and the king would already give check.
    if (checkSquares[typeOf(squareContent[from])] & SQUARE_BIT[to]) return true;
    // A discovered check needs the piece to leave its line. A knight, bishop
    // or rook that shields a line always leaves it; a queen never shields one,
    // as it would already be giving check.
    if ((discoverers & SQUARE_BIT[from]) && LINE_CLASS[from][king] != LINE_CLASS[to][king]) return true;
    if (isPromotion(m)) {
        // The new piece sees through the square the pawn has left.
        const Bitboard after = occupied() & ~SQUARE_BIT[from];
        return attacksOfPiece(makePiece(us, movePromotion(m)), to, after) & SQUARE_BIT[king];
    }
    if (isEnPassant(m)) {
        const Bitboard after =
            (occupied() & ~SQUARE_BIT[from] & ~SQUARE_BIT[enPassantVictimSquare(m)]) | SQUARE_BIT[to];
        const Bitboard queens = pieces(us, QUEEN);
        return ((pieces(us, ROOK) | queens) & rookAttacks(king, after)) ||
               ((pieces(us, BISHOP) | queens) & bishopAttacks(king, after));
    }
    if (isCastling(m)) {
        const Square rookTarget = castlingRookTarget(m);
        const Bitboard after = (occupied() & ~SQUARE_BIT[from] & ~SQUARE_BIT[to]) |
                               SQUARE_BIT[castlingKingTarget(m)] | SQUARE_BIT[rookTarget];
        return rookAttacks(rookTarget, after) & SQUARE_BIT[king];
    }
    return false;
}

bool Board::moveGivesCheck(Move m, Bitboard discoverers) const {
    Bitboard checkSquares[8];
    findCheckSquares(toMove, checkSquares);
    return moveGivesCheck(m, discoverers, checkSquares);
}

bool Board::moveGivesCheck(Move m) const { return moveGivesCheck(m, discoveryCandidatesOf(toMove)); }

bool Board::isCaptureMove(Move m) const {
    return colorOf(squareContent[moveTo(m)]) == opponent(toMove) || isEnPassant(m);
}

bool Board::isDraw() const {
    if (!typeOccupancy[PAWN] && pieceMaterial[WHITE] + pieceMaterial[BLACK] <= LONE_MINOR_MATERIAL)
        return true;

    // At exactly the limit a checked side may still be mated, so only a repetition draws.
    if (reversibleCount > FIFTY_MOVE_PLIES) return true;
    if (reversibleCount == FIFTY_MOVE_PLIES && !inCheck()) return true;

    // Only positions since the last irreversible move can repeat, and only with
    // the same side to move.
    const int window = std::min(reversibleCount, trailLength);
    if (window <= NEAREST_REPETITION_PLIES) return false;
    for (int back = NEAREST_REPETITION_PLIES; back < window; back += 2)
        if (keyTrail[trailLength - back] == positionKey) return true;
    return false;
}
