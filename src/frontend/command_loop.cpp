#include "frontend/command_loop.h"

#include <cstdlib>
#include <string>

#include "book/book.h"
#include "eval/evaluate.h"
#include "frontend/identity.h"
#include "frontend/options.h"
#include "platform/platform.h"
#include "frontend/position_commands.h"
#include "frontend/token_reader.h"
#include "frontend/go_command.h"
#include "frontend/search_settings.h"
#include "frontend/startup.h"
#include "search/threads.h"

Board rootBoard;

namespace {

void quitCommand(TokenReader&) { shutdownEngine(); }

void uciCommand(TokenReader&) {
    sendLine("id name " + identityString());
    sendLine(std::string("id author ") + ENGINE_AUTHOR);
    printOptionDeclarations();
    sendLine("uciok");
}

void isReadyCommand(TokenReader&) {
    applyTableOptions();
    sendLine("readyok");
}

void printBoardCommand(TokenReader&) {
    for (const std::string& line : rootBoard.diagramLines()) sendLine(line);
}

void evalCommand(TokenReader&) {
    for (const std::string& line : evalReportLines(rootBoard, mainThreadEvalCaches())) sendLine(line);
}

void keyCommand(TokenReader&) {
    sendLine("key: " + std::to_string(rootBoard.positionKey) +
             " material key: " + std::to_string(rootBoard.materialSignature) +
             " pawn key: " + std::to_string(rootBoard.pawnStructureKey));
}

struct CommandEntry {
    const char* word;
    void (*run)(TokenReader& reader);
};

// Matched in this order, exactly and case-sensitively, against a line's first token.
constexpr CommandEntry COMMANDS[] = {
    {"quit", quitCommand},
    {"uci", uciCommand},
    {"ucinewgame", uciNewGameCommand},
    {"isready", isReadyCommand},
    {"position", positionCommand},
    {"setoption", setOptionCommand},
    {"go", goCommand},
    {"d", printBoardCommand},
    {"flip", flipCommand},
    {"eval", evalCommand},
    {"key", keyCommand},
};

void reportUnknownCommand(std::string_view line, TokenReader& reader) {
    sendLine("Unknown command: " + std::string(line));
    while (reader.hasMore()) sendLine(reader.readToken());
}

}  // namespace

void dispatchCommand(std::string_view line) {
    TokenReader reader(line);
    const std::string word = reader.readToken();
    for (const CommandEntry& command : COMMANDS) {
        if (word == command.word) {
            command.run(reader);
            return;
        }
    }
    reportUnknownCommand(line, reader);
}

void shutdownEngine() {
    if (!closeBook()) exitWithError("Failed to close book file");
    stopWorkers();
    CacheShortfall unused;
    resizeThreadCaches(0, unused);
    std::exit(0);
}

void commandLoop() {
    rootBoard.setFromFen(START_FEN);
    std::string line;
    for (;;) {
        if (!readInputLine(line)) line = "quit";
        dispatchCommand(line);
    }
}
