// Iterative deepening from the root: the root move table, one full-window
// search per iteration (MultiPV aware), the stop rules, the ponder wait and
// the final lines of the protocol and of the search log.
#include "search/root.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "board/notation.h"
#include "frontend/platform.h"
#include "movegen/history.h"
#include "movegen/movegen.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace {

constexpr Value MATE_REPORT_BOUND = 29800;
// A root move is obvious when every other one scores this much lower.
constexpr Value OBVIOUS_MOVE_MARGIN = 512;
// A first root move this far below the previous iteration is a problem...
constexpr Value FAIL_LOW_MARGIN = 40;
// ...which a best move back within this margin resolves.
constexpr Value RECOVERY_MARGIN = 20;
constexpr int32_t CURRMOVE_DELAY_MS = 1000;
constexpr int MAX_REPORTED_PV_MOVES = 100;

// Everything one search keeps on the main thread's stack.
struct RootSearch {
    Board board;  // a copy of the root position; the search works on it only
    RootMoveTable table;
    SearchFrame stack[SEARCH_STACK_SIZE];
    SearchFrame scoringStack[SEARCH_STACK_SIZE];  // only for scoring the root moves
    Move rootLine[ROOT_PV_CAPACITY];               // the root frame's line, always NO_MOVE-ended
};

bool searchAborted() { return searchState.searchAborted.load(std::memory_order_relaxed); }

// Lines of this file take ioMutex too, so that a worker's current line never
// interleaves with them.
void sendReport(const std::string& line) {
    const std::lock_guard<std::mutex> lock(ioMutex);
    sendLine(line);
}

// Copies a NO_MOVE-ended line of at most MAX_PLY moves; the copy is always ended.
void copyLine(const Move* from, Move* to) {
    int k = 0;
    for (; k < MAX_PLY && from[k] != NO_MOVE; ++k) to[k] = from[k];
    to[k] = NO_MOVE;
}

std::string lineToUci(const Move* line) {
    std::string text;
    for (int k = 0; k < MAX_REPORTED_PV_MOVES && line[k] != NO_MOVE; ++k) text += moveToUci(line[k]) + ' ';
    return text;
}

// " time <ms> nodes <n> nps <n>" from one reading of the clock and the counters.
std::string searchStatistics() {
    const int32_t elapsed = elapsedMs();
    const int64_t nodes = totalNodes();
    const int32_t nps = elapsed <= 0 ? 0 : static_cast<int32_t>(nodes * 1000 / elapsed);
    return " time " + std::to_string(elapsed) + " nodes " + std::to_string(nodes) + " nps " +
           std::to_string(nps);
}

// Every legal (and listed) root move, scored by a quiescence search and sorted.
void buildRootTable(RootSearch& root, const Move* searchMoves) {
    MoveListEntry legalMoves[MAX_MOVES];
    const int legalCount = generateLegalMoves(root.board, legalMoves);
    RootMoveTable& table = root.table;
    table.count = 0;
    for (int k = 0; k < legalCount; ++k) {
        const Move move = legalMoves[k].move;
        if (!listAdmits(searchMoves, move)) continue;
        RootMoveEntry& entry = table.entries[table.count++];
        entry.move = move;
        entry.moveNodes = 0;
        entry.cumulativeNodes = 0;
        RestoreInfo info;
        root.board.doMove(move, info);
        entry.score = -quiescence(root.board, root.scoringStack, -VALUE_INFINITE, VALUE_INFINITE, 0, 1, 0);
        root.board.undoMove(move, info);
        // A score cut off by "stop" or "quit" proves nothing: such moves go last.
        if (searchAborted()) entry.score = -VALUE_INFINITE;
        entry.pv[0] = move;
        entry.pv[1] = NO_MOVE;
    }
    sortRootMoves(table);
}

Move findObviousMove(const RootMoveTable& table) {
    if (table.count == 0) return NO_MOVE;
    const Value bar = table.entries[0].score - OBVIOUS_MOVE_MARGIN;
    for (int k = 1; k < table.count; ++k)
        if (table.entries[k].score >= bar) return NO_MOVE;
    return table.entries[0].move;
}

