// Whole searches from the root on a fixed depth, without reading input: what
// they report and the answer they return.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board_test_support.h"
#include "engine_test_support.h"
#include "frontend/search_settings.h"
#include "movegen_test_support.h"
#include "platform/platform.h"
#include "search/root.h"
#include "search_test_support.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool isLegalMove(const Board& board, Move move) {
    const std::vector<Move> legal = legalMoveSet(board);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

class RootSearchTest : public EngineTablesTest {
protected:
    TestSearch test;
    SearchState& state = test.state;
    SearchOutcome outcome;
    EvalSettings evalSettings;

    // The search evaluates with the evaluation options as a search of the board has them.
    void tuneEvaluationFor(const Board& board) {
        applyEvalTuning(evalSettings, evalTuningFromOptions(EngineOptions()), board.toMove);
        state.evalSettings = &evalSettings;
    }

    // Runs a search to `depth` and gives its output lines.
    std::vector<std::string> search(std::string_view fen, int depth, const Move* searchMoves = nullptr) {
        const Board board = boardFromFen(fen);
        tuneEvaluationFor(board);
        state.depthLimit = depth;
        state.pollInterval = POLLING_OFF;
        state.searchStartMs = nowMs();
        testing::internal::CaptureStdout();
        outcome = iterativeDeepening(state, test.threads[0], board, searchMoves);
        return splitLines(testing::internal::GetCapturedStdout());
    }
};

TEST_F(RootSearchTest, ShallowSearchReportsFromIterationTwoAndEndsWithTheTotals) {
    const std::vector<std::string> lines = search(START_FEN, 3);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "info depth 2");
    EXPECT_EQ(lines[1].rfind("info depth 2 score cp ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" pv "), std::string::npos);
    EXPECT_EQ(lines[1].back(), ' ') << "every pv move is followed by a blank";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info depth 3"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info depth 4"), 0);
    EXPECT_EQ(lines.back().rfind("info nodes ", 0), 0u);
    EXPECT_NE(lines.back().find(" hashfull "), std::string::npos);
    EXPECT_NE(outcome.bestMove, NO_MOVE);
    EXPECT_NE(outcome.ponderMove, NO_MOVE);
    EXPECT_EQ(state.iterationNumber, 3);
}

TEST_F(RootSearchTest, DepthOneStillSearchesTheSecondIteration) {
    const std::vector<std::string> lines = search(START_FEN, 1);
    EXPECT_EQ(lines.front(), "info depth 2");
    EXPECT_EQ(state.iterationNumber, 2);
}

TEST_F(RootSearchTest, MateInOneIsFoundAndReportedAsMate) {
    const std::vector<std::string> lines = search("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2);
    EXPECT_NE(lines[1].find("score mate 1 "), std::string::npos) << lines[1];
    EXPECT_EQ(moveToUci(outcome.bestMove, false), "a1a8");
    EXPECT_EQ(outcome.ponderMove, NO_MOVE);
}

TEST_F(RootSearchTest, NoLegalMoveIsScoredAndAnswersNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0"},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "info depth 0 score mate 0"},
    };
    for (const auto& [fen, scoreLine] : cases) {
        const std::vector<std::string> lines = search(fen, 3);
        ASSERT_EQ(lines.size(), 4u) << fen;
        EXPECT_EQ(lines[0], scoreLine);
        EXPECT_EQ(lines[1], "info depth 2");
        EXPECT_EQ(lines[2], "info depth 3");
        EXPECT_EQ(lines[3].rfind("info nodes ", 0), 0u);
        EXPECT_EQ(outcome.bestMove, NO_MOVE);
    }
}

TEST_F(RootSearchTest, SearchMovesRestrictTheRoot) {
    const Move onlyMove[] = {testMove("a2a3"), NO_MOVE};
    search(START_FEN, 2, onlyMove);
    EXPECT_EQ(moveToUci(outcome.bestMove, false), "a2a3");
}

