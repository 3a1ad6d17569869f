// Captures, non-captures and the full legal list. Together the first two
// produce every pseudo-legal move once: queen promotions count as captures,
// the other promotions as non-captures.
#include "board/bitboard.h"
#include "board/board.h"
#include "movegen/generator_parts.h"
#include "movegen/movegen.h"

using namespace movegen_parts;

namespace {

// Each emitter takes the next free slot and returns the slot after its last write, so the result
// must be stored back in list at each step; countEmittedForSideToMove turns the final pointer into
// a count.
template <Color Us>
MoveListEntry* emitCaptures(const Board& board, MoveListEntry* list) {
    using G = PawnGeometry<Us>;
    const Bitboard enemy = board.colorOccupancy[G::THEM];
    const Bitboard empty = ~board.occupied();
    const Bitboard pawns = board.pieces(Us, PAWN);

    // The pawn captures are split by destination rank, so one that reaches the last rank is
    // written as a queen promotion and never as a plain pawn move.
    const Bitboard towardH = pawnCapturesTowardH<Us>(pawns) & enemy;
    list = emitPawnMoves<G::CAPTURE_TOWARD_H, QUEEN>(list, towardH & G::LAST_RANK);
    list = emitPawnMoves<G::CAPTURE_TOWARD_H>(list, towardH & ~G::LAST_RANK);
    const Bitboard towardA = pawnCapturesTowardA<Us>(pawns) & enemy;
    list = emitPawnMoves<G::CAPTURE_TOWARD_A, QUEEN>(list, towardA & G::LAST_RANK);
    list = emitPawnMoves<G::CAPTURE_TOWARD_A>(list, towardA & ~G::LAST_RANK);
    // These pushes capture nothing but belong here, since emitNonCaptures writes only the rook,
    // bishop and knight promotions.
    list = emitPawnMoves<G::PUSH, QUEEN>(list, pawnSinglePushes<Us>(pawns, empty) & G::LAST_RANK);

    // The en-passant destination is an empty square, so the enemy masks above cannot find this
    // capture. Two pawns may both attack it, hence the loop.
    Bitboard enPassant = enPassantCapturers<Us>(board);
    while (enPassant) {
        (list++)->move =
            makeMove(popLowestSquare(enPassant), board.enPassantTarget, NO_TYPE, EN_PASSANT_FLAG);
    }

    return emitPieceMoves<Us, KNIGHT, BISHOP, ROOK, QUEEN, KING>(board, list, enemy);
}

template <Color Us>
MoveListEntry* emitNonCaptures(const Board& board, MoveListEntry* list) {
    using G = PawnGeometry<Us>;
    const Bitboard enemy = board.colorOccupancy[G::THEM];
    const Bitboard empty = ~board.occupied();
    const Bitboard pawns = board.pieces(Us, PAWN);

    // Completes the promotions begun in emitCaptures. A white pawn on b7 with b8 empty and enemies
    // on a8 and c8 gives three queen promotions there and nine moves here.
    list = emitPawnMoves<G::CAPTURE_TOWARD_H, ROOK, BISHOP, KNIGHT>(
        list, pawnCapturesTowardH<Us>(pawns) & enemy & G::LAST_RANK);
    list = emitPawnMoves<G::CAPTURE_TOWARD_A, ROOK, BISHOP, KNIGHT>(
        list, pawnCapturesTowardA<Us>(pawns) & enemy & G::LAST_RANK);
    const Bitboard pushes = pawnSinglePushes<Us>(pawns, empty);
    list = emitPawnMoves<G::PUSH, ROOK, BISHOP, KNIGHT>(list, pushes & G::LAST_RANK);
    list = emitPawnMoves<G::PUSH>(list, pushes & ~G::LAST_RANK);
    // The shift is two pushes, so White's origin is the destination minus 16. No last-rank filter
    // is needed, as a double push from the start rank ends in mid-board.
    list = emitPawnMoves<2 * G::PUSH>(list, pawnDoublePushes<Us>(pawns, empty));

    list = emitPieceMoves<Us, KNIGHT, BISHOP, ROOK, QUEEN, KING>(board, list, empty);

    for (const bool kingSide : {true, false}) {
        const Move castling = castlingMove(board, Us, kingSide);
        if (castling != NO_MOVE) (list++)->move = castling;
    }
    return list;
}

}  // namespace

int generateCaptures(const Board& board, MoveListEntry* list) {
    return countEmittedForSideToMove<emitCaptures<WHITE>, emitCaptures<BLACK>>(board, list);
}

int generateNonCaptures(const Board& board, MoveListEntry* list) {
    return countEmittedForSideToMove<emitNonCaptures<WHITE>, emitNonCaptures<BLACK>>(board, list);
}

int generateLegalMoves(const Board& board, MoveListEntry* list) {
    // The evasions are already legal, so they skip the filter below.
    if (board.inCheck()) return generateEvasions(board, list);

    int count = generateCaptures(board, list);
    // A generator writes from the start of the array it is given, so the offset appends the quiet
    // moves behind the captures instead of overwriting them.
    count += generateNonCaptures(board, list + count);
    const Bitboard pinned = board.pinnedOf(board.toMove);
    // An illegal move is replaced by the last one, which is then tested in its slot.
    for (int i = 0; i < count;) {
        if (board.isLegalPseudo(list[i].move, pinned)) {
            ++i;
        } else {
            // Filling the gap from the end avoids shifting the list but gives up the generators'
            // order.
            list[i] = list[--count];
        }
    }
    return count;
}
