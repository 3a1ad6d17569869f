#include "frontend/go_command.h"

#include <cstdlib>
#include <string>

#include "board/notation.h"
#include "frontend/book_move.h"
#include "frontend/decimal.h"
#include "frontend/command_loop.h"
#include "frontend/options.h"
#include "frontend/search_settings.h"
#include "frontend/uci_reporter.h"
#include "frontend/fatal_errors.h"
#include "platform/platform.h"
#include "search/tt.h"

namespace {

int64_t goNodeCeiling = 0;

// Appends the rest of the line as root moves. A token naming no move at all
// would read as the list's end marker, so it is left out instead; whatever
// does not fit is dropped.
void readSearchMoves(TokenReader& reader, const Board& board,
                     Move (&moves)[SEARCH_MOVES_CAPACITY]) {
    int count = 0;
    while (reader.hasMore()) {
        const Move move = moveFromUci(board, reader.readToken());
        if (move != NO_MOVE && count < SEARCH_MOVES_CAPACITY - 1) moves[count++] = move;
    }
    moves[count] = NO_MOVE;
}

// The "go" keywords followed by a number, the field each fills and, for the
// clocks, the side whose clock it is (the other side's value is dropped).
constexpr Color EITHER_SIDE = -1;
struct ValueKeyword {
    const char* word;
    int32_t SearchLimits::*field;
    Color side;
};
constexpr ValueKeyword VALUE_KEYWORDS[] = {
    {"wtime", &SearchLimits::clockTime, WHITE},
    {"btime", &SearchLimits::clockTime, BLACK},
    {"winc", &SearchLimits::clockIncrement, WHITE},
    {"binc", &SearchLimits::clockIncrement, BLACK},
    {"movestogo", &SearchLimits::movesToGo, EITHER_SIDE},
    {"depth", &SearchLimits::depth, EITHER_SIDE},
    {"nodes", &SearchLimits::nodes, EITHER_SIDE},
    {"movetime", &SearchLimits::moveTime, EITHER_SIDE},
};

const ValueKeyword* findValueKeyword(const std::string& token) {
    for (const ValueKeyword& keyword : VALUE_KEYWORDS)
        if (token == keyword.word) return &keyword;
    return nullptr;
}

// The one place that writes the answer to a search request.
void sendBestMove(Move bestMove, Move ponderMove) {
    std::string answer = "bestmove " + moveToUci(bestMove);
    if (bestMove != NO_MOVE && ponderMove != NO_MOVE) answer += " ponder " + moveToUci(ponderMove);
    sendLine(answer);
}

}  // namespace

SearchLimits parseGoCommand(TokenReader& reader, const Board& board) {
    SearchLimits limits;
    while (reader.hasMore()) {
        const std::string token = reader.readToken();
        if (token == "infinite") {
            limits.infinite = true;
            limits.untilStop = true;
        } else if (token == "ponder") {
            limits.ponder = true;
        } else if (token == "searchmoves") {
            readSearchMoves(reader, board, limits.searchMoves);
        } else if (const ValueKeyword* keyword = findValueKeyword(token)) {
            if (!reader.hasMore()) break;
            const int32_t value = readDecimalWrapped(reader.readToken());
            if (keyword->side == EITHER_SIDE || keyword->side == board.toMove)
                limits.*keyword->field = value;
        }
    }
    if (limits.moveTime != 0) limits.infinite = true;
    return limits;
}

SearchOutcome goCommand(TokenReader& reader) {
    SearchLimits limits = parseGoCommand(reader, rootBoard);
    limits.nodeCeiling = goNodeCeiling;
    return runSearchRequest(rootBoard, limits);
}

SearchOutcome runSearchRequest(const Board& board, const SearchLimits& limits, InputEnd atEnd) {
    // First, so that a book move is written in the castling notation asked for.
    chess960Mode = optionBool(OptionId::UCI_CHESS960);
    if (const Move bookMove = bookMoveFor(board, limits); bookMove != NO_MOVE) {
        sendBestMove(bookMove, NO_MOVE);
        return {.bestMove = bookMove};
    }
    applyHashOption();
    if (consumeButton(OptionId::CLEAR_HASH)) transTable.clear();
    const SearchParameters params = searchParametersFromOptions();
    const EvalSettings& evalSettings = applyEvalOptions(board);
    sizeThreadCachesOrExit(params.threadCount);
    SearchInput input(atEnd);
    UciReporter reporter;
    const SearchOutcome outcome = startThinking(board, limits, params, evalSettings, input, reporter);
    sendBestMove(outcome.bestMove, outcome.ponderMove);
    return outcome;
}

void setGoNodeCeiling(int64_t nodes) { goNodeCeiling = nodes; }
