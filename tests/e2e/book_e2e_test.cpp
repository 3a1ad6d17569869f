// The opening book over UCI: a move the book knows is played at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine_process.h"

namespace {

// One record for the start position: key, e2e4 (origin 12, destination 28),
// weight 1 and empty learning fields, all big-endian.
const std::string START_POSITION_RECORD("\x46\x3b\x96\x18\x16\x91\xfc\x9c"
                                        "\x03\x1c\x00\x01\x00\x00\x00\x00",
                                        16);

class BookE2e : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/book_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        bookPath = directory + "/opening.bin";
        std::ofstream(bookPath, std::ios::binary) << START_POSITION_RECORD;
        // The same position answered with d2d4 (origin 11, destination 27).
        otherBookPath = directory + "/other.bin";
        std::string other = START_POSITION_RECORD;
        other[8] = '\x02';
        other[9] = '\xdb';
        std::ofstream(otherBookPath, std::ios::binary) << other;
    }
    void TearDown() override {
        std::remove(bookPath.c_str());
        std::remove(otherBookPath.c_str());
        rmdir(directory.c_str());
    }

    std::string directory;
    std::string bookPath;
    std::string otherBookPath;
};

TEST_F(BookE2e, BookMoveIsPlayedWithoutASearchUnlessOwnBookIsOff) {
    const std::string setBook = "setoption name Book File value " + bookPath + "\n";
    const EngineRun fromBook = runEngine(setBook + "position startpos\ngo depth 5\n");
    EXPECT_EQ(fromBook.out, bannerLine() + "bestmove e2e4\n");
    EXPECT_EQ(fromBook.exitStatus, 0);

    const EngineRun searched =
        runEngine(setBook + "setoption name OwnBook value false\nposition startpos\ngo depth 5\n");
    EXPECT_EQ(searched.out.rfind(bannerLine() + "info depth 2\n", 0), 0u) << searched.out;
    EXPECT_EQ(searched.exitStatus, 0);
}

TEST_F(BookE2e, ChangedBookFileIsOpenedAtTheNextGo) {
    const EngineRun run = runEngine("setoption name Book File value " + bookPath +
                                    "\nposition startpos\ngo depth 5\n"
                                    "setoption name Book File value " + otherBookPath +
                                    "\ngo depth 5\n");
    EXPECT_EQ(run.out, bannerLine() + "bestmove e2e4\nbestmove d2d4\n");
}

}  // namespace
