#include "search/think.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "board/notation.h"
#include "eval/material.h"
#include "eval/weights.h"
#include "frontend/command_loop.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/startup.h"
#include "frontend/token_reader.h"
#include "search/book_move.h"
#include "search/hash_option.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/time_rules.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// Nodes between two polls of input and clock when no node limit asks for fewer:
// well under a millisecond of search, so that time limits are kept closely.
constexpr int32_t DEFAULT_POLL_INTERVAL = 1024;

// A decimal integer read the way strtol reads it (no digits give 0), wrapped
// to 32 bits.
int32_t parseInt32(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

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

// Both halves of an extension option pair, [0] non-PV nodes, [1] PV nodes.
void readExtension(Depth (&extension)[2], const std::string& name) {
    extension[1] = optionIntClamped(name + " (PV nodes)");
    extension[0] = optionIntClamped(name + " (non-PV nodes)");
}

// The fresh search's flags that come from the request; the rest start as a
// SearchState does.
void startSearchState(SearchState& search, const SearchLimits& limits) {
    search.searchStartMs = nowMs();
    search.pondering = limits.ponder;
    search.untilStop = limits.untilStop;
    search.endOfInputQuits = limits.endOfInputQuits;
}

void applyHashOptions() {
    applyHashOption();
    if (consumeButton("Clear Hash")) transTable.clear();
}

// A file that cannot be opened leaves the stream failed, so its lines are dropped.
void openSearchLog(SearchState& search) {
    search.log.open(optionString("Search Log Filename"), std::ios::out | std::ios::app);
}

void applyThreadsOption() { sizeThreadCachesOrExit(optionIntClamped("Threads")); }

void logSearchRequest(SearchState& search, const Board& board, const SearchLimits& limits) {
    search.log << "Searching: " << board.toFen() << '\n'
              << "infinite: " << int(limits.infinite) << " ponder: " << int(limits.ponder)
              << " time: " << limits.clockTime << " increment: " << limits.clockIncrement
              << " moves to go: " << limits.movesToGo << '\n';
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
            const int32_t value = parseInt32(reader.readToken());
            if (keyword->side == EITHER_SIDE || keyword->side == board.toMove)
                limits.*keyword->field = value;
        }
    }
    if (limits.moveTime != 0) limits.infinite = true;
    return limits;
}

void applySearchLimits(SearchState& search, const SearchLimits& limits) {
    const TimeAllotment time = allotTime(limits.clockTime, limits.clockIncrement,
                                         limits.movesToGo, search.params.ponderTimeBonus);
    search.targetTime = time.targetTime;
    search.hardTimeLimit = time.hardTimeLimit;
    search.fixedMoveTime = limits.moveTime;
    search.depthLimit = limits.depth;
    search.nodeLimit = limits.nodes;
    search.noClockLimits = limits.infinite || limits.depth != 0 || limits.nodes != 0;
    // At least one node between polls: a negative count must not stop polling.
    search.pollInterval = DEFAULT_POLL_INTERVAL;
    if (limits.nodes != 0)
        search.pollInterval = std::clamp(limits.nodes, 1, DEFAULT_POLL_INTERVAL);
}

void readSearchParameters(SearchParameters& p) {
    p.ponderTimeBonus = optionBool("Ponder");
    p.multiPvCount = optionIntClamped("MultiPV");
    readExtension(p.checkExtension, "Check Extension");
    readExtension(p.singleReplyExtension, "Single Reply Extension");
    readExtension(p.pawnPush7thExtension, "Pawn Push to 7th Extension");
    readExtension(p.passedPawnExtension, "Passed Pawn Extension");
    readExtension(p.pawnEndgameExtension, "Pawn Endgame Extension");
    readExtension(p.mateThreatExtension, "Mate Threat Extension");
    p.fullDepthMovesPV = optionIntClamped("Full Depth Moves (PV nodes)") + 1;
    p.fullDepthMovesNonPV = optionIntClamped("Full Depth Moves (non-PV nodes)") + 1;
    p.threatDepth = optionIntClamped("Threat Depth") * ONE_PLY;
    p.selectiveDepth = optionIntClamped("Selective Plies") * ONE_PLY;
    chess960Mode = optionBool("UCI_Chess960");
    p.reportCurrLine = optionBool("UCI_ShowCurrLine");
    p.searchLogEnabled = optionBool("Use Search Log");
    p.useQuiescenceFutility = optionBool("Futility Pruning (Quiescence Search)");
    p.useMainFutility = optionBool("Futility Pruning (Main Search)");
    p.futilityMargin0 = valueFromCentipawns(optionIntClamped("Futility Margin 0"));
    p.futilityMargin1 = valueFromCentipawns(optionIntClamped("Futility Margin 1"));
    p.futilityMargin2 = valueFromCentipawns(optionIntClamped("Futility Margin 2"));
    // The option's plies plus one ply, in depth units.
    p.razorDepth = (optionIntClamped("Maximum Razoring Depth") + 1) * ONE_PLY;
    p.razorMargin = valueFromCentipawns(optionIntClamped("Razoring Margin"));
    p.razorApproxMargin = p.razorMargin / 4;
    p.minimumSplitDepth = optionIntClamped("Minimum Split Depth") * ONE_PLY;
    p.maxThreadsPerSplit = optionIntClamped("Maximum Number of Threads per Split Point");
    p.threadCount = optionIntClamped("Threads");
}

void applyTableOptions() {
    applyHashOption();
    applyThreadsOption();
}

SearchOutcome startThinking(const Board& board, const SearchLimits& limits) {
    if (const Move bookMove = playBookMove(board, limits); bookMove != NO_MOVE) return {bookMove, NO_MOVE};
    SearchState search;
    search.threads = joinSearch(search);
    startSearchState(search, limits);
    applyHashOptions();
    readSearchParameters(search.params);
    if (search.params.searchLogEnabled) openSearchLog(search);
    applyEvalOptions(board.toMove);
    applyThreadsOption();
    // Also with one thread, so that workers of an earlier search go to sleep.
    wakeWorkers(search);
    if (search.params.searchLogEnabled) logSearchRequest(search, board, limits);
    applySearchLimits(search, limits);

    SearchOutcome outcome = iterativeDeepening(search, search.threads[0], board, limits.searchMoves);

    if (search.params.searchLogEnabled) search.log.close();
    if (search.quitAfterSearch) shutdownEngine();
    sendWorkersToSleep();
    return outcome;
}
