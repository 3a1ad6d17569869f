#include "frontend/command_loop.h"

#include <cstdlib>
#include <string>

#include "frontend/identity.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/token_reader.h"

Board rootBoard;

namespace {

void quitCommand(TokenReader&) { shutdownEngine(); }

void uciCommand(TokenReader&) {
    sendLine("id name " + identityString());
    sendLine(std::string("id author ") + ENGINE_AUTHOR);
    printOptionDeclarations();
    sendLine("uciok");
}

void isReadyCommand(TokenReader&) { sendLine("readyok"); }

struct CommandEntry {
    const char* word;
    void (*run)(TokenReader& reader);
};

// Matched in this order, exactly and case-sensitively, against a line's first token.
constexpr CommandEntry COMMANDS[] = {
    {"quit", quitCommand},
    {"uci", uciCommand},
    {"isready", isReadyCommand},
    {"setoption", setOptionCommand},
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

void shutdownEngine() { std::exit(0); }

void commandLoop() {
    std::string line;
    for (;;) {
        if (!readInputLine(line)) line = "quit";
        dispatchCommand(line);
    }
}
