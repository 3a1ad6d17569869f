// What the engine shows where the game ends or the search ends early, as
// interfaces and tournament managers read it: a finished position gets a score
// before "bestmove (none)", a principal variation stops with the move after
// which the game is over, and every "bestmove" follows a score, even when a
// limit ended the search before its first iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_session.h"

namespace {

// From a queen and king against a rook and king, 99 king moves without a
// capture: White is to move with the fifty-move count at 99. Every move but a
// check draws at once; the check Qa1+ draws after Black's reply, and the search
// (which does not call the position after a check at the count of 100 drawn,
// since it may be mate) chooses it and sees Black's reply.
constexpr const char* FIFTY_MOVES_AT_99 =
    "position fen r3k3/8/8/8/8/2Q5/8/4K3 b - - 0 1 moves e8d7 e1d1 d7d6 d1c1 d6d5 c1b1 d5d6 b1b2 d6d5 "
    "b2b3 d5d6 b3b4 d6d5 b4b5 d5d6 b5b6 d6d5 b6b7 d5e4 b7b6 e4f4 b6b5 f4e4 b5b4 e4f4 b4b3 f4e4 b3b2 "
    "e4f4 b2b1 f4e4 b1c1 e4f4 c1b2 f4e4 b2b1 e4d5 b1b2 d5d6 b2b1 d6d7 b1b2 d7d8 b2b1 d8e7 b1b2 e7d7 "
    "b2b1 d7d8 b1b2 d8e7 b2b1 e7e6 b1b2 e6f5 b2b1 f5f4 b1c1 f4e4 c1c2 e4d5 c2c1 d5d6 c1c2 d6d7 c2b3 "
    "d7d8 b3b4 d8d7 b4b5 d7d8 b5b6 d8d7 b6b7 d7d8 b7c6 d8c8 c6b5 c8b7 b5b4 b7a6 b4a3 a6a7 a3a2 a7a6 "
    "a2a1 a6a7 a1b1 a7a6 b1a2 a6a7 a2a1 a7a6 a1b1 a6a7 b1b2 a7a6 b2b3 a6a7";

// Black, a queen down, stands where it stood twice before and repeats the
// position a third time with Kd8-e8.
constexpr const char* THIRD_REPETITION_AHEAD =
    "position fen r3k3/8/8/8/8/2Q5/8/4K3 w - - 0 1 moves e1d1 e8d8 d1e1 d8e8 e1d1 e8d8 d1e1";

// The engine's lines for one search, from the first setup line to "bestmove".
std::vector<std::string> searchLines(const std::vector<std::string>& setup) {
    EngineSession engine;
    engine.sendLine("setoption name OwnBook value false");
    engine.sendLine("setoption name Threads value 1");
    for (const std::string& line : setup) engine.sendLine(line);
    EXPECT_TRUE(engine.waitFor("bestmove ", 30000).has_value());
    engine.sendLine("quit");
    EXPECT_EQ(engine.finish(5000), 0);
    std::vector<std::string> lines;
    for (const TimedLine& line : engine.transcript) lines.push_back(line.text);
    return lines;
}

bool hasScore(const std::string& line) { return line.find(" score ") != std::string::npos; }

// The moves of each line with a principal variation, as reported.
std::vector<std::string> reportedLines(const std::vector<std::string>& lines) {
    std::vector<std::string> pvs;
    for (const std::string& line : lines)
        if (const size_t pv = line.find(" pv "); pv != std::string::npos) pvs.push_back(line.substr(pv + 4));
    return pvs;
}

// The last line with a score.
std::string lastScoredLine(const std::vector<std::string>& lines) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (hasScore(*line)) return *line;
    return "";
}

TEST(GameEndReports, AFinishedGameIsScoredBeforeBestmoveNone) {
    struct Case {
        const char* position;
        const char* scoreLine;
    };
    const Case cases[] = {
        {"position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "info depth 0 score mate 0"},
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0"},
    };
    for (const Case& finished : cases) {
        for (const char* go : {"go depth 10", "go movetime 100", "go wtime 1000 btime 1000"}) {
            SCOPED_TRACE(std::string(finished.position) + ", " + go);
            const std::vector<std::string> lines = searchLines({finished.position, go});
            ASSERT_EQ(lines.back(), "bestmove (none)");
            EXPECT_EQ(lastScoredLine(lines), finished.scoreLine);
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), hasScore), 1);
        }
    }
}

// The game ends with Qa1+ and Black's reply would come after its end: the line
// and the answer stop at Qa1+, with one line or several.
TEST(GameEndReports, ALineEndsWithTheMoveThatReachesTheFiftyMoveRule) {
    for (const char* multiPv : {"1", "3"}) {
        SCOPED_TRACE(std::string("MultiPV ") + multiPv);
        const std::vector<std::string> lines = searchLines(
            {std::string("setoption name MultiPV value ") + multiPv, FIFTY_MOVES_AT_99, "go depth 8"});
        EXPECT_EQ(lines.back(), "bestmove c3a1");
        const std::vector<std::string> pvs = reportedLines(lines);
        ASSERT_FALSE(pvs.empty());
        // At the count of 99 every move of White ends the game, or after a check Black's reply does.
        for (const std::string& pv : pvs) EXPECT_EQ(pv.find(' '), pv.size() - 1) << pv;
        EXPECT_NE(std::find(pvs.begin(), pvs.end(), "c3a1 "), pvs.end());
    }
}

TEST(GameEndReports, ALineEndsWithTheMoveThatRepeatsThePositionAThirdTime) {
    const std::vector<std::string> lines = searchLines({THIRD_REPETITION_AHEAD, "go depth 8"});
    EXPECT_EQ(lines.back(), "bestmove d8e8");
    EXPECT_NE(lastScoredLine(lines).find(" score cp 0 "), std::string::npos);
    for (const std::string& pv : reportedLines(lines))
        EXPECT_TRUE(pv.rfind("d8e8 ", 0) != 0 || pv == "d8e8 ") << pv;
}

// A node limit that ends the search while the root moves are scored: the best
// move scored is reported at depth 1, and with the first move's scoring cut
// short too, the position's evaluation at depth 0, each with the answer's move.
TEST(GameEndReports, ASearchEndedBeforeItsFirstIterationReportsTheMoveItAnswers) {
    const std::string position = "position fen r1Qr1b2/3P3k/6q1/7b/1PQB1R2/6pp/P5PP/3R2K1 w - - 0 48";
    struct Case {
        const char* go;
        const char* depth;
    };
    for (const Case& early : {Case{"go nodes 5000", "info depth 1 "}, Case{"go nodes 1", "info depth 0 "}}) {
        SCOPED_TRACE(early.go);
        const std::vector<std::string> lines =
            searchLines({"setoption name Hash value 8", "ucinewgame", position, early.go});
        const std::string scored = lastScoredLine(lines);
        EXPECT_EQ(scored.rfind(early.depth, 0), 0u) << scored;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), hasScore), 1);
        const std::string firstMove = scored.substr(scored.find(" pv ") + 4, 4);
        EXPECT_EQ(lines.back().rfind("bestmove " + firstMove, 0), 0u) << lines.back();
    }
}

}  // namespace
