// The per-move rules of the search: how far a move is extended, whether a
// quiet move may be pruned at a shallow node, whether a null-move threat
// follows from the move that was reduced, and the principal-variation copy.
#include "board/bitboard.h"
#include "movegen/history.h"
#include "search/search.h"
#include "search/search_params.h"

namespace {

// An extension never exceeds one ply, whatever the options sum to.
constexpr Depth MAX_EXTENSION = ONE_PLY;
// Extra depth units for a capture of a piece that does not lose material at a PV node.
constexpr Depth PV_CAPTURE_EXTENSION = 1;
// Capturing this much (a rook or a queen) can leave a pawn ending.
constexpr Value PAWN_ENDGAME_CAPTURE_MIN = 1272;

bool isSlider(Piece piece) {
    const PieceType type = typeOf(piece);
    return type == BISHOP || type == ROOK || type == QUEEN;
}

// Attacks from s along the lines a slider of this kind moves on.
Bitboard sliderAttacksOf(Piece slider, Square s, Bitboard occupied) {
    switch (typeOf(slider)) {
    case BISHOP: return bishopAttacks(s, occupied);
    case ROOK: return rookAttacks(s, occupied);
    default: return queenAttacks(s, occupied);
    }
}

bool isStrictlyBetween(Square s, Square a, Square b) { return BETWEEN_MASK[a][b] & SQUARE_BIT[s]; }

bool isPawnOfSideToMove(const Board& board, Square s) {
    return board.pieceOn(s) == makePiece(board.toMove, PAWN);
}

bool noEnemyPawnAhead(const Board& board, Square s) {
    const Color us = board.toMove;
    return !(PASSED_PAWN_MASK[us][s] & board.pieces(opponent(us), PAWN));
}

}  // namespace

bool isPassedPawnPush(const Board& board, Move move) {
    return isPawnOfSideToMove(board, moveFrom(move)) && noEnemyPawnAhead(board, moveTo(move));
}

Depth moveExtension(const SearchParameters& params, const Board& board, Move move, bool pvNode,
                    bool givesCheck, bool singleReply, bool mateThreat) {
    const int n = pvNode ? 1 : 0;
    const Square to = moveTo(move);
    Depth extension = 0;

    if (givesCheck) extension += params.checkExtension[n];
    if (singleReply) extension += params.singleReplyExtension[n];
    if (isPawnOfSideToMove(board, moveFrom(move))) {
        if (RELATIVE_RANK_MASK[board.toMove][RANK_7] & SQUARE_BIT[to])
            extension += params.pawnPush7thExtension[n];
        if (noEnemyPawnAhead(board, to)) extension += params.passedPawnExtension[n];
    }
    if (mateThreat) extension += params.mateThreatExtension[n];

    // Taking the last piece on the board leaves a pawn ending. Castling, written
    // as the king taking its own rook, takes nothing.
    const Value captured = contentValueMg(board.pieceOn(to));
    if (captured >= PAWN_ENDGAME_CAPTURE_MIN &&
        captured == board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK] && !isPromotion(move) &&
        !isCastling(move))
        extension += params.pawnEndgameExtension[n];

    // An en-passant capture (empty destination) counts as a capture of a non-pawn here.
    if (pvNode && board.isCaptureMove(move) && typeOf(board.pieceOn(to)) != PAWN && board.seeValue(move) >= 0)
        extension += PV_CAPTURE_EXTENSION;

    return extension < MAX_EXTENSION ? extension : MAX_EXTENSION;
}

bool okToPruneMove(const HistoryTable& history, const Board& board, Move move, Move threat, Depth depth) {
    if (isCastling(move)) return false;

    if (threat != NO_MOVE) {
        const Square threatFrom = moveFrom(threat);
        const Square threatTo = moveTo(threat);
        // The threatened piece moving away.
        if (moveFrom(move) == threatTo) return false;
        // Defending the target of a threat that is not a profitable capture.
        if (contentValueMg(board.pieceOn(threatFrom)) >= contentValueMg(board.pieceOn(threatTo)) &&
            board.moveAttacksSquare(move, threatTo))
            return false;
    }

    if (!history.saysPrune(board.pieceOn(moveFrom(move)), move, depth)) return false;

    // Blocking a sliding threat is worth searching unless the blocker is simply lost.
    if (threat != NO_MOVE && isSlider(board.pieceOn(moveFrom(threat))) &&
        isStrictlyBetween(moveTo(move), moveFrom(threat), moveTo(threat)))
        return board.seeValue(move) < 0;
    return true;
}

bool isThreatConnected(const Board& board, Move threat, Move reducedMove) {
    const Square threatFrom = moveFrom(threat);
    const Square threatTo = moveTo(threat);
    const Square reducedFrom = moveFrom(reducedMove);
    const Square reducedTo = moveTo(reducedMove);

    // The same piece moves again.
    if (threatFrom == reducedTo) return true;
    // The threat goes to the square the reduced move left.
    if (threatTo == reducedFrom) return true;
    // The threat slides through the square the reduced move left.
    if (isSlider(board.pieceOn(threatFrom)) && isStrictlyBetween(reducedFrom, threatFrom, threatTo))
        return true;
    // The moved piece protects the threat's destination.
    if (board.pieceOnAttacks(reducedTo, threatTo)) return true;

    // The threatening piece stands in front of the moved slider on its line to our king.
    const Piece moved = board.pieceOn(reducedTo);
    const Square king = board.kingSquareOf[board.toMove];
    if (isSlider(moved) && isStrictlyBetween(threatFrom, reducedTo, king)) {
        const Bitboard uncovered = board.occupied() & ~SQUARE_BIT[threatFrom];
        if (sliderAttacksOf(moved, king, uncovered) & SQUARE_BIT[reducedTo]) return true;
    }
    return false;
}

void updatePv(SearchFrame* stack, int ply) {
    SearchFrame& frame = stack[ply];
    const SearchFrame& child = stack[ply + 1];
    frame.pv[ply] = frame.currentMove;
    for (int i = ply + 1; i < MAX_PLY; ++i) {
        frame.pv[i] = child.pv[i];
        if (child.pv[i] == NO_MOVE) break;
    }
}
