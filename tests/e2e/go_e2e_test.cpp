// Searches over UCI: the shape of the "info" lines, the "bestmove" reply and
// how "stop", "quit" and the end of input end a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "engine_session.h"

namespace {

// The newline ends a line rather than separating two, so "a\nb\n" gives two lines and no empty
// third.
std::vector<std::string> outputLines(const EngineRun& run) {
    std::vector<std::string> lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// Every line after the banner is a search line of the protocol.
void expectOnlySearchLines(const std::vector<std::string>& lines) {
    // regex_match must cover the whole line, so the space that ends the scored form is required
    // after its last move. The first alternative is the bare line that announces an iteration,
    // such as "info depth 2".
    const std::regex searchLine(
        "info depth \\d+|"
        "info depth \\d+ score (cp -?\\d+|mate -?\\d+) time \\d+ nodes \\d+ nps \\d+ pv( [a-h][1-8][a-h][1-8][nbrq]?)+ |"
        "info currmove [a-h][1-8][a-h][1-8][nbrq]? currmovenumber \\d+|"
        "info nodes \\d+ nps \\d+ time \\d+ hashfull \\d+|"
        "bestmove ([a-h][1-8][a-h][1-8][nbrq]?( ponder [a-h][1-8][a-h][1-8][nbrq]?)?|\\(none\\))|"
        "readyok");
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], searchLine)) << lines[i];
}

// Input stays open until the answer: its end would stop the search as "quit" does.
TEST(Go, FixedDepthSearchStartsAtIterationTwoAndEndsWithBestmove) {
    EngineSession engine;
    engine.sendLine("position startpos");
    engine.sendLine("go depth 5");
    ASSERT_TRUE(engine.waitFor("bestmove ", 30000).has_value());
    // The reply to this marks the end of the search output: a line printed late, after "bestmove",
    // would come before "readyok" and fail the check on the last line below.
    engine.sendLine("isready");
    ASSERT_TRUE(engine.waitFor("readyok", 5000).has_value());
    // finish also reads what the engine still prints until it closes its output, and adds it to
    // the transcript. It therefore has to run before the transcript is copied into run.out.
    EngineRun run{.out = {}, .err = {}, .exitStatus = engine.finish(5000)};
    for (const TimedLine& line : engine.transcript) run.out += line.text + "\n";
    std::vector<std::string> lines = outputLines(run);
    ASSERT_EQ(lines.back(), "readyok");
    lines.pop_back();
    // The least possible is the banner, "info depth 2", "info nodes ..." and "bestmove ...". The
    // check also keeps the indexes below in range.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "info depth 2");
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("info nodes ", 0), 0u);
    EXPECT_NE(run.out.find("info depth 5 score "), std::string::npos);
    EXPECT_EQ(run.out.find("info depth 6"), std::string::npos);
    expectOnlySearchLines(lines);
    EXPECT_EQ(run.exitStatus, 0);
}

// The rook mates on a8 because the king on g8 is shut in by its own pawns on f7, g7 and h7.
TEST(Go, FindsTheMateInOne) {
    const EngineRun run = runEngine("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 3\n");
    EXPECT_NE(run.out.find(" score mate 1 "), std::string::npos);
    EXPECT_EQ(outputLines(run).back(), "bestmove a1a8");
}

// Black has no move in either position: the first is a back-rank checkmate, the second a
// stalemate, where the queen on f7 takes g8, g7 and h7 from the king without giving check.
TEST(Go, NoLegalMoveGivesBestmoveNone) {
    for (const char* fen : {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        const EngineRun run = runEngine(std::string("position fen ") + fen + "\ngo depth 3\n");
        EXPECT_EQ(outputLines(run).back(), "bestmove (none)") << fen;
        EXPECT_EQ(run.exitStatus, 0);
    }
}

// Only the start of the answer is compared, since a ponder move may follow a2a3.
TEST(Go, SearchmovesRestrictsTheRoot) {
    const EngineRun run = runEngine("position startpos\ngo depth 4 searchmoves a2a3\n");
    EXPECT_EQ(outputLines(run).back().rfind("bestmove a2a3", 0), 0u);
}

// "bestmove" directly before a final "readyok" shows that the search had ended, and its answer was
// out, before the next command was answered.
TEST(Go, StopEndsAnInfiniteSearchAndTheLoopGoesOn) {
    const EngineRun run = runEngine("position startpos\ngo infinite\nstop\nisready\n");
    const std::vector<std::string> lines = outputLines(run);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "readyok");
    EXPECT_EQ(lines[lines.size() - 2].rfind("bestmove ", 0), 0u);
    expectOnlySearchLines(lines);
    EXPECT_EQ(run.exitStatus, 0);
}

// The "isready" after "quit" must go unanswered: a "readyok" after the answer would be the last
// line and fail the test.
TEST(Go, QuitDuringASearchStillAnswersBestmove) {
    const EngineRun run = runEngine("position startpos\ngo infinite\nquit\nisready\n");
    const std::vector<std::string> lines = outputLines(run);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(run.exitStatus, 0);
}

// No "stop" or "quit" is sent; runEngine closes the input after the "go" line, and that alone has
// to end the infinite search.
TEST(Go, EndOfInputDuringASearchActsAsQuit) {
    const EngineRun run = runEngine("position startpos\ngo infinite\n");
    EXPECT_EQ(outputLines(run).back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(run.exitStatus, 0);
}

// The move depends on timing, so only the form of the output and a normal exit are checked.
TEST(Go, ClockSearchPlaysAMove) {
    const EngineRun run =
        runEngine("position startpos moves e2e4 e7e5\ngo wtime 2000 btime 2000 winc 10 binc 10\n");
    const std::vector<std::string> lines = outputLines(run);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    expectOnlySearchLines(lines);
    EXPECT_EQ(run.exitStatus, 0);
}

// Four threads share the search: the answer is still one legal move, and a
// "quit" during an infinite search ends the helpers and the process cleanly.
TEST(Go, FourThreadsAnswerALegalMoveAndQuitCleanly) {
    // Matches the 20 legal first moves. The \2 repeats the file letter, so e2e3 and e2e4 pass but
    // e2d3 does not: 8 files with 2 moves each, plus 4 knight moves.
    const std::regex startMove("bestmove (([a-h])2\\2[34]|b1[ac]3|g1[fh]3)( ponder [a-h][1-8][a-h][1-8])?");
    const EngineRun fixedDepth =
        runEngine("setoption name Threads value 4\nposition startpos\ngo depth 8\nisready\n");
    // The answer comes before or after "readyok", as the search ends before or after reading it.
    const std::vector<std::string> lines = outputLines(fixedDepth);
    // The answer is searched for by its prefix because "readyok" may be the last line instead.
    const auto answer = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.rfind("bestmove ", 0) == 0; });
    ASSERT_NE(answer, lines.end()) << fixedDepth.out;
    EXPECT_TRUE(std::regex_match(*answer, startMove)) << *answer;
    expectOnlySearchLines(lines);
    EXPECT_EQ(fixedDepth.exitStatus, 0);

    // Here nothing follows "quit", so the answer has to be the last line. An exit status of 0
    // rules out a crash or a kill by a signal while the threads shut down.
    const EngineRun quit =
        runEngine("setoption name Threads value 4\nposition startpos\ngo infinite\nquit\n");
    EXPECT_TRUE(std::regex_match(outputLines(quit).back(), startMove)) << quit.out;
    EXPECT_EQ(quit.exitStatus, 0);
}

}  // namespace
