// The command line: what each kind of argument prints, where, and the exit
// status. Without arguments the engine starts in UCI mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// Compared byte for byte with the engine's output, so the column spacing and the final newline
// count too.
const std::string USAGE =
    "Usage: kestrow                         UCI mode: a chess interface, or a person,\n"
    "                                       sends UCI commands on standard input\n"
    "       kestrow bench <hash> <threads>  the benchmark: fifteen positions, a minute\n"
    "                                       each, hash 4 to 1024 MB, threads 1 to 8\n"
    "       kestrow --help | -h             this help\n"
    "       kestrow --version               the engine's name and version\n";
const std::string BENCH_USAGE = "Usage: kestrow bench <hash> <threads>\n";

// Both streams are compared whole, so an empty string demands that nothing was written there.
struct Invocation {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int exitStatus;
};

std::string described(const std::vector<std::string>& arguments) {
    std::string text = "kestrow";
    // The quotes keep an empty argument visible: one empty argument gives kestrow '', no arguments
    // give plain kestrow.
    for (const std::string& argument : arguments) text += " '" + argument + "'";
    return text;
}

// Each invocation gets "isready" on standard input: only UCI mode answers it.
TEST(CommandLine, EachArgumentGetsItsAnswer) {
    // Help, version and bench with a wrong number of arguments write to standard output and end
    // with 0; an unknown first argument is named on standard error, followed by the usage, and
    // ends with 2. Arguments after --help are ignored, matching is case-sensitive, and an empty
    // argument is unknown rather than a start in UCI mode.
    const Invocation invocations[] = {
        {{}, bannerLine() + "readyok\n", "", 0},
        {{"--help"}, USAGE, "", 0},
        {{"-h"}, USAGE, "", 0},
        {{"--help", "bench"}, USAGE, "", 0},
        {{"--version"}, "Talvik 2.2.1\n", "", 0},
        {{"bench"}, BENCH_USAGE, "", 0},
        {{"bench", "32"}, BENCH_USAGE, "", 0},
        {{"bench", "32", "1", "extra"}, BENCH_USAGE, "", 0},
        {{"uci"}, "", "kestrow: unknown argument 'uci'\n" + USAGE, 2},
        {{"--hlep"}, "", "kestrow: unknown argument '--hlep'\n" + USAGE, 2},
        {{"-v"}, "", "kestrow: unknown argument '-v'\n" + USAGE, 2},
        {{"Bench", "32", "1"}, "", "kestrow: unknown argument 'Bench'\n" + USAGE, 2},
        {{""}, "", "kestrow: unknown argument ''\n" + USAGE, 2},
    };
    for (const Invocation& invocation : invocations) {
        // A mismatch does not stop the loop, so the remaining invocations still run and each
        // failure carries its own command line.
        const EngineRun run = runEngine("isready\n", invocation.arguments);
        EXPECT_EQ(run.out, invocation.out) << described(invocation.arguments);
        EXPECT_EQ(run.err, invocation.err) << described(invocation.arguments);
        EXPECT_EQ(run.exitStatus, invocation.exitStatus) << described(invocation.arguments);
    }
}

}  // namespace
