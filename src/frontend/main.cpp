// Program entry: builds every table in the order the engine needs, then runs
// the benchmark or hands control to the UCI command loop.
#include <string>

#include "board/bitboard.h"
#include "board/board.h"
#include "board/psq.h"
#include "eval/kpk.h"
#include "eval/material.h"
#include "frontend/command_loop.h"
#include "frontend/identity.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/random.h"
#include "movegen/sorter.h"
#include "search/tt.h"

namespace {

constexpr const char* BANNER_AUTHORSHIP = "by the Talvik developers";

void printBenchUsage() { sendLine("Usage: kestrow bench <hash> <threads>"); }

}  // namespace

int main(int argc, char* argv[]) {
    initTransTable();
    makeStreamsUnbuffered();
    seedStartupRandom();
    initDirections();
    initBitboards();
    adjustOptionDefaults();
    initZobristKeys();
    initPieceSquareTables();
    initEndgameSignatures();
    initSorterPhases();
    allocateEvalCaches(1);
    buildKpkBitbase();
    stirRandomByClock();

    if (argc >= 2 && std::string(argv[1]) == "bench") {
        printBenchUsage();
        return 0;
    }

    sendLine(identityString() + ".  " + BANNER_AUTHORSHIP);
    commandLoop();
}
