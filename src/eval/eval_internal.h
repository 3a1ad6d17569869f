// The steps of the static evaluation that live in their own files, and the
// small per-colour helpers they share. Private to the evaluation: every step
// adds to the context's white-minus-black sums and reads what earlier steps
// left there (attack maps, the material and pawn records).
#pragma once

#include "board/bitboard.h"
#include "board/board.h"
#include "board/types.h"
#include "eval/evaluate.h"
#include "eval/weights.h"

namespace evalterms {

// +1 for white, -1 for black: a colour's terms enter the sums with this sign.
template <Color Us>
constexpr int SIGN = Us == WHITE ? 1 : -1;

// The square as Us sees it: itself for white, rank-mirrored for black.
template <Color Us>
constexpr Square relativeSquare(Square s) {
    return Us == WHITE ? s : mirrorSquare(s);
}

// Rank index 0..7 counted from Us's first rank.
template <Color Us>
constexpr Rank relativeRank(Square s) {
    return rankOf(relativeSquare<Us>(s));
}

// One rank towards the opponent's side.
template <Color Us>
constexpr Bitboard shiftForward(Bitboard b) {
    return Us == WHITE ? b << 8 : b >> 8;
}

// One rank towards Us's own side.
template <Color Us>
constexpr Bitboard shiftBackward(Bitboard b) {
    return Us == WHITE ? b >> 8 : b << 8;
}

// Squares Us's pawns attack, without wrapping across the a/h edge.
template <Color Us>
constexpr Bitboard pawnAttackSet(Bitboard pawns) {
    const Bitboard advanced = shiftForward<Us>(pawns);
    return ((advanced & ~FILE_MASK[FILE_A]) >> 1) | ((advanced & ~FILE_MASK[FILE_H]) << 1);
}

// value * weight / 256, truncated toward zero like every weighting here.
constexpr int applyWeight(int value, int weight) { return value * weight / WEIGHT_ONE; }

// Attack sets, mobility, outposts and the rook, queen and bishop placement
// terms of both colours; fills attackMap[c][KNIGHT..QUEEN] and [c][0].
void evaluatePieces(const Board& board, EvalContext& context);

// Pawn shelter and king danger of both kings; needs the complete attack maps.
void evaluateKingSafety(const Board& board, EvalContext& context);

// Passed pawns of both colours and the race of unstoppable pawns in pawn
// endings; needs the complete attack maps.
void evaluatePassedPawns(const Board& board, EvalContext& context);

}  // namespace evalterms

// Space term of colour c: safe squares in its central zone behind its pawns.
// Needs the attack maps of both colours in the context.
void addSpaceTerm(const Board& board, Color c, EvalContext& context);
