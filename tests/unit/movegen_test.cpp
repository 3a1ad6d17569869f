#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "board_consistency.h"
#include "movegen/mate_queries.h"
#include "movegen_test_support.h"

namespace {

class MoveGenTest : public EngineTablesTest {
protected:
    static const std::vector<Board>& playoutPositions() {
        static const std::vector<Board> positions = randomPlayoutPositions(4, 60);
        return positions;
    }
};

class MateQueriesTest : public EngineTablesTest {};

template <int (*Generator)(const Board&, MoveListEntry*)>
std::vector<Move> generated(const Board& board) {
    MoveListEntry list[MAX_MOVES];
    return movesOf(list, Generator(board, list));
}

std::vector<Move> castlingMoves(const Board& board) {
    std::vector<Move> castlings;
    for (const Move move : generated<generateNonCaptures>(board)) {
        if (isCastling(move)) castlings.push_back(move);
    }
    return castlings;
}

uint64_t perft(Board& board, int depth) {
    MoveListEntry list[MAX_MOVES];
    const int count = generateLegalMoves(board, list);
    if (depth == 1) return count;
    uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        RestoreInfo info;
        board.doMove(list[i].move, info);
        leaves += perft(board, depth - 1);
        board.undoMove(list[i].move, info);
    }
    return leaves;
}

// ---------------------------------------------------------------------------
// Counts and emission order

TEST_F(MoveGenTest, StartPositionHasTwentyQuietMovesAndNoCaptures) {
    const Board board = boardFromFen(START_FEN);
    EXPECT_TRUE(generated<generateCaptures>(board).empty());
    EXPECT_EQ(generated<generateNonCaptures>(board).size(), 20u);
    EXPECT_EQ(generated<generateLegalMoves>(board).size(), 20u);
}

// A pawn that can push and take on both sides: captures toward the h-file
// first, then toward the a-file, then the push; queen promotions among the
// captures, rook, bishop and knight among the non-captures.
// The richest material FEN set-up accepts still fits the fixed move lists:
// this position has 218 legal moves, the most known for any position.
TEST_F(MoveGenTest, RichestKnownPositionFitsTheMoveList) {
    const Board board = boardFromFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    EXPECT_EQ(generated<generateLegalMoves>(board).size(), 218u);
    EXPECT_LE(generated<generateCaptures>(board).size() + generated<generateNonCaptures>(board).size(),
              static_cast<size_t>(MAX_MOVES));
}

TEST_F(MoveGenTest, SeventhRankPawnGivesThreeQueenAndNineUnderPromotions) {
    struct Case {
        std::string_view fen;
        std::vector<Move> captures;
        std::vector<Move> underPromotions;
    };
    const Case cases[] = {
        {"1n1n4/2P5/8/8/8/8/8/k5K1 w - - 0 1", testMoves({"c7d8q", "c7b8q", "c7c8q"}),
         testMoves({"c7d8r", "c7d8b", "c7d8n", "c7b8r", "c7b8b", "c7b8n", "c7c8r", "c7c8b", "c7c8n"})},
        {"k5K1/8/8/8/8/8/2p5/1N1N4 b - - 0 1", testMoves({"c2d1q", "c2b1q", "c2c1q"}),
         testMoves({"c2d1r", "c2d1b", "c2d1n", "c2b1r", "c2b1b", "c2b1n", "c2c1r", "c2c1b", "c2c1n"})},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(generated<generateCaptures>(board), c.captures) << c.fen;
        std::vector<Move> promotions;
        for (const Move move : generated<generateNonCaptures>(board)) {
            if (isPromotion(move)) promotions.push_back(move);
        }
        EXPECT_EQ(promotions, c.underPromotions) << c.fen;
    }
}

TEST_F(MoveGenTest, CapturesComePawnsFirstThenEnPassantThenPiecesByType) {
    // Black has just played d7-d5 beside the e5 pawn.
    const Board board = boardFromFen("4k3/8/2r2b2/3pP3/n7/2N5/5n2/R3K3 w - d6 0 2");
    EXPECT_EQ(generated<generateCaptures>(board),
              testMoves({"e5f6", "e5d6ep", "c3a4", "c3d5", "a1a4", "e1f2"}));
}

// ---------------------------------------------------------------------------
// Evasions

