// Program entry: builds every table in the order the engine needs, then runs
// the benchmark or hands control to the UCI command loop.
#include <string>

#include "frontend/bench.h"
#include "frontend/command_loop.h"
#include "frontend/identity.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "frontend/startup.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

constexpr const char* BANNER_AUTHORSHIP = "by the Talvik developers";

void printBenchUsage() { sendLine("Usage: kestrow bench <hash> <threads>"); }

}  // namespace

int main(int argc, char* argv[]) {
    resizeTransTableOrExit(DEFAULT_HASH_MB);
    makeStreamsUnbuffered();
    initEngineTables();
    startWorkers();
    stirRandomByClock();

    if (argc >= 2 && std::string(argv[1]) == "bench") {
        if (argc == 4)
            runBench(argv[2], argv[3]);
        else
            printBenchUsage();
        stopWorkers();
        return 0;
    }

    sendLine(identityString() + ".  " + BANNER_AUTHORSHIP);
    commandLoop();
    releaseEngine();
    return 0;
}
