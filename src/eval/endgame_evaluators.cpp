// Evaluators: rules whose value replaces the whole evaluation for one
// material configuration. Each computes a value v for the stronger side and
// hands it back from the side to move's point of view.
#include "board/bitboard.h"
#include "eval/endgame.h"
#include "eval/endgame_frame.h"
#include "eval/endgame_tables.h"

using endgame::firstPiece;
using endgame::framedByFirstPawn;
using endgame::pawnFrameKpkWin;
using endgame::PawnFrameSquares;
using endgame::sideFrame;
using endgame::sideToMoveBonus;

namespace {

// Added to positions the stronger side wins by force, so that they rank above
// any ordinary material advantage.
constexpr Value KNOWN_WIN = 15000;
// King and pawn against king, won according to the bitbase; the pawn's rank is added.
constexpr Value KPK_WIN = KNOWN_WIN + PIECE_VALUE_EG[PAWN];
// A rook that wins against a lone pawn is worth its endgame value, less the
// time its king needs to reach the pawn.
constexpr Value ROOK_BEATS_PAWN = PIECE_VALUE_EG[ROOK];
// Rook against pawn when the weaker king shelters the pawn: per step of the
// stronger king's approach, and the base of the undecided case.
constexpr Value ROOK_VS_PAWN_STEP = 8;
constexpr int ROOK_VS_PAWN_REACH = 10;
constexpr Value ROOK_VS_PAWN_BASE = 200;
constexpr Value ROOK_VS_KNIGHT_BONUS = 10;
constexpr Value QUEEN_VS_ROOK_BASE = PIECE_VALUE_EG[QUEEN] - PIECE_VALUE_EG[ROOK];
constexpr Value BISHOP_PAIR_VS_KNIGHT_BASE = PIECE_VALUE_EG[BISHOP];
constexpr Value BISHOP_PAIR_VS_KNIGHT_DISTANCE = 32;
constexpr Value BISHOP_PAIR_VS_KNIGHT_CRAMP = 8;
constexpr int KNIGHT_MAX_REACH = 8;
constexpr int LIGHT_SHADE = 1;
constexpr int MIRROR_FILES = 7;
// Squares below this lie on the stronger side's ranks 1 to 3; from it on, on ranks 4 to 8.
constexpr Square FOURTH_RANK_START = 24;

Value fromSideToMove(const Board& board, Color strongSide, Value value) {
    return board.toMove == strongSide ? value : -value;
}

}  // namespace

// Bare king against enough material to mate: push the king to the edge and
// bring the stronger king close.
Value MatingMaterialEvaluator::apply(const Board& board) const {
    const Square strongKing = board.kingSquareOf[strongSide];
    const Square weakKing = board.kingSquareOf[weakSide];
    Value value = EDGE_PUSH[weakKing] + PIECE_VALUE_EG[PAWN] * board.pieceTally[strongSide][PAWN] +
                  board.pieceMaterial[strongSide] + KING_PROXIMITY[chebyshevDistance(strongKing, weakKing)];
    if (board.pieceTally[strongSide][QUEEN] > 0 || board.pieceTally[strongSide][ROOK] > 0 ||
        board.pieceTally[strongSide][BISHOP] >= 2)
        value += KNOWN_WIN;
    return fromSideToMove(board, strongSide, value);
}

// King, bishop and knight against king: the mate is forced into a corner of
// the bishop's colour, so the king is driven there.
Value BishopKnightMateEvaluator::apply(const Board& board) const {
    const int frame = squareShade(firstPiece(board, strongSide, BISHOP)) == LIGHT_SHADE ? MIRROR_FILES : 0;
    const Square strongKing = board.kingSquareOf[strongSide] ^ frame;
    const Square weakKing = board.kingSquareOf[weakSide] ^ frame;
    const Value value =
        KNOWN_WIN + KING_PROXIMITY[chebyshevDistance(strongKing, weakKing)] + BN_CORNER[weakKing];
    return fromSideToMove(board, strongSide, value);
}

// King and pawn against king: exact, from the bitbase.
Value PawnVsKingEvaluator::apply(const Board& board) const {
    const PawnFrameSquares squares = framedByFirstPawn(board, strongSide);
    if (!pawnFrameKpkWin(squares, board.toMove == strongSide)) return VALUE_DRAW;
    return fromSideToMove(board, strongSide, KPK_WIN + rankOf(squares.pawn));
}

