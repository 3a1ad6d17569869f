// Fuzz target for the opening book reader: any file, of any length, read as a
// book. Probing never crashes or ends the process, and a move it gives is a
// legal move of the position asked about, and one of the allowed moves when
// the probe names some.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/unit/movegen_test_support.h"
#include "book/book.h"
#include "platform/platform.h"
#include "frontend/startup.h"

namespace {

Board boardAt(const std::string& fen) {
    Board board{};
    board.setFromFen(fen);
    return board;
}

// Positions whose keys the seed books hold, and a few others.
constexpr const char* PROBED_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
    "8/P6k/8/8/8/8/8/K7 w - - 0 1",
};

std::string bookPath() {
    static const std::string path = "/tmp/kestrow-book-fuzz-" + std::to_string(getpid()) + ".bin";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (initEngineTables(), true);
    (void)ready;
    std::FILE* file = std::fopen(bookPath().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    OpeningBook book;
    book.open(bookPath());
    for (const char* fen : PROBED_FENS) {
        const Board board = boardAt(fen);
        const std::vector<Move> legal = legalMoveSet(board);
        // Every other legal move allowed, as a "searchmoves" list would.
        std::vector<Move> allowed;
        for (size_t i = 0; i < legal.size(); i += 2) allowed.push_back(legal[i]);
        allowed.push_back(NO_MOVE);
        const Move* const everyMove = nullptr;
        for (const Move* allowedMoves : {everyMove, static_cast<const Move*>(allowed.data())}) {
            const Move move = book.probe(board, allowedMoves).move;
            if (move == NO_MOVE) continue;
            const bool isLegal = std::binary_search(legal.begin(), legal.end(), move);
            const bool isAllowed =
                allowedMoves == nullptr || std::find(allowed.begin(), allowed.end(), move) != allowed.end();
            if (!isLegal || !isAllowed) {
                sendErrorLine(std::string("fuzz failure: the book gave a move it must not in ") + fen);
                std::abort();
            }
        }
    }
    return 0;
}
