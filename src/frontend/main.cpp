// Program entry: answers the help and version arguments, builds every table in
// the order the engine needs, then runs the benchmark or hands control to the
// UCI command loop.
#include <string>
#include <string_view>

#include "frontend/bench.h"
#include "frontend/command_loop.h"
#include "frontend/identity.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "frontend/startup.h"

namespace {

constexpr const char* BANNER_AUTHORSHIP = "by the Talvik developers";
// A command line that is neither empty, nor the benchmark, nor a request for help or the version.
constexpr int EXIT_USAGE = 2;

constexpr std::string_view USAGE_LINES[] = {
    "Usage: kestrow                         UCI mode: a chess interface, or a person,",
    "                                       sends UCI commands on standard input",
    "       kestrow bench <hash> <threads>  the benchmark: fifteen positions, a minute",
    "                                       each, hash 4 to 1024 MB, threads 1 to 8",
    "       kestrow --help | -h             this help",
    "       kestrow --version               the engine's name and version",
};

void printBenchUsage() { sendLine("Usage: kestrow bench <hash> <threads>"); }

// Answers a first argument other than "bench" without starting the engine:
// help and version on standard output with status 0, anything else refused
// with the usage on standard error.
int answerOtherArgument(const std::string& argument) {
    if (argument == "--version") {
        sendLine(identityString());
        return 0;
    }
    const bool helpAsked = argument == "--help" || argument == "-h";
    if (!helpAsked) sendErrorLine("kestrow: unknown argument '" + argument + "'");
    for (std::string_view line : USAGE_LINES) {
        if (helpAsked)
            sendLine(line);
        else
            sendErrorLine(line);
    }
    return helpAsked ? 0 : EXIT_USAGE;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 2 && std::string(argv[1]) != "bench") return answerOtherArgument(argv[1]);

    makeStreamsUnbuffered();
    initEngineTables();
    EngineSession session;
    stirRandomByClock();

    if (argc >= 2) {
        if (argc == 4)
            runBench(session, argv[2], argv[3]);
        else
            printBenchUsage();
        return 0;
    }

    sendLine(identityString() + ".  " + BANNER_AUTHORSHIP);
    commandLoop(session);
    releaseEngine(session);
    return 0;
}
