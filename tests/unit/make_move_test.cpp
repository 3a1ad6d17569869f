/*
 * Exercises the board's doMove, undoMove and null-move calls in two ways. A random walk lists the
 * legal moves of each position it reaches with a deliberately slow generator, then makes and takes
 * back each one. Tables of chosen positions cover special moves, comparing the result with an
 * expected FEN, castling flags, checkers, keys or piece lists. The usual pattern is to copy the
 * board, make the move with a RestoreInfo, compare with a board built from scratch, then undo with
 * the same move and the same RestoreInfo and compare with the copy. A RestoreInfo belongs to one
 * move, so nested moves must be undone in reverse order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/board.h"
#include "board_consistency.h"
#include "board_test_support.h"

namespace {

constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
// Chess960 set-ups whose castlings overlap: king f1 with rooks b1 and g1 (the
// short castling swaps king and rook), king d1 with rooks a1 and h1 (the long
// castling puts the rook on the king's origin).
constexpr const char* CHESS960_F_KING = "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1";
constexpr const char* CHESS960_D_KING = "r2k3r/pppppppp/8/8/8/8/PPPPPPPP/R2K3R w HAha - 0 1";

// ------------------------------------------------- slow legal move list

void addPawnMoves(Square from, Square to, std::vector<Move>& moves) {
    // Testing both end ranks without asking for the colour is enough, since a pawn moves only
    // forward and so can reach only the far one. One such step becomes four moves, knight to
    // queen, with no plain move beside them.
    if (rankOf(to) == 0 || rankOf(to) == 7) {
        for (PieceType t = KNIGHT; t <= QUEEN; ++t) moves.push_back(makeMove(from, to, t));
    } else {
        moves.push_back(makeMove(from, to));
    }
}

// Castlings whose squares are free and whose king path is not attacked; a
// king left in check afterwards is caught by the caller's legality filter.
void addCastlings(const Board& board, std::vector<Move>& moves) {
    const Color us = board.toMove;
    // Squares count eight to a rank, so the first square of a rank has its low three bits clear
    // and a file can be joined on with OR: 56 | 6 is 62, which is g8.
    const Square backRank = us == WHITE ? 0 : 56;
    const Square kingFrom = board.kingSquareOf[us];
    for (const bool isShort : {true, false}) {
        const int right = isShort ? shortCastleRight(us) : longCastleRight(us);
        if (!(board.castlingFlags & right)) continue;
        const Square rookFrom = backRank | (isShort ? board.castleShortRookFile : board.castleLongRookFile);
        const Square kingTo = backRank | (isShort ? 6 : 2);
        const Square rookTo = backRank | (isShort ? 5 : 3);
        // King and rook may cross or swap places, so their own origins never count as obstacles.
        // With the king on f1 and the rook on g1, the target squares are g1 and f1; both are
        // origins, so the mask is empty and the castling is free. Without the last line of the
        // mask the two pieces would block each other.
        const Bitboard crossed = (BETWEEN_MASK[kingFrom][kingTo] | SQUARE_BIT[kingTo] |
                                  BETWEEN_MASK[rookFrom][rookTo] | SQUARE_BIT[rookTo]) &
                                 ~(SQUARE_BIT[kingFrom] | SQUARE_BIT[rookFrom]);
        if (board.occupied() & crossed) continue;
        bool pathSafe = true;
        // The king can travel in either direction or not at all, so the bounds are ordered first.
        // From d1 the long castling scans c1 and d1, the short one d1 to g1; a king already on g1
        // scans that one square.
        for (Square s = std::min(kingFrom, kingTo); s <= std::max(kingFrom, kingTo); ++s)
            if (slowAttackersOf(board, s, opponent(us))) pathSafe = false;
        // A castling is encoded as the king's square to the rook's square, not to the king's
        // target. That keeps it distinct in Chess960, where the king may stay where it is or land
        // on the rook's origin.
        if (pathSafe) moves.push_back(makeMove(kingFrom, rookFrom, NO_TYPE, CASTLING_FLAG));
    }
}

// Every legal move, found the slow way: each piece's targets, kept when the
// mover's king is not attacked once the move is played on a copy.
std::vector<Move> slowLegalMoves(const Board& board) {
    const Color us = board.toMove;
    const int forward = us == WHITE ? 8 : -8;
    std::vector<Move> pseudo;
    for (Square from = 0; from < SQUARE_COUNT; ++from) {
        const Piece piece = board.pieceOn(from);
        if (piece == BLANK || colorOf(piece) != us) continue;
        Bitboard targets = 0;
        switch (typeOf(piece)) {
        case PAWN: {
            const Square one = from + forward;
            // Reading the square ahead needs no bounds check as long as no pawn stands on its last
            // rank; one that did would index past the board.
            if (board.pieceOn(one) == BLANK) {
                addPawnMoves(from, one, pseudo);
                const bool onStartRank = rankOf(from) == (us == WHITE ? 1 : 6);
                // The start-rank test must come first. For a white pawn on a7 the square ahead is
                // 56, and looking one further would read square 64, off the board.
                if (onStartRank && board.pieceOn(one + forward) == BLANK)
                    pseudo.push_back(makeMove(from, one + forward));
            }
            // The table is indexed by coloured piece, so each side's pawns get their own capture
            // direction. The en passant test stands apart from the capture test because the target
            // square is empty and the move needs its flag.
            for (Bitboard captures = STEP_ATTACKS[piece][from]; captures;) {
                const Square to = popLowestSquare(captures);
                if (board.colorOccupancy[opponent(us)] & SQUARE_BIT[to]) addPawnMoves(from, to, pseudo);
                if (to == board.enPassantTarget)
                    pseudo.push_back(makeMove(from, to, NO_TYPE, EN_PASSANT_FLAG));
            }
            // Leaves the switch and goes on to the next square, because pawn moves are already in
            // the list; the shared loop below serves the other pieces.
            continue;
        }
        case BISHOP: targets = bishopAttacks(from, board.occupied()); break;
        case ROOK: targets = rookAttacks(from, board.occupied()); break;
        case QUEEN: targets = queenAttacks(from, board.occupied()); break;
        // Knights and kings end up here, as their targets do not depend on what stands between.
        default: targets = STEP_ATTACKS[piece][from]; break;
        }
        for (targets &= ~board.colorOccupancy[us]; targets;)
            pseudo.push_back(makeMove(from, popLowestSquare(targets)));
    }
    if (!board.inCheck()) addCastlings(board, pseudo);

    std::vector<Move> legal;
    for (const Move move : pseudo) {
        // The move is played on a fresh copy, so building the list does not depend on undoMove,
        // which is itself under test. It does depend on doMove placing the pieces correctly; the
        // walk checks that separately.
        Board copy = board;
        RestoreInfo info;
        copy.doMove(move, info);
        // The mover's colour was saved before the move, since the turn has passed on the copy. The
        // king square is read from the copy, so king moves and castlings are judged on the square
        // the king reached.
        if (!slowAttackersOf(copy, copy.kingSquareOf[us], opponent(us))) legal.push_back(move);
    }
    return legal;
}

std::string moveText(Move move) {
    std::ostringstream text;
    // The raw move number is printed as well because the squares alone are ambiguous: the four
    // promotions on one square look alike, and castling shows the rook's square as its
    // destination.
    text << fileChar(fileOf(moveFrom(move))) << rankChar(rankOf(moveFrom(move)))
         << fileChar(fileOf(moveTo(move))) << rankChar(rankOf(moveTo(move))) << " (" << move << ")";
    return text.str();
}

// Plays the moves given as testMove texts, separated by blanks.
void playLine(Board& board, const std::string& line) {
    std::istringstream in(line);
    // Extraction skips runs of blanks, and an empty line plays nothing. The undo data is dropped
    // after each move, so a line played this way cannot be taken back, and nothing here checks
    // that its moves are legal.
    for (std::string text; in >> text;) {
        RestoreInfo info;
        board.doMove(testMove(text), info);
    }
}

// Both fixtures add nothing to their base. The second name puts the random walk in a suite of its
// own, so it can be run or filtered out separately.
class MakeMoveTest : public EngineTablesTest {};
class MakeMoveWalkTest : public EngineTablesTest {};

// ------------------------------------------------------------ random walks

// Random games from positions rich in special moves. At every position each
// legal move is made and taken back: the board after the move must agree
// with itself from scratch, and the undo must restore every field.
TEST_F(MakeMoveWalkTest, EveryMoveOfRandomGamesIsConsistentAndUndoesExactly) {
    // Chosen to reach awkward moves soon. In the third position, if Black plays c7c5, b5 takes c6
    // en passant would empty both b5 and c5 and open the fifth rank from the h5 rook to the a5
    // king, so that capture must be rejected. The fifth has promotions by push and by capture for
    // both sides.
    const char* const starts[] = {
        START_FEN,
        KIWIPETE,
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        CHESS960_F_KING,
        CHESS960_D_KING,
    };
    // A fixed seed, with the raw output reduced by a remainder instead of a library distribution,
    // gives the same games on each platform as long as the order of the move list stays the same.
    // Changing that order changes the games played.
    std::mt19937 random(2024);
    int movesChecked = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 3; ++game) {
            Board board = boardFromFen(fen);
            std::string history;
            for (int ply = 0; ply < 100; ++ply) {
                const std::vector<Move> moves = slowLegalMoves(board);
                // Checkmate and stalemate both end the game here, which also keeps the remainder
                // below from dividing by zero.
                if (moves.empty()) break;
                // Computed once for the position and handed to doMove for each candidate. It stays
                // valid through the loop only because each move is undone before the next; it must
                // not be reused after the chosen move is played.
                const Bitboard discoverers = board.discoveryCandidatesOf(board.toMove);
                for (const Move move : moves) {
                    const Board before = board;
                    RestoreInfo info;
                    board.doMove(move, info, discoverers);
                    ASSERT_TRUE(boardIsConsistent(board))
                        << fen << " after" << history << " then " << moveText(move);
                    ASSERT_EQ(board.trailLength, before.trailLength + 1);
                    // A move stores the key of the position it leaves at the old end of the trail,
                    // so the new position's own key is not yet in it.
                    ASSERT_EQ(board.keyTrail[before.trailLength], before.positionKey);
                    board.undoMove(move, info);
                    ASSERT_TRUE(boardsEqual(before, board))
                        << fen << " after" << history << " undoing " << moveText(move);
                    ++movesChecked;
                }
                // A side in check may not pass, as its king could then be taken. At this point the
                // candidate moves have been undone, so the board is again the one the list was
                // made for.
                if (!board.inCheck()) {
                    const Board before = board;
                    RestoreInfo info;
                    board.doNullMove(info);
                    ASSERT_TRUE(boardIsConsistent(board)) << fen << " after" << history;
                    board.undoNullMove(info);
                    ASSERT_TRUE(boardsEqual(before, board)) << fen << " after" << history;
                }
                const Move chosen = moves[random() % moves.size()];
                history += ' ';
                history += moveText(chosen);
                RestoreInfo info;
                // Played without the precomputed discoverers, so the walk covers both ways of
                // calling doMove. The undo data is dropped because the game only goes forward.
                board.doMove(chosen, info);
            }
        }
    }
    // Guards against a walk that passes by checking almost nothing, for example when the slow list
    // comes out empty. Seven starts, three games and at most 100 plies give 2100 positions at
    // most, so the bound asks for roughly ten moves at each.
    EXPECT_GT(movesChecked, 20000);
}

// ------------------------------------------------------- targeted moves

struct MoveCase {
    const char* fen;
    const char* move;
    // Compared as text with toFen, so it must be written just as toFen writes it: four fields,
    // without the move counters that the starting FEN may carry.
    const char* fenAfter;
};

// Plays each case's move, compares the result with the expected FEN and with
// the same position set up from scratch, then takes it back.
void checkMoveCases(const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
        Board board = boardFromFen(c.fen);
        const Board before = board;
        RestoreInfo info;
        board.doMove(testMove(c.move), info);
        EXPECT_EQ(board.toFen(), c.fenAfter) << c.fen << " " << c.move;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen << " " << c.move;
        // Undo receives the same move and the RestoreInfo that doMove filled. The checks are
        // EXPECTs, so one failing row does not hide the rows after it.
        board.undoMove(testMove(c.move), info);
        EXPECT_TRUE(boardsEqual(before, board)) << c.fen << " " << c.move;
    }
}

TEST_F(MakeMoveTest, CastlingMovesKingAndRook) {
    // Each castling names the king's square and then the rook's: e1h1 puts the king on g1 and the
    // rook on f1. In the Chess960 rows the set-up gives rights by file letter, such as gb, but the
    // expected text has kq, because toFen writes the remaining rights in the usual letters.
    checkMoveCases({
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1h1castle", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1a1castle", "r3k2r/8/8/8/8/8/8/2KR3R b kq -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8h8castle", "r4rk1/8/8/8/8/8/8/R3K2R w KQ -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8a8castle", "2kr3r/8/8/8/8/8/8/R3K2R w KQ -"},
        // King f1 to g1 (the rook's origin), rook g1 to f1 (the king's origin).
        {CHESS960_F_KING, "f1g1castle", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1 b kq -"},
        {CHESS960_F_KING, "f1b1castle", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1 b kq -"},
        // The rook lands on d1, the king's origin.
        {CHESS960_D_KING, "d1a1castle", "r2k3r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b kq -"},
        {CHESS960_D_KING, "d1h1castle", "r2k3r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b kq -"},
        // King already on its target square: only the rook moves.
        {"1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1h1castle", "1r4kr/8/8/8/8/8/8/1R3RK1 b kq -"},
    });
}

TEST_F(MakeMoveTest, CastlingKeepsListSlotsAndGivesCheck) {
    Board board = boardFromFen("5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    // Taken before the move, to show that castling changes the rook's square within its slot.
    // Removing the rook and adding it again could give it another slot.
    const int rookSlot = board.slotOfSquare[squareAt("h1")];
    RestoreInfo info;
    board.doMove(testMove("e1h1castle"), info);
    EXPECT_EQ(board.slotOfSquare[squareAt("f1")], rookSlot);
    EXPECT_EQ(board.pieceSquares[WHITE][ROOK][rookSlot], squareAt("f1"));
    EXPECT_EQ(board.kingSquareOf[WHITE], squareAt("g1"));
    EXPECT_EQ(board.checkingPieces, SQUARE_BIT[squareAt("f1")]);
    // Castling counts as irreversible here, although no pawn moves and nothing is taken.
    EXPECT_EQ(board.reversibleCount, 0);
}

TEST_F(MakeMoveTest, PromotionsReplaceThePawn) {
    checkMoveCases({
        {"r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7b8q", "rQ2k3/8/8/8/8/8/8/4K3 b q -"},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7b8n", "rN2k3/8/8/8/8/8/8/4K3 b q -"},
        // A capture on the rook's corner also takes the right.
        {"r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7a8r", "R3k3/8/8/8/8/8/8/4K3 b - -"},
        {"4k3/8/8/8/8/8/6p1/4K2R b K -", "g2h1b", "4k3/8/8/8/8/8/8/4K2b w - -"},
    });
    Board board = boardFromFen("r3k3/1P6/8/8/8/8/8/4K3 w q -");
    RestoreInfo info;
    board.doMove(testMove("b7a8q"), info);
    EXPECT_EQ(info.capturedType, ROOK);
    // The new queen is White's sole piece besides the king, so this total is her value alone.
    // Black's total drops to zero because the captured rook was the last piece beside the king.
    EXPECT_EQ(board.pieceMaterial[WHITE], 2517);
    EXPECT_EQ(board.pieceMaterial[BLACK], 0);
    EXPECT_EQ(board.pieceTally[WHITE][PAWN], 0);
    EXPECT_EQ(board.checkingPieces, SQUARE_BIT[squareAt("a8")]);
}

TEST_F(MakeMoveTest, EnPassantCaptureRemovesThePassedPawn) {
    checkMoveCases({
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6", "e5f6ep",
         "rnbqkbnr/ppp1p1pp/5P2/3p4/8/8/PPPP1PPP/RNBQKBNR b KQkq -"},
        {"4k3/8/8/8/1pP5/8/8/4K3 b - c3", "b4c3ep", "4k3/8/8/8/8/2p5/8/4K3 w - -"},
        // Both pawns leave the fourth rank: the rook gives a discovered check.
        {"8/8/8/8/r2pP2K/8/8/4k3 b - e3", "d4e3ep", "8/8/8/8/r6K/4p3/8/4k3 w - -"},
    });
    Board board = boardFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    RestoreInfo info;
    board.doMove(testMove("e5d6ep"), info);
    // The field describes the destination square, d6, which was empty. Code that reads it must not
    // take NO_TYPE to mean that nothing was captured; the move's en passant flag tells the two
    // apart.
    EXPECT_EQ(info.capturedType, NO_TYPE);
    EXPECT_EQ(board.reversibleCount, 0);
    EXPECT_EQ(board.pieceOn(squareAt("d5")), BLANK);
}

// A double step leaves a target only when an enemy pawn could take on it.
TEST_F(MakeMoveTest, DoubleStepSetsTheTargetOnlyForACapturer) {
    struct Case {
        const char* fen;
        const char* line;
        Square expected;
    };
    // The target is judged after the last move of each line. After e2e4 no black pawn stands on d4
    // or f4, so there is none; after f7f5 the white pawn on e5 could take on f6, so it is set.
    const Case cases[] = {
        {START_FEN, "e2e4", NO_SQUARE},
        {START_FEN, "e2e4 d7d5 e4e5 f7f5", squareAt("f6")},
        {START_FEN, "e2e4 d7d5 e4e5 f7f6", NO_SQUARE},
        {"7k/8/8/8/1p6/8/P7/K7 w - -", "a2a4", squareAt("a3")},
        // h4 is no neighbour of the a-file.
        {"7k/8/8/8/7p/8/P7/K7 w - -", "a2a4", NO_SQUARE},
        {"7k/6p1/8/7P/8/8/8/K7 b - -", "g7g5", squareAt("g6")},
        // The target goes with the next move.
        {"7k/8/8/8/1p6/8/P7/K7 w - -", "a2a4 h8g8", NO_SQUARE},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        playLine(board, c.line);
        EXPECT_EQ(board.enPassantTarget, c.expected) << c.fen << " " << c.line;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen << " " << c.line;
        // The key must equal that of the same position set up from its FEN. A target that no pawn
        // could use would give otherwise identical positions different keys and hide repetitions.
        EXPECT_EQ(board.positionKey, boardFromFen(board.toFen()).positionKey) << c.line;
    }
}

TEST_F(MakeMoveTest, CornerMovesAndCapturesTakeCastlingRights) {
    struct Case {
        const char* fen;
        const char* move;
        int expectedFlags;
    };
    const char* const BISHOP_ON_G2 = "r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq -";
    // A right goes when its king moves, or when its rook's home square is left or landed on. The
    // move h1h8 touches both h-file corners, so each side loses its short right and keeps the long
    // one. The knight move to h3 touches neither a king nor a corner, so all four rights stay,
    // which is the value 15.
    const Case cases[] = {
        {BISHOP_ON_G2, "g2a8", WHITE_SHORT | WHITE_LONG | BLACK_SHORT},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h8", WHITE_LONG | BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a8", WHITE_SHORT | BLACK_SHORT},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "h8h1", WHITE_LONG | BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1e2", BLACK_SHORT | BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1g1", WHITE_LONG | BLACK_SHORT | BLACK_LONG},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "a8b8", WHITE_SHORT | WHITE_LONG | BLACK_SHORT},
        {"r3k2r/8/8/8/5n2/8/8/R3K2R b KQkq -", "f4h3", 15},
        // Chess960: the masks follow the castling files of the set-up.
        {"rk5r/8/8/8/8/8/8/RK5R b HAha - 0 1", "h8h1", WHITE_LONG | BLACK_LONG},
        {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "b1c2", BLACK_SHORT | BLACK_LONG},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        RestoreInfo info;
        board.doMove(testMove(c.move), info);
        EXPECT_EQ(board.castlingFlags, c.expectedFlags) << c.fen << " " << c.move;
        EXPECT_TRUE(boardIsConsistent(board)) << c.fen << " " << c.move;
    }
}

TEST_F(MakeMoveTest, CheckersAfterDirectAndDiscoveredChecks) {
    struct Case {
        const char* fen;
        const char* move;
        // Squares of the pieces expected to give check, separated by blanks; a double check names
        // two.
        const char* checkers;
    };
    // With e2d4 the knight leaves the e-file without attacking e8, so the uncovered rook on e1 is
    // the one checker; on f6 the knight attacks e8 too. A king can uncover a check as well: a4b5
    // opens the a-file for the a1 rook, while a4a5 stays on it.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - -", "a1a8", "a8"},
        {"4k3/8/8/8/8/8/4N3/4R1K1 w - -", "e2d4", "e1"},
        // Double check: the knight checks and uncovers the rook.
        {"4k3/8/8/8/8/8/4N3/4R1K1 w - -", "e2f6", "e1 f6"},
        {"4k3/8/8/8/8/8/4B3/4R1K1 w - -", "e2b5", "e1 b5"},
        {"4k3/8/8/8/1B6/8/8/6K1 w - -", "b4a5", ""},
        {"4k3/8/8/8/8/8/8/B2R2K1 w - -", "d1d8", "d8"},
        // A pawn stepping along the line uncovers nothing; one capturing off it does.
        {"4k3/8/8/3n4/4P3/8/8/4R1K1 w - -", "e4e5", ""},
        {"4k3/8/8/3n4/4P3/8/8/4R1K1 w - -", "e4d5", "e1"},
        {"k7/2P5/8/8/8/8/8/6K1 w - -", "c7c8q", "c8"},
        {"k7/8/8/8/K7/8/8/R7 w - -", "a4a5", ""},
        {"k7/8/8/8/K7/8/8/R7 w - -", "a4b5", "a1"},
        {"6k1/5p2/8/8/8/8/8/R3K3 w - -", "a1a8", "a8"},
        {"8/8/8/8/2k5/8/3P4/6K1 w - -", "d2d4", ""},
        {"8/8/8/8/2k5/8/1P6/6K1 w - -", "b2b3", "b3"},
        {"4k3/8/8/8/8/8/8/4K2R w K -", "e1h1castle", ""},
        {"5k2/8/8/8/8/8/8/4K2R w K -", "e1h1castle", "f1"},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        RestoreInfo info;
        // No discoverers are passed, so doMove has to find the uncovered checks by itself.
        board.doMove(testMove(c.move), info);
        EXPECT_EQ(board.checkingPieces, squareSet(c.checkers)) << c.fen << " " << c.move;
    }
}

// ---------------------------------------------------- piece list order

// A removed piece's slot takes the list's last entry; an undo appends.
TEST_F(MakeMoveTest, PieceListOrderFollowsRemovalAndAppend) {
    Board board = boardFromFen("4k3/ppp5/8/8/8/8/6B1/4K3 w - - 0 1");
    // Holds the board by reference and so rereads the list on each call. The tally marks the end
    // of the valid entries; slots beyond it must not be read.
    auto blackPawns = [&] {
        return std::vector<Square>(board.pieceSquares[BLACK][PAWN],
                                   board.pieceSquares[BLACK][PAWN] + board.pieceTally[BLACK][PAWN]);
    };
    ASSERT_EQ(blackPawns(), (std::vector<Square>{squareAt("a7"), squareAt("b7"), squareAt("c7")}));
    RestoreInfo info;
    board.doMove(testMove("g2b7"), info);
    EXPECT_EQ(blackPawns(), (std::vector<Square>{squareAt("a7"), squareAt("c7")}));
    // Removing b7 from slot 1 moves c7 there from slot 2. The reverse map must follow, or the next
    // move or capture of the c7 pawn would edit the wrong slot.
    EXPECT_EQ(board.slotOfSquare[squareAt("c7")], 1);
    board.undoMove(testMove("g2b7"), info);
    // The undo gives back the same set of squares but not the same order, so a slot number or list
    // index must not be kept across a move and its undo.
    EXPECT_EQ(blackPawns(), (std::vector<Square>{squareAt("a7"), squareAt("c7"), squareAt("b7")}));
    EXPECT_EQ(board.slotOfSquare[squareAt("b7")], 2);
    EXPECT_EQ(board.pieceSquares[WHITE][BISHOP][0], squareAt("g2"));

    // A promotion appends the new piece; its undo appends the pawn.
    Board promoting = boardFromFen("4k3/8/8/8/8/8/PPp5/1N2K3 b - - 0 1");
    RestoreInfo promotionInfo;
    promoting.doMove(testMove("c2b1q"), promotionInfo);
    // One move empties two lists, White's knights and Black's pawns. Each undo therefore appends
    // to an empty list, which is why both pieces are looked for in slot 0 below.
    EXPECT_EQ(promoting.pieceTally[WHITE][KNIGHT], 0);
    promoting.undoMove(testMove("c2b1q"), promotionInfo);
    EXPECT_EQ(promoting.pieceSquares[WHITE][KNIGHT][0], squareAt("b1"));
    EXPECT_EQ(promoting.pieceSquares[BLACK][PAWN][0], squareAt("c2"));
}

// ------------------------------------------------ side-to-move and null moves

// The side-to-move term steps by 21 in the endgame while set-up uses 10, so
// the endgame part of psqScore alternates rather than matching from scratch.
TEST_F(MakeMoveTest, SideToMoveTermAlternates) {
    struct Case {
        const char* fen;
        const char* line;
        // How far the endgame score after the line differs from a fresh set-up. White to move
        // starts at +10; one move takes off 21 and leaves -11, where set-up gives -10, hence -1. A
        // second move adds 21 and the difference is gone. Starting with Black to move, -10 + 21 is
        // 11 against 10, hence +1.
        int egOffset;
    };
    const Case cases[] = {
        {START_FEN, "g1f3", -1},
        {START_FEN, "g1f3 g8f6", 0},
        {START_FEN, "g1f3 g8f6 b1c3", -1},
        {"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", "g8f6", 1},
        {"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", "g8f6 b1c3", 0},
    };
    for (const Case& c : cases) {
        Board board = boardFromFen(c.fen);
        playLine(board, c.line);
        const Board fromScratch = boardFromFen(board.toFen());
        // The middlegame part has no such difference and must match exactly.
        EXPECT_EQ(board.psqScore.mg, fromScratch.psqScore.mg) << c.line;
        EXPECT_EQ(board.psqScore.eg, fromScratch.psqScore.eg + c.egOffset) << c.line;
    }
}

TEST_F(MakeMoveTest, NullMovesPassTheTurn) {
    Board board = boardFromFen(START_FEN);
    const Board start = board;
    RestoreInfo first;
    RestoreInfo second;
    board.doNullMove(first);
    EXPECT_EQ(board.toMove, BLACK);
    EXPECT_EQ(board.positionKey, start.positionKey ^ ZOBRIST_SIDE);
    EXPECT_TRUE(boardIsConsistent(board));
    board.doNullMove(second);
    // The side key is applied by XOR, so a second pass cancels the first and brings back the
    // starting key. The passes still count as reversible moves and each adds a trail entry.
    EXPECT_EQ(board.positionKey, start.positionKey);
    EXPECT_EQ(board.reversibleCount, 2);
    EXPECT_EQ(board.trailLength, 2);
    EXPECT_EQ(board.keyTrail[0], start.positionKey);
    EXPECT_EQ(board.keyTrail[1], start.positionKey ^ ZOBRIST_SIDE);
    // Undone last in, first out, each with its own RestoreInfo; swapping the two would restore the
    // wrong state.
    board.undoNullMove(second);
    board.undoNullMove(first);
    EXPECT_TRUE(boardsEqual(start, board));
}

TEST_F(MakeMoveTest, NullMoveClearsAndUndoRestoresTheEnPassantTarget) {
    // The e5 pawn could take on d6, so this target is live and part of the key. Passing the turn
    // gives up that capture, so both the square and its share of the key must go.
    Board board = boardFromFen("rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
    const Board before = board;
    RestoreInfo info;
    board.doNullMove(info);
    EXPECT_EQ(board.enPassantTarget, NO_SQUARE);
    EXPECT_EQ(board.positionKey,
              boardFromFen("rnbqkbnr/pp2pppp/8/2ppP3/8/8/PPPP1PPP/RNBQKBNR b KQkq -").positionKey);
    board.undoNullMove(info);
    EXPECT_TRUE(boardsEqual(before, board));
}

// -------------------------------------------------------------- key trail

// A long run of reversible moves never writes past the trail; the newest
// entries stay in place, so a repetition is still found.
TEST_F(MakeMoveTest, LongReversibleRunsStayInsideTheKeyTrail) {
    Board board = boardFromFen(START_FEN);
    const char* const cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // Three times the capacity, so the run goes on well after the trail has filled up. The four
    // knight moves return to the starting position each time round.
    for (int i = 0; i < 3 * KEY_TRAIL_SIZE; ++i) {
        const Board before = board;
        RestoreInfo info;
        board.doMove(testMove(cycle[i % 4]), info);
        ASSERT_LE(board.trailLength, KEY_TRAIL_SIZE);
        ASSERT_EQ(board.keyTrail[board.trailLength - 1], before.positionKey);
        if (i % 4 == 3) {
            // The fourth move of a cycle brings back the position from before the first one, whose
            // key that first move stored. Three more entries follow it, so it lies four from the
            // end: after the first cycle the length is 4 and the match is at index 0.
            ASSERT_EQ(board.keyTrail[board.trailLength - 4], board.positionKey);
        }
        // Taking the move back and playing it again tests undo at each trail length, including a
        // full trail. The replay is needed to carry the cycle on to its next move.
        board.undoMove(testMove(cycle[i % 4]), info);
        ASSERT_EQ(board.positionKey, before.positionKey);
        board.doMove(testMove(cycle[i % 4]), info);
    }
    EXPECT_TRUE(boardIsConsistent(board));
}

}  // namespace
