/*
 * Turns a "go" line into search limits, and those into one search and one "bestmove" line.
 * goCommand parses against the root board, adds the session's node ceiling and calls
 * runSearchRequest, which takes the board as a parameter. There a book move answers at once;
 * otherwise the options are applied to the hash table, the search parameters, the evaluation
 * settings and the thread caches before startThinking receives them.
 */
#include "frontend/go_command.h"

#include <cstdlib>
#include <string>

#include "board/notation.h"
#include "frontend/book_move.h"
#include "frontend/decimal.h"
#include "frontend/options.h"
#include "frontend/search_settings.h"
#include "frontend/uci_reporter.h"
#include "frontend/fatal_errors.h"
#include "platform/platform.h"
#include "search/tt/tt.h"

namespace {

// Appends the rest of the line as root moves. A token naming no move at all
// would read as the list's end marker, so it is left out instead; whatever
// does not fit is dropped.
void readSearchMoves(TokenReader& reader, const Board& board, Move (&moves)[SEARCH_MOVES_CAPACITY]) {
    int count = 0;
    while (reader.hasMore()) {
        const Move move = moveFromUci(board, reader.readToken());
        // The bound keeps one slot free for the end marker written after the loop. Moves past it
        // are still read, so the whole line is consumed.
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
    {"wtime", &SearchLimits::clockTime, WHITE},           {"btime", &SearchLimits::clockTime, BLACK},
    {"winc", &SearchLimits::clockIncrement, WHITE},       {"binc", &SearchLimits::clockIncrement, BLACK},
    {"movestogo", &SearchLimits::movesToGo, EITHER_SIDE}, {"depth", &SearchLimits::depth, EITHER_SIDE},
    {"nodes", &SearchLimits::nodes, EITHER_SIDE},         {"movetime", &SearchLimits::moveTime, EITHER_SIDE},
};

const ValueKeyword* findValueKeyword(const std::string& token) {
    for (const ValueKeyword& keyword : VALUE_KEYWORDS)
        if (token == keyword.word) return &keyword;
    return nullptr;
}

// The one place that writes the answer to a search request.
void sendBestMove(Move bestMove, Move ponderMove, bool chess960) {
    std::string answer = "bestmove " + moveToUci(bestMove, chess960);
    // Without a best move the ponder move is left out too, since it would have nothing to reply
    // to.
    if (bestMove != NO_MOVE && ponderMove != NO_MOVE) answer += " ponder " + moveToUci(ponderMove, chess960);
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
            // A keyword that ends the line has no number, so its field keeps its default.
            if (!reader.hasMore()) break;
            const int32_t value = readDecimalWrapped(reader.readToken());
            // The number has been read even when the clock is the other side's, so it is not taken
            // for a keyword next. With Black to move, "wtime 60000 btime 50000" leaves clockTime
            // at 50000.
            if (keyword->side == EITHER_SIDE || keyword->side == board.toMove) limits.*keyword->field = value;
        }
    }
    // A fixed move time sets infinite but not untilStop; the "infinite" keyword sets both.
    if (limits.moveTime != 0) limits.infinite = true;
    return limits;
}

SearchOutcome goCommand(EngineSession& session, TokenReader& reader) {
    SearchLimits limits = parseGoCommand(reader, session.rootBoard);
    limits.nodeCeiling = session.goNodeCeiling;
    return runSearchRequest(session, session.rootBoard, limits);
}

SearchOutcome runSearchRequest(EngineSession& session, const Board& board, const SearchLimits& limits,
                               InputEnd atEnd) {
    EngineOptions& options = session.options;
    const bool chess960 = options.flag(OptionId::UCI_CHESS960);
    // The book comes before any option is applied, so a book answer leaves a pressed "Clear Hash"
    // waiting for the next real search.
    if (const Move bookMove = bookMoveFor(session, board, limits); bookMove != NO_MOVE) {
        sendBestMove(bookMove, NO_MOVE, chess960);
        return {.bestMove = bookMove};
    }
    SearchResources& resources = session.search;
    applyHashOption(options, resources.transTable);
    // consumeButton resets the button, so one press clears the table once.
    if (options.consumeButton(OptionId::CLEAR_HASH)) resources.transTable.clear();
    const SearchParameters params = searchParametersFromOptions(options);
    applyEvalOptions(options, board, session.evalSettings);
    // The caches must match the thread count of this search, which may have changed since the last
    // one.
    sizeThreadCachesOrExit(resources.threads, params.threadCount);
    SearchInput input(atEnd);
    UciReporter reporter(chess960);
    const SearchOutcome outcome =
        startThinking(resources, board, limits, params, session.evalSettings, input, reporter);
    sendBestMove(outcome.bestMove, outcome.ponderMove, chess960);
    return outcome;
}
