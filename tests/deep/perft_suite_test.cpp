// Perft breadth: the well-known suite of standard test positions and the
// Chess960 start positions, each at one depth, against the counts of an
// independent engine stored beside this file (perft-standard.txt,
// perft-chess960.txt; their headers say where the counts come from). A couple
// of minutes in a Release build, so kept out of the unit suite.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/board_test_support.h"
#include "../unit/perft_test_support.h"
#include "movegen/perft.h"

namespace {

struct SuiteEntry {
    std::string fen;
    int depth = 0;
    uint64_t count = 0;
};

// The "FEN;depth;count" lines of a suite file; lines starting with '#' are comments.
std::vector<SuiteEntry> readSuite(const std::string& fileName) {
    std::ifstream in(std::string(PERFT_SUITE_FOLDER) + "/" + fileName);
    std::vector<SuiteEntry> entries;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string depth, count;
        SuiteEntry entry;
        std::getline(fields, entry.fen, ';');
        std::getline(fields, depth, ';');
        std::getline(fields, count);
        entry.depth = std::stoi(depth);
        entry.count = std::stoull(count);
        entries.push_back(entry);
    }
    return entries;
}

struct PerftSuite {
    const char* name;
    const char* fileName;
    bool chess960;
};

const PerftSuite PERFT_SUITES[] = {
    {"Standard", "perft-standard.txt", false},
    {"Chess960", "perft-chess960.txt", true},
};

void PrintTo(const PerftSuite& suite, std::ostream* out) { *out << suite.name; }

class PerftSuiteTest : public EngineTablesTest,
                       public testing::WithParamInterface<std::tuple<PerftSuite, PerftMode>> {};

TEST_P(PerftSuiteTest, MatchesTheIndependentCounts) {
    const auto& [suite, mode] = GetParam();
    const std::vector<SuiteEntry> entries = readSuite(suite.fileName);
    ASSERT_FALSE(entries.empty()) << "no positions read from " << suite.fileName;
    for (const SuiteEntry& entry : entries) {
        Board board{};
        ASSERT_TRUE(board.setFromFen(entry.fen, suite.chess960)) << entry.fen;
        EXPECT_EQ(perft(board, entry.depth, mode), entry.count) << entry.fen << " depth " << entry.depth;
    }
}

INSTANTIATE_TEST_SUITE_P(Suites, PerftSuiteTest,
                         testing::Combine(testing::ValuesIn(PERFT_SUITES), bothPerftModes()),
                         PerftCaseAndModeName());

}  // namespace
