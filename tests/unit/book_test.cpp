#include "book/book.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/notation.h"
#include "board_test_support.h"

namespace {

constexpr Key START_KEY = 0x463b96181691fc9cULL;
constexpr const char* CASTLING_FEN = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

struct BookRecord {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

// A book move word: origin in bits 6-11, destination in bits 0-5.
uint16_t bookMove(const char* text, int promotionField = 0) {
    return static_cast<uint16_t>(promotionField << 12 | squareAt(text) << 6 | squareAt(text + 2));
}

void appendBigEndian(std::string& bytes, uint64_t value, int byteCount) {
    for (int i = byteCount - 1; i >= 0; --i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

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

// Each test gets its own directory for the book files it writes.
class Book : public EngineTablesTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/book_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        closeBook();
        for (const std::string& path : written) std::remove(path.c_str());
        rmdir(directory.c_str());
    }

    std::string writeBook(const std::vector<BookRecord>& records, const std::string& trailing = "") {
        std::string bytes;
        for (const BookRecord& record : records) {
            appendBigEndian(bytes, record.key, 8);
            appendBigEndian(bytes, record.move, 2);
            appendBigEndian(bytes, record.weight, 2);
            appendBigEndian(bytes, 0, 4);
        }
        bytes += trailing;
        const std::string path = directory + "/book" + std::to_string(written.size()) + ".bin";
        std::ofstream(path, std::ios::binary) << bytes;
        written.push_back(path);
        return path;
    }

    // Opens a book of the records and probes the board several times, so that
    // a choice depending on the draw would show.
    std::vector<Move> probesOf(const std::vector<BookRecord>& records, const Board& board) {
        openBook(writeBook(records));
        std::vector<Move> moves;
        for (int i = 0; i < 16; ++i) moves.push_back(probeBook(board));
        return moves;
    }

    std::string directory;
    std::vector<std::string> written;
};

struct KeyCase {
    std::vector<const char*> moves;
    Key key;
};

TEST_F(Book, KeysMatchThePublishedValues) {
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

TEST_F(Book, SingleRecordIsPlayedWhateverTheDraw) {
    const Board start = boardFromFen(START_FEN);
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
    closeBook();
    for (Move move : probesOf({{START_KEY, bookMove("e2e5"), 1}}, start)) EXPECT_EQ(move, NO_MOVE);
}

TEST_F(Book, ZeroWeightRecordsAreNeverChosen) {
    const Board start = boardFromFen(START_FEN);
    const std::vector<BookRecord> zeroFirst = {
        {START_KEY, bookMove("d2d4"), 0}, {START_KEY, bookMove("e2e4"), 3}, {START_KEY, bookMove("c2c4"), 0}};
    for (Move move : probesOf(zeroFirst, start)) EXPECT_EQ(move, testMove("e2e4"));
    closeBook();
    const std::vector<BookRecord> zeroOnly = {{START_KEY, bookMove("d2d4"), 0},
                                              {START_KEY, bookMove("e2e4"), 0}};
    for (Move move : probesOf(zeroOnly, start)) EXPECT_EQ(move, NO_MOVE);
}

TEST_F(Book, WeightedChoiceOnlyPicksTheKeysMoves) {
    const Board start = boardFromFen(START_FEN);
    const std::vector<BookRecord> records = {
        {START_KEY - 1, bookMove("g1f3"), 9}, {START_KEY, bookMove("d2d4"), 1}, {START_KEY, bookMove("e2e4"), 1}};
    for (Move move : probesOf(records, start))
        EXPECT_TRUE(move == testMove("d2d4") || move == testMove("e2e4")) << moveToUci(move);
}

TEST_F(Book, CastlingWrittenAsKingTakesRookIsOurCastlingMove) {
    const Board board = boardFromFen(CASTLING_FEN);
    const Key key = polyglotKey(board);
    for (const char* side : {"e1h1", "e1a1"}) {
        closeBook();
        const std::string castling = std::string(side) + "castle";
        for (Move move : probesOf({{key, bookMove(side), 1}}, board))
            EXPECT_EQ(move, testMove(castling)) << side;
    }
}

TEST_F(Book, MoveWithAPromotionFieldIsNeverPlayed) {
    const Board board = boardFromFen("8/4P2k/8/8/8/8/8/K7 w - - 0 1");
    const Key key = polyglotKey(board);
    constexpr int QUEEN_PROMOTION_FIELD = 4;
    for (Move move : probesOf({{key, bookMove("e7e8", QUEEN_PROMOTION_FIELD), 1}}, board))
        EXPECT_EQ(move, NO_MOVE);
}

TEST_F(Book, TrailingPartialRecordIsIgnored) {
    const std::string path = writeBook({{START_KEY, bookMove("e2e4"), 1}}, std::string(15, '\x7f'));
    openBook(path);
    EXPECT_EQ(openingBook.entryCount, 1);
    EXPECT_EQ(probeBook(boardFromFen(START_FEN)), testMove("e2e4"));
}

TEST_F(Book, EmptyMissingOrNonRegularFileLeavesTheBookClosed) {
    for (const std::string& path :
         {writeBook({}), writeBook({}, "short"), directory + "/missing.bin", directory}) {
        openBook(path);
        EXPECT_EQ(openBookName(), "") << path;
        EXPECT_EQ(probeBook(boardFromFen(START_FEN)), NO_MOVE) << path;
        closeBook();
    }
}

TEST_F(Book, OpenBookNameFollowsOpenAndClose) {
    const std::string path = writeBook({{START_KEY, bookMove("e2e4"), 1}});
    openBook(path);
    EXPECT_EQ(openBookName(), path);
    closeBook();
    EXPECT_EQ(openBookName(), "");
    EXPECT_EQ(probeBook(boardFromFen(START_FEN)), NO_MOVE);
}

}  // namespace
