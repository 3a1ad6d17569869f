#include "search/think.h"

#include <algorithm>

#include "platform/platform.h"
#include "search/root.h"
#include "search/search_resources.h"
#include "search/search_state.h"
#include "search/time/time_rules.h"

namespace {

// Nodes between two polls of input and clock when no node limit asks for fewer:
// well under a millisecond of search, so that time limits are kept closely.
constexpr int32_t DEFAULT_POLL_INTERVAL = 1024;

// The fresh search's flags that come from the request; the rest start as a
// SearchState does.
void startSearchState(SearchState& search, const SearchLimits& limits) {
    search.searchStartMs = nowMs();
    search.pondering = limits.ponder;
    search.untilStop = limits.untilStop;
}

// A file that cannot be opened leaves the stream failed, so its lines are dropped.
void openSearchLog(SearchState& search) {
    search.log.open(search.params.searchLogFile, std::ios::out | std::ios::app);
}

void logSearchRequest(SearchState& search, const Board& board, const SearchLimits& limits) {
    search.log << "Searching: " << board.toFen() << '\n'
               << "infinite: " << int(limits.infinite) << " ponder: " << int(limits.ponder)
               << " time: " << limits.clockTime << " increment: " << limits.clockIncrement
               << " moves to go: " << limits.movesToGo << '\n';
}

}  // namespace

void applySearchLimits(SearchState& search, const SearchLimits& limits) {
    const TimeAllotment time =
        allotTime(limits.clockTime, limits.clockIncrement, limits.movesToGo, search.params.ponderTimeBonus);
    search.time.start(time, !(limits.infinite || limits.depth != 0 || limits.nodes != 0));
    search.fixedMoveTime = limits.moveTime;
    search.depthLimit = limits.depth;
    search.nodeLimit = limits.nodes;
    search.nodeCeiling = limits.nodeCeiling;
    // At least one node between polls: a negative count must not stop polling.
    search.pollInterval = DEFAULT_POLL_INTERVAL;
    if (limits.nodes != 0) search.pollInterval = std::clamp(limits.nodes, 1, DEFAULT_POLL_INTERVAL);
}

SearchOutcome startThinking(SearchResources& resources, const Board& board, const SearchLimits& limits,
                            const SearchParameters& params, const EvalSettings& evalSettings,
                            SearchCommandSource& commands, SearchReporter& reporter) {
    SearchState search;
    search.params = params;
    search.evalSettings = &evalSettings;
    search.commands = &commands;
    search.reporter = &reporter;
    search.transTable = &resources.transTable;
    search.history = &resources.history;
    search.pool = &resources.threads;
    search.threads = resources.threads.joinSearch(search);
    startSearchState(search, limits);
    if (params.searchLogEnabled) openSearchLog(search);
    // Also with one thread, so that workers of an earlier search go to sleep.
    resources.threads.wakeWorkers(search);
    if (params.searchLogEnabled) logSearchRequest(search, board, limits);
    applySearchLimits(search, limits);

    SearchOutcome outcome = iterativeDeepening(search, search.threads[0], board, limits.searchMoves);

    if (params.searchLogEnabled) search.log.close();
    outcome.quit = search.quitAfterSearch;
    resources.threads.sendWorkersToSleep();
    return outcome;
}
