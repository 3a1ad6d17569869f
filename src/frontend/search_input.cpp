/*
 * Turns input lines into search commands in two ways: poll works through the lines already there
 * and comes back without a command when they run out, while wait keeps reading until one arrives.
 */
#include "frontend/search_input.h"

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

// The command a line carries; "isready" is answered here and reads as none.
SearchCommand commandOfLine(std::string_view line) {
    if (line.starts_with("quit")) return SearchCommand::QUIT;
    if (line.starts_with("stop")) return SearchCommand::STOP;
    if (line.starts_with("ponderhit")) return SearchCommand::PONDERHIT;
    if (line.starts_with("isready")) sendLine("readyok");
    return SearchCommand::NONE;
}

}  // namespace

SearchCommand SearchInput::poll() {
    std::string line;
    for (;;) {
        switch (pollInputLine(line)) {
        case InputPoll::LINE:
            if (const SearchCommand command = commandOfLine(line); command != SearchCommand::NONE)
                return command;
            // Leaves only the switch, so the loop reads on and a "stop" queued behind an "isready"
            // is found in the same call.
            break;
        case InputPoll::PARTIAL_OR_NONE: return SearchCommand::NONE;
        case InputPoll::ENDED:
            return endOfInput == InputEnd::QUITS ? SearchCommand::QUIT : SearchCommand::NONE;
        }
    }
}

SearchCommand SearchInput::wait() {
    std::string line;
    for (;;) {
        // End of input gives QUIT here whatever endOfInput says, since no later line could end the
        // wait.
        if (!readInputLine(line)) return SearchCommand::QUIT;
        if (const SearchCommand command = commandOfLine(line); command != SearchCommand::NONE) return command;
    }
}
