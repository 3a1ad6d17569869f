#include "board_test_support.h"

namespace {

class See : public EngineTablesTest {};

TEST_F(See, ExchangeOutcomes) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    };
    const Case cases[] = {
        // Pawn takes an undefended knight.
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 3},
        // Queen takes a pawn defended by a pawn.
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 1 - 10},
        // Doubled rooks against doubled rooks: the e1 rook joins through e2, so
        // black's recapture would lose its second rook as well.
        {"4r1k1/8/8/4r3/8/8/4R3/4R1K1 w - - 0 1", "e2e5", 5},
        // Black's second rook joins once the first has recaptured: the pawn costs a rook.
        {"4r1k1/4r3/8/4p3/8/8/4R3/4R1K1 w - - 0 1", "e2e5", 1 - 5},
        // The queen behind the capturing rook backs it up; alone the rook loses.
        {"3r2k1/8/8/3p4/8/8/3R4/3QK3 w - - 0 1", "d2d5", 1},
        {"3r2k1/8/8/3p4/8/8/3R4/4K3 w - - 0 1", "d2d5", 1 - 5},
        // Black recaptures with the bishop before the queen.
        {"4q1k1/2b5/8/4n3/8/8/4R3/4R1K1 w - - 0 1", "e2e5", 3 - 5},
        // A pawn defended only by the king; with a second attacker the king may not recapture.
        {"8/8/4k3/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", 1 - 3},
        {"8/8/4k3/3p4/8/4N3/B7/4K3 w - - 0 1", "e3d5", 1},
        // The king takes freely only what is not defended.
        {"8/8/8/3p4/4K3/8/8/7k w - - 0 1", "e4d5", 1},
        {"4k3/8/2p5/3p4/4K3/8/8/8 w - - 0 1", "e4d5", 1 - 100},
        // Quiet moves: onto a square a pawn attacks, and onto a safe one.
        {"4k3/8/8/3p4/8/8/8/4KB2 w - - 0 1", "f1c4", -3},
        {"4k3/8/8/3p4/8/8/8/4KB2 w - - 0 1", "f1d3", 0},
        // En passant captures nothing on the destination square.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6ep", 0},
        // Black starts the exchange.
        {"4k3/8/8/3p4/4P3/8/8/4R1K1 b - - 0 1", "d5e4", 1 - 1},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        const Move move = testMove(c.move);
        EXPECT_EQ(board.seeValue(move), c.expected) << c.fen << " " << c.move;
        EXPECT_EQ(board.seeValue(moveFrom(move), moveTo(move)), c.expected) << c.fen << " " << c.move;
    }
}

}  // namespace
