// Space: the squares in a side's central zone that its pawns cover from
// behind and the enemy cannot contest, worth more the more minor pieces are
// on the board (the material record's space factor).
#include "board/bitboard.h"
#include "eval/eval_internal.h"

namespace {

using namespace evalterms;

// [colour]: files c-f of ranks 2-4 for white, ranks 5-7 for black.
constexpr Bitboard SPACE_ZONE[2] = {0x000000003C3C3C00ULL, 0x003C3C3C00000000ULL};

template <Color Us>
int spaceScore(const Board& board, const EvalContext& context) {
    constexpr Color Them = opponent(Us);
    const Bitboard ownPawns = board.pieces(Us, PAWN);
    const Bitboard contested = context.attackMap[Them][0] & ~context.attackMap[Us][0];
    const Bitboard safe = SPACE_ZONE[Us] & ~ownPawns & ~context.attackMap[Them][PAWN] & ~contested;

    // The pawns' squares and up to three squares behind each of them.
    Bitboard behind = ownPawns;
    behind |= shiftBackward<Us>(behind);
    behind |= shiftBackward<Us>(shiftBackward<Us>(behind));

    return (countBits(safe) + countBits(safe & behind)) * context.materialEntry->spaceFactor *
           context.settings->weights.spaceWeight / WEIGHT_ONE;
}

}  // namespace

void addSpaceTerm(const Board& board, Color c, EvalContext& context) {
    if (c == WHITE)
        context.mgTotal += spaceScore<WHITE>(board, context);
    else
        context.mgTotal -= spaceScore<BLACK>(board, context);
}
