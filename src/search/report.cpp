#include "search/report.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "board/notation.h"
#include "movegen/san.h"
#include "platform/platform.h"
#include "search/poll.h"
#include "search/tt.h"

namespace {

constexpr Value MATE_REPORT_BOUND = 29800;
constexpr int32_t CURRMOVE_DELAY_MS = 1000;
constexpr int MAX_REPORTED_PV_MOVES = 100;

void sendReport(SearchState& search, const std::string& line) {
    const std::lock_guard<std::mutex> lock(search.ioMutex);
    sendLine(line);
}

std::string lineToUci(const Move* line) {
    std::string text;
    for (int k = 0; k < MAX_REPORTED_PV_MOVES && line[k] != NO_MOVE; ++k) text += moveToUci(line[k]) + ' ';
    return text;
}

// " time <ms> nodes <n> nps <n>" from one reading of the clock and the counters.
std::string searchStatistics(const SearchState& search) {
    const int32_t elapsed = elapsedMs(search);
    const int64_t nodes = totalNodes(search);
    const int32_t nps = elapsed <= 0 ? 0 : static_cast<int32_t>(nodes * 1000 / elapsed);
    return " time " + std::to_string(elapsed) + " nodes " + std::to_string(nodes) + " nps " +
           std::to_string(nps);
}

void writeLogSummary(SearchState& search, Board& board, const Move* bestLine) {
    std::ofstream& log = search.log;
    log << "Nodes: " << totalNodes(search) << '\n';
    log << "Nodes/second: " << nodesPerSecond(search) << '\n';
    log << "Best move: " << moveToSan(board, bestLine[0]) << '\n';
    std::string ponderSan = moveToSan(board, NO_MOVE);
    if (bestLine[0] != NO_MOVE) {
        RestoreInfo info;
        board.doMove(bestLine[0], info);
        ponderSan = moveToSan(board, bestLine[1]);
        board.undoMove(bestLine[0], info);
    }
    log << "Ponder move: " << ponderSan << "\n\n";
}

}  // namespace

std::string scoreToUci(Value v) {
    if (v >= MATE_REPORT_BOUND) return "mate " + std::to_string((VALUE_INFINITE - v) / 2);
    if (v <= -MATE_REPORT_BOUND) return "mate " + std::to_string(-(v + VALUE_MATE) / 2);
    return "cp " + std::to_string(v * 100 / PIECE_VALUE_MG[PAWN]);
}

void reportIterationStart(SearchState& search, int iteration) {
    sendReport(search, "info depth " + std::to_string(iteration));
}

void reportCurrentMove(SearchState& search, Move move, int number) {
    if (elapsedMs(search) >= CURRMOVE_DELAY_MS)
        sendReport(search, "info currmove " + moveToUci(move) + " currmovenumber " + std::to_string(number));
}

void reportNewBest(RootSearch& root, Value value) {
    SearchState& search = root.search;
    const int iteration = search.iterationNumber;
    sendReport(search, "info depth " + std::to_string(iteration) + " score " + scoreToUci(value) +
                           searchStatistics(search) + " pv " + lineToUci(root.rootLine));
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
        sendReport(search, "info multipv " + std::to_string(k + 1) + " score " + scoreToUci(entry.score) +
                               " depth " + std::to_string(k <= index ? iteration : iteration - 1) +
                               searchStatistics(search) + " pv " + lineToUci(entry.pv));
    }
}

void reportSearchTotals(SearchState& search) {
    if (search.pondering.load(std::memory_order_relaxed)) return;
    sendReport(search, "info nodes " + std::to_string(totalNodes(search)) + " nps " +
                           std::to_string(nodesPerSecond(search)) + " time " + std::to_string(elapsedMs(search)) +
                           " hashfull " + std::to_string(transTable.fullnessPermille()));
}

void logBestMove(RootSearch& root, const Move* bestLine) {
    if (root.search.params.searchLogEnabled) writeLogSummary(root.search, root.board, bestLine);
}
