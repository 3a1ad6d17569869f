// King safety: the pawn shelter in front of each king, and, when the enemy
// has a queen and enough pieces near the king, a danger count of undefended
// squares, attackers, safe checks and queen contact checks, turned into a
// middle-game penalty by the king-danger curve.
#include <algorithm>

#include "board/bitboard.h"
#include "eval/eval_internal.h"
#include "eval/material.h"

namespace evalterms {

namespace {

// Shelter per own pawn one, two and three ranks in front of the king.
constexpr int SHELTER_BY_DISTANCE[3] = {64, 32, 16};
// Kings beyond this relative rank have no shelter.
constexpr Rank LAST_SHELTERED_RANK = RANK_4;
// Each SHELTER_PER_DANGER_UNIT of shelter takes one unit off the danger.
constexpr int SHELTER_PER_DANGER_UNIT = 32;

// The danger is counted only against this much enemy force.
constexpr int MIN_ASSAILANTS = 2;
constexpr Value MIN_ASSAILANT_MATERIAL = 3788;

constexpr int UNITS_PER_HIT_SQUARE = 3;
constexpr int ASSAILANT_PRODUCT_CAP = 25;  // units for count * weight, halved, at most
constexpr int MAX_DANGER_UNITS = KING_DANGER_UNITS - 1;

// Base danger units by the king's relative square, files a-h from relative rank 1 upwards.
// clang-format off
constexpr int KING_SQUARE_DANGER[64] = {
    2,  0,  2,  5,  5,  2,  0,  2,
    2,  2,  4,  8,  8,  4,  2,  2,
    7,  10, 12, 12, 12, 12, 10, 7,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    0,  0,  0,  0,  0,  0,  0,  0};
// clang-format on

constexpr Bitboard RANK_BYTE = 0xFF;

template <Color Us>
int pawnShelter(const Board& board, Square king) {
    if (relativeRank<Us>(king) > LAST_SHELTERED_RANK) return 0;
    const Bitboard shield = board.pieces(Us, PAWN) & FILE_AND_ADJACENT_MASK[fileOf(king)];
    int shelter = 0;
    for (int distance = 1; distance <= 3; ++distance) {
        const Rank rank = rankOf(king) + (Us == WHITE ? distance : -distance);
        shelter += SHELTER_BY_DISTANCE[distance - 1] * BYTE_POPCOUNT[(shield >> (8 * rank)) & RANK_BYTE];
    }
    return shelter;
}

// A queen move to a contact square that the king can neither take nor
// escape from. Later finds overwrite earlier ones.
template <Color Us>
void findMatingQueenMove(const Board& board, EvalContext& context, Bitboard contactChecks,
                         Bitboard supported) {
    constexpr Color Them = opponent(Us);
    const Square king = board.kingSquareOf[Us];
    const Bitboard occupied = board.occupied();
    const Bitboard withoutKing = occupied & SQUARE_CLEAR[king];
    const Bitboard freeKingSteps = context.attackMap[Us][KING] & ~board.colorOccupancy[Us] & ~supported;
    const Bitboard rookLikeDefenders = board.pieces(Us, ROOK) | board.pieces(Us, QUEEN);
    Bitboard pinned = 0;
    bool pinnedKnown = false;

    while (contactChecks) {
        const Square target = popLowestSquare(contactChecks);
        if (freeKingSteps & ~queenAttacks(target, withoutKing)) continue;
        for (int i = 0; i < board.pieceTally[Them][QUEEN]; ++i) {
            const Square queen = board.pieceSquares[Them][QUEEN][i];
            if (!(queenAttacks(queen, occupied) & SQUARE_BIT[target])) continue;
            if (!pinnedKnown) {
                pinned = board.pinnedOf(Them);
                pinnedKnown = true;
            }
            if (pinned & SQUARE_BIT[queen]) continue;
            // A rook or queen of ours behind the queen's path could take it.
            if (rookAttacks(target, occupied & SQUARE_CLEAR[queen]) & rookLikeDefenders) continue;
            context.matingMove[Them] = makeMove(queen, target);
        }
    }
}

// Danger units against Us's king from the pieces of the other colour.
template <Color Us>
int kingDangerUnits(const Board& board, EvalContext& context, int shelter) {
    constexpr Color Them = opponent(Us);
    const EvalWeights& weights = context.settings->weights;
    const Bitboard* ours = context.attackMap[Us];
    const Bitboard* theirs = context.attackMap[Them];
    const Square king = board.kingSquareOf[Us];

    // Squares next to the king that only the king defends.
    const Bitboard defended = ours[PAWN] | ours[KNIGHT] | ours[BISHOP] | ours[ROOK] | ours[QUEEN];
    const Bitboard undefended = ours[KING] & theirs[0] & ~defended;
    const int assailantProduct = context.assailantCount[Them] * context.assailantWeight[Them];
    int units = UNITS_PER_HIT_SQUARE * (countBits(undefended) + context.adjacentHits[Them]) +
                std::min(assailantProduct / 2, ASSAILANT_PRODUCT_CAP) +
                KING_SQUARE_DANGER[relativeSquare<Us>(king)] - shelter / SHELTER_PER_DANGER_UNIT;
    // Threats count double when the attacker is to move.
    const int moverFactor = board.toMove == Them ? 2 : 1;

    // Queen contact checks: the queen lands next to the king, supported by another piece.
    Bitboard contactChecks = undefended & theirs[QUEEN] & ~board.colorOccupancy[Them];
    if (contactChecks) {
        const Bitboard supported = theirs[PAWN] | theirs[KNIGHT] | theirs[BISHOP] | theirs[ROOK];
        contactChecks &= supported;
        if (contactChecks) {
            units += countBits(contactChecks) * weights.queenContactCheckWeight * moverFactor;
            if (!board.inCheck()) findMatingQueenMove<Us>(board, context, contactChecks, supported);
        }
    }

    // Safe checks: from squares our pieces do not guard.
    const Bitboard safe = ~ours[0] & ~board.colorOccupancy[Them];
    const Bitboard occupied = board.occupied();
    const Bitboard rookChecks = rookAttacks(king, occupied) & safe;
    const Bitboard bishopChecks = bishopAttacks(king, occupied) & safe;
    const Bitboard knightChecks = STEP_ATTACKS[WHITE_KNIGHT][king] & safe;
    units += countBits(rookChecks & theirs[QUEEN]) * weights.queenCheckWeight +
             countBits(rookChecks & theirs[ROOK]) * weights.rookCheckWeight +
             countBits(bishopChecks & theirs[QUEEN]) * weights.queenCheckWeight +
             countBits(bishopChecks & theirs[BISHOP]) * weights.bishopCheckWeight +
             countBits(knightChecks & theirs[KNIGHT]) * weights.knightCheckWeight;

    if (weights.discoveredCheckWeight != 0) {
        const Bitboard discoverers = board.discoveryCandidatesOf(Them) & ~board.typeOccupancy[PAWN];
        units += countBits(discoverers) * weights.discoveredCheckWeight * moverFactor;
    }
    if (context.matingMove[Them] != NO_MOVE) units += weights.mateThreatWeight;
    return std::clamp(units, 0, MAX_DANGER_UNITS);
}

template <Color Us>
void evaluateKing(const Board& board, EvalContext& context) {
    constexpr Color Them = opponent(Us);
    const int shelter = pawnShelter<Us>(board, board.kingSquareOf[Us]);
    context.mgTotal += SIGN<Us> * shelter;

    const bool dangerous =
        board.pieceTally[Them][QUEEN] > 0 && context.assailantCount[Them] >= MIN_ASSAILANTS &&
        board.pieceMaterial[Them] > MIN_ASSAILANT_MATERIAL && context.adjacentHits[Them] > 0;
    if (!dangerous) return;

    const int units = kingDangerUnits<Us>(board, context, shelter);
    const EvalSettings& settings = *context.settings;
    const int penalty = applyWeight(settings.kingDangerCurve[units], settings.weights.kingSafetyWeight[Us]);
    context.mgTotal -= SIGN<Us> * penalty;
    if (board.toMove == Us) context.moverKingDanger += penalty;
}

}  // namespace

void evaluateKingSafety(const Board& board, EvalContext& context) {
    evaluateKing<WHITE>(board, context);
    evaluateKing<BLACK>(board, context);
}

}  // namespace evalterms
