// Making and taking back moves. Every derived field (keys, counters, the
// piece-square pair, material, checkers) is updated incrementally; only the
// checkers after castling, promotion and en passant are recomputed in full.
// Piece lists: a removed piece's slot is filled by the list's last entry, a
// piece put back by an undo is appended, a moving piece keeps its slot. Move
// generation walks the lists in order, so this order is part of the behaviour.
#include <algorithm>

#include "board/bitboard.h"
#include "board/board.h"
#include "board/psq.h"

namespace {

constexpr int DOUBLE_STEP = 16;

// When the trail is full, its older half is dropped: repetition and
// fifty-move detection never look back further than 100 half-moves.
constexpr int TRAIL_KEPT_WHEN_FULL = KEY_TRAIL_SIZE / 2;
static_assert(TRAIL_KEPT_WHEN_FULL > 100);

ScorePair psqOf(const Board& board, Piece piece, Square s) {
    return {board.pieceSquareTables->mg[piece][s], board.pieceSquareTables->eg[piece][s]};
}

Key pieceKey(Color c, PieceType t, Square s) { return ZOBRIST_PIECE[c][t][s]; }

// Side-to-move term applied when the turn passes to `side`.
ScorePair turnStep(Color side) { return side == WHITE ? SIDE_TO_MOVE_STEP : -SIDE_TO_MOVE_STEP; }

void pushTrailKey(Board& board) {
    if (board.trailLength >= KEY_TRAIL_SIZE) {
        std::copy(board.keyTrail + KEY_TRAIL_SIZE - TRAIL_KEPT_WHEN_FULL, board.keyTrail + KEY_TRAIL_SIZE,
                  board.keyTrail);
        board.trailLength = TRAIL_KEPT_WHEN_FULL;
    }
    board.keyTrail[board.trailLength++] = board.positionKey;
}

// Placement changes: bitboards, square array and piece list together.

void removePiece(Board& board, Square s) {
    const Piece piece = board.squareContent[s];
    const Color c = colorOf(piece);
    const PieceType t = typeOf(piece);
    board.colorOccupancy[c] ^= SQUARE_BIT[s];
    board.typeOccupancy[t] ^= SQUARE_BIT[s];
    board.typeOccupancy[0] ^= SQUARE_BIT[s];
    board.squareContent[s] = BLANK;
    const int slot = board.slotOfSquare[s];
    const Square last = board.pieceSquares[c][t][--board.pieceTally[c][t]];
    board.pieceSquares[c][t][slot] = last;
    board.slotOfSquare[last] = slot;
}

void relocatePiece(Board& board, Square from, Square to) {
    const Piece piece = board.squareContent[from];
    const Color c = colorOf(piece);
    const PieceType t = typeOf(piece);
    const Bitboard fromTo = SQUARE_BIT[from] | SQUARE_BIT[to];
    board.colorOccupancy[c] ^= fromTo;
    board.typeOccupancy[t] ^= fromTo;
    board.typeOccupancy[0] ^= fromTo;
    board.squareContent[from] = BLANK;
    board.squareContent[to] = piece;
    const int slot = board.slotOfSquare[from];
    board.slotOfSquare[to] = slot;
    board.pieceSquares[c][t][slot] = to;
    if (t == KING) board.kingSquareOf[c] = to;
}

// Takes the enemy piece off `s` with every derived field, as a capture does.
void captureOn(Board& board, Square s, RestoreInfo& info) {
    const Piece victim = board.squareContent[s];
    const Color them = colorOf(victim);
    const PieceType t = typeOf(victim);
    const Key key = pieceKey(them, t, s);
    board.positionKey ^= key;
    if (t == PAWN)
        board.pawnStructureKey ^= key;
    else
        board.pieceMaterial[them] -= PIECE_VALUE_MG[t];
    board.psqScore -= psqOf(board, victim, s);
    board.materialSignature ^= ZOBRIST_MATERIAL[them][t][board.pieceTally[them][t]];
    removePiece(board, s);
    info.capturedType = t;
    board.reversibleCount = 0;
}

// The position key and the piece-square score of a piece going from `from` to `to`.
void scorePieceMove(Board& board, Piece piece, Square from, Square to) {
    board.positionKey ^=
        pieceKey(colorOf(piece), typeOf(piece), from) ^ pieceKey(colorOf(piece), typeOf(piece), to);
    board.psqScore += psqOf(board, piece, to) - psqOf(board, piece, from);
}

void movePieceScored(Board& board, Square from, Square to) {
    scorePieceMove(board, board.squareContent[from], from, to);
    relocatePiece(board, from, to);
}

void clearEnPassant(Board& board) {
    if (board.enPassantTarget == NO_SQUARE) return;
    board.positionKey ^= ZOBRIST_EP[board.enPassantTarget];
    board.enPassantTarget = NO_SQUARE;
}

void updateCastlingRights(Board& board, int rightsLeft) {
    const int newRights = board.castlingFlags & rightsLeft;
    board.positionKey ^= ZOBRIST_CASTLE[board.castlingFlags] ^ ZOBRIST_CASTLE[newRights];
    board.castlingFlags = newRights;
}

void recomputeCheckers(Board& board, Color us) {
    const Square enemyKing = board.kingSquareOf[opponent(us)];
    board.checkingPieces = board.attackersOf(enemyKing) & board.colorOccupancy[us];
}

// The common end of castling, promotion and en passant: no en-passant target,
// only the castling rights in rightsLeft kept, the fifty-move count restarted
// and the checkers found in full.
void finishSpecialMove(Board& board, Color us, int rightsLeft) {
    clearEnPassant(board);
    updateCastlingRights(board, rightsLeft);
    board.reversibleCount = 0;
    recomputeCheckers(board, us);
}

// Checkers after a normal move of a piece of type t to `to`: the piece itself
// and, when it left a discovery line, the own sliders it uncovered.
Bitboard checkersAfterNormalMove(const Board& board, Color us, PieceType t, Square from, Square to,
                                 Bitboard discoverers) {
    const Square k = board.kingSquareOf[opponent(us)];
    const Bitboard occupancy = board.occupied();
    const Bitboard queens = board.pieces(us, QUEEN);
    const Bitboard rookLikes = board.pieces(us, ROOK) | queens;
    const Bitboard bishopLikes = board.pieces(us, BISHOP) | queens;
    Bitboard direct = 0;
    switch (t) {
    case PAWN: direct = STEP_ATTACKS[makePiece(opponent(us), PAWN)][k]; break;
    case KNIGHT: direct = STEP_ATTACKS[WHITE_KNIGHT][k]; break;
    case BISHOP: direct = bishopAttacks(k, occupancy); break;
    case ROOK: direct = rookAttacks(k, occupancy); break;
    case QUEEN: direct = queenAttacks(k, occupancy); break;
    default: break;
    }
    Bitboard checkers = direct & SQUARE_BIT[to];
    if (!(discoverers & SQUARE_BIT[from])) return checkers;
    // A slider that blocked one kind of line can only uncover the other kind.
    if (t != ROOK) checkers |= rookLikes & rookAttacks(k, occupancy);
    if (t != BISHOP) checkers |= bishopLikes & bishopAttacks(k, occupancy);
    return checkers;
}

// Puts the king from kingFrom on kingTo and the rook from rookFrom on rookTo.
// All four squares are cleared before either piece lands, so that Chess960
// castlings whose squares overlap come out right; both keep their list slots.
void placeCastlingPair(Board& board, Square kingFrom, Square rookFrom, Square kingTo, Square rookTo) {
    const Piece king = board.squareContent[kingFrom];
    const Piece rook = board.squareContent[rookFrom];
    const Color c = colorOf(king);
    const Bitboard kingPath = SQUARE_BIT[kingFrom] ^ SQUARE_BIT[kingTo];
    const Bitboard rookPath = SQUARE_BIT[rookFrom] ^ SQUARE_BIT[rookTo];
    board.typeOccupancy[KING] ^= kingPath;
    board.typeOccupancy[ROOK] ^= rookPath;
    board.colorOccupancy[c] ^= kingPath ^ rookPath;
    board.typeOccupancy[0] ^= kingPath ^ rookPath;
    const int kingSlot = board.slotOfSquare[kingFrom];
    const int rookSlot = board.slotOfSquare[rookFrom];
    board.squareContent[kingFrom] = BLANK;
    board.squareContent[rookFrom] = BLANK;
    board.squareContent[kingTo] = king;
    board.squareContent[rookTo] = rook;
    board.slotOfSquare[kingTo] = kingSlot;
    board.slotOfSquare[rookTo] = rookSlot;
    board.pieceSquares[c][KING][kingSlot] = kingTo;
    board.pieceSquares[c][ROOK][rookSlot] = rookTo;
    board.kingSquareOf[c] = kingTo;
}

void doNormalMove(Board& board, Move move, RestoreInfo& info, Bitboard discoverers) {
    const Color us = board.toMove;
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const PieceType t = typeOf(board.squareContent[from]);

    if (board.squareContent[to] != BLANK) captureOn(board, to, info);
    movePieceScored(board, from, to);
    clearEnPassant(board);
    if (t == PAWN) {
        const Square passed = (from + to) / 2;
        // Only a square an enemy pawn can capture onto becomes the target.
        if (absoluteValue(to - from) == DOUBLE_STEP &&
            (STEP_ATTACKS[makePiece(us, PAWN)][passed] & board.pieces(opponent(us), PAWN))) {
            board.enPassantTarget = passed;
            board.positionKey ^= ZOBRIST_EP[passed];
        }
        board.reversibleCount = 0;
        board.pawnStructureKey ^= pieceKey(us, PAWN, from) ^ pieceKey(us, PAWN, to);
    }
    updateCastlingRights(board, board.castleRightMask[from] & board.castleRightMask[to]);
    board.checkingPieces = checkersAfterNormalMove(board, us, t, from, to, discoverers);
}

void doCastling(Board& board, Move move) {
    const Color us = board.toMove;
    const Square kingFrom = moveFrom(move);
    const Square rookFrom = moveTo(move);
    const Square kingTo = castlingKingTarget(move);
    const Square rookTo = castlingRookTarget(move);

    placeCastlingPair(board, kingFrom, rookFrom, kingTo, rookTo);
    scorePieceMove(board, makePiece(us, KING), kingFrom, kingTo);
    scorePieceMove(board, makePiece(us, ROOK), rookFrom, rookTo);
    finishSpecialMove(board, us, board.castleRightMask[kingFrom]);
}

void doPromotion(Board& board, Move move, RestoreInfo& info) {
    const Color us = board.toMove;
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const PieceType promoted = movePromotion(move);
    const Piece pawn = makePiece(us, PAWN);
    const Piece newPiece = makePiece(us, promoted);

    if (board.squareContent[to] != BLANK) captureOn(board, to, info);
    board.materialSignature ^= ZOBRIST_MATERIAL[us][PAWN][board.pieceTally[us][PAWN]];
    removePiece(board, from);
    board.putPiece(newPiece, to);
    board.materialSignature ^= ZOBRIST_MATERIAL[us][promoted][board.pieceTally[us][promoted]];
    board.positionKey ^= pieceKey(us, PAWN, from) ^ pieceKey(us, promoted, to);
    board.pawnStructureKey ^= pieceKey(us, PAWN, from);
    board.psqScore += psqOf(board, newPiece, to) - psqOf(board, pawn, from);
    board.pieceMaterial[us] += PIECE_VALUE_MG[promoted];
    finishSpecialMove(board, us, board.castleRightMask[to]);
}

void doEnPassant(Board& board, Move move) {
    const Color us = board.toMove;
    const Color them = opponent(us);
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const Square victim = enPassantVictimSquare(move);

    board.materialSignature ^= ZOBRIST_MATERIAL[them][PAWN][board.pieceTally[them][PAWN]];
    removePiece(board, victim);
    relocatePiece(board, from, to);
    const Key pawnKeys = pieceKey(us, PAWN, from) ^ pieceKey(us, PAWN, to) ^ pieceKey(them, PAWN, victim);
    board.positionKey ^= pawnKeys;
    board.pawnStructureKey ^= pawnKeys;
    board.psqScore += psqOf(board, makePiece(us, PAWN), to) - psqOf(board, makePiece(us, PAWN), from) -
                      psqOf(board, makePiece(them, PAWN), victim);
    finishSpecialMove(board, us, ALL_CASTLING_RIGHTS);
}

// Puts a piece taken by a normal move or a promotion back on `s`.
void restoreCaptured(Board& board, Color them, PieceType t, Square s) {
    board.putPiece(makePiece(them, t), s);
    if (t != PAWN) board.pieceMaterial[them] += PIECE_VALUE_MG[t];
}

}  // namespace

