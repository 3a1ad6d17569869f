// A search's events as the protocol's lines: scores in the protocol's units.
#include "frontend/uci_reporter.h"

#include <gtest/gtest.h>

namespace {

TEST(UciReporter, ScoreToUciReportsCentipawnsAndMovesToMate) {
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {29995, "mate 3"},   {-29996, "mate -2"},   {29999, "mate 1"},   {-30000, "mate 0"},
        {29800, "mate 100"}, {-29800, "mate -100"}, {29799, "cp 14607"}, {204, "cp 100"},
        {-100, "cp -49"},    {0, "cp 0"},           {1, "cp 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(scoreToUci(c.value), c.text) << c.value;
}

}  // namespace
