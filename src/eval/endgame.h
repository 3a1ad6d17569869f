// Specialised endgame rules. The material cache attaches to a material
// configuration either one evaluator, whose value replaces the whole
// evaluation, or one scaler per colour, which shrinks (or enlarges) the
// endgame half of the evaluation for the side it favours. Every rule exists
// once per stronger side as a constant global object: the objects carry no
// mutable state, are built at compile time and are shared by all threads.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/types.h"

// Factor applied to the endgame sum, in 64ths.
using ScaleFactor = uint8_t;

constexpr ScaleFactor SCALE_DRAW = 0;
constexpr ScaleFactor SCALE_NORMAL = 64;
// What a scaler answers when it does not decide; never used as a factor.
constexpr ScaleFactor SCALE_UNSET = 255;

// A rule for one stronger side; Result is a Value for evaluators and a
// ScaleFactor for scalers.
template <typename Result>
class EndgameRule {
public:
    using ResultType = Result;

    constexpr explicit EndgameRule(Color strong) : strongSide(strong), weakSide(opponent(strong)) {}
    constexpr virtual ~EndgameRule() = default;

    virtual Result apply(const Board& board) const = 0;

    const Color strongSide;  // the colour with the extra material
    const Color weakSide;
};

// Returns a Value from the side to move's point of view.
using EndgameEvaluator = EndgameRule<Value>;
// Returns a ScaleFactor, or SCALE_UNSET when the rule does not decide.
using EndgameScaler = EndgameRule<ScaleFactor>;

// Evaluators, named after the material of the stronger side against the weaker.
struct MatingMaterialEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct BishopKnightMateEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct PawnVsKingEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct RookVsPawnEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct RookVsBishopEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct RookVsKnightEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct QueenVsRookEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct BishopPairVsKnightEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};
struct MinorsDrawEvaluator final : EndgameEvaluator {
    using EndgameEvaluator::EndgameEvaluator;
    Value apply(const Board& board) const override;
};

// Scalers.
struct BishopPawnsScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct QueenVsRookPawnsScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct RookPawnVsRookScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct RookTwoPawnsVsRookPawnScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct PawnsVsKingScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct BishopPawnVsBishopScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct BishopPawnVsKnightScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct KnightPawnVsKingScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};
struct PawnVsPawnScaler final : EndgameScaler {
    using EndgameScaler::EndgameScaler;
    ScaleFactor apply(const Board& board) const override;
};

// The global rule objects, [stronger side]: endgameRule<PawnVsKingEvaluator>[WHITE]
// is the evaluator of white's king and pawn against the bare black king.
template <typename Rule>
inline constinit const Rule endgameRule[2] = {Rule(WHITE), Rule(BLACK)};

// The one rule that does not depend on a side.
inline constinit const MinorsDrawEvaluator evalMinorsDraw(WHITE);
