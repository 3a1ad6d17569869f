/*
 * Checks both command-line numbers before touching any option, then sets up the session and hands
 * the positions one by one to runSearchRequest. The option changes stay in the session afterwards.
 */
#include "frontend/bench.h"

#include <string>

#include "board/board.h"
#include "frontend/bench_positions.h"
#include "frontend/decimal.h"
#include "frontend/fatal_errors.h"
#include "platform/platform.h"
#include "frontend/go_command.h"

namespace {

constexpr int BENCH_MIN_HASH_MB = 4;
constexpr int BENCH_MAX_HASH_MB = 1024;
constexpr int BENCH_MIN_THREADS = 1;
constexpr int BENCH_MAX_THREADS = 8;
constexpr int32_t BENCH_MOVE_TIME_MS = 60000;

}  // namespace

void runBench(EngineSession& session, const char* hashText, const char* threadsText) {
    const long hash = readDecimal(hashText);
    if (hash < BENCH_MIN_HASH_MB || hash > BENCH_MAX_HASH_MB)
        exitWithError("The hash table size must be between 4 and 1024");
    const long threads = readDecimal(threadsText);
    if (threads < BENCH_MIN_THREADS || threads > BENCH_MAX_THREADS)
        exitWithError("The number of threads must be between 1 and " + std::to_string(BENCH_MAX_THREADS));

    EngineOptions& options = session.options;
    // The options take the original texts; the numbers parsed above serve just for the range
    // checks.
    options.set(OptionId::HASH, hashText);
    options.set(OptionId::THREADS, threadsText);
    // With this off, bookMoveFor returns NO_MOVE, so no position is answered from the book in
    // place of a search.
    options.set(OptionId::OWN_BOOK, "false");
    options.set(OptionId::USE_SEARCH_LOG, "true");
    options.set(OptionId::SEARCH_LOG_FILENAME, "bench.txt");

    for (const char* fen : BENCH_FENS) {
        // Board and limits are made anew for each position, so nothing set for one carries over
        // into the next.
        Board board;
        board.setFromFen(fen);
        SearchLimits limits;
        limits.infinite = true;
        limits.moveTime = BENCH_MOVE_TIME_MS;
        // A "quit" typed meanwhile ends the benchmark, and with it the program;
        // the end of input does not, so that the benchmark runs unattended.
        if (runSearchRequest(session, board, limits, InputEnd::IGNORED).quit) return;
    }
}
