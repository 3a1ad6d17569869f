#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board_test_support.h"
#include "eval/eval_internal.h"
#include "eval/material.h"
#include "eval/weights.h"
#include "eval_test_support.h"
#include "frontend/search_settings.h"

namespace {

using StepFunction = void (*)(const Board&, EvalContext&);

struct Evaluation {
    Value value;
    EvalContext context;
};

// Every test starts from the fixture's untuned settings (curve all zero, no space term).
class EvaluateTest : public EvalTest {
protected:
    Evaluation evaluateFen(const char* fen) {
        Evaluation result{};
        result.value = evaluate(boardFromFen(fen), result.context, caches, settings);
        return result;
    }

    // What one step adds to the two sums, given everything the steps before it
    // left in the context of a full evaluation.
    ScorePair stepContribution(const char* fen, StepFunction step) {
        const Board board = boardFromFen(fen);
        EvalContext context;
        evaluate(board, context, caches, settings);
        EXPECT_EQ(context.materialEntry->evaluator, nullptr) << fen;
        context.mgTotal = 0;
        context.egTotal = 0;
        step(board, context);
        return {context.mgTotal, context.egTotal};
    }
};

constexpr ScaleFactor NORMAL_SCALES[2] = {SCALE_NORMAL, SCALE_NORMAL};

TEST_F(EvaluateTest, StartPositionReportShowsOnlyTheMoverTerm) {
    const std::array<std::string, 3> expected = {"Incremental mg: 24", "Incremental eg: 10", "Full eval: 24"};
    EXPECT_EQ(evalReportLines(boardFromFen(START_FEN), caches, settings), expected);
}

TEST_F(EvaluateTest, StartPositionStaysBalancedWithOptionWeights) {
    applyEvalTuning(settings, evalTuningFromOptions(EngineOptions()), WHITE);
    EXPECT_EQ(evaluateFen(START_FEN).value, 24);
    EXPECT_EQ(evaluateFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -").value, 24);
}

TEST_F(EvaluateTest, SpecialisedEvaluatorValueIsReturnedUnrounded) {
    struct Case {
        const char* fen;
        Value expected;
    };
    const Case cases[] = {
        {"4k3/8/4K3/4P3/8/8/8/8 w - -", 15261},   // won pawn ending
        {"4k3/8/4K3/4P3/8/8/8/8 b - -", -15261},  // the same from the loser's side
        {"7k/8/8/8/3KQ3/8/8/8 w - -", 17677},     // queen against bare king
    };
    for (const Case& c : cases) EXPECT_EQ(evaluateFen(c.fen).value, c.expected) << c.fen;
}

TEST_F(EvaluateTest, InterpolationTruncatesThenRoundsDownToAMultipleOfFour) {
    struct Case {
        Value mg;
        Value eg;
        int mgWeight;
        ScaleFactor scale[2];
        Value expected;
    };
    const Case cases[] = {
        {-5, 0, 128, {64, 64}, -8},  // negative values go down, never towards zero
        {5, 0, 128, {64, 64}, 4},      {-4, 0, 128, {64, 64}, -4},
        {-3, 0, 64, {64, 64}, -4},      // -1.5 truncates to -1, then rounds down to -4
        {100, 200, 64, {64, 64}, 148},  // (6400 + 12800) / 128 = 150
        {0, 100, 0, {32, 64}, 48},      // a positive endgame sum takes the first scale
        {0, -100, 0, {32, 64}, -100},   // a negative one the second
        {0, -101, 0, {64, 32}, -52},    // -50.5 truncates to -50, then rounds down
        {0, 100, 0, {128, 64}, 200},    // scales above 64 enlarge the endgame sum
    };
    for (const Case& c : cases)
        EXPECT_EQ(interpolatePhase(c.mg, c.eg, c.mgWeight, c.scale), c.expected)
            << c.mg << " " << c.eg << " " << c.mgWeight;
}

TEST_F(EvaluateTest, PhaseWeightRunsFromEndgameToMiddleGameLimit) {
    struct Case {
        Value material;
        int weight;
    };
    const Case cases[] = {{0, 0},      {4428, 0},    {4429, 0},    {4517, 1},
                          {10070, 63}, {15712, 127}, {15713, 128}, {16742, 128}};
    for (const Case& c : cases) EXPECT_EQ(mgPhaseWeight(c.material), c.weight) << c.material;
}

TEST_F(EvaluateTest, ApproximationBlendsThePieceSquareSumAlone) {
    EXPECT_EQ(approximateEval(boardFromFen(START_FEN)), 24);
    EXPECT_EQ(approximateEval(boardFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -")), 24);

    // All pieces, no pawns: the middle-game sum alone.
    const Board middleGame = boardFromFen("rnbqkbnr/8/8/8/8/8/8/RNBQKBNR b KQkq -");
    EXPECT_EQ(approximateEval(middleGame), -(middleGame.psqScore.mg & ~3));
    // A lone rook: the endgame sum alone.
    const Board endgame = boardFromFen("4k3/pp6/8/8/8/8/5PPP/3R2K1 b - -");
    EXPECT_EQ(approximateEval(endgame), -(endgame.psqScore.eg & ~3));
}

TEST_F(EvaluateTest, EndgameIsJudgedByTheEndgameSumAlone) {
    // Kings on opposite wings, 1272 of piece material: storms and space play no part.
    for (const char* fen : {"1k6/pp6/8/8/8/8/5PPP/3R2K1 w - -", "1k6/pp6/8/8/8/8/5PPP/3R2K1 b - -"}) {
        const Evaluation e = evaluateFen(fen);
        const Value whiteView = e.context.egTotal & ~3;
        EXPECT_EQ(e.value, boardFromFen(fen).toMove == WHITE ? whiteView : -whiteView) << fen;
    }
}

TEST_F(EvaluateTest, OppositeColouredBishopsShrinkTheEndgameSum) {
    struct Case {
        const char* fen;
        int scale;
    };
    const Case cases[] = {
        {"k7/8/4P3/8/8/7b/8/2B1K3 w - -", 8},       // bishops alone, one pawn
        {"k7/8/4P3/3P4/8/7b/8/2B1K3 w - -", 32},    // bishops alone, two pawns
        {"k7/r7/4P3/3P4/8/7b/8/R1B1K3 w - -", 50},  // other pieces too
        {"k7/8/4P3/3P2b1/8/8/8/2B1K3 w - -", 64},   // bishops of one colour
    };
    for (const Case& c : cases) {
        const Evaluation e = evaluateFen(c.fen);
        ASSERT_GT(e.context.egTotal, 0) << c.fen;
        EXPECT_EQ(e.value, (e.context.egTotal * c.scale / 64) & ~3) << c.fen;
    }
}

TEST_F(EvaluateTest, UnstoppablePawnWinsTheRaceForItsSide) {
    struct Case {
        const char* whiteToMove;
        const char* blackToMove;
        int raceBonus;  // endgame bonus with white to move, none with black to move
    };
    const Case cases[] = {
        // The black king is one step too slow for the a-pawn only when white moves first.
        {"4k3/8/6pp/P7/8/8/6K1/8 w - -", "4k3/8/6pp/P7/8/8/6K1/8 b - -", 1280 - 64 * 3},
        // Both pawns run; white's queens first only when it is also to move.
        {"7k/8/P7/8/7p/8/8/K7 w - -", "7k/8/P7/8/7p/8/8/K7 b - -", 1280 - 64 * 1},
    };
    for (const Case& c : cases) {
        const int sideToMoveTerm = 2 * SIDE_TO_MOVE_BONUS.eg;
        EXPECT_EQ(evaluateFen(c.whiteToMove).context.egTotal - evaluateFen(c.blackToMove).context.egTotal,
                  sideToMoveTerm + c.raceBonus)
            << c.whiteToMove;
    }
}

TEST_F(EvaluateTest, MatingQueenContactCheckTurnsTheScore) {
    applyEvalTuning(settings, evalTuningFromOptions(EngineOptions()), WHITE);
    // Qh7 is mate: the bishop on d3 supports it and the king has no flight square.
    const Evaluation mating = evaluateFen("5rk1/5pp1/8/7Q/8/3B4/8/R5K1 w - -");
    const Move queenToH7 = makeMove(squareAt("h5"), squareAt("h7"));
    EXPECT_EQ(mating.context.matingMove[WHITE], queenToH7);
    const Value normal = interpolatePhase(mating.context.mgTotal, mating.context.egTotal,
                                          mgPhaseWeight(2517 + 837 + 1272 + 1272), NORMAL_SCALES);
    EXPECT_EQ(mating.value, 20136 - normal);

    // With black to move the threat only adds danger; the score keeps its usual form.
    const Evaluation threatened = evaluateFen("5rk1/5pp1/8/7Q/8/3B4/8/R5K1 b - -");
    EXPECT_EQ(threatened.context.matingMove[WHITE], queenToH7);
    EXPECT_EQ(threatened.value, -interpolatePhase(threatened.context.mgTotal, threatened.context.egTotal,
                                                  mgPhaseWeight(2517 + 837 + 1272 + 1272), NORMAL_SCALES));
    EXPECT_GT(threatened.context.moverKingDanger, 0);
    EXPECT_EQ(mating.context.moverKingDanger, 0);  // black has no queen to threaten white's king

    // A knight on f6 guards h7: no mate.
    const Evaluation guarded = evaluateFen("5rk1/5pp1/5n2/7Q/8/3B4/8/R5K1 w - -");
    EXPECT_EQ(guarded.context.matingMove[WHITE], NO_MOVE);
}

TEST_F(EvaluateTest, EvaluationNeverLooksLikeAMateScore) {
    applyEvalTuning(settings, evalTuningFromOptions(EngineOptions()), WHITE);
    // Five black queens: the side with the mating move is far behind, and
    // 20136 minus its usual value would pass the mate bound and even VALUE_INFINITE.
    const Evaluation mating = evaluateFen("qqqqqrk1/5pp1/8/7Q/8/3B4/8/R5K1 w - -");
    ASSERT_NE(mating.context.matingMove[WHITE], NO_MOVE);
    EXPECT_EQ(mating.value, VALUE_MATE_THRESHOLD);
    // Nine queens and every other piece against a bare king: the evaluator's
    // sum is over 43000, seen from the lone king's side.
    EXPECT_EQ(evaluateFen("QQQQQQQQ/Q7/8/8/8/2k5/8/RRBBNN1K b - -").value, -VALUE_MATE_THRESHOLD);
}

struct TermCase {
    const char* fen;
    ScorePair expected;
};

TEST_F(EvaluateTest, RookFileSeventhRankAndTrappedRookTerms) {
    const TermCase cases[] = {
        {"4k3/8/8/8/8/8/8/3RK3 w - -", {43, 43}},                     // open file
        {"4k3/p7/8/3p4/8/8/8/3RK3 w - -", {19, 19}},                  // only an enemy pawn on the file
        {"4k3/8/8/8/8/8/3P4/3RK3 w - -", {0, 0}},                     // behind an own pawn, not shut in
        {"4k3/3R4/8/8/8/8/8/4K3 w - -", {43 + 47, 43 + 98}},          // seventh rank, king on the eighth
        {"3rk3/8/8/8/8/8/8/4K3 w - -", {-43, -43}},                   // black's rook counts against white
        {"4k3/8/8/8/8/8/5PPP/4K2R w K -", {-(180 - 16 * 2) / 2, 0}},  // shut in, may still castle
        {"4k3/8/8/8/8/8/5PPP/4K2R w - -", {-(180 - 16 * 2), 0}},      // shut in for good
    };
    for (const TermCase& c : cases)
        EXPECT_EQ(stepContribution(c.fen, evalterms::evaluatePieces), c.expected) << c.fen;
}

TEST_F(EvaluateTest, OutpostTerms) {
    // Knight on e5 (table value 40), pawn d4 defending it.
    const TermCase cases[] = {
        {"4k3/8/8/4N3/3P4/8/8/4K3 w - -", {100, 100}},    // defended, no enemy minor to trade it
        {"n3k3/8/8/4N3/3P4/8/8/4K3 w - -", {60, 60}},     // an enemy knight could trade it
        {"4kb2/8/8/4N3/3P4/8/8/4K3 w - -", {60, 60}},     // so could a bishop of its shade
        {"4k1b1/8/8/4N3/3P4/8/8/4K3 w - -", {100, 100}},  // but not one of the other shade
        {"4k3/8/8/4N3/8/3P4/8/4K3 w - -", {40, 40}},      // undefended
        {"4k3/5p2/8/4N3/3P4/8/8/4K3 w - -", {0, 0}},      // an enemy pawn can chase it away
    };
    for (const TermCase& c : cases)
        EXPECT_EQ(stepContribution(c.fen, evalterms::evaluatePieces), c.expected) << c.fen;
}

TEST_F(EvaluateTest, TrappedBishopTerms) {
    const TermCase cases[] = {
        {"2k5/B1p5/1p6/8/8/8/8/4K3 w - -", {-300, -300}},  // b6 is defended and b8 is guarded
        {"2k5/B7/1p6/8/8/8/8/4K3 w - -", {0, 0}},          // b6 can be taken
        {"4k3/8/8/8/8/1P6/b1P5/2K5 w - -", {300, 300}},    // black's bishop on a2
    };
    for (const TermCase& c : cases)
        EXPECT_EQ(stepContribution(c.fen, evalterms::evaluatePieces), c.expected) << c.fen;
}

TEST_F(EvaluateTest, CornerBishopTermsInChess960Only) {
    // Bishop a1 behind its pawn on b2: 200 with b3 occupied, 100 with a pawn on c3, else 50.
    const TermCase cases[] = {
        {"4k3/7p/8/8/8/1N6/1P6/B3K3 w - -", {-200, -200}},
        {"4k3/7p/8/8/8/2P5/1P6/B3K3 w - -", {-100, -100}},
        {"4k3/7p/8/8/8/8/1P6/B3K3 w - -", {-50, -50}},
    };
    for (const TermCase& c : cases) {
        settings.chess960 = false;
        const ScorePair standard = stepContribution(c.fen, evalterms::evaluatePieces);
        settings.chess960 = true;
        const ScorePair chess960 = stepContribution(c.fen, evalterms::evaluatePieces);
        EXPECT_EQ(chess960 - standard, c.expected) << c.fen;
    }
}

TEST_F(EvaluateTest, PawnShelterTerms) {
    const TermCase cases[] = {
        {"6k1/8/8/8/8/8/5PPP/6K1 w - -", {3 * 64, 0}},
        {"6k1/8/8/8/7P/6P1/5P2/6K1 w - -", {64 + 32 + 16, 0}},
        {"6k1/8/8/8/8/8/2PPPP2/4K3 w - -", {3 * 64, 0}},  // c2 is not beside the king's file
        {"6k1/8/8/6K1/8/8/5PPP/8 w - -", {0, 0}},         // a king up the board has no shelter
        {"6k1/5ppp/8/8/8/8/8/6K1 w - -", {-3 * 64, 0}},
    };
    for (const TermCase& c : cases)
        EXPECT_EQ(stepContribution(c.fen, evalterms::evaluateKingSafety), c.expected) << c.fen;
}

TEST_F(EvaluateTest, PassedPawnTerms) {
    // e5 pawn: advance 6, kings e1 and a8; eg 100 + 6 * (6 * 4 - 3 * 5 - 6) = 118.
    const TermCase cases[] = {
        {"k6n/8/8/4P3/8/8/8/4K3 w - -", {120, 118 + 6 * 15 + 6}},      // free, uncontested path
        {"k7/8/4n3/4P3/8/8/8/4K3 w - -", {120, 118}},                  // blocked
        {"4k3/8/8/8/4p3/8/8/K6N w - -", {-120, -(118 + 6 * 15 + 6)}},  // black's, mirrored
    };
    for (const TermCase& c : cases)
        EXPECT_EQ(stepContribution(c.fen, evalterms::evaluatePassedPawns), c.expected) << c.fen;
}

TEST_F(EvaluateTest, SpaceCountsSafeSquaresBehindThePawnsTwice) {
    settings.weights.spaceWeight = WEIGHT_ONE;
    const Board board = boardFromFen("r1bqkb1r/pppppppp/2n2n2/8/3PP3/8/PPP2PPP/RNBQKBNR w KQkq -");
    EvalContext context;
    evaluate(board, context, caches, settings);
    ASSERT_EQ(context.materialEntry->spaceFactor, 64);  // eight minor pieces

    // White: d2 e2 c3 d3 e3 f3 c4 f4 are safe, d2 e2 d3 e3 also behind the pawns.
    context.mgTotal = 0;
    addSpaceTerm(board, WHITE, context);
    EXPECT_EQ(context.mgTotal, (8 + 4) * 64);
    // Black: c6 d6 e6 f6, in front of its pawns; c5-f5 are hit by white's pawns.
    context.mgTotal = 0;
    addSpaceTerm(board, BLACK, context);
    EXPECT_EQ(context.mgTotal, -(4 + 0) * 64);
}

}  // namespace
