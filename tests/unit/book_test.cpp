/*
 * Tests the opening book from its position keys up to the move it hands out. The key tests need no
 * file: they compare polyglotKey with fixed values, on boards reached by moves and on boards read
 * from FEN. The others write a small book through BookFiles, open it in the fixture's OpeningBook
 * and probe it with a board, whose key selects the records. The book stays open between calls, so
 * a test that tries several books closes one before opening the next.
 */
#include "book/book.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/notation.h"
#include "book_files.h"
#include "movegen_test_support.h"

namespace {

constexpr Key START_KEY = 0x463b96181691fc9cULL;
constexpr const char* CASTLING_FEN = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

// Each text is resolved on the board as it stands after the earlier moves, which is how "b4c3" can
// be recognised as an en-passant capture once c2c4 has been played.
Board boardAfterMoves(const std::vector<const char*>& moves) {
    Board board = boardFromFen(START_FEN);
    for (const char* text : moves) {
        RestoreInfo info;
        const Move move = moveFromUci(board, text);
        EXPECT_NE(move, NO_MOVE) << text;
        board.doMove(move, info);
    }
    return board;
}

class Book : public EngineTablesTest {
protected:
    // The counter gives each book of a test its own file name (book1.bin, book2.bin and so on), so
    // writing a new one does not overwrite a file that is still open.
    std::string writeBook(const std::vector<BookRecord>& records, const std::string& trailing = "") {
        return files.write("book" + std::to_string(++written) + ".bin", records, trailing);
    }

    // Opens a book of the records and probes the board several times, so that
    // a choice depending on the draw would show.
    std::vector<Move> probesOf(const std::vector<BookRecord>& records, const Board& board,
                               const Move* allowedMoves = nullptr) {
        // Leaves the book open afterwards; callers that probe more than one set of records call
        // close() in between.
        book.open(writeBook(records));
        std::vector<Move> moves;
        // If half of the draws led to a wrong move, 16 probes would all miss it only about once in
        // 65536 runs.
        for (int i = 0; i < 16; ++i) moves.push_back(book.probe(board, allowedMoves).move);
        return moves;
    }

