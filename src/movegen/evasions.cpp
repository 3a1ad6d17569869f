// Replies to a check, all legal: king steps to safe squares, then (against a
// single checker) captures of the checker, interpositions on a slider's line
// and en-passant captures that take a checking pawn or block a slider's line,
// by pieces that are not pinned.
#include "board/bitboard.h"
#include "board/board.h"
#include "movegen/generator_parts.h"
#include "movegen/movegen.h"

using namespace movegen_parts;

namespace {

// Whether the king would be safe on `to`. Sliders are looked up with the king
// taken off the board, so stepping back along the checking line is refused.
template <Color Us>
bool kingSafeOn(const Board& board, Square to, Bitboard occupancyWithoutKing) {
    constexpr Color THEM = opponent(Us);
    const Bitboard queens = board.pieces(THEM, QUEEN);
    return !(board.pieces(THEM, PAWN) & STEP_ATTACKS[makePiece(Us, PAWN)][to]) &&
           !(board.pieces(THEM, KNIGHT) & STEP_ATTACKS[WHITE_KNIGHT][to]) &&
           !(board.pieces(THEM, KING) & STEP_ATTACKS[WHITE_KING][to]) &&
           !((board.pieces(THEM, BISHOP) | queens) & bishopAttacks(to, occupancyWithoutKing)) &&
           !((board.pieces(THEM, ROOK) | queens) & rookAttacks(to, occupancyWithoutKing));
}

template <Color Us>
MoveListEntry* emitKingEscapes(const Board& board, MoveListEntry* list) {
    const Square king = board.kingSquareOf[Us];
    const Bitboard withoutKing = board.occupied() & ~SQUARE_BIT[king];
    Bitboard targets = STEP_ATTACKS[WHITE_KING][king] & ~board.colorOccupancy[Us];
    while (targets) {
        const Square to = popLowestSquare(targets);
        if (kingSafeOn<Us>(board, to, withoutKing)) (list++)->move = makeMove(king, to);
    }
    return list;
}

// The four promotions of one pawn move, queen first.
inline MoveListEntry* emitEveryPromotion(MoveListEntry* list, Square from, Square to) {
    for (const PieceType promotion : {QUEEN, ROOK, BISHOP, KNIGHT}) {
        (list++)->move = makeMove(from, to, promotion);
    }
    return list;
}

// Moves of every capturer onto `to`, lowest origin first.
inline MoveListEntry* emitOntoSquare(MoveListEntry* list, Bitboard capturers, Square to) {
    while (capturers) (list++)->move = makeMove(popLowestSquare(capturers), to);
    return list;
}

template <Color Us>
MoveListEntry* emitCheckerCaptures(const Board& board, MoveListEntry* list, Square checker,
                                   Bitboard unpinned) {
    using G = PawnGeometry<Us>;
    const Bitboard queens = board.pieces(Us, QUEEN);

    Bitboard pawns = board.pieces(Us, PAWN) & unpinned & STEP_ATTACKS[G::THEIR_PAWN][checker];
    if (SQUARE_BIT[checker] & G::LAST_RANK) {
        while (pawns) list = emitEveryPromotion(list, popLowestSquare(pawns), checker);
    } else {
        list = emitOntoSquare(list, pawns, checker);
    }
    list = emitOntoSquare(list, board.pieces(Us, KNIGHT) & unpinned & STEP_ATTACKS[WHITE_KNIGHT][checker],
                          checker);
    list = emitOntoSquare(
        list, (board.pieces(Us, BISHOP) | queens) & unpinned & bishopAttacks(checker, board.occupied()),
        checker);
    return emitOntoSquare(
        list, (board.pieces(Us, ROOK) | queens) & unpinned & rookAttacks(checker, board.occupied()), checker);
}

template <Color Us>
MoveListEntry* emitInterpositions(const Board& board, MoveListEntry* list, Bitboard between,
                                  Bitboard pinned) {
    using G = PawnGeometry<Us>;
    const Bitboard empty = ~board.occupied();
    const Bitboard pawns = board.pieces(Us, PAWN) & ~pinned;

    Bitboard pushes = pawnSinglePushes<Us>(pawns, empty) & between;
    while (pushes) {
        const Square to = popLowestSquare(pushes);
        if (SQUARE_BIT[to] & G::LAST_RANK) {
            list = emitEveryPromotion(list, to - G::PUSH, to);
        } else {
            (list++)->move = makeMove(to - G::PUSH, to);
        }
    }
    list = emitPawnMoves<2 * G::PUSH>(list, pawnDoublePushes<Us>(pawns, empty) & between);

    return emitPieceMoves<Us, KNIGHT, BISHOP, ROOK, QUEEN>(board, list, between, ~pinned);
}

// The en-passant capture, when it takes the checking pawn (the one that has
// just made the double step) or lands on the checking slider's line. The
// latter happens only in set-up positions, but every legal reply is listed.
// Either way it is refused when, with both pawns lifted and the capturer on
// the target, a bishop, rook or queen reaches the king.
template <Color Us>
MoveListEntry* emitEnPassantEvasions(const Board& board, MoveListEntry* list, Square checker,
                                     Bitboard pinned) {
    using G = PawnGeometry<Us>;
    constexpr Color THEM = G::THEM;
    const Square target = board.enPassantTarget;
    Bitboard capturers = enPassantCapturers<Us>(board) & ~pinned;
    if (!capturers) return list;
    const Square king = board.kingSquareOf[Us];
    const Square victim = target - G::PUSH;
    const bool takesChecker = checker == victim;
    const bool blocksChecker = (BETWEEN_MASK[king][checker] & SQUARE_BIT[target]) != 0;
    if (!takesChecker && !blocksChecker) return list;

    const Bitboard enemyQueens = board.pieces(THEM, QUEEN);
    while (capturers) {
        const Square from = popLowestSquare(capturers);
        const Bitboard after =
            (board.occupied() & ~SQUARE_BIT[victim] & ~SQUARE_BIT[from]) | SQUARE_BIT[target];
        if (((board.pieces(THEM, BISHOP) | enemyQueens) & bishopAttacks(king, after)) ||
            ((board.pieces(THEM, ROOK) | enemyQueens) & rookAttacks(king, after))) {
            continue;
        }
        (list++)->move = makeMove(from, target, NO_TYPE, EN_PASSANT_FLAG);
    }
    return list;
}

template <Color Us>
MoveListEntry* emitEvasions(const Board& board, MoveListEntry* list) {
    list = emitKingEscapes<Us>(board, list);
    const Bitboard checkers = board.checkingPieces;
    // Against a double check only the king can move.
    if (moreThanOne(checkers)) return list;

    const Square checker = lowestSquare(checkers);
    const Bitboard pinned = board.pinnedOf(Us);
    list = emitCheckerCaptures<Us>(board, list, checker, ~pinned);
    const PieceType checkerType = typeOf(board.squareContent[checker]);
    if (checkerType == BISHOP || checkerType == ROOK || checkerType == QUEEN) {
        list = emitInterpositions<Us>(board, list, BETWEEN_MASK[board.kingSquareOf[Us]][checker], pinned);
    }
    return emitEnPassantEvasions<Us>(board, list, checker, pinned);
}

}  // namespace

int generateEvasions(const Board& board, MoveListEntry* list) {
    return countEmittedForSideToMove<emitEvasions<WHITE>, emitEvasions<BLACK>>(board, list);
}
