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
#include "frontend/token_reader.h"
#include "search/book_move.h"
#include "search/hash_option.h"
#include "search/root.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// Nodes between two polls of input and clock when no node limit asks for fewer:
// well under a millisecond of search, so that time limits are kept closely.
constexpr int32_t DEFAULT_POLL_INTERVAL = 1024;

// Time rules. With moves to go, the target never plans for more than
// MOVES_TO_GO_CAP moves and the hard limit is HARD_LIMIT_MOVES_FACTOR moves'
// worth, at most a third of the clock; the last move before the control keeps
// LAST_MOVE_RESERVE_MS. With an increment the clock is spread over
// INCREMENT_GAME_MOVES moves plus the increment; in sudden death over
// SUDDEN_DEATH_MOVES, hard limit an eighth. The ponder bonus adds a quarter.
constexpr int64_t MOVES_TO_GO_CAP = 20;
constexpr int64_t HARD_LIMIT_MOVES_FACTOR = 4;
constexpr int64_t HARD_LIMIT_CLOCK_DIVISOR = 3;
constexpr int64_t LAST_MOVE_RESERVE_MS = 500;
constexpr int64_t INCREMENT_GAME_MOVES = 30;
constexpr int64_t INCREMENT_RESERVE_MS = 100;
constexpr int64_t INCREMENT_HARD_LIMIT_DIVISOR = 4;
constexpr int64_t SUDDEN_DEATH_MOVES = 40;
constexpr int64_t SUDDEN_DEATH_HARD_LIMIT_DIVISOR = 8;
constexpr int64_t PONDER_BONUS_DIVISOR = 4;
// Whatever the rules give, the move never plans past the clock less this
// margin (at most half the clock), kept for the pipe and the GUI.
constexpr int64_t CLOCK_SAFETY_MARGIN_MS = 50;

int32_t saturateToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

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

void resetSearchState(const SearchLimits& limits) {
    workersMustSleep = false;
    searchState.searchStartMs = nowMs();
    searchState.obviousMove = NO_MOVE;
    for (WorkerThread& worker : workerThreads) {
        worker.nodes = 0;
        worker.plyOneReSearch = false;
    }
    searchState.pollCounter = 0;
    searchState.pondering = limits.ponder;
    searchState.stopWhenPonderHit = false;
    searchState.searchAborted = false;
    searchState.quitAfterSearch = false;
    searchState.stopReceived = false;
    searchState.nodeLimitArmed = false;
    searchState.untilStop = limits.untilStop;
    // The limits that count iterations must not fire while the root moves are
    // first scored, whatever the previous search left.
    searchState.iterationNumber = 1;
    searchState.endOfInputQuits = limits.endOfInputQuits;
    searchState.rootReSearching = false;
    searchState.problemAtRoot = false;
}

void applyHashOptions() {
    applyHashOption();
    if (consumeButton("Clear Hash")) transTable.clear();
}

// A file that cannot be opened leaves the stream failed, so its lines are dropped.
void openSearchLog() {
    if (searchLog.is_open()) searchLog.close();
    searchLog.clear();
    searchLog.open(optionString("Search Log Filename"), std::ios::out | std::ios::app);
}

void applyThreadsOption() {
    const int wanted = optionIntClamped("Threads");
    if (wanted == searchParams.threadCount) return;
    searchParams.threadCount = wanted;
    allocateEvalCaches(wanted);
}

void logSearchRequest(const Board& board, const SearchLimits& limits) {
    searchLog << "Searching: " << board.toFen() << '\n'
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

TimeAllotment allotTime(int32_t clockTime, int32_t increment, int32_t movesToGo, bool ponderBonus) {
    // In 64 bits, so that extreme clock values cannot overflow or trap; the
    // results are saturated to 32 bits.
    const int64_t t = clockTime;
    const int64_t i = increment;
    const int64_t m = movesToGo;
    int64_t target;
    int64_t hard;
    if (m == 1) {
        target = t / 2;
        hard = std::min(t / 2, t - LAST_MOVE_RESERVE_MS);
    } else if (m != 0) {
        target = t / std::min(m, MOVES_TO_GO_CAP);
        hard = std::min(HARD_LIMIT_MOVES_FACTOR * t / m, t / HARD_LIMIT_CLOCK_DIVISOR);
    } else if (i != 0) {
        target = t / INCREMENT_GAME_MOVES + i;
        hard = std::max(i - INCREMENT_RESERVE_MS, t / INCREMENT_HARD_LIMIT_DIVISOR);
    } else {
        target = t / SUDDEN_DEATH_MOVES;
        hard = t / SUDDEN_DEATH_HARD_LIMIT_DIVISOR;
    }
    // An increment larger than the clock must not be spent before it arrives.
    const int64_t available = t - std::clamp(t / 2, int64_t{0}, CLOCK_SAFETY_MARGIN_MS);
    target = std::min(target, available);
    hard = std::min(hard, available);
    TimeAllotment time{saturateToInt32(target), saturateToInt32(hard)};
    if (ponderBonus) {
        const int64_t withBonus = int64_t{time.targetTime} + time.targetTime / PONDER_BONUS_DIVISOR;
        time.targetTime = saturateToInt32(std::min<int64_t>(withBonus, time.hardTimeLimit));
    }
    return time;
}

void applySearchLimits(const SearchLimits& limits) {
    const TimeAllotment time = allotTime(limits.clockTime, limits.clockIncrement,
                                         limits.movesToGo, searchParams.ponderTimeBonus);
    searchState.targetTime = time.targetTime;
    searchState.hardTimeLimit = time.hardTimeLimit;
    searchState.fixedMoveTime = limits.moveTime;
    searchState.depthLimit = limits.depth;
    searchState.nodeLimit = limits.nodes;
    searchState.noClockLimits = limits.infinite || limits.depth != 0 || limits.nodes != 0;
    // At least one node between polls: a negative count must not stop polling.
    searchState.pollInterval = DEFAULT_POLL_INTERVAL;
    if (limits.nodes != 0)
        searchState.pollInterval = std::clamp(limits.nodes, 1, DEFAULT_POLL_INTERVAL);
}

void readSearchParameters() {
    SearchParameters& p = searchParams;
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
}

void applyTableOptions() {
    applyHashOption();
    applyThreadsOption();
}

SearchOutcome startThinking(const Board& board, const SearchLimits& limits) {
    // First, so that a book move is written in the castling notation asked for.
    readSearchParameters();
    if (const Move bookMove = playBookMove(board, limits); bookMove != NO_MOVE) return {bookMove, NO_MOVE};
    resetSearchState(limits);
    applyHashOptions();
    if (searchParams.searchLogEnabled) openSearchLog();
    applyEvalOptions(board.toMove);
    applyThreadsOption();
    // Also with one thread, so that workers of an earlier search go to sleep.
    wakeWorkers();
    if (searchParams.searchLogEnabled) logSearchRequest(board, limits);
    applySearchLimits(limits);

    const SearchOutcome outcome = iterativeDeepening(board, limits.searchMoves);

    if (searchParams.searchLogEnabled) searchLog.close();
    if (searchState.quitAfterSearch) shutdownEngine();
    workersMustSleep = true;
    return outcome;
}
