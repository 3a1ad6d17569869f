/*
 * Puts the path of the engine binary before the arguments, since ChildProcess starts the first
 * word, and runs the engine once to its end.
 */
#include "engine_process.h"

std::vector<std::string> engineCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {KESTROW_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

EngineRun runEngine(const std::string& input, const std::vector<std::string>& arguments) {
    ChildProcess engine(engineCommand(arguments));
    return engine.runToEnd(input);
}

std::string bannerLine() { return "Talvik 2.2.1.  by the Talvik developers\n"; }