void Board::doMove(Move move, RestoreInfo& info) { doMove(move, info, discoveryCandidatesOf(toMove)); }

void Board::doMove(Move move, RestoreInfo& info, Bitboard discoverers) {
    info.savedCastlingFlags = castlingFlags;
    info.savedEnPassant = enPassantTarget;
    info.savedCheckers = checkingPieces;
    info.savedPositionKey = positionKey;
    info.savedPawnKey = pawnStructureKey;
    info.savedMaterialSignature = materialSignature;
    info.savedReversibleCount = reversibleCount;
    info.capturedType = NO_TYPE;
    info.savedPsqScore = psqScore;
    pushTrailKey(*this);
    ++reversibleCount;

    if (isCastling(move))
        doCastling(*this, move);
    else if (isPromotion(move))
        doPromotion(*this, move, info);
    else if (isEnPassant(move))
        doEnPassant(*this, move);
    else
        doNormalMove(*this, move, info, discoverers);

    toMove = opponent(toMove);
    positionKey ^= ZOBRIST_SIDE;
    psqScore += turnStep(toMove);
}

void Board::undoMove(Move move, const RestoreInfo& info) {
    const Color us = opponent(toMove);
    const Color them = toMove;
    const Square from = moveFrom(move);
    const Square to = moveTo(move);

    --trailLength;
    toMove = us;
    castlingFlags = info.savedCastlingFlags;
    enPassantTarget = info.savedEnPassant;
    checkingPieces = info.savedCheckers;
    positionKey = info.savedPositionKey;
    pawnStructureKey = info.savedPawnKey;
    materialSignature = info.savedMaterialSignature;
    reversibleCount = info.savedReversibleCount;
    psqScore = info.savedPsqScore;

    if (isCastling(move)) {
        placeCastlingPair(*this, castlingKingTarget(move), castlingRookTarget(move), from, to);
    } else if (isPromotion(move)) {
        pieceMaterial[us] -= PIECE_VALUE_MG[movePromotion(move)];
        removePiece(*this, to);
        putPiece(makePiece(us, PAWN), from);
        if (info.capturedType != NO_TYPE) restoreCaptured(*this, them, info.capturedType, to);
    } else if (isEnPassant(move)) {
        relocatePiece(*this, to, from);
        putPiece(makePiece(them, PAWN), enPassantVictimSquare(move));
    } else {
        relocatePiece(*this, to, from);
        if (info.capturedType != NO_TYPE) restoreCaptured(*this, them, info.capturedType, to);
    }
}

void Board::doNullMove(RestoreInfo& info) {
    info.savedEnPassant = enPassantTarget;
    pushTrailKey(*this);
    toMove = opponent(toMove);
    clearEnPassant(*this);
    ++reversibleCount;
    positionKey ^= ZOBRIST_SIDE;
    psqScore += turnStep(toMove);
}

void Board::undoNullMove(const RestoreInfo& info) {
    enPassantTarget = info.savedEnPassant;
    if (enPassantTarget != NO_SQUARE) positionKey ^= ZOBRIST_EP[enPassantTarget];
    --reversibleCount;
    --trailLength;
    toMove = opponent(toMove);
    positionKey ^= ZOBRIST_SIDE;
    psqScore += turnStep(toMove);
}
