#include "board_test_support.h"

#include <iterator>
#include <string>

namespace {

class Attacks : public EngineTablesTest {};
class Legality : public EngineTablesTest {};
class GivesCheck : public EngineTablesTest {};
class Draw : public EngineTablesTest {};

// --------------------------------------------------------------- attacks

// Pawns of both colours on both sides of e5, a knight of each colour, sliders
// with clear and with blocked lines.
constexpr const char* CROWDED_FEN = "8/8/3ppkn1/7r/2NPP3/8/1q5B/4R1K1 w - - 0 1";

TEST_F(Attacks, AttackersOfCollectBothColoursAndStopAtBlockers) {
    const Board board = boardFromFen(CROWDED_FEN);
    // Not e4 (pawns attack diagonally), nor e6, nor the e1 rook and the b2 queen behind pawns.
    EXPECT_EQ(board.attackersOf(squareAt("e5")), squareSet("d4 d6 c4 g6 h5 h2 f6"));
    EXPECT_EQ(board.attackersOf(squareAt("e2")), squareSet("e1 b2"));
}

TEST_F(Attacks, SquareAttackedByAgreesWithAttackersOf) {
    for (const char* fen : {CROWDED_FEN, START_FEN, "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1"}) {
        const Board board = boardFromFen(fen);
        for (Square s = 0; s < SQUARE_COUNT; ++s)
            for (Color c : {WHITE, BLACK})
                EXPECT_EQ(board.squareAttackedBy(s, c), (board.attackersOf(s) & board.colorOccupancy[c]) != 0)
                    << fen << " square " << s << " colour " << c;
    }
}

TEST_F(Attacks, RefreshCheckersFindsADoubleCheck) {
    Board board = boardFromFen("4k3/8/3N4/8/8/8/8/4R1K1 b - - 0 1");
    EXPECT_EQ(board.checkingPieces, squareSet("e1 d6"));
    board.checkingPieces = 0;
    board.refreshCheckers();
    EXPECT_EQ(board.checkingPieces, squareSet("e1 d6"));
    EXPECT_EQ(boardFromFen(START_FEN).checkingPieces, 0u);
}

TEST_F(Attacks, PinnedPieces) {
    struct Case {
        const char* fen;
        Color side;
        const char* pinned;
    };
    const Case cases[] = {
        {"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", WHITE, "e2"},
        // The knight beside the king stands on no pinner's line.
        {"4r1k1/8/8/8/8/8/4N3/3NK3 w - - 0 1", WHITE, "e2"},
        // Pins of the side not to move count too.
        {"4r1k1/8/8/8/8/8/4N3/4K3 b - - 0 1", WHITE, "e2"},
        {"4k3/4n3/8/8/8/8/8/4R1K1 b - - 0 1", BLACK, "e7"},
        // Two own pieces on the line: neither is pinned.
        {"4r1k1/8/8/8/4B3/8/4N3/4K3 w - - 0 1", WHITE, ""},
        // An enemy piece on the line shields the own one.
        {"4r1k1/8/8/8/4n3/8/4N3/4K3 w - - 0 1", WHITE, ""},
        // A queen pins on a diagonal while a rook pins on the file.
        {"6k1/8/8/q3r3/8/4B3/3N4/4K3 w - - 0 1", WHITE, "d2 e3"},
        // Sliders on lines that miss the king pin nothing.
        {"3r2k1/8/8/6b1/8/8/3N4/4K3 w - - 0 1", WHITE, ""},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.pinnedOf(c.side), squareSet(c.pinned)) << c.fen;
    }
}

TEST_F(Attacks, DiscoveryCandidates) {
    struct Case {
        const char* fen;
        Color side;
        const char* candidates;
    };
    const Case cases[] = {
        {"4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1", WHITE, "e4"},
        {"7k/8/8/8/3P4/8/8/B5K1 w - - 0 1", WHITE, "d4"},
        {"4r1k1/8/8/8/8/8/4n3/4K3 b - - 0 1", BLACK, "e2"},
        // A second piece on the line, of either colour, spoils the discovery.
        {"4k3/4p3/8/8/4N3/8/8/4R1K1 w - - 0 1", WHITE, ""},
        {"4k3/8/8/4B3/4N3/8/8/4R1K1 w - - 0 1", WHITE, ""},
        // An enemy piece in front of our slider uncovers nothing for us.
        {"4r1k1/8/8/8/4N3/8/8/4K3 w - - 0 1", BLACK, ""},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.discoveryCandidatesOf(c.side), squareSet(c.candidates)) << c.fen;
    }
}

