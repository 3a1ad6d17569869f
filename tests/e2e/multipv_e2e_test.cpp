// Several lines of analysis (MultiPV above 1): "bestmove" names the line the
// interface shows on top, the one last reported as "info multipv 1", and its
// ponder move is that line's second move. Searches to a depth finish their
// iterations; node limits cut one short, after some of its lines were
// reported again.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine_session.h"

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The moves of the last "info multipv 1" line among the lines from `from` on.
std::vector<std::string> lastFirstLine(const std::vector<TimedLine>& transcript, size_t from) {
    std::vector<std::string> moves;
    for (size_t i = from; i < transcript.size(); ++i) {
        const std::string& text = transcript[i].text;
        if (text.rfind("info multipv 1 ", 0) == 0) moves = wordsOf(text.substr(text.find(" pv ") + 4));
    }
    return moves;
}

struct Analysis {
    const char* position;
    const char* threads;
};

void PrintTo(const Analysis& analysis, std::ostream* out) {
    *out << analysis.position << ", Threads " << analysis.threads;
}

class MultiPvAnswer : public testing::TestWithParam<Analysis> {};

TEST_P(MultiPvAnswer, IsTheLineLastReportedFirst) {
    const Analysis& analysis = GetParam();
    EngineSession engine;
    engine.sendLine("setoption name OwnBook value false");
    engine.sendLine(std::string("setoption name Threads value ") + analysis.threads);
    engine.sendLine(analysis.position);
    for (int lines = 2; lines <= 5; ++lines) {
        for (const char* go : {"go depth 5", "go nodes 30000"}) {
            SCOPED_TRACE("MultiPV " + std::to_string(lines) + ", " + go);
            engine.sendLine("setoption name MultiPV value " + std::to_string(lines));
            const size_t from = engine.transcript.size();
            engine.sendLine(go);
            const std::optional<TimedLine> answer = engine.waitFor("bestmove ", 60000);
            ASSERT_TRUE(answer.has_value());
            const std::vector<std::string> first = lastFirstLine(engine.transcript, from);
            ASSERT_FALSE(first.empty());
            std::string expected = "bestmove " + first[0];
            if (first.size() > 1) expected += " ponder " + first[1];
            EXPECT_EQ(answer->text, expected);
        }
    }
    EXPECT_EQ(engine.finish(5000), 0);
}

// Positions where lines of equal score are common (quiet openings, bare
// kings, a drawn rook ending), one with three legal moves for up to five
// lines, a mate in one, and a sharp middle game; one of them with two threads.
INSTANTIATE_TEST_SUITE_P(
    Positions, MultiPvAnswer,
    testing::Values(
        Analysis{"position startpos", "1"}, Analysis{"position startpos moves d2d4 d7d5 g1f3", "1"},
        Analysis{"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", "1"},
        Analysis{"position fen 8/8/4k3/8/8/4K3/8/8 w - - 0 1", "1"},
        Analysis{"position fen 8/8/3rk3/8/8/3RK3/8/8 w - - 0 1", "1"},
        Analysis{"position fen 7k/8/8/8/8/8/8/R5K1 b - - 0 1", "1"},
        Analysis{"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "1"},
        Analysis{"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "1"},
        Analysis{"position startpos", "2"}));

}  // namespace