TEST_F(MoveGenTest, EvasionsComeKingCapturesOfCheckerThenInterpositions) {
    // The g7 bishop checks the a1 king; the a2 rook is pinned by the a8 rook.
    const Board board = boardFromFen("r6k/2Q3b1/4N2P/8/4P3/8/R1PP3B/K5R1 w - - 0 1");
    EXPECT_EQ(generated<generateEvasions>(board),
              testMoves({"a1b1", "h6g7", "e6g7", "g1g7", "c7g7", "c2c3", "e4e5", "d2d4", "e6d4", "h2e5",
                         "c7c3", "c7e5"}));
}

TEST_F(MoveGenTest, EvasionsOfKingMovesOnly) {
    struct Case {
        std::string_view fen;
        std::vector<Move> evasions;
    };
    const Case cases[] = {
        // Double check by the d3 knight and the e8 rook: the queen may neither take nor block.
        {"4r2k/8/8/8/6R1/3n4/8/3QK3 w - - 0 1", testMoves({"e1f1", "e1d2"})},
        // The king may not step back along the rook's line.
        {"4r2k/8/8/8/8/8/4K3/8 w - - 0 1", testMoves({"e2d1", "e2f1", "e2d2", "e2f2", "e2d3", "e2f3"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generated<generateEvasions>(boardFromFen(c.fen)), c.evasions) << c.fen;
    }
}

// En passant answers a check by taking the checking pawn or by landing on a
// checking slider's line (possible only in a set-up position), unless lifting
// both pawns opens a line onto the king. The evasions are every legal reply.
TEST_F(MoveGenTest, EnPassantEvasionTakesThePawnOrBlocksTheLine) {
    struct Case {
        std::string_view fen;
        bool listed;
    };
    const Case cases[] = {
        // White's d2-d4 checks the c5 king.
        {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", true},
        // With the d4 pawn gone the f2 bishop would reach the king.
        {"8/8/8/2k5/3Pp3/8/5B2/4K3 b - d3 0 1", false},
        // The f1 queen checks the b5 king across d3, and the same for White.
        {"8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1", true},
        {"4kq2/8/8/3pP3/1K6/8/8/8 w - d6 0 1", true},
        // The b1 queen's line does not pass d3.
        {"8/8/8/1k6/3Pp3/8/8/1Q2K3 b - d3 0 1", false},
        // Blocking on d3 would open the fourth rank to the h4 rook.
        {"8/8/8/8/2kPp2R/8/8/4KQ2 b - d3 0 1", false},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        ASSERT_TRUE(board.inCheck()) << c.fen;
        const std::vector<Move> evasions = generated<generateEvasions>(board);
        const Move capture = makeMove(lowestSquare(board.pieces(board.toMove, PAWN)), board.enPassantTarget,
                                      NO_TYPE, EN_PASSANT_FLAG);
        EXPECT_EQ(std::count(evasions.begin(), evasions.end(), capture), c.listed ? 1 : 0) << c.fen;
        EXPECT_EQ(sortedMoves(evasions), referenceLegalMoves(board)) << c.fen;
    }
}

// ---------------------------------------------------------------------------
// Castling

TEST_F(MoveGenTest, CastlingNeedsFreePathsAndUnattackedKingSquares) {
    struct Case {
        std::string_view fen;
        std::vector<Move> castlings;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", testMoves({"e1h1castle", "e1a1castle"})},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", testMoves({"e8h8castle", "e8a8castle"})},
        // f1 attacked: the king would pass through check.
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", testMoves({"e1a1castle"})},
        // g1 attacked: the king would land in check.
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", testMoves({"e1a1castle"})},
        // Only the rook passes the attacked b1.
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", testMoves({"e1h1castle", "e1a1castle"})},
        // A piece between king and rook.
        {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", testMoves({})},
        // Chess960: the king already stands on g1 and only the rook moves.
        {"6k1/8/8/8/8/8/8/6KR w H - 0 1", testMoves({"g1h1castle"})},
        {"6k1/8/8/8/8/8/8/5BKR w H - 0 1", testMoves({})},
        // Chess960: the king on b1 castles long with the a1 rook onto c1/d1.
        {"6k1/8/8/8/8/8/8/RK6 w A - 0 1", testMoves({"b1a1castle"})},
        // Chess960: g1 attacked, so only the long castling, whose rook stays on d1.
        {"5k2/8/8/8/8/8/6r1/3RK1R1 w GD - 0 1", testMoves({"e1d1castle"})},
    };
    for (const Case& c : cases) EXPECT_EQ(castlingMoves(boardFromFen(c.fen)), c.castlings) << c.fen;
}

// Long castling with the rook on the b-file uncovers the a-file corner: an
// enemy rook or queen there would attack the castled king along the rank.
TEST_F(MoveGenTest, BFileRookCastlingRefusedWithEnemyRookOrQueenInCorner) {
    struct Case {
        std::string_view fen;
        std::vector<Move> castlings;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/8/8/rR2K3 w B - 0 1", testMoves({})},
        {"7k/8/8/8/8/8/8/qR2K3 w B - 0 1", testMoves({})},
        {"7k/8/8/8/8/8/8/bR2K3 w B - 0 1", testMoves({"e1b1castle"})},
        {"7k/8/8/8/8/8/8/1R2K3 w B - 0 1", testMoves({"e1b1castle"})},
        {"Qr2k3/8/8/8/8/8/8/7K b b - 0 1", testMoves({})},
        {"Nr2k3/8/8/8/8/8/8/7K b b - 0 1", testMoves({"e8b8castle"})},
    };
    for (const Case& c : cases) EXPECT_EQ(castlingMoves(boardFromFen(c.fen)), c.castlings) << c.fen;
}

// ---------------------------------------------------------------------------
// Stored-move validation

TEST_F(MoveGenTest, ValidateStoredMoveAcceptsOnlyMovesLegalHere) {
    struct Case {
        std::string_view fen;
        Move move;
        bool accepted;
    };
    const std::string_view castlingFen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const std::string_view enPassantFen = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2";
    const Case cases[] = {
        {START_FEN, testMove("e2e4"), true},
        {START_FEN, testMove("g1f3"), true},
        {START_FEN, testMove("e7e5"), false},  // the origin holds an opposing piece
        {START_FEN, testMove("e2e5"), false},
        {START_FEN, testMove("b1d2"), false},  // onto an own piece
        {START_FEN, testMove("f1c4"), false},  // through a piece
        {START_FEN, testMove("e2d3ep"), false},
        {START_FEN, MOVE_NULL, false},
        {START_FEN, NO_MOVE, false},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", testMove("e3e4"), true},
        // Two squares, but not from the second rank.
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", testMove("e3e5"), false},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", testMove("a7a8q"), true},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", testMove("a7a8"), false},  // promotion piece missing
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", makeMove(squareAt("a7"), squareAt("a8"), KING), false},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", makeMove(squareAt("e1"), squareAt("e2"), QUEEN), false},
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", testMove("e2c3"), false},  // pinned knight
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", testMove("e1d1"), true},
        {castlingFen, testMove("e1h1castle"), true},
        {castlingFen, testMove("e1a1castle"), true},
        {castlingFen, testMove("e1g1"), false},
        {castlingFen, testMove("e1h1"), false},
        {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1", testMove("e1h1castle"), false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", testMove("e1h1castle"), false},
        {enPassantFen, testMove("e5d6ep"), true},
        {enPassantFen, testMove("e5d6"), false},
        {enPassantFen, testMove("e5f6ep"), false},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(validateStoredMove(board, c.move), c.accepted ? c.move : NO_MOVE)
            << c.fen << " move " << c.move;
    }
}

// Moves met in other positions, as the hash table hands them over: accepted
// exactly when legal in the position at hand.
TEST_F(MoveGenTest, ValidateStoredMoveAgreesWithLegalMovesOverPlayouts) {
    std::set<Move> pool;
    for (const Board& board : playoutPositions()) {
        for (const Move move : legalMoveSet(board)) pool.insert(move);
    }
    for (const Board& board : playoutPositions()) {
        if (board.inCheck()) continue;
        const std::vector<Move> legal = legalMoveSet(board);
        for (const Move move : pool) {
            const bool isLegal = std::binary_search(legal.begin(), legal.end(), move);
            ASSERT_EQ(validateStoredMove(board, move), isLegal ? move : NO_MOVE)
                << board.toFen() << " move " << move;
        }
    }
}

// ---------------------------------------------------------------------------
// Whole-list correctness

TEST_F(MoveGenTest, PerftMatchesPublishedCountsToDepthThree) {
    struct Case {
        std::string_view fen;
        uint64_t counts[3];
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862}},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812}},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467}},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", {6, 264, 9467}},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379}},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", {46, 2079, 89890}},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", {21, 528, 12189}},
        {"2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", {21, 807, 18002}},
        {"b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", {20, 479, 10471}},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        for (int depth = 1; depth <= 3; ++depth) {
            EXPECT_EQ(perft(board, depth), c.counts[depth - 1]) << c.fen << " depth " << depth;
        }
        EXPECT_TRUE(boardsEqual(board, boardFromFen(c.fen))) << c.fen;
    }
}