    OpeningBook book;
    BookFiles files;
    int written = 0;
};

struct KeyCase {
    std::vector<const char*> moves;
    Key key;
};

TEST_F(Book, KeysMatchThePublishedValues) {
    // The first seven rows follow one game, a move longer each time; the king moves at its end
    // take away first White's castling rights, then Black's. The last two rows are another game:
    // c2c4 lands beside the b4 pawn, so the en-passant file counts, then b4c3 captures en passant
    // and a1a3 gives up one castling right.
    const KeyCase cases[] = {
        {{}, START_KEY},
        {{"e2e4"}, 0x823c9b50fd114196ULL},  // no black pawn can take on e3: no en-passant term
        {{"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
        {{"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22a48b5a8e47ff78ULL},  // e5xf6 is possible
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652a607ca3f242c1ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00fdd303c946bdd9ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3c8123ea7b067637ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(polyglotKey(boardAfterMoves(c.moves)), c.key) << c.moves.size();
}

// A position set up from FEN text keys as the same position reached by moves:
// the en-passant file counts only when a pawn of the side to move stands
// beside the pawn that made the double step, whether or not its capture is legal.
TEST_F(Book, EnPassantFileCountsOnlyWithAPawnBesideTheDoubleStep) {
    struct Case {
        const char* fen;  // with an en-passant square the board keeps
        bool counted;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", false},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", true},
        {"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3", true},
        // Two files away, or beside but of the side that moved: no term.
        {"4k3/8/8/8/2p1P3/8/8/4K3 b - e3 0 1", false},
        {"4k3/8/8/8/3PP3/8/8/4K3 b - e3 0 1", false},
        // Taking would open the rank to the h4 rook, yet the f4 pawn counts.
        {"8/8/8/8/k3Pp1R/8/8/4K3 b - e3 0 1", true},
    };
    for (const Case& c : cases) {
        const Board board = boardFromFen(c.fen);
        // Had the reader dropped the square, both boards below would be the same and the
        // comparison would prove nothing.
        ASSERT_NE(board.enPassantTarget, NO_SQUARE) << c.fen;
        Board without = board;
        without.enPassantTarget = NO_SQUARE;
        // In the Polyglot table 12 * 64 = 768 piece numbers and 4 castling numbers come before the
        // 8 en-passant files, hence 772. For a square on the e-file, file 4, the term is entry
        // 776.
        const Key term = c.counted ? POLYGLOT_RANDOM64[772 + fileOf(board.enPassantTarget)] : 0;
        EXPECT_EQ(polyglotKey(board), polyglotKey(without) ^ term) << c.fen;
    }
    EXPECT_EQ(polyglotKey(boardFromFen(cases[0].fen)), 0x823c9b50fd114196ULL);
    EXPECT_EQ(polyglotKey(boardFromFen(cases[1].fen)), 0x22a48b5a8e47ff78ULL);
    EXPECT_EQ(polyglotKey(boardFromFen(cases[2].fen)), 0x3c8123ea7b067637ULL);
}

TEST_F(Book, SingleRecordIsPlayedWhateverTheDraw) {
    const Board start = boardFromFen(START_FEN);
    // Keys are in ascending order, as a Polyglot book requires. The neighbours weigh 7 against 1,
    // so a lookup that strayed into them would soon show a different move.
    const std::vector<BookRecord> records = {
        {START_KEY - 1, bookMove("d2d4"), 7},
        {START_KEY, bookMove("e2e4"), 1},
        {START_KEY + 1, bookMove("c2c4"), 7},
        {START_KEY + 2, bookMove("g1f3"), 7},
    };
    for (Move move : probesOf(records, start)) EXPECT_EQ(move, testMove("e2e4"));
}

TEST_F(Book, KeyAbsentOrMoveIllegalGivesNoMove) {
    const Board start = boardFromFen(START_FEN);
    const std::vector<BookRecord> neighboursOnly = {{START_KEY - 1, bookMove("e2e4"), 1},
                                                    {START_KEY + 1, bookMove("e2e4"), 1}};
    for (Move move : probesOf(neighboursOnly, start)) EXPECT_EQ(move, NO_MOVE);
    book.close();
    // Here the key is found, but no pawn can go from e2 to e5, so the record has to be turned
    // down.
    for (Move move : probesOf({{START_KEY, bookMove("e2e5"), 1}}, start)) EXPECT_EQ(move, NO_MOVE);
}

TEST_F(Book, ZeroWeightRecordsAreNeverChosen) {
    const Board start = boardFromFen(START_FEN);
    // Zero weights stand on both sides of the playable record, so neither the first nor the last
    // record may serve as a default choice.
    const std::vector<BookRecord> zeroFirst = {
        {START_KEY, bookMove("d2d4"), 0}, {START_KEY, bookMove("e2e4"), 3}, {START_KEY, bookMove("c2c4"), 0}};
    for (Move move : probesOf(zeroFirst, start)) EXPECT_EQ(move, testMove("e2e4"));
    book.close();
    const std::vector<BookRecord> zeroOnly = {{START_KEY, bookMove("d2d4"), 0},
                                              {START_KEY, bookMove("e2e4"), 0}};
    for (Move move : probesOf(zeroOnly, start)) EXPECT_EQ(move, NO_MOVE);
}

TEST_F(Book, WeightedChoiceOnlyPicksTheKeysMoves) {
    const Board start = boardFromFen(START_FEN);
    // If the neighbouring key were counted in, g1f3 would hold 9 of the 11 weight units. The test
    // checks which moves appear, not how often.
    const std::vector<BookRecord> records = {{START_KEY - 1, bookMove("g1f3"), 9},
                                             {START_KEY, bookMove("d2d4"), 1},
                                             {START_KEY, bookMove("e2e4"), 1}};
    for (Move move : probesOf(records, start))
        EXPECT_TRUE(move == testMove("d2d4") || move == testMove("e2e4")) << moveToUci(move, false);
}

TEST_F(Book, CastlingWrittenAsKingTakesRookIsOurCastlingMove) {
    const Board board = boardFromFen(CASTLING_FEN);
    const Key key = polyglotKey(board);
    for (const char* side : {"e1h1", "e1a1"}) {
        book.close();
        const std::string castling = std::string(side) + "castle";
        for (Move move : probesOf({{key, bookMove(side), 1}}, board))
            EXPECT_EQ(move, testMove(castling)) << side;
    }
}

// The book's promotion codes (1 knight ... 4 queen) name the piece; a pawn
// reaching the last rank must have one, and no other move may.
TEST_F(Book, PromotionCodeNamesThePromotionPiece) {
    const Board board = boardFromFen("3r4/4P2k/8/8/8/8/8/K7 w - - 0 1");
    const Key key = polyglotKey(board);
    struct Case {
        uint16_t move;
        Move expected;
    };
    // The pawn on e7 can advance to e8 or take the rook on d8. The last three rows must give no
    // move: a promotion without a code, a code one past the queen, and a king move that carries a
    // code.
    const Case cases[] = {
        {bookMove("e7e8", BOOK_QUEEN), testMove("e7e8q")},
        {bookMove("e7e8", BOOK_KNIGHT), testMove("e7e8n")},
        {bookMove("e7d8", BOOK_ROOK), testMove("e7d8r")},
        {bookMove("e7d8", BOOK_BISHOP), testMove("e7d8b")},
        {bookMove("e7e8"), NO_MOVE},
        {bookMove("e7e8", BOOK_QUEEN + 1), NO_MOVE},
        {bookMove("a1a2", BOOK_QUEEN), NO_MOVE},
    };
    for (const Case& c : cases) {
        book.close();
        for (Move move : probesOf({{key, c.move, 1}}, board)) EXPECT_EQ(move, c.expected) << c.move;
    }
}

// Only records of allowed moves take part in the choice; none allowed, no move.
TEST_F(Book, ChoiceKeepsToTheAllowedMoves) {
    const Board start = boardFromFen(START_FEN);
    const std::vector<BookRecord> records = {
        {START_KEY, bookMove("c2c3"), 5}, {START_KEY, bookMove("e2e4"), 5}, {START_KEY, bookMove("f2f4"), 1}};
    struct Case {
        std::vector<Move> allowed;
        std::vector<Move> possible;
    };
    const Case cases[] = {
        {{}, testMoves({"c2c3", "e2e4", "f2f4"})},
        {testMoves({"a2a3", "f2f4"}), testMoves({"f2f4"})},
        {testMoves({"e2e4", "c2c3"}), testMoves({"c2c3", "e2e4"})},
        {testMoves({"a2a3"}), {NO_MOVE}},
    };
    for (const Case& c : cases) {
        book.close();
        std::vector<Move> allowed = c.allowed;
        // The list is passed as a bare pointer, so NO_MOVE marks its end. In the first case the
        // list holds nothing but that mark, which means no limit: all three book moves stay
        // possible.
        allowed.push_back(NO_MOVE);
        for (Move move : probesOf(records, start, allowed.data()))
            EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), move), c.possible.end())
                << moveToUci(move, false);
    }
}

// A file that shrank or was rewritten shorter while open is a book miss that
// closes the book, however much of it is left.
TEST_F(Book, ReadFailureClosesTheBook) {
    const Board start = boardFromFen(START_FEN);
    const std::vector<BookRecord> records = {
        {START_KEY - 1, bookMove("d2d4"), 1},
        {START_KEY, bookMove("e2e4"), 1},
        {START_KEY + 1, bookMove("c2c4"), 1},
    };
    // Three records of 16 bytes make 48. Keeping 0 leaves nothing and 16 leaves just the record
    // before START_KEY. Keeping 40 leaves the START_KEY record whole, in bytes 16 to 31, and cuts
    // the third in half; the probe must fail even then.
    for (const off_t keptBytes : {0, 16, 40}) {
        const std::string path = writeBook(records);
        book.open(path);
        ASSERT_EQ(book.probe(start).move, testMove("e2e4"));
        ASSERT_EQ(truncate(path.c_str(), keptBytes), 0);
        const BookProbe probe = book.probe(start);
        EXPECT_EQ(probe.move, NO_MOVE) << keptBytes;
        EXPECT_TRUE(probe.readFailed) << keptBytes;
        EXPECT_EQ(book.openName(), "") << keptBytes;
        // The failure is reported once: the book is closed by now, so this probe is an ordinary
        // miss.
        EXPECT_FALSE(book.probe(start).readFailed) << keptBytes;
    }
}

TEST_F(Book, TrailingPartialRecordIsIgnored) {
    // One byte short of a full record, so the file still counts as holding a single record.
    const std::string path = writeBook({{START_KEY, bookMove("e2e4"), 1}}, std::string(15, '\x7f'));
    book.open(path);
    EXPECT_EQ(book.openName(), path);
    EXPECT_EQ(book.probe(boardFromFen(START_FEN)).move, testMove("e2e4"));
}

TEST_F(Book, EmptyMissingOrNonRegularFileLeavesTheBookClosed) {
    // The five bytes of "short" do not fill one record, so that file is as good as empty; the last
    // path is a directory.
    for (const std::string& path :
         {writeBook({}), writeBook({}, "short"), files.pathOf("missing.bin"), files.directory()}) {
        book.open(path);
        EXPECT_EQ(book.openName(), "") << path;
        EXPECT_EQ(book.probe(boardFromFen(START_FEN)).move, NO_MOVE) << path;
        book.close();
    }
}

TEST_F(Book, OpenBookNameFollowsOpenAndClose) {
    const std::string path = writeBook({{START_KEY, bookMove("e2e4"), 1}});
    book.open(path);
    EXPECT_EQ(book.openName(), path);
    book.close();
    EXPECT_EQ(book.openName(), "");
    EXPECT_EQ(book.probe(boardFromFen(START_FEN)).move, NO_MOVE);
}

}  // namespace
