// Iterative deepening from the root: one full-window search of the root moves
// per iteration, the stop rules after each, the ponder or infinite wait, and
// the answer.
#include "eval/score_cache.h"
#include "movegen/history.h"
#include "search/poll.h"
#include "search/report.h"
#include "search/root.h"
#include "search/time_rules.h"
#include "search/tt.h"

namespace {

// A node limit stops the search while the root moves are scored and from this
// iteration on.
constexpr int FIRST_NODE_LIMITED_ITERATION = 3;

bool searchAborted(const SearchState& search) { return search.searchAborted.load(std::memory_order_relaxed); }

bool stopRulesSayStop(RootSearch& root) {
    SearchState& search = root.search;
    const int iteration = search.iterationNumber;
    const RootMoveTable& table = root.table;
    const IterationFacts facts{
        .iteration = iteration,
        .rootMoveCount = table.count,
        .value = search.iterationValues[iteration],
        .previousValue = search.iterationValues[iteration - 1],
        .bestIsObvious = search.obviousMove != NO_MOVE && root.rootLine[0] == search.obviousMove,
        .totalNodes = totalNodes(search),
        .firstMoveNodes = table.count > 0 ? table.entries[0].cumulativeNodes : 0,
        .elapsed = elapsedMs(search),
        .targetTime = search.targetTime,
        .bonusTime = search.bonusTime,
        .switches = search.bestMoveSwitches[iteration],
        .previousSwitches = search.bestMoveSwitches[iteration - 1],
    };
    const StopDecision decision = applyStopRules(facts);
    search.bonusTime = decision.bonusTime;
    return decision.stop;
}

// The line "bestmove" names: the root line, or with several PVs (or when no
// root move finished a search) the line of the best entry.
const Move* chooseBestLine(const RootSearch& root) {
    const bool useTable = root.search.params.multiPvCount > 1 || root.rootLine[0] == NO_MOVE;
    return useTable && root.table.count > 0 ? root.table.entries[0].pv : root.rootLine;
}

SearchOutcome finishSearch(RootSearch& root) {
    sortRootMoves(root.table);
    reportSearchTotals(root.search);
    holdAnswerUntilReleased(root.search);
    const Move* bestLine = chooseBestLine(root);
    logBestMove(root, bestLine);
    return {.bestMove = bestLine[0],
            .ponderMove = bestLine[0] != NO_MOVE ? bestLine[1] : NO_MOVE,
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
                    .rootLine = {}};
    // Before the root moves are scored: their quiescence searches evaluate
    // with this search's weights.
    startNewScoreSearch();
    // Cut short by a limit, the scoring leaves the moves scored so far first.
    search.nodeLimitArmed.store(search.nodeLimit != 0, std::memory_order_relaxed);
    buildRootTable(root, searchMoves);
    const RootMoveTable& table = root.table;

    transTable.startNewSearch();
    clearHistory();

    search.iterationValues[0] = 0;
    search.iterationNumber = 1;
    search.iterationValues[1] = table.count > 0 ? table.entries[0].score : -VALUE_INFINITE;
    search.obviousMove = findObviousMove(table);

    while (!searchAborted(search) && search.iterationNumber < MAX_ITERATIONS) {
        const int iteration = ++search.iterationNumber;
        sortRootMoves(root.table);
        search.bestMoveSwitches[iteration] = 0;
        if (iteration <= LAST_ITERATION_WITHOUT_BONUS) search.bonusTime = 0;

        reportIterationStart(search, iteration);
        search.nodeLimitArmed.store(iteration >= FIRST_NODE_LIMITED_ITERATION && search.nodeLimit != 0,
                                    std::memory_order_relaxed);
        search.iterationValues[iteration] = searchRootMoves(root);
        if (root.rootLine[0] != search.obviousMove) search.obviousMove = NO_MOVE;
        search.problemAtRoot.store(false, std::memory_order_relaxed);

        if (!search.noClockLimits && stopRulesSayStop(root)) {
            if (!search.pondering.load(std::memory_order_relaxed)) break;
            search.stopWhenPonderHit.store(true, std::memory_order_relaxed);
        }
        transTable.storePv(root.board, root.rootLine);
        if (search.depthLimit != 0 && iteration >= search.depthLimit) break;
    }
    return finishSearch(root);
}
