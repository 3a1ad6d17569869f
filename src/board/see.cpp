// Static exchange evaluation: the material outcome of the capture sequence on
// one square, in coarse units, without making moves. Both sides recapture with
// their least valuable attacker; sliders behind a piece that has captured join
// in as x-rays. Each capture's gain goes into a swap list on the stack, which is
// then backed up from the end so that either side may stop when going on loses.
#include "board/bitboard.h"
#include "board/board.h"

#include <algorithm>

namespace {

// [piece code], BLANK included
constexpr int SEE_VALUE[BLANK + 1] = {0, 1, 3, 3, 5, 10, 100, 0, 0, 1, 3, 3, 5, 10, 100, 0, 0};
constexpr int KING_SEE_VALUE = SEE_VALUE[KING];

// Rooks and queens, and bishops and queens, of either colour that reach `to` over `occupancy`.
Bitboard rookLikeAttackers(const Board& board, Square to, Bitboard occupancy) {
    return (board.typeOccupancy[ROOK] | board.typeOccupancy[QUEEN]) & rookAttacks(to, occupancy);
}
Bitboard bishopLikeAttackers(const Board& board, Square to, Bitboard occupancy) {
    return (board.typeOccupancy[BISHOP] | board.typeOccupancy[QUEEN]) & bishopAttacks(to, occupancy);
}

// Pawns, knights and kings of either colour that attack `to`.
Bitboard steppingAttackers(const Board& board, Square to) {
    return (board.pieces(WHITE, PAWN) & STEP_ATTACKS[BLACK_PAWN][to]) |
           (board.pieces(BLACK, PAWN) & STEP_ATTACKS[WHITE_PAWN][to]) |
           (board.typeOccupancy[KNIGHT] & STEP_ATTACKS[WHITE_KNIGHT][to]) |
           (board.typeOccupancy[KING] & STEP_ATTACKS[WHITE_KING][to]);
}

// The sliders a capturer of type t uncovers when it leaves for `to`: only those
// on the line from its square through `to`. A pawn or bishop stood on a
// diagonal of `to`, a rook on its rank or file, a knight on neither line.
Bitboard uncoveredAttackers(const Board& board, PieceType t, Square to, Bitboard occupancy) {
    switch (t) {
    case KNIGHT: return 0;
    case PAWN:
    case BISHOP: return bishopLikeAttackers(board, to, occupancy);
    case ROOK: return rookLikeAttackers(board, to, occupancy);
    default: return rookLikeAttackers(board, to, occupancy) | bishopLikeAttackers(board, to, occupancy);
    }
}

}  // namespace

// The piece on `from` starts the exchange; `from` must not be empty.
int Board::seeValue(Square from, Square to) const {
    Bitboard occupancy = occupied() & ~SQUARE_BIT[from];
    // With the first piece lifted, the sliders' attacks include those behind it.
    Bitboard attackers = (steppingAttackers(*this, to) | rookLikeAttackers(*this, to, occupancy) |
                          bishopLikeAttackers(*this, to, occupancy)) &
                         occupancy;

    Color side = opponent(colorOf(squareContent[from]));
    if (!(attackers & colorOccupancy[side])) return SEE_VALUE[squareContent[to]];

    // One entry per capture, so never more than there are pieces.
    int swapList[SQUARE_COUNT];
    swapList[0] = SEE_VALUE[squareContent[to]];
    int lastCapturerValue = SEE_VALUE[squareContent[from]];
    int length = 1;

    while (true) {
        PieceType capturer = PAWN;
        while (!(attackers & pieces(side, capturer))) ++capturer;

        swapList[length] = lastCapturerValue - swapList[length - 1];
        lastCapturerValue = SEE_VALUE[capturer];
        ++length;

        occupancy &= ~SQUARE_BIT[lowestSquare(attackers & pieces(side, capturer))];
        attackers = (attackers | uncoveredAttackers(*this, capturer, to, occupancy)) & occupancy;

        const Color other = opponent(side);
        const bool otherCanRecapture = attackers & colorOccupancy[other];
        if (capturer == KING) {
            // A king may only take on a square the opponent no longer attacks.
            if (otherCanRecapture) swapList[length++] = KING_SEE_VALUE;
            break;
        }
        if (!otherCanRecapture) break;
        side = other;
    }

    while (--length) swapList[length - 1] = std::min(swapList[length - 1], -swapList[length]);
    return swapList[0];
}

int Board::seeValue(Move m) const { return seeValue(moveFrom(m), moveTo(m)); }

bool Board::captureCannotLose(Move m) const {
    return SEE_VALUE[squareContent[moveTo(m)]] >= SEE_VALUE[squareContent[moveFrom(m)]];
}
