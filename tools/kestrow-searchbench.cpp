// The search signature and the parallel search's speed-up. Book off, each
// benchmark position searched to a fixed depth from a cleared table and history.
//   kestrow-searchbench [depth]
//     One thread: one line per position with its node count and best move,
//     then "<nodes> nodes <ms> ms <nps> nps". The node total changes exactly
//     when one-thread search behaviour changes.
//   kestrow-searchbench --threads N [depth]
//     N threads: each position's nodes and time to depth, the same total line,
//     and the share of the threads' time spent waiting for work; then per
//     thread, the shares of its time spent waiting for work, waiting at a
//     split node of its own for its helpers, copying at splits and waiting
//     for locks, and its splits: opened, refused (nobody left to recruit by
//     the time the split took place) and the helpers each one recruited.
//   kestrow-searchbench --speedup [--threads N[,N...]] [depth]
//     Each position searched by one thread and then by each N (2 by default),
//     so that a change of machine load hits them alike; the one-thread totals,
//     then for each N its totals, the speed-up to depth, the ratios of nodes
//     per second and of nodes, and the geometric mean of the positions' node
//     ratios. The total ratio follows
//     the few positions where N threads change their best move at another
//     depth than one thread; the mean of the positions shows the extra work
//     of the split nodes themselves, and needs fewer runs to compare builds.
//     Where the process may use two processors and the system lets a thread
//     be pinned, the one-thread search runs on each of the first two it may
//     use and counts at their mean speed: the processors of a virtual machine
//     may run at different speeds, and two threads get both, not twice the
//     one the system picked.
//   --hash MB sets the table's size for every search (the option's default
//   otherwise).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/notation.h"
#include "count_argument.h"
#include "frontend/bench_positions.h"
#include "frontend/command_loop.h"
#include "frontend/options.h"
#include "platform/platform.h"
#include "platform/processor_pin.h"
#include "platform/processors.h"
#include "frontend/startup.h"
#include "frontend/go_command.h"
#include "search/tt/tt.h"

namespace {

constexpr const char* USAGE =
    "Usage: kestrow-searchbench [--speedup] [--threads N[,N...]] [--hash MB] [depth]";
constexpr int DEFAULT_DEPTH = 11;
constexpr int MAX_DEPTH = 99;
constexpr int MOST_THREADS = 8;
constexpr int SPEEDUP_DEFAULT_THREADS = 2;
constexpr int MOST_HASH_MB = 4096;

using Clock = std::chrono::steady_clock;

struct BenchRequest {
    int depth = DEFAULT_DEPTH;
    std::vector<int> threads;  // empty when not given
    int hashMb = 0;            // 0 when not given
    bool speedup = false;
};

// "N" or "N,N,...": each a thread count; empty when the text is not such a list.
std::vector<int> parseThreadCounts(std::string_view text) {
    std::vector<int> counts;
    for (;;) {
        const std::size_t comma = text.find(',');
        const int count = parseCount(text.substr(0, comma), MOST_THREADS);
        if (count == 0) return {};
        counts.push_back(count);
        if (comma == std::string_view::npos) return counts;
        text.remove_prefix(comma + 1);
    }
}

// Totals over the positions of one thread count.
struct RunTotals {
    int64_t nodes = 0;
    int64_t microseconds = 0;
    int64_t idleMicroseconds = 0;

    int64_t ms() const { return microseconds / 1000; }
    int64_t nps() const { return microseconds > 0 ? nodes * 1000000 / microseconds : 0; }
};

struct PositionResult {
    int64_t nodes;
    int64_t microseconds;
    int64_t idleMicroseconds;
    Move bestMove;
};

bool parseArguments(int argc, char* argv[], BenchRequest& request) {
    int i = 1;
    for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
        const std::string_view option = argv[i];
        if (option == "--speedup") {
            request.speedup = true;
        } else if (option == "--threads" && i + 1 < argc) {
            request.threads = parseThreadCounts(argv[++i]);
            if (request.threads.empty()) return false;
        } else if (option == "--hash" && i + 1 < argc) {
            request.hashMb = parseCount(argv[++i], MOST_HASH_MB);
            if (request.hashMb == 0) return false;
        } else {
            return false;
        }
    }
    if (i < argc) request.depth = parseCount(argv[i++], MAX_DEPTH);
    if (i != argc || request.depth == 0) return false;
    // Several counts only for a speed-up run, and never one thread against itself.
    if (request.speedup)
        return std::find(request.threads.begin(), request.threads.end(), 1) == request.threads.end();
    return request.threads.size() <= 1;
}

