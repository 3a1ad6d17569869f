// Iterative deepening from the root: one full-window search of the root moves
// per iteration, the stop rules after each, the ponder or infinite wait, and
// the answer.
#include "eval/score_cache.h"
#include "movegen/game_end.h"
#include "movegen/history.h"
#include "search/poll.h"
#include "search/report.h"
#include "search/root.h"
#include "search/tt/tt.h"

namespace {

// A node limit stops the search while the root moves are scored and from this
// iteration on.
constexpr int FIRST_NODE_LIMITED_ITERATION = 3;

bool searchAborted(const SearchState& search) { return search.searchAborted.load(std::memory_order_relaxed); }

// After an iteration: the time rules learn what it found and may end the search.
bool timeSaysStop(RootSearch& root, Value value) {
    SearchState& search = root.search;
    const RootMoveTable& table = root.table;
    return search.time.iterationEnded({
        .iteration = search.iterationNumber,
        .value = value,
        .bestMove = root.rootLine[0],
        .rootMoveCount = table.count,
        .totalNodes = totalNodes(search),
        .firstMoveNodes = table.count > 0 ? table.entries[0].cumulativeNodes : 0,
        .elapsed = elapsedMs(search),
    });
}

// The line reported last: the root line, or with several PVs the line last
// reported first, which the interface shows on top. Empty when no root move
// finished a search.
const Move* reportedLine(const RootSearch& root) {
    return root.search.params.multiPvCount > 1 ? root.firstReportedLine : root.rootLine;
}

// The line "bestmove" names: the one reported last, or without one the line
// of the best entry, which is then reported too.
SearchOutcome finishSearch(RootSearch& root) {
    sortRootMoves(root.table);
    const Move* bestLine = reportedLine(root);
    if (bestLine[0] == NO_MOVE && root.table.count > 0) {
        bestLine = root.table.entries[0].pv;
        reportScoredMove(root);
    }
    reportSearchTotals(root.search);
    holdAnswerUntilReleased(root.search);
    Move shownLine[ROOT_PV_CAPACITY];
    copyLineWithinGame(root.board, bestLine, shownLine);
    logBestMove(root, shownLine);
    return {.bestMove = shownLine[0],
            .ponderMove = shownLine[0] != NO_MOVE ? shownLine[1] : NO_MOVE,
            .nodes = totalNodes(root.search),
            .idleMicroseconds = totalIdleMicroseconds(root.search)};
}

}  // namespace

SearchOutcome iterativeDeepening(SearchState& search, WorkerThread& mainThread, const Board& board,
                                 const Move* searchMoves) {
    RootSearch root{.search = search,
                    .thread = mainThread,
                    .board = board,
                    .table = {},
                    .stack = {},
                    .scoringStack = {},
                    .rootLine = {},
                    .firstReportedLine = {}};
    // Before the root moves are scored: their quiescence searches evaluate
    // with this search's weights.
    for (int id = 0; id < search.params.threadCount; ++id)
        startNewScoreSearch(*search.threads[id].evalCaches.scores);
    // Cut short by a limit, the scoring leaves the moves scored so far first.
    search.nodeLimitArmed.store(search.nodeLimit != 0, std::memory_order_relaxed);
    buildRootTable(root, searchMoves);
    const RootMoveTable& table = root.table;
    if (table.count == 0 && !hasLegalMove(board)) reportNoLegalMove(search, board);

    // Only now: the root moves were ordered by what the last search learnt.
    search.transTable->startNewSearch();
    search.history->clear();

    search.iterationNumber = 1;
    search.time.rootScored(table.count > 0 ? table.entries[0].score : -VALUE_INFINITE,
                           findObviousMove(table));

    while (!searchAborted(search) && search.iterationNumber < MAX_ITERATIONS) {
        const int iteration = ++search.iterationNumber;
        sortRootMoves(root.table);
        search.time.iterationStarted(iteration);

        reportIterationStart(search, iteration);
        search.nodeLimitArmed.store(iteration >= FIRST_NODE_LIMITED_ITERATION && search.nodeLimit != 0,
                                    std::memory_order_relaxed);
        if (timeSaysStop(root, searchRootMoves(root))) {
            if (!search.pondering.load(std::memory_order_relaxed)) break;
            search.time.stopAtPonderHit();
        }
        search.transTable->storePv(root.board, root.rootLine, mainThread.tableWrites);
        if (search.depthLimit != 0 && iteration >= search.depthLimit) break;
    }
    return finishSearch(root);
}