// A new best line with one PV: report it and log it.
void reportNewBest(RootSearch& root, int index, Value value) {
    const int iteration = searchState.iterationNumber;
    if (index > 0) searchState.bestMoveSwitches[iteration] += 1;
    sendReport("info depth " + std::to_string(iteration) + " score " + scoreToUci(value) +
               searchStatistics() + " pv " + lineToUci(root.rootLine));
    if (searchParams.searchLogEnabled)
        searchLog << prettyPv(root.board, elapsedMs(), iteration, static_cast<uint64_t>(totalNodes()),
                              value, root.rootLine)
                  << '\n';
    if (value > searchState.iterationValues[iteration - 1] - RECOVERY_MARGIN)
        searchState.problemAtRoot.store(false, std::memory_order_relaxed);
}

// With several PVs: order the lines searched so far by score, report the
// first multiPvCount ones and give the new alpha, the weakest reported score.
Value reportMultiPv(RootSearch& root, int index) {
    RootMoveTable& table = root.table;
    // Stable: an entry passes only entries of strictly lower score.
    for (int k = 1; k <= index; ++k) {
        const RootMoveEntry moving = table.entries[k];
        int j = k;
        for (; j > 0 && table.entries[j - 1].score < moving.score; --j) table.entries[j] = table.entries[j - 1];
        table.entries[j] = moving;
    }
    const int iteration = searchState.iterationNumber;
    const int shown = std::min(searchParams.multiPvCount, table.count);
    for (int k = 0; k < shown; ++k) {
        const RootMoveEntry& entry = table.entries[k];
        sendReport("info multipv " + std::to_string(k + 1) + " score " + scoreToUci(entry.score) + " depth " +
                   std::to_string(k <= index ? iteration : iteration - 1) + searchStatistics() + " pv " +
                   lineToUci(entry.pv));
    }
    return table.entries[std::min(searchParams.multiPvCount - 1, index)].score;
}

// One iteration over the root moves; the result is the final root alpha.
Value searchRootMoves(RootSearch& root) {
    Board& board = root.board;
    SearchFrame* stack = root.stack;
    RootMoveTable& table = root.table;
    const int iteration = searchState.iterationNumber;
    const Value previousValue = searchState.iterationValues[iteration - 1];
    const int multiPv = searchParams.multiPvCount;
    const Bitboard discoverers = board.discoveryCandidatesOf(board.toMove);
    Value alpha = -VALUE_INFINITE;

    for (int i = 0; i < table.count && !searchAborted(); ++i) {
        RootMoveEntry& entry = table.entries[i];
        const Move move = entry.move;
        searchState.currentRootMoveIndex = i + 1;
        searchState.rootReSearching.store(false, std::memory_order_relaxed);
        const int64_t nodesBefore = totalNodes();
        stack[0].currentMove = move;

        if (elapsedMs() >= CURRMOVE_DELAY_MS)
            sendReport("info currmove " + moveToUci(move) + " currmovenumber " + std::to_string(i + 1));

        const Depth newDepth = moveExtension(board, move, true, board.moveGivesCheck(move, discoverers), false, false) +
                               (iteration - 1) * ONE_PLY;
        RestoreInfo info;
        board.doMove(move, info, discoverers);
        Value value;
        if (i < multiPv) {
            value = -searchPV(board, stack, -VALUE_INFINITE, VALUE_INFINITE, newDepth, 1, 0);
            const bool failedLow = value <= previousValue - FAIL_LOW_MARGIN;
            searchState.problemAtRoot.store(failedLow, std::memory_order_relaxed);
            if (failedLow) searchState.stopWhenPonderHit.store(false, std::memory_order_relaxed);
        } else {
            value = -searchNonPV(board, stack, -alpha, newDepth, 1, true, 0);
            if (value > alpha) {
                searchState.rootReSearching.store(true, std::memory_order_relaxed);
                value = -searchPV(board, stack, -VALUE_INFINITE, -alpha, newDepth, 1, 0);
            }
        }
        board.undoMove(move, info);
        // An interrupted search proves nothing: the entry keeps what it had.
        if (searchAborted()) break;

        const int64_t spent = totalNodes() - nodesBefore;
        entry.moveNodes = spent;
        entry.cumulativeNodes += spent;

        if (value > alpha || i < multiPv) {
            entry.score = value;
            updatePv(stack, 0);
            copyLine(stack[0].pv, root.rootLine);
            copyLine(root.rootLine, entry.pv);
            if (multiPv <= 1) {
                reportNewBest(root, i, value);
                alpha = value;
            } else {
                alpha = reportMultiPv(root, i);
            }
        } else {
            entry.score = -VALUE_INFINITE;
        }
    }
    return alpha;
}

