#include "eval/material.h"

#include <algorithm>
#include <iterator>

#include "board/bitboard.h"
#include "eval/pawns.h"

namespace {

static_assert((MaterialCache::ENTRY_COUNT & (MaterialCache::ENTRY_COUNT - 1)) == 0,
              "the slot is taken from the low bits of the key");

// Piece counts of one side; the king is implied.
struct SideMaterial {
    int pawns = 0;
    int knights = 0;
    int bishops = 0;
    int rooks = 0;
    int queens = 0;
};

constexpr SideMaterial BARE_KING{};

// A material configuration with its own endgame rule, [stronger side] for the rule.
template <typename Rule>
struct RulePattern {
    SideMaterial strong;
    SideMaterial weak;
    const Rule* rule[2];
};

// The pattern of one rule type: `strong` against `weak` for either stronger side.
template <typename SpecificRule>
constexpr RulePattern<EndgameRule<typename SpecificRule::ResultType>> patternOf(SideMaterial strong,
                                                                                SideMaterial weak) {
    return {strong, weak, {&endgameRule<SpecificRule>[WHITE], &endgameRule<SpecificRule>[BLACK]}};
}

// In the order they are tried.
constexpr RulePattern<EndgameEvaluator> EVALUATOR_PATTERNS[] = {
    patternOf<PawnVsKingEvaluator>({.pawns = 1}, BARE_KING),
    patternOf<BishopKnightMateEvaluator>({.knights = 1, .bishops = 1}, BARE_KING),
    patternOf<RookVsPawnEvaluator>({.rooks = 1}, {.pawns = 1}),
    patternOf<RookVsBishopEvaluator>({.rooks = 1}, {.bishops = 1}),
    patternOf<RookVsKnightEvaluator>({.rooks = 1}, {.knights = 1}),
    patternOf<QueenVsRookEvaluator>({.queens = 1}, {.rooks = 1}),
    patternOf<BishopPairVsKnightEvaluator>({.bishops = 2}, {.knights = 1}),
};

constexpr RulePattern<EndgameScaler> SCALER_PATTERNS[] = {
    patternOf<RookPawnVsRookScaler>({.pawns = 1, .rooks = 1}, {.rooks = 1}),
    patternOf<RookTwoPawnsVsRookPawnScaler>({.pawns = 2, .rooks = 1}, {.pawns = 1, .rooks = 1}),
    patternOf<BishopPawnVsBishopScaler>({.pawns = 1, .bishops = 1}, {.bishops = 1}),
    patternOf<BishopPawnVsKnightScaler>({.pawns = 1, .bishops = 1}, {.knights = 1}),
    patternOf<KnightPawnVsKingScaler>({.pawns = 1, .knights = 1}, BARE_KING),
};

constexpr SideMaterial TWO_KNIGHTS{.knights = 2};

constexpr int EVALUATOR_PATTERN_COUNT = std::size(EVALUATOR_PATTERNS);
constexpr int SCALER_PATTERN_COUNT = std::size(SCALER_PATTERNS);

// Signatures of the patterns, worked out at start-up. [pattern][stronger side]
Key evaluatorSignature[EVALUATOR_PATTERN_COUNT][2];
Key scalerSignature[SCALER_PATTERN_COUNT][2];
Key twoKnightsSignature[2];  // [side with the knights]

// A bare king is mated by anything from a rook plus a bit upwards.
constexpr Value MATING_MATERIAL = 1280;
// Above this total piece material the space term counts.
constexpr Value SPACE_MATERIAL = 11757;
// A side without pawns that is no more than a bishop ahead has few winning chances.
constexpr Value PAWNLESS_EDGE = PIECE_VALUE_MG[BISHOP];
// [bishops of a pawnless side that is a little ahead]; more bishops keep the normal scale.
constexpr ScaleFactor PAWNLESS_SCALE_BY_BISHOPS[3] = {6, 12, 32};

constexpr ScorePair BISHOP_PAIR_BONUS = {109, 97};
// Knights gain with every pawn above this count and lose with every pawn below.
constexpr int KNIGHT_PAWN_PIVOT = 5;
constexpr int KNIGHT_PAWN_BONUS = 16;
// Major pieces beyond the second overlap in what they do.
constexpr int MAJOR_PIECE_ALLOWANCE = 2;
constexpr int MAJOR_REDUNDANCY_PENALTY = 16;

Key sideSignature(Color c, const SideMaterial& material) {
    const int counts[][2] = {{PAWN, material.pawns},
                             {KNIGHT, material.knights},
                             {BISHOP, material.bishops},
                             {ROOK, material.rooks},
                             {QUEEN, material.queens}};
    Key key = 0;
    for (const auto& [type, count] : counts)
        for (int n = 1; n <= count; ++n) key ^= ZOBRIST_MATERIAL[c][type][n];
    return key;
}

// The Board's materialSignature for this material, either colour the stronger.
Key signatureOf(Color strong, const SideMaterial& strongMaterial, const SideMaterial& weakMaterial) {
    return sideSignature(strong, strongMaterial) ^ sideSignature(opponent(strong), weakMaterial);
}

template <typename Rule, int N>
void computeSignatures(const RulePattern<Rule> (&patterns)[N], Key (&signatures)[N][2]) {
    for (int i = 0; i < N; ++i)
        for (Color strong : {WHITE, BLACK})
            signatures[i][strong] = signatureOf(strong, patterns[i].strong, patterns[i].weak);
}

// The rule whose material has this signature, white as the stronger side
// tried first; null when none has.
template <typename Rule, int N>
const Rule* ruleFor(Key signature, const RulePattern<Rule> (&patterns)[N], const Key (&signatures)[N][2]) {
    for (int i = 0; i < N; ++i)
        for (Color strong : {WHITE, BLACK})
            if (signatures[i][strong] == signature) return patterns[i].rule[strong];
    return nullptr;
}

bool isBareKing(const Board& board, Color c) {
    return board.pieceMaterial[c] == 0 && board.pieceTally[c][PAWN] == 0;
}

int minorCount(const Board& board, Color c) {
    return board.pieceTally[c][KNIGHT] + board.pieceTally[c][BISHOP];
}

// Bare king against enough to mate: the rule for the side that has it, or null.
const EndgameEvaluator* matingMaterialRule(const Board& board) {
    for (Color strong : {WHITE, BLACK})
        if (isBareKing(board, opponent(strong)) && board.pieceMaterial[strong] >= MATING_MATERIAL)
            return &endgameRule<MatingMaterialEvaluator>[strong];
    return nullptr;
}

bool isMinorPieceDraw(const Board& board) {
    const Bitboard heavyOrPawn =
        board.typeOccupancy[PAWN] | board.typeOccupancy[ROOK] | board.typeOccupancy[QUEEN];
    return !heavyOrPawn && minorCount(board, WHITE) <= 2 && minorCount(board, BLACK) <= 2;
}

// Scalers for shapes recognised by the material of one side or both.
void attachGeneralScalers(MaterialRecord& record, const Board& board) {
    const auto& tally = board.pieceTally;
    // A lone bishop with pawns: the wrong rook pawn.
    for (Color c : {WHITE, BLACK})
        if (board.pieceMaterial[c] == PIECE_VALUE_MG[BISHOP] && tally[c][BISHOP] == 1 && tally[c][PAWN] >= 1)
            record.scaler[c] = &endgameRule<BishopPawnsScaler>[c];
    // A lone queen against a rook and pawns: the rook fortress.
    for (Color c : {WHITE, BLACK}) {
        const Color them = opponent(c);
        if (tally[c][PAWN] == 0 && board.pieceMaterial[c] == PIECE_VALUE_MG[QUEEN] && tally[c][QUEEN] == 1 &&
            tally[them][ROOK] == 1 && tally[them][PAWN] >= 1) {
            record.scaler[c] = &endgameRule<QueenVsRookPawnsScaler>[c];
            break;
        }
    }
    // Kings and pawns only.
    if (board.pieceMaterial[WHITE] == 0 && board.pieceMaterial[BLACK] == 0) {
        if (tally[BLACK][PAWN] == 0) {
            record.scaler[WHITE] = &endgameRule<PawnsVsKingScaler>[WHITE];
        } else if (tally[WHITE][PAWN] == 0) {
            record.scaler[BLACK] = &endgameRule<PawnsVsKingScaler>[BLACK];
        } else if (tally[WHITE][PAWN] == 1 && tally[BLACK][PAWN] == 1) {
            record.scaler[WHITE] = &endgameRule<PawnVsPawnScaler>[WHITE];
            record.scaler[BLACK] = &endgameRule<PawnVsPawnScaler>[BLACK];
        }
    }
}

// Without pawns a small material edge rarely wins.
void setPawnlessScales(MaterialRecord& record, const Board& board) {
    for (Color c : {WHITE, BLACK}) {
        const Value own = board.pieceMaterial[c];
        const Value theirs = board.pieceMaterial[opponent(c)];
        if (board.pieceTally[c][PAWN] != 0 || own - theirs > PAWNLESS_EDGE) continue;
        const int bishops = board.pieceTally[c][BISHOP];
        if (own == theirs || own < PIECE_VALUE_MG[ROOK])
            record.defaultScale[c] = SCALE_DRAW;
        else if (bishops < static_cast<int>(std::size(PAWNLESS_SCALE_BY_BISHOPS)))
            record.defaultScale[c] = PAWNLESS_SCALE_BY_BISHOPS[bishops];
    }
}

ScorePair imbalanceOf(const Board& board, Color c) {
    const auto& count = board.pieceTally[c];
    ScorePair score;
    if (count[BISHOP] >= 2) score += BISHOP_PAIR_BONUS;
    int shared = (count[PAWN] - KNIGHT_PAWN_PIVOT) * KNIGHT_PAWN_BONUS * count[KNIGHT];
    if (count[ROOK] > 0)
        shared -= (2 * count[ROOK] + count[QUEEN] - MAJOR_PIECE_ALLOWANCE) * MAJOR_REDUNDANCY_PENALTY;
    score += {shared, shared};
    return score;
}

void computeRecord(MaterialRecord& record, const Board& board) {
    const Key signature = board.materialSignature;
    record = MaterialRecord{};
    record.key = signature;
    record.defaultScale[WHITE] = SCALE_NORMAL;
    record.defaultScale[BLACK] = SCALE_NORMAL;

    if (signature == twoKnightsSignature[WHITE] || signature == twoKnightsSignature[BLACK]) {
        record.defaultScale[WHITE] = SCALE_DRAW;
        record.defaultScale[BLACK] = SCALE_DRAW;
        return;
    }
    record.evaluator = ruleFor(signature, EVALUATOR_PATTERNS, evaluatorSignature);
    if (record.evaluator) return;
    record.evaluator = matingMaterialRule(board);
    if (record.evaluator) return;
    if (isMinorPieceDraw(board)) {
        record.evaluator = &evalMinorsDraw;
        return;
    }
    if (const EndgameScaler* scaler = ruleFor(signature, SCALER_PATTERNS, scalerSignature)) {
        record.scaler[scaler->strongSide] = scaler;
        return;
    }

    attachGeneralScalers(record, board);
    const Value totalMaterial = board.pieceMaterial[WHITE] + board.pieceMaterial[BLACK];
    if (totalMaterial > SPACE_MATERIAL) {
        const int minors = minorCount(board, WHITE) + minorCount(board, BLACK);
        record.spaceFactor = static_cast<uint8_t>(minors * minors);
    }
    setPawnlessScales(record, board);
    const ScorePair imbalance = imbalanceOf(board, WHITE) - imbalanceOf(board, BLACK);
    record.imbalanceMg = static_cast<int16_t>(imbalance.mg);
    record.imbalanceEg = static_cast<int16_t>(imbalance.eg);
}

}  // namespace

void initEndgameSignatures() {
    computeSignatures(EVALUATOR_PATTERNS, evaluatorSignature);
    computeSignatures(SCALER_PATTERNS, scalerSignature);
    for (Color strong : {WHITE, BLACK})
        twoKnightsSignature[strong] = signatureOf(strong, TWO_KNIGHTS, BARE_KING);
}

const MaterialRecord* probeMaterial(MaterialCache& cache, const Board& board) {
    const Key signature = board.materialSignature;
    MaterialRecord& record = cache.entries[signature & (MaterialCache::ENTRY_COUNT - 1)];
    if (record.key != signature) computeRecord(record, board);
    return &record;
}