// The legal list (evasions when in check) against every pseudo-legal move
// checked by playing it.
TEST_F(MoveGenTest, LegalMovesMatchPlayedLegalityOverPlayouts) {
    int inCheckPositions = 0;
    for (const Board& board : playoutPositions()) {
        inCheckPositions += board.inCheck();
        const std::vector<Move> legal = legalMoveSet(board);
        ASSERT_EQ(legal, referenceLegalMoves(board)) << board.toFen();
        ASSERT_EQ(std::adjacent_find(legal.begin(), legal.end()), legal.end()) << board.toFen();
    }
    EXPECT_GT(inCheckPositions, 0) << "the playouts should reach positions in check";
}

// Quiet checks: every one gives check, and every legal quiet non-promoting
// check by a piece other than the king is among them (the king's discovered
// checks are limited to squares off every line through the enemy king).
TEST_F(MoveGenTest, QuietChecksAreExactlyTheCheckingQuietMoves) {
    for (const Board& board : playoutPositions()) {
        if (board.inCheck()) continue;
        std::vector<Move> checks;
        for (const Move move : generated<generateChecks>(board)) {
            ASSERT_FALSE(board.isCaptureMove(move) || isPromotion(move) || isCastling(move))
                << board.toFen() << " move " << move;
            if (board.isLegalPseudo(move)) checks.push_back(move);
        }
        const std::vector<Move> sortedChecks = sortedMoves(checks);
        ASSERT_EQ(std::adjacent_find(sortedChecks.begin(), sortedChecks.end()), sortedChecks.end())
            << board.toFen();

        std::vector<Move> expected;
        for (const Move move : legalMoveSet(board)) {
            if (board.isCaptureMove(move) || isPromotion(move) || isCastling(move)) continue;
            Board copy = board;
            RestoreInfo info;
            copy.doMove(move, info);
            const bool kingMove = moveFrom(move) == board.kingSquareOf[board.toMove];
            if (copy.inCheck() && !kingMove) expected.push_back(move);
            if (kingMove && std::binary_search(sortedChecks.begin(), sortedChecks.end(), move)) {
                ASSERT_TRUE(copy.inCheck()) << board.toFen() << " move " << move;
            }
        }
        std::vector<Move> nonKingChecks;
        for (const Move move : sortedChecks) {
            if (moveFrom(move) != board.kingSquareOf[board.toMove]) nonKingChecks.push_back(move);
        }
        ASSERT_EQ(nonKingChecks, expected) << board.toFen();
    }
}

