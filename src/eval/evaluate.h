// Static evaluation: a position's Value from the side to move's point of view.
// Every term is summed twice, for the middle game and for the endgame, always
// as white minus black; the two sums are blended by the game phase (the
// endgame sum first multiplied by a scale factor in 64ths), rounded down to a
// multiple of 4 and turned to the mover's view. The material and pawn caches
// of the calling thread spare the work that depends on the counts or the pawns
// alone. Nothing is allocated and nothing is locked: each search thread brings
// its own EvalContext and caches, and the search's settings.
#pragma once

#include <array>
#include <string>

#include "board/board.h"
#include "board/types.h"
#include "eval/endgame.h"
#include "eval/eval_caches.h"
#include "eval/material.h"
#include "eval/pawns.h"

struct EvalSettings;

// Total non-pawn material of both sides at or above which the position is a
// pure middle game, and at or below which it is a pure endgame.
constexpr Value PHASE_MG_LIMIT = 15713;
constexpr Value PHASE_EG_LIMIT = 4428;
// Phase weight of a pure middle game; the endgame weight is the rest.
constexpr int PHASE_RANGE = 128;

// Scratch record of one evaluation, zero-filled by evaluate on entry. The
// search reads moverKingDanger after the call; the rest is a by-product.
struct EvalContext {
    const EvalSettings* settings;  // the evaluation's weights and switches
    int mgTotal;                   // middle-game sum, white minus black
    int egTotal;                   // endgame sum, white minus black
    const MaterialRecord* materialEntry;
    const PawnRecord* pawnEntry;
    Bitboard attackMap[2][8];   // [colour][piece type]; [colour][0] is their union
    Bitboard enemyKingZone[2];  // [attacker]: squares around the opposing king
    int assailantCount[2];      // [attacker]: pieces hitting the zone, plus half the pawn hits
    int assailantWeight[2];     // [attacker]: attacker weights of those pieces
    int adjacentHits[2];        // [attacker]: hits next to the opposing king, per piece and square
    Move matingMove[2];         // [attacker]: a queen move that mates at once, or NO_MOVE
    int mobilityMg;             // unweighted mobility, white minus black
    int mobilityEg;
    int moverKingDanger;  // king-safety penalty of the side to move's own king
};

// The caches are the calling thread's own, and must exist.
Value evaluate(const Board& board, EvalContext& context, const EvalCaches& caches,
               const EvalSettings& settings);

// The incremental piece-square score alone, blended by phase and rounded like
// evaluate: a cheap estimate for where a full evaluation costs too much.
Value approximateEval(const Board& board);

// Blends the two sums with middle-game weight mgWeight (0..128). The endgame
// sum is scaled by scale[0] when it is positive, else by scale[1]. The result
// is rounded down to a multiple of 4 and keeps white's point of view.
Value interpolatePhase(Value mg, Value eg, int mgWeight, const ScaleFactor scale[2]);

// Middle-game weight 0..128 of a total non-pawn material.
int mgPhaseWeight(Value nonPawnMaterial);

// The three lines of the "eval" command: the incremental middle-game and
// endgame scores and the full evaluation with the given caches and settings.
std::array<std::string, 3> evalReportLines(const Board& board, const EvalCaches& caches,
                                           const EvalSettings& settings);
