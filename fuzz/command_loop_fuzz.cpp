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
#include "frontend/startup.h"
#include "frontend/token_reader.h"
#include "platform/platform.h"
#include "platform/random.h"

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
bool isAnswer(std::string_view answer, const EngineSession& session) {
    if (answer == "(none)") return true;
    const Board& board = session.rootBoard;
    const Move move = moveFromUci(board, answer);
    const std::vector<Move> legal = legalMoveSet(board);
    return std::binary_search(legal.begin(), legal.end(), move) &&
           moveToUci(move, session.options.flag(OptionId::UCI_CHESS960)) == answer;
}

// Pairs each "go" the loop runs with its "bestmove" line.
class AnswerChecker final : public ConversationObserver {
public:
    explicit AnswerChecker(const EngineSession& searched) : session(searched) {}

    void lineRead(std::string_view line) override {
        if (searching) return;  // taken by the running search
        TokenReader reader(line);
        searching = reader.readToken() == "go";
    }
    // An answer names its move; a lone "bestmove" is a word of an unknown
    // command, which the loop writes back one word a line.
    void lineSent(std::string_view line) override {
        TokenReader reader(line);
        if (reader.readToken() != "bestmove" || !reader.hasMore()) return;
        if (!searching) fail("a bestmove line without a go: " + std::string(line));
        searching = false;
        if (!isAnswer(reader.readToken(), session))
            fail("\"" + std::string(line) + "\" answers " + session.rootBoard.toFen());
    }
    const EngineSession& session;
    bool searching = false;
};

// The random generator as it was before the first input: the book's draws
// and the "Randomness" noise start from it again at every input.
RandomGenerator& generatorAtStart() {
    static RandomGenerator generator = randomGenerator;
    return generator;
}

void startEngine() {
    initEngineTables();
    generatorAtStart();
}

// Each input has a fresh session, as the program starts it, with the files it
// may touch and the memory it may take pinned down: a small table, the search
// log in a scratch file and the seed book as the book.
void pinLimits(EngineSession& session) {
    session.options.pin(OptionId::HASH, HASH_MB);
    session.options.pin(OptionId::SEARCH_LOG_FILENAME, searchLogPath());
    session.options.pin(OptionId::BOOK_FILE, SEED_BOOK);
    session.goNodeCeiling = SEARCH_NODE_CEILING;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (startEngine(), true);
    (void)ready;
    randomGenerator = generatorAtStart();
    std::remove(searchLogPath().c_str());
    EngineSession session(std::atoi(HASH_MB));
    pinLimits(session);
    AnswerChecker checker(session);
    {
        const MemoryConversation conversation(std::string(reinterpret_cast<const char*>(data), size),
                                              checker);
        commandLoop(session);
    }
    if (checker.searching) fail("a go without its bestmove line");
    return 0;
}