TEST_F(RootSearchTest, MultiPvPrintsTheBestLinesWithUnsearchedOnesOneIterationBehind) {
    state.params.multiPvCount = 3;
    const std::vector<std::string> lines = search(START_FEN, 2);
    // After the first root move of iteration 2: lines 1..3, only the first at depth 2.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1].rfind("info multipv 1 score ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" depth 2 "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("info multipv 2 ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" depth 1 "), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind("info multipv 3 ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" depth 1 "), std::string::npos) << lines[3];
    // The second move's report shows two lines of depth 2.
    EXPECT_NE(lines[5].find(" depth 2 "), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(" depth 1 "), std::string::npos) << lines[6];
    EXPECT_NE(outcome.bestMove, NO_MOVE);
}

// The moves after " pv " of the last line that starts with the prefix.
std::vector<std::string> lastReportedLine(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> moves;
    for (const std::string& line : lines) {
        if (!line.starts_with(prefix)) continue;
        moves.clear();
        std::istringstream words(line.substr(line.find(" pv ") + 4));
        for (std::string move; words >> move;) moves.push_back(move);
    }
    return moves;
}

// Equal scores are where the table's final order and the reported order can
// part: the start position's quiet developing moves, and bare kings, where
// every move draws (and the line ends after it: nothing to ponder on).
TEST_F(RootSearchTest, MultiPvAnswerIsTheLineLastReportedFirst) {
    const struct {
        const char* fen;
        int lines;
    } cases[] = {{START_FEN, 3},
                 {START_FEN, 4},
                 {"8/8/4k3/8/8/4K3/8/8 w - - 0 1", 2},
                 {"8/8/4k3/8/8/4K3/8/8 w - - 0 1", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + ", MultiPV " + std::to_string(c.lines));
        state.params.multiPvCount = c.lines;
        const std::vector<std::string> first = lastReportedLine(search(c.fen, 4), "info multipv 1 ");
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(moveToUci(outcome.bestMove, false), first[0]);
        if (first.size() > 1)
            EXPECT_EQ(moveToUci(outcome.ponderMove, false), first[1]);
        else
            EXPECT_EQ(outcome.ponderMove, NO_MOVE);
    }
}

// With no move scored, the answer follows the position's own evaluation.
TEST_F(RootSearchTest, StopBeforeAnyRootMoveStillNamesALegalMove) {
    state.searchAborted = true;
    const std::vector<std::string> lines = search(START_FEN, 5);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("info depth 0 score cp ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].find(" pv ")), " pv " + moveToUci(outcome.bestMove, false) + " ");
    EXPECT_EQ(lines[1].rfind("info nodes ", 0), 0u);
    EXPECT_TRUE(isLegalMove(boardFromFen(START_FEN), outcome.bestMove));
}

// A promotion race whose captures take millions of nodes to score: a node
// limit holds while the root moves are scored, and the answer is one of the
// moves scored by then, here the first promotion tried.
TEST_F(RootSearchTest, NodeLimitHoldsWhileTheRootMovesAreScored) {
    constexpr int64_t NODE_LIMIT = 1000;
    constexpr const char* RACE = "8/1PPPPPPP/8/3k4/8/3K4/ppppppp1/8 w - - 0 1";
    state.nodeLimit = NODE_LIMIT;
    state.pollInterval = 1;
    const Board board = boardFromFen(RACE);
    tuneEvaluationFor(board);
    testing::internal::CaptureStdout();
    outcome = iterativeDeepening(state, test.threads[0], board, nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_LE(outcome.nodes, NODE_LIMIT);
    EXPECT_EQ(state.iterationNumber, 1) << "no iteration starts after the cut";
    EXPECT_TRUE(isLegalMove(board, outcome.bestMove));
    EXPECT_NE(moveToUci(outcome.bestMove, false).size(), 4u)
        << "a promotion: " << moveToUci(outcome.bestMove, false);
}

}  // namespace
