// The evaluation in its order of steps: piece-square sum, material record and
// scale factors (or a specialised endgame evaluator), pawn structure, attack
// maps, pieces, king safety, passed pawns, wing storms and space, mobility,
// opposite-coloured bishops, and the phase blend.
#include "eval/evaluate.h"

#include <algorithm>
#include <cassert>

#include "board/bitboard.h"
#include "eval/eval_internal.h"
#include "eval/weights.h"

using namespace evalterms;

namespace {

constexpr int PHASE_SPAN = PHASE_MG_LIMIT - PHASE_EG_LIMIT;
constexpr int SCALE_UNIT = SCALE_NORMAL;  // a ScaleFactor counts in 64ths
constexpr Value ROUNDING_MASK = ~3;       // values are multiples of 4

// A side to move that has a mating queen move scores this less its usual
// value: far above any material advantage, yet below the mate scores.
constexpr Value MATE_THREAT_SCORE = 20136;

// Opposite-coloured bishops: the endgame scale with other pieces on the
// board, and with the bishops alone and one pawn or several.
constexpr ScaleFactor OPPOSITE_BISHOPS_SCALE = 50;
constexpr ScaleFactor BARE_OPPOSITE_BISHOPS_ONE_PAWN_SCALE = 8;
constexpr ScaleFactor BARE_OPPOSITE_BISHOPS_SCALE = 32;
constexpr Value TWO_BISHOPS_MATERIAL = 2 * PIECE_VALUE_MG[BISHOP];

constexpr File LAST_QUEENSIDE_FILE = FILE_D;

// However lopsided the material, a static evaluation never reaches the range
// of mate scores (and so never the bounds of a search window).
constexpr Value EVAL_LIMIT = VALUE_MATE_THRESHOLD;

// The scaler's verdict for colour c, or the record's default when it has none.
ScaleFactor scaleFor(const MaterialRecord& material, const Board& board, Color c) {
    if (material.scaler[c]) {
        const ScaleFactor scale = material.scaler[c]->apply(board);
        if (scale != SCALE_UNSET) return scale;
    }
    return material.defaultScale[c];
}

// King steps of both kings, the zones the attackers are tested against, and
// the pawn attacks; pawns hitting squares next to the enemy king count half.
template <Color Us>
void initKingAndPawnAttacks(const Board& board, EvalContext& context) {
    constexpr Color Them = opponent(Us);
    const Bitboard theirKingSteps = STEP_ATTACKS[WHITE_KING][board.kingSquareOf[Them]];
    context.attackMap[Us][KING] = STEP_ATTACKS[WHITE_KING][board.kingSquareOf[Us]];
    context.enemyKingZone[Us] = theirKingSteps | shiftForward<Them>(theirKingSteps);
    context.attackMap[Us][PAWN] = pawnAttackSet<Us>(board.pieces(Us, PAWN));
    context.assailantCount[Us] += countBits(context.attackMap[Us][PAWN] & theirKingSteps) / 2;
}

// Kings on opposite wings: each side's pawns storming the other king.
void addWingStorms(const Board& board, EvalContext& context) {
    const PawnRecord& pawns = *context.pawnEntry;
    const File whiteKingFile = fileOf(board.kingSquareOf[WHITE]);
    const File blackKingFile = fileOf(board.kingSquareOf[BLACK]);
    const bool whiteOnQueenside = whiteKingFile <= LAST_QUEENSIDE_FILE;
    const bool blackOnQueenside = blackKingFile <= LAST_QUEENSIDE_FILE;
    if (whiteOnQueenside && !blackOnQueenside)
        context.mgTotal += pawns.kingsideStorm[WHITE] - pawns.queensideStorm[BLACK];
    else if (!whiteOnQueenside && blackOnQueenside)
        context.mgTotal += pawns.queensideStorm[WHITE] - pawns.kingsideStorm[BLACK];
}

// Opposite-coloured bishops make the stronger side's endgame hard to win.
void scaleOppositeBishops(const Board& board, const EvalContext& context, int mgWeight,
                          ScaleFactor scale[2]) {
    if (mgWeight >= PHASE_RANGE) return;
    if (board.pieceTally[WHITE][BISHOP] != 1 || board.pieceTally[BLACK][BISHOP] != 1) return;
    const Square whiteBishop = board.pieceSquares[WHITE][BISHOP][0];
    const Square blackBishop = board.pieceSquares[BLACK][BISHOP][0];
    if (squareShade(whiteBishop) == squareShade(blackBishop)) return;
    const bool favouredSideScalesNormally = (scale[WHITE] == SCALE_NORMAL && context.egTotal > 0) ||
                                            (scale[BLACK] == SCALE_NORMAL && context.egTotal < 0);
    if (!favouredSideScalesNormally) return;

    ScaleFactor drawish = OPPOSITE_BISHOPS_SCALE;
    if (board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK] == TWO_BISHOPS_MATERIAL)
        drawish = countBits(board.typeOccupancy[PAWN]) == 1 ? BARE_OPPOSITE_BISHOPS_ONE_PAWN_SCALE
                                                            : BARE_OPPOSITE_BISHOPS_SCALE;
    for (const Color c : {WHITE, BLACK})
        if (scale[c] == SCALE_NORMAL) scale[c] = drawish;
}