// Timed from the set-up on, table clearing included, as the signature run always was.
PositionResult searchToDepth(EngineSession& session, const char* fen, int depth, int threads) {
    const Clock::time_point start = Clock::now();
    Board board;
    board.setFromFen(fen);
    session.search.transTable.clear();
    session.options.set(OptionId::THREADS, std::to_string(threads));
    SearchLimits limits;
    limits.depth = depth;
    muteStandardOutput(true);
    const SearchOutcome outcome = runSearchRequest(session, board, limits, InputEnd::IGNORED);
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    muteStandardOutput(false);
    // A "quit" typed meanwhile ends the tool, as it ends the engine.
    if (outcome.quit) {
        session.search.threads.stop();
        std::exit(0);
    }
    return {outcome.nodes, elapsed.count(), outcome.idleMicroseconds, outcome.bestMove};
}

void add(RunTotals& totals, const PositionResult& result) {
    totals.nodes += result.nodes;
    totals.microseconds += result.microseconds;
    totals.idleMicroseconds += result.idleMicroseconds;
}

std::string totalLine(const RunTotals& totals) {
    return std::to_string(totals.nodes) + " nodes " + std::to_string(totals.ms()) + " ms " +
           std::to_string(totals.nps()) + " nps";
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The share of the threads' time (wall time times threads) spent waiting for work.
std::string idleLine(const RunTotals& totals, int threads) {
    const double threadTime = static_cast<double>(totals.microseconds) * threads;
    const double share =
        threadTime > 0 ? 100.0 * static_cast<double>(totals.idleMicroseconds) / threadTime : 0;
    return "idle " + fixed(share, 1) + "% of " + std::to_string(threads) + " threads' time";
}

double ratio(int64_t numerator, int64_t denominator) {
    return denominator > 0 ? static_cast<double>(numerator) / static_cast<double>(denominator) : 0;
}

// One thread's parallel-search figures, summed over the positions.
struct ThreadFigures {
    int64_t idleMicroseconds = 0;
    int64_t ownSplitWaitMicroseconds = 0;
    int64_t copyNanoseconds = 0;
    int64_t lockWaitNanoseconds = 0;
    int64_t splitsOpened = 0;
    int64_t splitsRefused = 0;
    int64_t helpersRecruited = 0;
};

ThreadFigures figuresOf(const ParallelStats& stats) {
    const auto read = [](const std::atomic<int64_t>& counter) {
        return counter.load(std::memory_order_relaxed);
    };
    return {.idleMicroseconds = read(stats.idleMicroseconds),
            .ownSplitWaitMicroseconds = read(stats.ownSplitWaitMicroseconds),
            .copyNanoseconds = read(stats.copyNanoseconds),
            .lockWaitNanoseconds = read(stats.lockWaitNanoseconds),
            .splitsOpened = read(stats.splitsOpened),
            .splitsRefused = read(stats.splitsRefused),
            .helpersRecruited = read(stats.helpersRecruited)};
}

void add(ThreadFigures& sum, const ThreadFigures& figures) {
    sum.idleMicroseconds += figures.idleMicroseconds;
    sum.ownSplitWaitMicroseconds += figures.ownSplitWaitMicroseconds;
    sum.copyNanoseconds += figures.copyNanoseconds;
    sum.lockWaitNanoseconds += figures.lockWaitNanoseconds;
    sum.splitsOpened += figures.splitsOpened;
    sum.splitsRefused += figures.splitsRefused;
    sum.helpersRecruited += figures.helpersRecruited;
}

std::string percentOf(double microseconds, int64_t totalMicroseconds) {
    return fixed(totalMicroseconds > 0 ? 100.0 * microseconds / static_cast<double>(totalMicroseconds) : 0,
                 1) +
           "%";
}

// "thread 3: waiting for work 10.2%, at its own split 1.3%, copying 0.2%, lock waits 0.4%;
// 5210 splits (31 refused), 2.9 helpers each"
std::string threadLine(const std::string& name, const ThreadFigures& figures, int64_t microseconds) {
    const int64_t waitingForWork = figures.idleMicroseconds - figures.ownSplitWaitMicroseconds;
    return name + ": waiting for work " + percentOf(static_cast<double>(waitingForWork), microseconds) +
           ", at its own split " +
           percentOf(static_cast<double>(figures.ownSplitWaitMicroseconds), microseconds) + ", copying " +
           percentOf(static_cast<double>(figures.copyNanoseconds) / 1000, microseconds) + ", lock waits " +
           percentOf(static_cast<double>(figures.lockWaitNanoseconds) / 1000, microseconds) + "; " +
           std::to_string(figures.splitsOpened) + " splits (" + std::to_string(figures.splitsRefused) +
           " refused), " + fixed(ratio(figures.helpersRecruited, figures.splitsOpened), 1) + " helpers each";
}

void reportThreads(const ThreadFigures* figures, int threads, const RunTotals& totals) {
    ThreadFigures all;
    for (int id = 0; id < threads; ++id) {
        sendLine(threadLine("thread " + std::to_string(id), figures[id], totals.microseconds));
        add(all, figures[id]);
    }
    sendLine(threadLine("all threads", all, totals.microseconds * threads) + ", " +
             std::to_string(all.splitsOpened > 0 ? totals.nodes / all.splitsOpened : 0) + " nodes per split");
}

// The signature run, and the one-count run of --threads without --speedup.
void runOneCount(EngineSession& session, int depth, int threads) {
    RunTotals totals;
    ThreadFigures figures[MOST_THREADS];
    int number = 0;
    for (const char* fen : BENCH_FENS) {
        const PositionResult result = searchToDepth(session, fen, depth, threads);
        add(totals, result);
        for (int id = 0; id < threads; ++id) add(figures[id], figuresOf(session.search.threads.statsOf(id)));
        std::string line = "position " + std::to_string(++number) + " nodes " + std::to_string(result.nodes);
        if (threads > 1) line += " ms " + std::to_string(result.microseconds / 1000);
        sendLine(line + " bestmove " + moveToUci(result.bestMove, /*chess960Castling=*/false));
    }
    sendLine(totalLine(totals));
    if (threads == 1) return;
    sendLine(idleLine(totals, threads));
    reportThreads(figures, threads, totals);
}

// The one-thread searches of a --speedup run, on each processor when pinned.
struct OneThreadRuns {
    static constexpr int PROCESSORS = 2;
    int processor[PROCESSORS] = {};
    RunTotals onProcessor[PROCESSORS];
    bool pinned = false;  // every position searched on each processor
};

// Pinned to the first processors the process may use, when it may use enough.
OneThreadRuns onAllowedProcessors() {
    OneThreadRuns runs;
    const std::vector<int> allowed = allowedProcessors();
    if (allowed.size() < OneThreadRuns::PROCESSORS) return runs;
    for (int k = 0; k < OneThreadRuns::PROCESSORS; ++k) runs.processor[k] = allowed[k];
    runs.pinned = true;
    return runs;
}

// Two searches of the same position at the mean of their speeds, so that
// two processors of different speeds count alike.
PositionResult atMeanSpeed(const PositionResult& first, const PositionResult& second) {
    const double meanNodes = (static_cast<double>(first.nodes) + static_cast<double>(second.nodes)) / 2;
    const double meanNodesPerMicrosecond =
        (ratio(first.nodes, first.microseconds) + ratio(second.nodes, second.microseconds)) / 2;
    const auto microseconds =
        static_cast<int64_t>(meanNodesPerMicrosecond > 0 ? meanNodes / meanNodesPerMicrosecond : 0);
    return {static_cast<int64_t>(meanNodes), microseconds, 0, first.bestMove};
}

PositionResult searchAlone(EngineSession& session, const char* fen, int depth, OneThreadRuns& runs) {
    if (!runs.pinned) return searchToDepth(session, fen, depth, 1);
    PositionResult results[OneThreadRuns::PROCESSORS];
    for (int k = 0; k < OneThreadRuns::PROCESSORS; ++k) {
        const ProcessorPin pin(runs.processor[k]);
        if (!pin.pinned()) {
            runs.pinned = false;
            return k == 0 ? searchToDepth(session, fen, depth, 1) : results[0];
        }
        results[k] = searchToDepth(session, fen, depth, 1);
        add(runs.onProcessor[k], results[k]);
    }
    return atMeanSpeed(results[0], results[1]);
}

// The totals of one thread count of a --speedup run.
struct SharedRuns {
    int threads;
    RunTotals totals;
    double logNodeRatioSum = 0;
};

void runSpeedup(EngineSession& session, int depth, const std::vector<int>& threadCounts) {
    OneThreadRuns oneThreadRuns = onAllowedProcessors();
    RunTotals one;
    std::vector<SharedRuns> many;
    for (const int threads : threadCounts) many.push_back({.threads = threads, .totals = {}});
    int number = 0;
    for (const char* fen : BENCH_FENS) {
        const PositionResult alone = searchAlone(session, fen, depth, oneThreadRuns);
        add(one, alone);
        std::string line = "position " + std::to_string(++number) + " 1 thread " +
                           std::to_string(alone.nodes) + " nodes " +
                           std::to_string(alone.microseconds / 1000) + " ms";
        for (SharedRuns& runs : many) {
            const PositionResult shared = searchToDepth(session, fen, depth, runs.threads);
            add(runs.totals, shared);
            runs.logNodeRatioSum += std::log(ratio(shared.nodes, alone.nodes));
            line += ", " + std::to_string(runs.threads) + " threads " + std::to_string(shared.nodes) +
                    " nodes " + std::to_string(shared.microseconds / 1000) + " ms";
        }
        sendLine(line);
    }
    sendLine("1 thread: " + totalLine(one));
    if (oneThreadRuns.pinned)
        sendLine("1 thread on processor " + std::to_string(oneThreadRuns.processor[0]) + ": " +
                 totalLine(oneThreadRuns.onProcessor[0]) + ", on processor " +
                 std::to_string(oneThreadRuns.processor[1]) + ": " + totalLine(oneThreadRuns.onProcessor[1]));
    for (const SharedRuns& runs : many) {
        const RunTotals& totals = runs.totals;
        sendLine(std::to_string(runs.threads) + " threads: " + totalLine(totals) + ", " +
                 idleLine(totals, runs.threads));
        sendLine("speed-up to depth " + fixed(ratio(one.microseconds, totals.microseconds), 2) +
                 ", nps ratio " + fixed(ratio(totals.nps(), one.nps()), 2) + ", node ratio " +
                 fixed(ratio(totals.nodes, one.nodes), 2) + " (per position " +
                 fixed(std::exp(runs.logNodeRatioSum / number), 2) + ")");
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    BenchRequest request;
    if (!parseArguments(argc, argv, request)) {
        sendErrorLine(USAGE);
        return 2;
    }
    initEngineTables();
    // The searches go through the front end's search request, with the
    // session's table, history and threads.
    EngineSession session;
    session.options.set(OptionId::OWN_BOOK, "false");
    session.options.set(OptionId::USE_SEARCH_LOG, "false");
    if (request.hashMb != 0) session.options.set(OptionId::HASH, std::to_string(request.hashMb));

    if (request.speedup)
        runSpeedup(session, request.depth,
                   request.threads.empty() ? std::vector<int>{SPEEDUP_DEFAULT_THREADS} : request.threads);
    else
        runOneCount(session, request.depth, request.threads.empty() ? 1 : request.threads[0]);
    return 0;
}
