#include "search/report.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "eval/score_cache.h"
#include "movegen/game_end.h"
#include "movegen/san.h"
#include "search/poll.h"

namespace {

constexpr int32_t CURRMOVE_DELAY_MS = 1000;
// Scoring the root moves is the first iteration.
constexpr int ROOT_SCORING_DEPTH = 1;

// Each event reaches the reporter under the search's output lock, so that a
// worker's current line never interleaves with it.
template <typename Event>
void report(SearchState& search, Event event) {
    // The mutex is not recursive, so an event must not call report again or it would deadlock.
    const std::lock_guard<std::mutex> lock(search.ioMutex);
    event(*search.reporter);
}

// One line with one PV, reported and logged.
void reportLine(RootSearch& root, int depth, Value value, const Move* line) {
    SearchState& search = root.search;
    Move shown[ROOT_PV_CAPACITY];
    copyLineWithinGame(root.board, line, shown);
    const SearchProgress progress = readProgress(search);
    report(search, [&](SearchReporter& reporter) { reporter.bestLine(depth, value, progress, shown); });
    if (search.params.searchLogEnabled)
        search.log << prettyPv(root.board, elapsedMs(search), depth,
                               static_cast<uint64_t>(totalNodes(search)), value, shown)
                   << '\n';
}

void writeLogSummary(SearchState& search, Board& board, const Move* bestLine) {
    std::ofstream& log = search.log;
    log << "Nodes: " << totalNodes(search) << '\n';
    log << "Nodes/second: " << nodesPerSecond(search) << '\n';
    log << "Best move: " << moveToSan(board, bestLine[0]) << '\n';
    std::string ponderSan = moveToSan(board, NO_MOVE);
    if (bestLine[0] != NO_MOVE) {
        RestoreInfo info;
        // SAN depends on the position, so the ponder move is written with the best move played;
        // the undo then gives the caller its board back unchanged.
        board.doMove(bestLine[0], info);
        ponderSan = moveToSan(board, bestLine[1]);
        board.undoMove(bestLine[0], info);
    }
    log << "Ponder move: " << ponderSan << "\n\n";
}

}  // namespace

void reportIterationStart(SearchState& search, int iteration) {
    report(search, [&](SearchReporter& reporter) { reporter.iterationStarted(iteration); });
}

void reportCurrentMove(SearchState& search, Move move, int number) {
    if (elapsedMs(search) >= CURRMOVE_DELAY_MS)
        report(search, [&](SearchReporter& reporter) { reporter.currentMove(move, number); });
}

void copyLineWithinGame(const Board& board, const Move* line, Move* shown) {
    Board position = board;
    RestoreInfo scratch;
    int k = 0;
    while (k < MAX_PLY && line[k] != NO_MOVE) {
        shown[k] = line[k];
        position.doMove(line[k++], scratch);
        if (gameIsOver(position)) break;
    }
    shown[k] = NO_MOVE;
}

void reportNoLegalMove(SearchState& search, const Board& board) {
    const Value value = board.inCheck() ? matedValue(0) : VALUE_DRAW;
    report(search, [&](SearchReporter& reporter) { reporter.noLegalMove(value); });
}

void reportNewBest(RootSearch& root, Value value) {
    reportLine(root, root.search.iterationNumber, value, root.rootLine);
}

void reportScoredMove(RootSearch& root) {
    const RootMoveEntry& best = root.table.entries[0];
    if (best.score != -VALUE_INFINITE) {
        reportLine(root, ROOT_SCORING_DEPTH, best.score, best.pv);
        return;
    }
    // Not even this move's scoring finished: the position's own evaluation.
    const SearchState& search = root.search;
    const Value value = evaluateCached(root.board, root.thread.evalCaches, *search.evalSettings).value;
    reportLine(root, 0, value, best.pv);
}

void reportMultiPv(const RootSearch& root, int index) {
    SearchState& search = root.search;
    const RootMoveTable& table = root.table;
    const int iteration = search.iterationNumber;
    const int lineCount = std::min(search.params.multiPvCount, table.count);
    for (int k = 0; k < lineCount; ++k) {
        const RootMoveEntry& entry = table.entries[k];
        const int depth = k <= index ? iteration : iteration - 1;
        Move line[ROOT_PV_CAPACITY];
        copyLineWithinGame(root.board, entry.pv, line);
        const SearchProgress progress = readProgress(search);
        report(search, [&](SearchReporter& reporter) {
            reporter.multiPvLine(k + 1, depth, entry.score, progress, line);
        });
    }
}

void reportSearchTotals(SearchState& search) {
    if (search.pondering.load(std::memory_order_relaxed)) return;
    // Unlike readProgress, which leaves the fullness at 0, this scans part of the table,
    // affordable once per search.
    const SearchProgress progress = readProgressWithHashfull(search);
    report(search, [&](SearchReporter& reporter) { reporter.progress(progress); });
}

void logBestMove(RootSearch& root, const Move* bestLine) {
    if (root.search.params.searchLogEnabled) writeLogSummary(root.search, root.board, bestLine);
}