// ---------------------------------------------------------------------------
// Mate queries

TEST_F(MateQueriesTest, CheckmateNeedsCheckAndNoLegalReply) {
    struct Case {
        std::string_view fen;
        bool mate;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", true},  // fool's mate
        {"6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1", false},                             // not in check
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", true},                              // back-rank mate
        {"R5k1/5pp1/8/8/8/8/8/6K1 b - - 0 1", false},                             // h7 is free
        {"R5k1/1b3ppp/8/8/8/8/8/6K1 b - - 0 1", false},                           // the bishop takes
        {"R5k1/5ppp/8/8/8/8/1r6/6K1 b - - 0 1", false},                           // the rook interposes
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false},                                // stalemate
        {"7k/5Npp/8/8/8/8/8/6K1 b - - 0 1", false},                               // g8 is free
        {"6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1", true},                               // smothered mate
    };
    for (const Case& c : cases) EXPECT_EQ(isCheckmate(boardFromFen(c.fen)), c.mate) << c.fen;
}

TEST_F(MateQueriesTest, MateInOneForEitherSideLeavesBoardAsFound) {
    struct Case {
        std::string_view fen;
        Color side;
        bool mateInOne;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", WHITE, true},   // Ra8 mates
        {"6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1", WHITE, true},   // found through a passed turn
        {"6k1/5pp1/8/8/8/8/8/R5K1 w - - 0 1", WHITE, false},  // h7 is free
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", BLACK, false},
        {"6k1/5ppp/8/8/8/8/5PPP/r5K1 w - - 0 1", WHITE, false},  // white to move is in check
        {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", BLACK, true},  // Qh4
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        EXPECT_EQ(hasMateInOne(board, c.side), c.mateInOne) << c.fen;
        EXPECT_TRUE(boardsEqual(board, boardFromFen(c.fen))) << c.fen;
    }
}

}  // namespace
