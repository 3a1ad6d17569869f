#include "frontend/position_commands.h"

#include <algorithm>
#include <string>

#include "board/notation.h"
#include "board/psq.h"
#include "platform/platform.h"
#include "movegen/movegen.h"
#include "search/tt/tt.h"

namespace {

// Root key trail entries kept while a move list is played. Positions further
// back than the fifty-move horizon can never count as repetitions, and the
// rest of the trail is left for the search, which adds one entry per ply.
constexpr int ROOT_TRAIL_CAPACITY = 100;

bool isLegalMove(const Board& board, Move move) {
    MoveListEntry legal[MAX_MOVES];
    const int count = generateLegalMoves(board, legal);
    return std::any_of(legal, legal + count,
                       [move](const MoveListEntry& entry) { return entry.move == move; });
}

// Plays one listed move on the root board, keeping the key trail to the
// positions since the last irreversible move, and at most the most recent
// ROOT_TRAIL_CAPACITY of those.
void playListedMove(Board& board, Move move, RestoreInfo& scratch) {
    if (board.trailLength >= ROOT_TRAIL_CAPACITY) {
        std::copy(board.keyTrail + board.trailLength - ROOT_TRAIL_CAPACITY + 1,
                  board.keyTrail + board.trailLength, board.keyTrail);
        board.trailLength = ROOT_TRAIL_CAPACITY - 1;
    }
    board.doMove(move, scratch);
    if (board.reversibleCount == 0) board.trailLength = 0;
}

// Plays the remaining tokens as moves; the first one that is not a legal move
// of the position reached ends the list, and one "info string" line names it,
// so that an interface whose game went out of step can see where.
void playMoveList(Board& board, TokenReader& reader) {
    RestoreInfo scratch;
    while (reader.hasMore()) {
        const std::string token = reader.readToken();
        const Move move = moveFromUci(board, token);
        if (move == NO_MOVE || !isLegalMove(board, move)) {
            sendLine("info string Illegal move in position command: " + token);
            return;
        }
        playListedMove(board, move, scratch);
    }
}

}  // namespace

void positionCommand(EngineSession& session, TokenReader& reader) {
    Board& rootBoard = session.rootBoard;
    std::string token = reader.readToken();
    if (token == "startpos") {
        rootBoard.setFromFen(START_FEN);
    } else if (token == "fen") {
        std::string fen;
        while (token != "moves" && reader.hasMore()) {
            token = reader.readToken();
            fen += token;
            fen += ' ';
        }
        if (std::string error;
            !rootBoard.setFromFen(fen, session.options.flag(OptionId::UCI_CHESS960), error)) {
            sendLine(error);
            return;
        }
    }
    if (!reader.hasMore()) return;
    if (token != "moves") token = reader.readToken();
    if (token == "moves") playMoveList(rootBoard, reader);
}

void uciNewGameCommand(EngineSession& session, TokenReader&) {
    session.search.transTable.clear();
    initPieceSquareTables(session.pieceSquareTables, session.options.clampedInteger(OptionId::RANDOMNESS));
    session.rootBoard.setFromFen(START_FEN);
}

void flipCommand(EngineSession& session, TokenReader&) {
    const Board original = session.rootBoard;
    session.rootBoard.setFlipped(original);
}
