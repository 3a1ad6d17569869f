/*
 * Passes the root search's events to the search's reporter and, when the log is enabled, appends
 * text to the search log. Callers gather progress figures first and then enter one shared helper,
 * which holds the output mutex only while the reporter runs. Log writes go straight to the stream
 * without that mutex.
 */
#include "search/report.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "movegen/san.h"
#include "search/poll.h"

namespace {

constexpr int32_t CURRMOVE_DELAY_MS = 1000;

// Each event reaches the reporter under the search's output lock, so that a
// worker's current line never interleaves with it.
template <typename Event>
void report(SearchState& search, Event event) {
    // The mutex is not recursive, so an event must not call report again or it would deadlock.
    const std::lock_guard<std::mutex> lock(search.ioMutex);
    event(*search.reporter);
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

void reportNewBest(RootSearch& root, Value value) {
    SearchState& search = root.search;
    const int iteration = search.iterationNumber;
    const SearchProgress progress = readProgress(search);
    report(search,
           [&](SearchReporter& reporter) { reporter.bestLine(iteration, value, progress, root.rootLine); });
    // The log line reads the clock and node count again, so its figures can be slightly ahead of
    // those just reported.
    if (search.params.searchLogEnabled)
        search.log << prettyPv(root.board, elapsedMs(search), iteration,
                               static_cast<uint64_t>(totalNodes(search)), value, root.rootLine)
                   << '\n';
}

void reportMultiPv(const RootSearch& root, int index) {
    SearchState& search = root.search;
    const RootMoveTable& table = root.table;
    const int iteration = search.iterationNumber;
    const int shown = std::min(search.params.multiPvCount, table.count);
    for (int k = 0; k < shown; ++k) {
        const RootMoveEntry& entry = table.entries[k];
        const int depth = k <= index ? iteration : iteration - 1;
        const SearchProgress progress = readProgress(search);
        report(search, [&](SearchReporter& reporter) {
            reporter.multiPvLine(k + 1, depth, entry.score, progress, entry.pv);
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
