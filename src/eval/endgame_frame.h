// Geometry shared by the endgame rules. Most rules are written for one
// orientation: the stronger side plays up the board and, where a pawn decides
// the shape, that pawn stands on files a-d. A frame is the XOR mask that maps
// real squares into that orientation (56 mirrors the ranks, 7 the files).
#pragma once

#include "board/board.h"
#include "board/types.h"
#include "eval/kpk.h"

namespace endgame {

// Mask that turns the board so that `side` plays up the board.
constexpr int sideFrame(Color side) { return side == BLACK ? 56 : 0; }

// Mask that also brings the pawn on `pawnSquare` to files a-d.
constexpr int pawnFrame(Color side, Square pawnSquare) {
    return sideFrame(side) | (fileOf(pawnSquare) >= 4 ? 7 : 0);
}

// Rank index 0..7 of a square counted from `side`'s first rank.
constexpr Rank relativeRank(Color side, Square s) { return rankOf(s ^ sideFrame(side)); }

// 1 when `side` is to move, else 0.
inline int sideToMoveBonus(const Board& board, Color side) { return board.toMove == side ? 1 : 0; }

inline Square firstPiece(const Board& board, Color side, PieceType type) {
    return board.pieceSquares[side][type][0];
}

// The stronger side's first pawn and both kings, in that pawn's frame.
struct PawnFrameSquares {
    Square strongKing;
    Square weakKing;
    Square pawn;
};

inline PawnFrameSquares framedByFirstPawn(const Board& board, Color strongSide) {
    const Square pawnSquare = firstPiece(board, strongSide, PAWN);
    const int frame = pawnFrame(strongSide, pawnSquare);
    return {board.kingSquareOf[strongSide] ^ frame, board.kingSquareOf[opponent(strongSide)] ^ frame,
            pawnSquare ^ frame};
}

// The bitbase verdict for king and pawn against king, taking only these three
// pieces into account. A pawn on the first or last rank (only an impossible
// set-up puts it there) lies outside the table and is never a win.
inline bool pawnFrameKpkWin(const PawnFrameSquares& squares, bool strongToMove) {
    constexpr Rank LOWEST_PAWN_RANK = RANK_2;
    constexpr Rank HIGHEST_PAWN_RANK = RANK_7;
    const Rank rank = rankOf(squares.pawn);
    return rank >= LOWEST_PAWN_RANK && rank <= HIGHEST_PAWN_RANK &&
           probeKpk(squares.strongKing, squares.pawn, squares.weakKing, strongToMove);
}

}  // namespace endgame