TEST_F(Attacks, PieceOnAttacks) {
    const Board board = boardFromFen("4k3/8/8/3p4/4P3/8/8/R3K1n1 w - - 0 1");
    struct Case {
        const char* from;
        const char* target;
        bool attacked;
    };
    const Case cases[] = {
        {"e4", "d5", true},
        {"e4", "f5", true},
        {"e4", "e5", false},
        {"e4", "d3", false},
        {"d5", "e4", true},
        {"d5", "c4", true},
        {"d5", "d4", false},
        {"d5", "e6", false},
        {"a1", "e1", true},
        {"a1", "f1", false},
        {"a1", "a8", true},
        {"e1", "f2", true},
        {"g1", "f3", true},
        {"g1", "e1", false},
        // An empty square attacks nothing.
        {"d4", "e5", false},
        {"d4", "c5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.pieceOnAttacks(squareAt(c.from), squareAt(c.target)), c.attacked)
            << c.from << " -> " << c.target;
}

TEST_F(Attacks, MoveAttacksSquareLooksFromTheDestination) {
    const Board board = boardFromFen("4k3/8/8/8/4p3/8/4R3/R3K1N1 w - - 0 1");
    struct Case {
        const char* move;
        const char* target;
        bool attacked;
    };
    const Case cases[] = {
        {"g1f3", "e5", true},
        {"g1f3", "d4", true},
        {"g1f3", "f5", false},
        {"a1a4", "d4", true},
        {"a1a4", "e4", true},
        {"a1a4", "f4", false},
        // The occupancy is the one before the move: the origin still blocks.
        {"e2e3", "e1", false},
        {"e2e3", "e4", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.moveAttacksSquare(testMove(c.move), squareAt(c.target)), c.attacked)
            << c.move << " -> " << c.target;
}

TEST_F(Attacks, IsCaptureMove) {
    const Board board = boardFromFen("r3k3/8/8/3pP3/8/8/8/4K2R w K d6 0 1");
    EXPECT_FALSE(board.isCaptureMove(testMove("h1h8")));
    EXPECT_TRUE(board.isCaptureMove(testMove("e5d6ep")));
    EXPECT_FALSE(board.isCaptureMove(testMove("e5e6")));
    // Castling lands on the own rook's square, which is no capture.
    EXPECT_FALSE(board.isCaptureMove(testMove("e1h1castle")));
    const Board capture = boardFromFen("r3k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_TRUE(capture.isCaptureMove(testMove("a1a8")));
}

// --------------------------------------------------------------- legality

struct MoveCase {
    const char* fen;
    Move move;
    bool expected;
};

TEST_F(Legality, MovesOfPinnedAndUnpinnedPieces) {
    const MoveCase cases[] = {
        // Taking en passant removes two pawns from the fifth rank at once.
        {"7k/8/8/K2pP2r/8/8/8/8 w - d6 0 1", testMove("e5d6ep"), false},
        {"7k/8/8/K2pP3/8/8/8/7r w - d6 0 1", testMove("e5d6ep"), true},
        // The captured pawn was the one shielding the king's diagonal.
        {"K6k/8/8/3pP3/8/8/6b1/8 w - d6 0 1", testMove("e5d6ep"), false},
        // A pinned rook moves along the pin line, up to taking the pinner.
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", testMove("e2e5"), true},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", testMove("e2e8"), true},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", testMove("e2d2"), false},
        // A pinned bishop on a diagonal.
        {"7k/8/8/8/q7/8/2B5/3K4 w - - 0 1", testMove("c2b3"), true},
        {"7k/8/8/8/q7/8/2B5/3K4 w - - 0 1", testMove("c2a4"), true},
        {"7k/8/8/8/q7/8/2B5/3K4 w - - 0 1", testMove("c2d3"), false},
        // A pinned pawn may push along the file but not capture off it.
        {"4r1k1/8/8/8/8/3p4/4P3/4K3 w - - 0 1", testMove("e2e4"), true},
        {"4r1k1/8/8/8/8/3p4/4P3/4K3 w - - 0 1", testMove("e2d3"), false},
        {"4k3/8/8/8/8/3p4/4P3/4K3 w - - 0 1", testMove("e2d3"), true},
        // Black's pieces are pinned the same way.
        {"4k3/4n3/8/8/8/8/8/4R1K1 b - - 0 1", testMove("e7c6"), false},
        {"4k3/4n3/8/8/8/8/8/1R4K1 b - - 0 1", testMove("e7c6"), true},
    };
    for (const MoveCase& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.isLegalPseudo(c.move), c.expected) << c.fen << " move " << c.move;
        EXPECT_EQ(board.isLegalPseudo(c.move, board.pinnedOf(board.toMove)), c.expected) << c.fen;
    }
}

TEST_F(Legality, PinnedKnightHasNoLegalMove) {
    const Board board = boardFromFen("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1");
    Bitboard targets = STEP_ATTACKS[WHITE_KNIGHT][squareAt("e2")] & ~board.colorOccupancy[WHITE];
    ASSERT_NE(targets, 0u);
    while (targets) {
        const Square to = popLowestSquare(targets);
        EXPECT_FALSE(board.isLegalPseudo(makeMove(squareAt("e2"), to))) << "e2 -> " << to;
    }
}

TEST_F(Legality, KingMayNotStepOntoAnAttackedSquare) {
    // The black pawn attacks d1 and f1, the rook behind it defends e2.
    const Board board = boardFromFen("4k3/4r3/8/8/8/8/4p3/4K3 w - - 0 1");
    EXPECT_FALSE(board.isLegalPseudo(testMove("e1d1")));
    EXPECT_FALSE(board.isLegalPseudo(testMove("e1f1")));
    EXPECT_FALSE(board.isLegalPseudo(testMove("e1e2")));
    EXPECT_TRUE(board.isLegalPseudo(testMove("e1d2")));
    EXPECT_TRUE(board.isLegalPseudo(testMove("e1f2")));
    // Undefended, the pawn may be taken.
    EXPECT_TRUE(boardFromFen("4k3/8/8/8/8/8/4p3/4K3 w - - 0 1").isLegalPseudo(testMove("e1e2")));
}

// --------------------------------------------------------------- checks

TEST_F(GivesCheck, DirectDiscoveredPromotionAndCastlingChecks) {
    const MoveCase cases[] = {
        // Pawns check in their own direction.
        {"8/8/5k2/8/4P3/8/8/K7 w - - 0 1", testMove("e4e5"), true},
        {"k7/8/8/8/3p4/8/4K3/8 b - - 0 1", testMove("d4d3"), true},
        {"k7/8/8/8/3p4/8/3K4/8 b - - 0 1", testMove("d4d3"), false},
        // A pawn moving along the line between own rook and enemy king uncovers
        // nothing; capturing off the line it does.
        {"4k3/8/8/3p4/4P3/8/8/4R1K1 w - - 0 1", testMove("e4e5"), false},
        {"4k3/8/8/3p4/4P3/8/8/4R1K1 w - - 0 1", testMove("e4d5"), true},
        {"7k/8/8/8/3P4/8/8/B5K1 w - - 0 1", testMove("d4d5"), true},
        // Promotion to a knight that forks king and queen.
        {"8/4P1k1/3q4/8/8/8/8/K7 w - - 0 1", testMove("e7e8n"), true},
        {"8/4P1k1/3q4/8/8/8/8/K7 w - - 0 1", testMove("e7e8q"), false},
        // The new rook or queen looks down the file through the square the pawn left.
        {"8/4P3/8/8/8/8/4k3/K7 w - - 0 1", testMove("e7e8r"), true},
        {"8/4P3/8/8/8/8/4k3/K7 w - - 0 1", testMove("e7e8q"), true},
        {"8/4P3/8/8/8/8/4k3/K7 w - - 0 1", testMove("e7e8b"), false},
        {"8/4P3/8/8/8/8/4k3/K7 w - - 0 1", testMove("e7e8n"), false},
        // En passant: removing both pawns opens the rank to the rook.
        {"8/8/8/R2pP2k/8/8/8/K7 w - d6 0 1", testMove("e5d6ep"), true},
        {"8/8/8/3pP2k/8/8/8/K7 w - d6 0 1", testMove("e5d6ep"), false},
        {"8/4k3/8/3pP3/8/8/8/K7 w - d6 0 1", testMove("e5d6ep"), true},
        // Knights check directly or by leaving a line, wherever they go.
        {"4k3/8/8/8/6N1/8/8/6K1 w - - 0 1", testMove("g4f6"), true},
        {"4k3/8/8/8/6N1/8/8/6K1 w - - 0 1", testMove("g4e5"), false},
        {"4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1", testMove("e4c3"), true},
        {"4r1k1/8/8/8/4n3/8/8/4K3 b - - 0 1", testMove("e4c3"), true},
        // Bishops, rooks and queens, with clear and blocked lines.
        {"4k3/8/8/8/8/3B4/8/6K1 w - - 0 1", testMove("d3b5"), true},
        {"4k3/8/2p5/8/8/3B4/8/6K1 w - - 0 1", testMove("d3b5"), false},
        {"4k3/8/8/8/8/3B4/8/6K1 w - - 0 1", testMove("d3c4"), false},
        {"7k/8/8/8/3R4/8/8/B5K1 w - - 0 1", testMove("d4d1"), true},
        {"4k3/8/8/8/8/8/8/R5K1 w - - 0 1", testMove("a1a8"), true},
        {"4k3/8/8/8/8/8/8/R5K1 w - - 0 1", testMove("a1a7"), false},
        {"4k3/8/8/8/8/8/8/3Q2K1 w - - 0 1", testMove("d1h5"), true},
        {"4k3/8/8/8/8/8/8/3Q2K1 w - - 0 1", testMove("d1d7"), true},
        {"4k3/8/8/8/8/8/8/3Q2K1 w - - 0 1", testMove("d1d2"), false},
        // A king uncovers a check only by leaving the line.
        {"R2K3k/8/8/8/8/8/8/8 w - - 0 1", testMove("d8d7"), true},
        {"R2K3k/8/8/8/8/8/8/8 w - - 0 1", testMove("d8e8"), false},
        // Castling: the rook lands on f1 or d1 and checks up the file.
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", testMove("e1h1castle"), true},
        {"5k2/8/8/5p2/8/8/8/4K2R w K - 0 1", testMove("e1h1castle"), false},
        {"6k1/8/8/8/8/8/8/4K2R w K - 0 1", testMove("e1h1castle"), false},
        {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", testMove("e1a1castle"), true},
        {"r3k3/8/8/8/8/8/8/3K4 b q - 0 1", testMove("e8a8castle"), true},
    };
    for (const MoveCase& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.moveGivesCheck(c.move), c.expected) << c.fen << " move " << c.move;
        EXPECT_EQ(board.moveGivesCheck(c.move, board.discoveryCandidatesOf(board.toMove)), c.expected)
            << c.fen << " move " << c.move;
    }
}

// --------------------------------------------------------------- draws

TEST_F(Draw, InsufficientMaterial) {
    struct Case {
        const char* fen;
        bool drawn;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},
        // Two minor pieces are 1636 or more.
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},
        {"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},
        // Any pawn switches the material test off.
        {"4k3/p7/8/8/8/8/8/4KN2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(boardFromFen(c.fen).isDraw(), c.drawn) << c.fen;
}

TEST_F(Draw, FiftyMoveRuleSparesACheckAtTheLimit) {
    struct Case {
        const char* fen;
        int reversibleCount;
        bool drawn;
    };
    const char* quiet = "4k3/8/8/8/8/8/8/R3K3 b - - 0 1";
    const char* check = "R3k3/8/8/8/8/8/8/4K3 b - - 0 1";
    const Case cases[] = {
        {quiet, 99, false},
        {quiet, 100, true},
        {check, 100, false},
        {check, 101, true},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        board.reversibleCount = c.reversibleCount;
        EXPECT_EQ(board.isDraw(), c.drawn) << c.fen << " after " << c.reversibleCount;
    }
}

TEST_F(Draw, RepetitionIsLookedForInsideTheReversibleWindow) {
    Board board = boardFromFen(START_FEN);
    const char* knightDance[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    RestoreInfo infos[std::size(knightDance)];
    int played = 0;
    auto playUpTo = [&](int plies) {
        for (; played < plies; ++played) board.doMove(testMove(knightDance[played]), infos[played]);
    };

    playUpTo(4);
    // Back at the start, but a four-ply window compares only the position two plies ago.
    EXPECT_EQ(board.trailLength, 4);
    EXPECT_EQ(board.reversibleCount, 4);
    EXPECT_FALSE(board.isDraw());

    playUpTo(5);
    EXPECT_TRUE(board.isDraw());  // the position after the first Nf3, four plies back

    playUpTo(8);
    EXPECT_TRUE(board.isDraw());  // the start position, four plies back
}

}  // namespace
