// Passed pawns: a bonus growing with the pawn's advance, shaped by the kings'
// distances to its path, by who controls the squares in front of it and by
// neighbouring pawns. In pawn endings a pawn the enemy king cannot catch marks
// its side, and the side that queens first gets a large endgame bonus.
#include <algorithm>

#include "board/bitboard.h"
#include "eval/eval_internal.h"

namespace evalterms {

namespace {

// Middle-game bonus per unit of advance.
constexpr int MG_BONUS_PER_ADVANCE = 20;
// Endgame base bonus per (ranks advanced beyond the second, squared, plus one).
constexpr int EG_BASE_PER_RANK = 10;
// Weights of the distances to the square in front: enemy king, own king, and
// the own king to the square after that.
constexpr int ENEMY_KING_DISTANCE_WEIGHT = 6;
constexpr int OWN_KING_DISTANCE_WEIGHT = 3;

// Free-path bonuses per unit of advance, from a path nobody contests and we
// cover entirely down to a path we cannot fully cover.
constexpr int FREE_PATH_COVERED = 17;
constexpr int FREE_PATH_UNCONTESTED = 15;
constexpr int FREE_PATH_CONTESTED_COVERED = 13;
constexpr int FREE_PATH_CONTESTED = 8;
constexpr int BLOCKED_PATH_COVERED = 6;

constexpr int SUPPORTED_BY_NEIGHBOUR = 20;  // per rank advanced, own pawn beside it
constexpr int DEFENDED_BY_PAWN = 12;        // per rank advanced, own pawn behind it diagonally

// Unstoppable pawn: the bonus for queening first, less so much per move to go.
constexpr int UNSTOPPABLE_BONUS = 1280;
constexpr int UNSTOPPABLE_PER_MOVE = 64;
constexpr int NO_RACE = 100;
// Race lead, in half-moves, the first side needs to count as queening first.
constexpr int RACE_MARGIN = 2;

constexpr Value LONE_KNIGHT_MATERIAL = 818;
constexpr Rank PROMOTION_RANK = RANK_8;

struct PawnRace {
    bool unstoppable[2] = {false, false};   // [colour]
    int movesToGo[2] = {NO_RACE, NO_RACE};  // [colour]: of its fastest unstoppable pawn
};

// How far the pawn's path is ours: blocked or not, contested or not, covered or not.
template <Color Us>
int freePathBonus(const Board& board, const EvalContext& context, Square s, Bitboard path, int advance) {
    constexpr Color Them = opponent(Us);
    const Bitboard covered = path & context.attackMap[Us][0];
    // A rook or queen behind the pawn that sees it contests its whole path.
    const Bitboard heavyAttackers = context.attackMap[Them][ROOK] | context.attackMap[Them][QUEEN];
    const Bitboard behind = RANKS_AHEAD_MASK[Them][rankOf(s)] & FILE_MASK[fileOf(s)];
    const bool heavyPieceBehind =
        (heavyAttackers & SQUARE_BIT[s]) && (behind & (board.pieces(Them, ROOK) | board.pieces(Them, QUEEN)));
    const Bitboard contested = heavyPieceBehind ? path : path & context.attackMap[Them][0];
    const Bitboard blockers = path & board.colorOccupancy[Them];

    int bonus = 0;
    if (!blockers) {
        if (!contested)
            bonus = advance * (covered == path ? FREE_PATH_COVERED : FREE_PATH_UNCONTESTED);
        else
            bonus =
                advance * ((contested & ~covered) == 0 ? FREE_PATH_CONTESTED_COVERED : FREE_PATH_CONTESTED);
    } else if (((blockers | contested) & ~covered) == 0) {
        bonus = advance * BLOCKED_PATH_COVERED;
    }
    if (!(path & board.colorOccupancy[Us])) bonus += advance;
    return bonus;
}

template <Color Us>
void evaluatePassersOf(const Board& board, EvalContext& context, PawnRace& race) {
    constexpr Color Them = opponent(Us);
    constexpr int push = Us == WHITE ? 8 : -8;
    const Square ownKing = board.kingSquareOf[Us];
    const Square theirKing = board.kingSquareOf[Them];
    const Bitboard ownPawns = board.pieces(Us, PAWN);
    const bool pawnEnding = board.pieceMaterial[Them] == 0;
    const EvalWeights& weights = context.settings->weights;

    Bitboard passers = context.pawnEntry->passers & ownPawns;
    while (passers) {
        const Square s = popLowestSquare(passers);
        const int ranksUp = relativeRank<Us>(s);  // 1 on the pawn's second rank, 6 on its seventh
        const int beyondSecond = ranksUp - 1;
        const int advance = std::max(0, (ranksUp - 1) * (ranksUp - 2));
        const Square front = s + push;
        // One rank beyond the board for a pawn on its seventh rank: only its
        // rank and file numbers are used.
        const Square twoAhead = s + 2 * push;

        int eg = EG_BASE_PER_RANK * (beyondSecond * beyondSecond + 1) +
                 advance * (ENEMY_KING_DISTANCE_WEIGHT * chebyshevDistance(theirKing, front) -
                            OWN_KING_DISTANCE_WEIGHT * chebyshevDistance(ownKing, front) -
                            chebyshevDistance(ownKing, twoAhead));

        const Bitboard path = RANKS_AHEAD_MASK[Us][rankOf(s)] & FILE_MASK[fileOf(s)];
        if (board.pieceOn(front) == BLANK) eg += freePathBonus<Us>(board, context, s, path, advance);

        if (ownPawns & ADJACENT_FILES_MASK[fileOf(s)] & RANK_MASK[rankOf(s)])
            eg += SUPPORTED_BY_NEIGHBOUR * beyondSecond;
        else if (STEP_ATTACKS[makePiece(Them, PAWN)][s] & ownPawns)
            eg += DEFENDED_BY_PAWN * beyondSecond;

        // Pawn ending: can the enemy king still catch the pawn?
        if (pawnEnding) {
            const Square queening = relativeSquare<Us>(makeSquare(fileOf(s), PROMOTION_RANK));
            const int lead = chebyshevDistance(s, queening) - chebyshevDistance(theirKing, queening) +
                             (board.toMove == Us ? 0 : 1);
            if (lead < 0) {
                const int obstacles = countBits(path & board.occupied());
                if (lead + obstacles < 0) {
                    race.unstoppable[Us] = true;
                    race.movesToGo[Us] = std::min(race.movesToGo[Us], obstacles + PROMOTION_RANK - ranksUp);
                }
            }
        }

        // Rook pawns: a lone knight cannot stop them, rooks and queens stop them well.
        if (fileOf(s) == 0 || fileOf(s) == 7) {
            if (board.pieceMaterial[Them] == LONE_KNIGHT_MATERIAL && board.pieceTally[Them][KNIGHT] == 1)
                eg += eg / 4;
            else if (board.pieces(Them, ROOK) | board.pieces(Them, QUEEN))
                eg -= eg / 4;
        }

        context.mgTotal += applyWeight(SIGN<Us> * MG_BONUS_PER_ADVANCE * advance, weights.passedPawnMgWeight);
        context.egTotal += applyWeight(SIGN<Us> * eg, weights.passedPawnEgWeight);
    }
}

int unstoppableBonus(int movesToGo) { return UNSTOPPABLE_BONUS - UNSTOPPABLE_PER_MOVE * movesToGo; }

// The side whose unstoppable pawn queens first, if only one has one or one is
// clearly faster. Counted in half-moves, the side to move one ahead.
void scorePawnRace(const Board& board, EvalContext& context, const PawnRace& race) {
    if (race.unstoppable[WHITE] && !race.unstoppable[BLACK]) {
        context.egTotal += unstoppableBonus(race.movesToGo[WHITE]);
    } else if (race.unstoppable[BLACK] && !race.unstoppable[WHITE]) {
        context.egTotal -= unstoppableBonus(race.movesToGo[BLACK]);
    } else if (race.unstoppable[WHITE] && race.unstoppable[BLACK]) {
        int halfMoves[2] = {2 * race.movesToGo[WHITE], 2 * race.movesToGo[BLACK]};
        --halfMoves[board.toMove];
        if (halfMoves[WHITE] < halfMoves[BLACK] - RACE_MARGIN)
            context.egTotal += unstoppableBonus(halfMoves[WHITE] / 2);
        else if (halfMoves[BLACK] < halfMoves[WHITE] - RACE_MARGIN)
            context.egTotal -= unstoppableBonus(halfMoves[BLACK] / 2);
    }
}

}  // namespace

void evaluatePassedPawns(const Board& board, EvalContext& context) {
    if (!context.pawnEntry->passers) return;
    PawnRace race;
    evaluatePassersOf<WHITE>(board, context, race);
    evaluatePassersOf<BLACK>(board, context, race);
    scorePawnRace(board, context, race);
}

}  // namespace evalterms