// King and rook against king and pawn. Seen from the stronger side, the
// weaker pawn runs down the board.
Value RookVsPawnEvaluator::apply(const Board& board) const {
    const int frame = sideFrame(strongSide);
    const Square strongKing = board.kingSquareOf[strongSide] ^ frame;
    const Square weakKing = board.kingSquareOf[weakSide] ^ frame;
    const Square rook = firstPiece(board, strongSide, ROOK) ^ frame;
    const Square pawn = firstPiece(board, weakSide, PAWN) ^ frame;
    const Square stopSquare = pawn - 8;
    const int strongToMove = sideToMoveBonus(board, strongSide);
    const int strongKingToPawn = chebyshevDistance(strongKing, pawn);

    // The rook wins where the stronger king blocks the pawn's path, or where the
    // weaker king is too far away to support its pawn.
    const bool strongKingBlocks = fileOf(strongKing) == fileOf(pawn) && strongKing < pawn;
    const bool weakKingTooFar =
        chebyshevDistance(weakKing, pawn) - (1 - strongToMove) >= 3 && chebyshevDistance(weakKing, rook) >= 3;
    Value value;
    if (strongKingBlocks || weakKingTooFar) {
        value = ROOK_BEATS_PAWN - strongKingToPawn;
    } else if (weakKing < FOURTH_RANK_START && chebyshevDistance(weakKing, pawn) == 1 &&
               strongKing >= FOURTH_RANK_START && strongKingToPawn - strongToMove >= 3) {
        // An advanced pawn escorted by its king against a distant stronger king.
        value = ROOK_VS_PAWN_STEP * (ROOK_VS_PAWN_REACH - strongKingToPawn);
    } else {
        value =
            ROOK_VS_PAWN_BASE + ROOK_VS_PAWN_STEP * (rankOf(pawn) + chebyshevDistance(weakKing, stopSquare) -
                                                     chebyshevDistance(strongKing, stopSquare));
    }
    return fromSideToMove(board, strongSide, value);
}

// King and rook against king and bishop: usually a draw; only the edge counts.
Value RookVsBishopEvaluator::apply(const Board& board) const {
    return fromSideToMove(board, strongSide, EDGE_PUSH[board.kingSquareOf[weakSide]]);
}

// King and rook against king and knight: better chances when the knight
// strays from its king.
Value RookVsKnightEvaluator::apply(const Board& board) const {
    const Square weakKing = board.kingSquareOf[weakSide];
    const Square knight = firstPiece(board, weakSide, KNIGHT);
    const Value value =
        EDGE_PUSH[weakKing] + ROOK_VS_KNIGHT_BONUS + KNIGHT_SEPARATION[chebyshevDistance(weakKing, knight)];
    return fromSideToMove(board, strongSide, value);
}

// King and queen against king and rook.
Value QueenVsRookEvaluator::apply(const Board& board) const {
    const Square strongKing = board.kingSquareOf[strongSide];
    const Square weakKing = board.kingSquareOf[weakSide];
    const Value value =
        EDGE_PUSH[weakKing] + QUEEN_VS_ROOK_BASE + KING_PROXIMITY[chebyshevDistance(strongKing, weakKing)];
    return fromSideToMove(board, strongSide, value);
}

// Two bishops against a knight: the knight is weak far from its king and in
// a cramped spot.
Value BishopPairVsKnightEvaluator::apply(const Board& board) const {
    const Square strongKing = board.kingSquareOf[strongSide];
    const Square weakKing = board.kingSquareOf[weakSide];
    const Square knight = firstPiece(board, weakSide, KNIGHT);
    const int knightReach = countBits(STEP_ATTACKS[WHITE_KNIGHT][knight]);
    const Value value = BISHOP_PAIR_VS_KNIGHT_BASE +
                        BISHOP_PAIR_VS_KNIGHT_DISTANCE * chebyshevDistance(weakKing, knight) +
                        KING_PROXIMITY[chebyshevDistance(strongKing, weakKing)] +
                        BISHOP_PAIR_VS_KNIGHT_CRAMP * (KNIGHT_MAX_REACH - knightReach);
    return fromSideToMove(board, strongSide, value);
}

// No pawns, rooks or queens and at most two minor pieces a side: no win.
Value MinorsDrawEvaluator::apply(const Board&) const { return VALUE_DRAW; }