Value fromMoverView(const Board& board, Value whiteView) {
    return board.toMove == WHITE ? whiteView : -whiteView;
}

Value withinEvalLimit(Value value) { return std::clamp(value, -EVAL_LIMIT, EVAL_LIMIT); }

}  // namespace

Value evaluate(const Board& board, EvalContext& context, const EvalCaches& caches,
               const EvalSettings& settings) {
    assert(caches.material && caches.pawns);
    const EvalWeights& weights = settings.weights;

    // Piece-square sum.
    context = EvalContext{};
    context.settings = &settings;
    context.mgTotal = board.psqScore.mg;
    context.egTotal = board.psqScore.eg;

    // Material: imbalance, scale factors, and a specialised evaluator that decides alone.
    const MaterialRecord& material = *probeMaterial(*caches.material, board);
    context.materialEntry = &material;
    context.mgTotal += material.imbalanceMg;
    context.egTotal += material.imbalanceEg;
    ScaleFactor scale[2] = {scaleFor(material, board, WHITE), scaleFor(material, board, BLACK)};
    if (material.evaluator) return withinEvalLimit(material.evaluator->apply(board));

    const int mgWeight = mgPhaseWeight(board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK]);

    // Pawn structure.
    const PawnRecord& pawns = *probePawns(*caches.pawns, board);
    context.pawnEntry = &pawns;
    context.mgTotal += applyWeight(pawns.structureMg, weights.pawnStructureMgWeight);
    context.egTotal += applyWeight(pawns.structureEg, weights.pawnStructureEgWeight);

    initKingAndPawnAttacks<WHITE>(board, context);
    initKingAndPawnAttacks<BLACK>(board, context);
    evaluatePieces(board, context);
    evaluateKingSafety(board, context);
    evaluatePassedPawns(board, context);

    // Middle-game only terms, skipped when the middle game has no weight.
    if (mgWeight != 0) {
        addWingStorms(board, context);
        if (material.spaceFactor != 0) {
            addSpaceTerm(board, WHITE, context);
            addSpaceTerm(board, BLACK, context);
        }
    }

    context.mgTotal += applyWeight(context.mobilityMg, weights.mobilityMgWeight);
    context.egTotal += applyWeight(context.mobilityEg, weights.mobilityEgWeight);

    scaleOppositeBishops(board, context, mgWeight, scale);

    const Value whiteView = interpolatePhase(context.mgTotal, context.egTotal, mgWeight, scale);
    const Value value = fromMoverView(board, whiteView);
    if (context.matingMove[board.toMove] != NO_MOVE) return withinEvalLimit(MATE_THREAT_SCORE - value);
    return withinEvalLimit(value);
}

Value approximateEval(const Board& board) {
    const int mgWeight = mgPhaseWeight(board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK]);
    const Value blended =
        (mgWeight * board.psqScore.mg + (PHASE_RANGE - mgWeight) * board.psqScore.eg) / PHASE_RANGE;
    return fromMoverView(board, blended & ROUNDING_MASK);
}

Value interpolatePhase(Value mg, Value eg, int mgWeight, const ScaleFactor scale[2]) {
    const int egScale = eg > 0 ? scale[0] : scale[1];
    const Value scaledEg = eg * egScale / SCALE_UNIT;
    return ((mg * mgWeight + (PHASE_RANGE - mgWeight) * scaledEg) / PHASE_RANGE) & ROUNDING_MASK;
}

int mgPhaseWeight(Value nonPawnMaterial) {
    if (nonPawnMaterial >= PHASE_MG_LIMIT) return PHASE_RANGE;
    if (nonPawnMaterial <= PHASE_EG_LIMIT) return 0;
    return (nonPawnMaterial - PHASE_EG_LIMIT) * PHASE_RANGE / PHASE_SPAN;
}
