// The root move table's order.
#include <gtest/gtest.h>

#include <vector>

#include "search/root.h"

namespace {

struct RootTableTest : ::testing::Test {
    // Value-initialised, so the count starts at 0 and add() fills from the first entry.
    RootMoveTable table{};

    // Gives the entry a line of one move ended by NO_MOVE; the move numbers are mere labels here.
    void add(Move move, Value score, int64_t moveNodes) {
        RootMoveEntry& entry = table.entries[table.count++];
        entry.move = move;
        entry.score = score;
        entry.moveNodes = moveNodes;
        entry.pv[0] = move;
        entry.pv[1] = NO_MOVE;
    }
    std::vector<Move> order() const {
        std::vector<Move> moves;
        for (int k = 0; k < table.count; ++k) moves.push_back(table.entries[k].move);
        return moves;
    }
};

// Moves 2 and 4 tie at 30, and 900 nodes put 4 ahead of 5 nodes for 2. Move 5 comes last despite
// having the most nodes, since the score decides first.
TEST_F(RootTableTest, SortPutsHigherScoresFirstThenMoreNodes) {
    add(1, 10, 500);
    add(2, 30, 5);
    add(3, 20, 7);
    add(4, 30, 900);
    add(5, -VALUE_INFINITE, 1000);
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{4, 2, 3, 1, 5}));
}

// The sort is not stable: entries equal in score and nodes swap ends each time, so a second sort
// restores the first order.
TEST_F(RootTableTest, FullTiesComeOutReversedAtEachSort) {
    add(1, 50, 100);
    add(2, 50, 100);
    add(3, 50, 100);
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{3, 2, 1}));
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{1, 2, 3}));
}

TEST_F(RootTableTest, SortCarriesEachEntrysLine) {
    add(1, 0, 0);
    add(2, 90, 0);
    // Makes the second entry's line longer, so a sort that moved only the move and score would
    // leave 77 behind.
    table.entries[1].pv[1] = 77;
    table.entries[1].pv[2] = NO_MOVE;
    sortRootMoves(table);
    EXPECT_EQ(table.entries[0].move, 2);
    EXPECT_EQ(table.entries[0].pv[1], 77);
    EXPECT_EQ(table.entries[1].pv[1], NO_MOVE);
}

TEST_F(RootTableTest, EmptyAndSingleTablesAreLeftAlone) {
    sortRootMoves(table);
    EXPECT_EQ(table.count, 0);
    add(9, 5, 5);
    sortRootMoves(table);
    EXPECT_EQ(order(), (std::vector<Move>{9}));
}

}  // namespace