bool stopRulesSayStop(const RootSearch& root) {
    const int iteration = searchState.iterationNumber;
    const RootMoveTable& table = root.table;
    const IterationFacts facts{
        .iteration = iteration,
        .rootMoveCount = table.count,
        .value = searchState.iterationValues[iteration],
        .previousValue = searchState.iterationValues[iteration - 1],
        .bestIsObvious = searchState.obviousMove != NO_MOVE && root.rootLine[0] == searchState.obviousMove,
        .totalNodes = totalNodes(),
        .firstMoveNodes = table.count > 0 ? table.entries[0].cumulativeNodes : 0,
        .elapsed = elapsedMs(),
        .targetTime = searchState.targetTime,
        .bonusTime = searchState.bonusTime,
        .switches = searchState.bestMoveSwitches[iteration],
        .previousSwitches = searchState.bestMoveSwitches[iteration - 1],
    };
    const StopDecision decision = applyStopRules(facts);
    searchState.bonusTime = decision.bonusTime;
    return decision.stop;
}

void writeLogSummary(Board& board, const Move* bestLine) {
    searchLog << "Nodes: " << totalNodes() << '\n';
    searchLog << "Nodes/second: " << nodesPerSecond() << '\n';
    searchLog << "Best move: " << moveToSan(board, bestLine[0]) << '\n';
    std::string ponderSan = moveToSan(board, NO_MOVE);
    if (bestLine[0] != NO_MOVE) {
        RestoreInfo info;
        board.doMove(bestLine[0], info);
        ponderSan = moveToSan(board, bestLine[1]);
        board.undoMove(bestLine[0], info);
    }
    searchLog << "Ponder move: " << ponderSan << "\n\n";
}

// The line "bestmove" names: the root line, or with several PVs (or when no
// root move finished a search) the line of the best entry.
const Move* chooseBestLine(const RootSearch& root) {
    const bool useTable = searchParams.multiPvCount > 1 || root.rootLine[0] == NO_MOVE;
    return useTable && root.table.count > 0 ? root.table.entries[0].pv : root.rootLine;
}

SearchOutcome finishSearch(RootSearch& root) {
    sortRootMoves(root.table);
    if (!searchState.pondering.load(std::memory_order_relaxed))
        sendReport("info nodes " + std::to_string(totalNodes()) + " nps " + std::to_string(nodesPerSecond()) +
                   " time " + std::to_string(elapsedMs()) + " hashfull " +
                   std::to_string(transTable.fullnessPermille()));
    holdAnswerUntilReleased();

    const Move* bestLine = chooseBestLine(root);
    std::string answer = "bestmove " + moveToUci(bestLine[0]);
    if (bestLine[0] != NO_MOVE && bestLine[1] != NO_MOVE) answer += " ponder " + moveToUci(bestLine[1]);
    sendReport(answer);

    if (searchParams.searchLogEnabled) writeLogSummary(root.board, bestLine);
    return {bestLine[0], bestLine[0] != NO_MOVE ? bestLine[1] : NO_MOVE};
}

}  // namespace

