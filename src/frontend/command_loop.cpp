/*
 * Reads input a line at a time and runs the command named by the first token. dispatchCommand
 * looks that word up in COMMANDS and passes the handler the same TokenReader, already past the
 * word, so a handler finds just its arguments there. Handlers share their state through the
 * EngineSession, and the LoopStep they yield comes back as a bool that ends commandLoop on a quit.
 * The loop does not call releaseEngine itself.
 */
#include "frontend/command_loop.h"

#include <string>

#include "eval/evaluate.h"
#include "frontend/identity.h"
#include "frontend/options.h"
#include "platform/platform.h"
#include "frontend/position_commands.h"
#include "frontend/token_reader.h"
#include "frontend/go_command.h"
#include "frontend/search_settings.h"
#include "frontend/fatal_errors.h"

namespace {

void uciCommand(EngineSession& session, TokenReader&) {
    sendLine("id name " + identityString());
    sendLine(std::string("id author ") + ENGINE_AUTHOR);
    printOptionDeclarations(session.options);
    sendLine("uciok");
}

void isReadyCommand(EngineSession& session, TokenReader&) {
    // Done before the reply, so that an interface waiting for "readyok" also waits for this work.
    applyTableOptions(session.options, session.search);
    sendLine("readyok");
}

void printBoardCommand(EngineSession& session, TokenReader&) {
    for (const std::string& line : session.rootBoard.diagramLines()) sendLine(line);
}

// With the options in effect as a search from this position would have them.
void evalCommand(EngineSession& session, TokenReader&) {
    // Must precede the report: the king-safety weights follow the side to move at the root, so a
    // new position alone can make the settings of the last search wrong for this one.
    applyEvalOptions(session.options, session.rootBoard, session.evalSettings);
    const EvalCaches& caches = session.search.threads.mainThreadEvalCaches();
    for (const std::string& line : evalReportLines(session.rootBoard, caches, session.evalSettings))
        sendLine(line);
}

void keyCommand(EngineSession& session, TokenReader&) {
    const Board& board = session.rootBoard;
    sendLine("key: " + std::to_string(board.positionKey) +
             " material key: " + std::to_string(board.materialSignature) +
             " pawn key: " + std::to_string(board.pawnStructureKey));
}

// What the loop does after a command.
enum class LoopStep { CONTINUE, QUIT };

LoopStep quitCommand(EngineSession&, TokenReader&) { return LoopStep::QUIT; }

LoopStep searchCommand(EngineSession& session, TokenReader& reader) {
    // A "quit" can also arrive while the search runs; goCommand passes it up here so that it ends
    // the loop like a typed command.
    return goCommand(session, reader).quit ? LoopStep::QUIT : LoopStep::CONTINUE;
}

void setOptionWords(EngineSession& session, TokenReader& reader) {
    setOptionCommand(session.options, reader);
}

// "stop" or "ponderhit" with no search running: interfaces send them at any
// time (some send "stop" before every analysis, or just after an answer), so
// they are dropped without a reply.
void ignoreWithoutSearch(EngineSession&, TokenReader&) {}

// A command after which the conversation always goes on.
template <void (*command)(EngineSession&, TokenReader&)>
LoopStep thenContinue(EngineSession& session, TokenReader& reader) {
    // The command is a template argument, so each one gets its own plain function with the
    // signature that CommandEntry::run needs.
    command(session, reader);
    return LoopStep::CONTINUE;
}

struct CommandEntry {
    const char* word;
    LoopStep (*run)(EngineSession& session, TokenReader& reader);
};

// Matched in this order, exactly and case-sensitively, against a line's first token.
constexpr CommandEntry COMMANDS[] = {
    {"quit", quitCommand},
    {"uci", thenContinue<uciCommand>},
    {"ucinewgame", thenContinue<uciNewGameCommand>},
    {"isready", thenContinue<isReadyCommand>},
    {"position", thenContinue<positionCommand>},
    {"setoption", thenContinue<setOptionWords>},
    {"go", searchCommand},
    {"d", thenContinue<printBoardCommand>},
    {"flip", thenContinue<flipCommand>},
    {"eval", thenContinue<evalCommand>},
    {"key", thenContinue<keyCommand>},
    {"stop", thenContinue<ignoreWithoutSearch>},
    {"ponderhit", thenContinue<ignoreWithoutSearch>},
};

// The reader is already past the first token, so "foo bar baz" prints the whole line after the
// prefix, then "bar" and "baz" on lines of their own.
void reportUnknownCommand(std::string_view line, TokenReader& reader) {
    sendLine("Unknown command: " + std::string(line));
    while (reader.hasMore()) sendLine(reader.readToken());
}

}  // namespace

bool dispatchCommand(EngineSession& session, std::string_view line) {
    TokenReader reader(line);
    const std::string word = reader.readToken();
    for (const CommandEntry& command : COMMANDS)
        if (word == command.word) return command.run(session, reader) == LoopStep::CONTINUE;
    reportUnknownCommand(line, reader);
    return true;
}

void releaseEngine(EngineSession& session) {
    if (!session.book.close()) exitWithError("Failed to close book file");
    // The threads stop before their caches are resized to none, since a running search still reads
    // them. A book that fails to close ends the process before either step.
    session.search.threads.stop();
    CacheShortfall unused;
    session.search.threads.resizeCaches(0, unused);
}

void commandLoop(EngineSession& session) {
    std::string line;
    // At the end of input the first test fails and nothing is dispatched; an unknown command
    // returns true and keeps the loop going.
    while (readInputLine(line) && dispatchCommand(session, line)) {
    }
}
