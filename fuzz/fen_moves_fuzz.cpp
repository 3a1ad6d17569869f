// Fuzz target for the FEN reader and the move generators. The input is a FEN
// on its first line (a leading '*' selects Chess960 notation) and move words
// after it. A refused FEN must leave the board as it was; every accepted
// position must be consistent, and its legal move list must be exactly the
// pseudo-legal moves that leave the king safe. The listed moves that are legal
// are played one by one and every position reached is checked the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../tests/unit/board_consistency.h"
#include "../tests/unit/movegen_test_support.h"
#include "board/notation.h"
#include "platform/platform.h"
#include "frontend/startup.h"

namespace {

Board boardAt(const std::string& fen) {
    Board board{};
    board.setFromFen(fen);
    return board;
}

constexpr int MAX_PLAYED_MOVES = 64;

[[noreturn]] void fail(const std::string& what, const Board& board) {
    sendErrorLine("fuzz failure: " + what + " in " + board.toFen());
    std::abort();
}

void checkPosition(const Board& board) {
    const ::testing::AssertionResult consistent = boardIsConsistent(board);
    if (!consistent) fail(std::string("inconsistent board: ") + consistent.message(), board);
    if (legalMoveSet(board) != referenceLegalMoves(board))
        fail("legal moves differ from the slow reference", board);
}

bool isListedLegal(const Board& board, Move move) {
    const std::vector<Move> legal = legalMoveSet(board);
    return std::binary_search(legal.begin(), legal.end(), move);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (initEngineTables(), true);
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    // A leading '*' reads the FEN as a Chess960 interface would send it.
    const bool chess960 = !text.empty() && text[0] == '*';
    if (chess960) text.erase(0, 1);
    const size_t end = text.find('\n');
    const std::string fen = text.substr(0, end);
    std::istringstream moveWords(end == std::string::npos ? "" : text.substr(end + 1));

    Board board = boardAt(START_FEN);
    const Board before = board;
    if (!board.setFromFen(fen, chess960)) {
        if (!boardsEqual(board, before)) fail("a refused FEN changed the board", board);
        return 0;
    }
    checkPosition(board);

    std::string word;
    RestoreInfo info;
    for (int played = 0; played < MAX_PLAYED_MOVES && moveWords >> word; ++played) {
        const Move move = moveFromUci(board, word);
        if (move == NO_MOVE || !isListedLegal(board, move)) break;
        board.doMove(move, info);
        checkPosition(board);
    }
    return 0;
}