std::string scoreToUci(Value v) {
    if (v >= MATE_REPORT_BOUND) return "mate " + std::to_string((VALUE_INFINITE - v) / 2);
    if (v <= -MATE_REPORT_BOUND) return "mate " + std::to_string(-(v + VALUE_MATE) / 2);
    return "cp " + std::to_string(v * 100 / PIECE_VALUE_MG[PAWN]);
}

void sortRootMoves(RootMoveTable& table) {
    RootMoveEntry* entries = table.entries;
    for (int k = 1; k < table.count; ++k) {
        const RootMoveEntry moving = entries[k];
        int j = k;
        for (; j > 0; --j) {
            const RootMoveEntry& earlier = entries[j - 1];
            const bool passes = earlier.score < moving.score ||
                                (earlier.score == moving.score && earlier.moveNodes <= moving.moveNodes);
            if (!passes) break;
            entries[j] = earlier;
        }
        entries[j] = moving;
    }
}

StopDecision applyStopRules(const IterationFacts& facts) {
    const int iteration = facts.iteration;
    bool stop = false;
    if (iteration >= 6) {
        const bool mateTwice = std::abs(facts.value) >= MATE_BOUND && std::abs(facts.previousValue) >= MATE_BOUND;
        stop = facts.rootMoveCount == 1 || mateTwice;
    }
    if (iteration >= 8 && facts.bestIsObvious) {
        const int64_t nodes = facts.totalNodes;
        const int64_t firstMoveNodes = facts.firstMoveNodes;
        if ((firstMoveNodes > nodes * 85 / 100 && facts.elapsed > facts.targetTime / 16) ||
            (firstMoveNodes > nodes * 98 / 100 && facts.elapsed > facts.targetTime / 32))
            stop = true;
    }
    // 64 bits: many best-move changes on a long clock would overflow 32.
    int64_t bonusTime = facts.bonusTime;
    if (iteration >= 6 && iteration <= 50)
        bonusTime = int64_t{facts.switches} * (facts.targetTime / 2) +
                    int64_t{facts.previousSwitches} * (facts.targetTime / 3);
    bonusTime = std::clamp<int64_t>(bonusTime, INT32_MIN, INT32_MAX);
    if (facts.elapsed > (int64_t{facts.targetTime} + bonusTime) * 80 / 128) stop = true;
    return {stop, static_cast<int32_t>(bonusTime)};
}

SearchOutcome iterativeDeepening(const Board& board, const Move* searchMoves) {
    RootSearch root{.board = board, .table = {}, .stack = {}, .scoringStack = {}, .rootLine = {}};
    buildRootTable(root, searchMoves);
    const RootMoveTable& table = root.table;

    transTable.startNewSearch();
    clearHistory();

    searchState.iterationValues[0] = 0;
    searchState.iterationNumber = 1;
    searchState.iterationValues[1] = table.count > 0 ? table.entries[0].score : -VALUE_INFINITE;
    searchState.obviousMove = findObviousMove(table);

    while (!searchAborted() && searchState.iterationNumber < MAX_ITERATIONS) {
        const int iteration = ++searchState.iterationNumber;
        sortRootMoves(root.table);
        searchState.bestMoveSwitches[iteration] = 0;
        if (iteration <= 5) searchState.bonusTime = 0;

        sendReport("info depth " + std::to_string(iteration));
        searchState.nodeLimitArmed.store(iteration >= 3 && searchState.nodeLimit != 0, std::memory_order_relaxed);
        searchState.iterationValues[iteration] = searchRootMoves(root);
        if (root.rootLine[0] != searchState.obviousMove) searchState.obviousMove = NO_MOVE;
        searchState.problemAtRoot.store(false, std::memory_order_relaxed);

        if (!searchState.noClockLimits && stopRulesSayStop(root)) {
            if (!searchState.pondering.load(std::memory_order_relaxed)) break;
            searchState.stopWhenPonderHit.store(true, std::memory_order_relaxed);
        }
        transTable.storePv(root.board, root.rootLine);
        if (searchState.depthLimit != 0 && iteration >= searchState.depthLimit) break;
    }
    return finishSearch(root);
}
