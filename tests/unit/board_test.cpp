/*
 * Checks that the different ways of arriving at a Board agree: pieces put down by hand, FEN text,
 * a copy, a move and a colour flip. boardFromFen supplies the reference boards, boardsEqual
 * compares two boards and boardIsConsistent looks at one board by itself. The hash tests at the
 * end compare keys with recorded numbers; those keys rest on shared tables filled from a seeded
 * random generator, so the seed and the order of draws matter there.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board_consistency.h"
#include "board_test_support.h"
#include "platform/random.h"

namespace {

class BoardTest : public EngineTablesTest {};
class BoardFlipTest : public EngineTablesTest {};
class BoardZobristTest : public EngineTablesTest {};

// Pieces placed one by one, in the reader's order, give the reader's board.
TEST_F(BoardTest, PutPieceAndFinishSetUpMatchTheFenReader) {
    const Board fromFen = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQk -");
    Board built{};
    built.clearBoard();
    // Rank has to be signed, since the loop ends when r drops below 0. Going from a8 to h8 and
    // then down to h1 is the order in which FEN text lists the squares.
    for (Rank r = 7; r >= 0; --r)
        for (File f = 0; f < 8; ++f) {
            const Square s = makeSquare(f, r);
            if (fromFen.pieceOn(s) != BLANK) built.putPiece(fromFen.pieceOn(s), s);
        }
    built.toMove = BLACK;
    built.castlingFlags = WHITE_SHORT | WHITE_LONG | BLACK_SHORT;
    built.finishSetUp();
    EXPECT_TRUE(boardsEqual(fromFen, built));
    // Slot order counts too: the white knights, met on e5 before c3, must sit in the same slots on
    // both boards. Slots from the tally upward are left out.
    for (Color c : {WHITE, BLACK})
        for (PieceType t = PAWN; t <= KING; ++t)
            for (int slot = 0; slot < fromFen.pieceTally[c][t]; ++slot)
                EXPECT_EQ(built.pieceSquares[c][t][slot], fromFen.pieceSquares[c][t][slot]);
}

TEST_F(BoardTest, PrintsTheDiagramFenAndKey) {
    const Board board = boardFromFen(START_FEN);
    const std::string separator = "+---+---+---+---+---+---+---+---+\n";
    const std::string emptyRankFromLight = "| . |   | . |   | . |   | . |   |\n";
    const std::string emptyRankFromDark = "|   | . |   | . |   | . |   | . |\n";
    // Rank 8 comes first. Equals signs mark black pieces and a dot an empty light square, so rank
    // 6, which begins on light a6, starts with a dot and rank 5 with a blank. The FEN and the key
    // in decimal follow the last separator.
    const std::string expected = separator + "|=R=|=N=|=B=|=Q=|=K=|=B=|=N=|=R=|\n" + separator +
                                 "|=P=|=P=|=P=|=P=|=P=|=P=|=P=|=P=|\n" + separator + emptyRankFromLight +
                                 separator + emptyRankFromDark + separator + emptyRankFromLight + separator +
                                 emptyRankFromDark + separator + "| P | P | P | P | P | P | P | P |\n" +
                                 separator + "| R | N | B | Q | K | B | N | R |\n" + separator +
                                 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n" +
                                 std::to_string(board.positionKey) + "\n";
    std::string printed;
    for (const std::string& line : board.diagramLines()) printed += line + "\n";
    EXPECT_EQ(printed, expected);
}

// A board scores with the tables it was given through set-up, copies, moves
// and flips: the search threads copy the root board and must score with the
// game's noise.
TEST_F(BoardTest, KeepsItsPieceSquareTablesThroughSetUpCopiesMovesAndFlips) {
    seedFromValue(20240611U);
    PieceSquareTables noisy;
    initPieceSquareTables(noisy, 10);
    Board board{};
    // Set before the FEN is read, because the score of that position must already come from these
    // tables.
    board.pieceSquareTables = &noisy;
    ASSERT_TRUE(board.setFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"));
    Board copy = board;
    RestoreInfo info;
    copy.doMove(makeMove(squareAt("e5"), squareAt("f7")), info);
    Board flipped = copy;
    flipped.setFlipped(copy);
    for (const Board* b : {&board, &copy, &flipped}) {
        EXPECT_EQ(b->pieceSquareTables, &noisy);
        EXPECT_TRUE(boardIsConsistent(*b));
        // boardFromFen starts from a fresh Board that was not given the noisy tables, so an equal
        // score would mean the noise had been lost.
        EXPECT_NE(b->psqScore, boardFromFen(b->toFen()).psqScore) << "the noise counts";
    }
}

// ------------------------------------------------------------------- flip

TEST_F(BoardFlipTest, StartPositionFlipsToItselfWithBlackToMove) {
    const Board start = boardFromFen(START_FEN);
    Board flipped{};
    flipped.setFlipped(start);
    EXPECT_EQ(flipped.toFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    EXPECT_EQ(flipped.positionKey, start.positionKey ^ ZOBRIST_SIDE);
    EXPECT_EQ(flipped.psqScore.mg, -start.psqScore.mg);
    EXPECT_EQ(flipped.psqScore.eg, -start.psqScore.eg);
    EXPECT_TRUE(boardIsConsistent(flipped));
}

TEST_F(BoardFlipTest, MirrorsPiecesRightsAndEnPassant) {
    struct Case {
        const char* fen;
        const char* flippedFen;
    };
    // Ranks are mirrored, files stay and colours swap. In the first case white's K right becomes k
    // and black's q becomes Q; in the second the en-passant square d6 becomes d3 (9 - 6 = 3); the
    // third turns black to move into white to move.
    const Case cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w Kq -",
         "r3k2r/pppbbppp/2n2q1P/1P2p3/3pn3/BN2PNP1/P1PPQPB1/R3K2R b Qk -"},
        {"rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
         "rnbqkbnr/pppp1ppp/8/8/2PPp3/8/PP2PPPP/RNBQKBNR b KQkq d3"},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - -", "8/4p1p1/8/1r3P1K/kp5R/3P4/2P5/8 w - -"},
    };
    for (const Case& c : cases) {
        Board flipped{};
        flipped.setFlipped(boardFromFen(c.fen));
        EXPECT_EQ(flipped.toFen(), c.flippedFen);
        EXPECT_TRUE(boardsEqual(flipped, boardFromFen(c.flippedFen))) << c.fen;
    }
}

TEST_F(BoardFlipTest, FlippingTwiceGivesTheBoardBack) {
    // The fourth position has its kings on the f-file between rooks on b and g, with the rights
    // named by rook file. In the fifth white is in check from a1 while the b4 bishop pins the d2
    // pawn.
    const char* const fens[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1",
        "4k3/8/8/8/1b6/8/3P4/r3K2N w - - 0 1",
    };
    for (const char* fen : fens) {
        const Board original = boardFromFen(fen);
        Board once{};
        once.setFlipped(original);
        // The single flip is checked as well, since two mirrored mistakes could cancel out in the
        // second flip.
        EXPECT_TRUE(boardIsConsistent(once)) << fen;
        Board twice{};
        twice.setFlipped(once);
        EXPECT_TRUE(boardsEqual(original, twice)) << fen;
        EXPECT_EQ(twice.castleKingFile, original.castleKingFile);
    }
}

TEST_F(BoardFlipTest, FlippingOntoItselfReadsAnIntactSource) {
    Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    Board expected{};
    expected.setFlipped(board);
    // Source and target are one object here: a flip that cleared its target before reading the
    // source would lose the position.
    board.setFlipped(board);
    EXPECT_TRUE(boardsEqual(expected, board));
}

// Flipping drops the counters, which a game has moved on.
TEST_F(BoardFlipTest, CountersStartAfresh) {
    Board board = boardFromFen(START_FEN);
    RestoreInfo info;
    board.doMove(testMove("g1f3"), info);
    Board flipped{};
    flipped.setFlipped(board);
    EXPECT_EQ(flipped.reversibleCount, 0);
    EXPECT_EQ(flipped.trailLength, 0);
}

// ---------------------------------------------------------------- zobrist

// Keys recorded once from the fixed start-up seed: a change here changes every
// hash signature the engine has ever stored or compared.
TEST_F(BoardZobristTest, KeysAreFrozen) {
    struct Case {
        const char* fen;
        Key positionKey;
        Key materialSignature;
    };
    // The first two cases share a material signature although their position keys differ: pawns
    // have moved, but nothing has been captured.
    const Case cases[] = {
        {START_FEN, 11118386876534324246ULL, 5307933936963684642ULL},
        {"rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", 16605267613753984060ULL,
         5307933936963684642ULL},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - -", 11870930755941656810ULL, 12661797336140375026ULL},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        EXPECT_EQ(board.positionKey, c.positionKey) << c.fen;
        EXPECT_EQ(board.materialSignature, c.materialSignature) << c.fen;
    }
}

TEST_F(BoardZobristTest, KeysDoNotDependOnEarlierDraws) {
    const Key first = boardFromFen(START_FEN).positionKey;
    for (int i = 0; i < 1000; ++i) drawRandom32();
    // Reseeding has to come before the tables are rebuilt, or the new keys would be taken from
    // wherever the thousand draws left the generator.
    seedStartupRandom();
    initZobristKeys();
    EXPECT_EQ(boardFromFen(START_FEN).positionKey, first);
}

// A zero count contributes nothing and kings never count, so the signature
// depends on the ten piece counts only.
TEST_F(BoardZobristTest, MaterialKeysOfZeroCountsAndKingsAreZero) {
    for (Color c : {WHITE, BLACK})
        for (PieceType t = NO_TYPE; t < 8; ++t) {
            EXPECT_EQ(ZOBRIST_MATERIAL[c][t][0], 0u);
            for (int n = 0; n < 16 && t == KING; ++n) EXPECT_EQ(ZOBRIST_MATERIAL[c][t][n], 0u);
        }
    // Guards against a table that was never filled, which would pass the zero checks above.
    EXPECT_NE(ZOBRIST_MATERIAL[WHITE][PAWN][1], 0u);
    EXPECT_EQ(boardFromFen("4k3/8/8/8/8/8/8/4K3 w - -").materialSignature, 0u);
    EXPECT_EQ(boardFromFen("4k3/8/8/8/8/8/8/N3K3 w - -").materialSignature,
              boardFromFen("4k3/8/8/8/8/8/8/4K2N b - -").materialSignature);
}

}  // namespace
