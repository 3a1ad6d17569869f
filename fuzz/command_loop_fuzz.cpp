// Fuzz target for the UCI command loop: the input is the whole of standard
// input, with every search stopped after a few thousand nodes. The loop must
// return (at "quit", one that arrives during a search included, or at the end
// of input), and every "go" it runs must be answered by exactly one
// "bestmove" line, naming a legal move of the searched position or "(none)"
// when it may have none. A "go" read while a search runs belongs to that search,
// which drops it. Every input starts from the same engine state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "../tests/unit/movegen_test_support.h"
#include "board/notation.h"
#include "frontend/command_loop.h"
#include "frontend/go_command.h"
#include "frontend/options.h"
#include "frontend/search_settings.h"
#include "frontend/fatal_errors.h"
#include "frontend/startup.h"
#include "frontend/token_reader.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// Enough for a few iterations, few enough for hundreds of searches per input.
constexpr int64_t SEARCH_NODE_CEILING = 4096;
constexpr const char* HASH_MB = "4";

// Straight to standard error: the observer is called with the output lock held.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz failure: %s\n", what.c_str());
    std::abort();
}

std::string searchLogPath() {
    static const std::string path = "/tmp/kestrow-command-loop-fuzz-" + std::to_string(getpid()) + ".log";
    return path;
}

// "(none)" answers a position without legal moves, and a "searchmoves" list
// that admits none; any other answer names a legal move in its usual form.
bool isAnswer(std::string_view answer, const Board& board) {
    if (answer == "(none)") return true;
    const Move move = moveFromUci(board, answer);
    const std::vector<Move> legal = legalMoveSet(board);
    return std::binary_search(legal.begin(), legal.end(), move) && moveToUci(move) == answer;
}

// Pairs each "go" the loop runs with its "bestmove" line.
class AnswerChecker final : public ConversationObserver {
public:
    void lineRead(std::string_view line) override {
        if (searching) return;  // taken by the running search
        TokenReader reader(line);
        searching = reader.readToken() == "go";
        searched = searched || searching;
    }
    // An answer names its move; a lone "bestmove" is a word of an unknown
    // command, which the loop writes back one word a line.
    void lineSent(std::string_view line) override {
        TokenReader reader(line);
        if (reader.readToken() != "bestmove" || !reader.hasMore()) return;
        if (!searching) fail("a bestmove line without a go: " + std::string(line));
        searching = false;
        if (!isAnswer(reader.readToken(), rootBoard))
            fail("\"" + std::string(line) + "\" answers " + rootBoard.toFen());
    }
    bool searching = false;
    bool searched = false;  // only a search writes to the table
};

// What the commands of one input may change, as it was before the first one.
struct EngineState {
    OptionRegistry options;
    RandomGenerator random;
    SessionEvaluation evaluation;
};

EngineState& initialState() {
    static EngineState state;
    return state;
}

void saveInitialState() {
    EngineState& state = initialState();
    state.options = engineOptions;
    state.random = randomGenerator;
    state.evaluation = sessionEvaluation();
}

void restoreInitialState(bool tableWritten) {
    const EngineState& state = initialState();
    engineOptions = state.options;
    randomGenerator = state.random;
    sessionEvaluation() = state.evaluation;
    chess960Mode = false;
    if (tableWritten) transTable.clear();
    // The caches of the one thread the options start with. What they hold
    // depends on the position alone, so the main thread's are kept.
    sizeThreadCachesOrExit(1);
    std::remove(searchLogPath().c_str());
}

// The engine as the program starts it, with the files it may touch and the
// memory it may take pinned down: a small table, the search log in a scratch
// file and the seed book as the book.
void startEngine() {
    resizeTransTableOrExit(std::atoi(HASH_MB));
    initEngineTables();
    startWorkers();
    pinOption(OptionId::HASH, HASH_MB);
    pinOption(OptionId::SEARCH_LOG_FILENAME, searchLogPath());
    pinOption(OptionId::BOOK_FILE, SEED_BOOK);
    setGoNodeCeiling(SEARCH_NODE_CEILING);
    saveInitialState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (startEngine(), true);
    (void)ready;
    static bool tableWritten = false;
    restoreInitialState(tableWritten);
    AnswerChecker checker;
    {
        const MemoryConversation conversation(std::string(reinterpret_cast<const char*>(data), size), checker);
        commandLoop();
    }
    if (checker.searching) fail("a go without its bestmove line");
    tableWritten = checker.searched;
    return 0;
}
