// The search signature: one thread, book off, each benchmark position searched
// to a fixed depth from a cleared table and history. One line per position
// with its node count and best move, then "<nodes> nodes <ms> ms <nps> nps".
// The node total changes exactly when one-thread search behaviour changes.
//   kestrow-searchbench [depth]
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "board/notation.h"
#include "count_argument.h"
#include "frontend/bench_positions.h"
#include "frontend/options.h"
#include "platform/platform.h"
#include "frontend/startup.h"
#include "frontend/search_settings.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

constexpr const char* USAGE = "Usage: kestrow-searchbench [depth]";
constexpr int DEFAULT_DEPTH = 11;
constexpr int MAX_DEPTH = 99;

using Clock = std::chrono::steady_clock;

struct PositionResult {
    int64_t nodes;
    Move bestMove;
};

PositionResult searchToDepth(const char* fen, int depth) {
    Board board;
    board.setFromFen(fen);
    transTable.clear();
    SearchLimits limits;
    limits.depth = depth;
    limits.endOfInputQuits = false;
    muteStandardOutput(true);
    const SearchOutcome outcome = thinkWithOptions(board, limits);
    muteStandardOutput(false);
    // A "quit" typed meanwhile ends the tool, as it ends the engine.
    if (outcome.quit) {
        stopWorkers();
        std::exit(0);
    }
    return {outcome.nodes, outcome.bestMove};
}

}  // namespace

int main(int argc, char* argv[]) {
    const int depth = argc >= 2 ? parseCount(argv[1], MAX_DEPTH) : DEFAULT_DEPTH;
    if (argc > 2 || depth == 0) {
        sendErrorLine(USAGE);
        return 2;
    }
    initTransTable();
    initEngineTables();
    startWorkers();
    setOption(OptionId::THREADS, "1");
    setOption(OptionId::OWN_BOOK, "false");
    setOption(OptionId::USE_SEARCH_LOG, "false");

    int64_t total = 0;
    const Clock::time_point start = Clock::now();
    int number = 0;
    for (const char* fen : BENCH_FENS) {
        const PositionResult result = searchToDepth(fen, depth);
        total += result.nodes;
        sendLine("position " + std::to_string(++number) + " nodes " + std::to_string(result.nodes) +
                 " bestmove " + moveToUci(result.bestMove));
    }
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    const int64_t nps = ms > 0 ? total * 1000 / ms : 0;
    sendLine(std::to_string(total) + " nodes " + std::to_string(ms) + " ms " + std::to_string(nps) + " nps");
    stopWorkers();
    return 0;
}
