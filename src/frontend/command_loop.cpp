#include "frontend/command_loop.h"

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
#include "frontend/fatal_errors.h"
#include "search/threads.h"

Board rootBoard;

namespace {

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

// With the options in effect as a search from this position would have them.
void evalCommand(TokenReader&) {
    const EvalSettings& settings = applyEvalOptions(rootBoard);
    for (const std::string& line : evalReportLines(rootBoard, mainThreadEvalCaches(), settings)) sendLine(line);
}

void keyCommand(TokenReader&) {
    sendLine("key: " + std::to_string(rootBoard.positionKey) +
             " material key: " + std::to_string(rootBoard.materialSignature) +
             " pawn key: " + std::to_string(rootBoard.pawnStructureKey));
}

// What the loop does after a command.
enum class LoopStep { CONTINUE, QUIT };

LoopStep quitCommand(TokenReader&) { return LoopStep::QUIT; }

LoopStep searchCommand(TokenReader& reader) {
    return goCommand(reader).quit ? LoopStep::QUIT : LoopStep::CONTINUE;
}

// A command after which the conversation always goes on.
template <void (*command)(TokenReader&)>
LoopStep thenContinue(TokenReader& reader) {
    command(reader);
    return LoopStep::CONTINUE;
}

struct CommandEntry {
    const char* word;
    LoopStep (*run)(TokenReader& reader);
};

// Matched in this order, exactly and case-sensitively, against a line's first token.
constexpr CommandEntry COMMANDS[] = {
    {"quit", quitCommand},
    {"uci", thenContinue<uciCommand>},
    {"ucinewgame", thenContinue<uciNewGameCommand>},
    {"isready", thenContinue<isReadyCommand>},
    {"position", thenContinue<positionCommand>},
    {"setoption", thenContinue<setOptionCommand>},
    {"go", searchCommand},
    {"d", thenContinue<printBoardCommand>},
    {"flip", thenContinue<flipCommand>},
    {"eval", thenContinue<evalCommand>},
    {"key", thenContinue<keyCommand>},
};

void reportUnknownCommand(std::string_view line, TokenReader& reader) {
    sendLine("Unknown command: " + std::string(line));
    while (reader.hasMore()) sendLine(reader.readToken());
}

}  // namespace

bool dispatchCommand(std::string_view line) {
    TokenReader reader(line);
    const std::string word = reader.readToken();
    for (const CommandEntry& command : COMMANDS)
        if (word == command.word) return command.run(reader) == LoopStep::CONTINUE;
    reportUnknownCommand(line, reader);
    return true;
}

void releaseEngine() {
    if (!closeBook()) exitWithError("Failed to close book file");
    stopWorkers();
    CacheShortfall unused;
    resizeThreadCaches(0, unused);
}

void commandLoop() {
    rootBoard.pieceSquareTables = &sessionEvaluation().pieceSquareTables;
    rootBoard.setFromFen(START_FEN);
    applyEvalOptions(rootBoard);
    std::string line;
    while (readInputLine(line) && dispatchCommand(line)) {
    }
}
