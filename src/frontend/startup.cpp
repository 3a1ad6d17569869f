#include "frontend/startup.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "board/bitboard.h"
#include "board/board.h"
#include "board/psq.h"
#include "eval/kpk.h"
#include "eval/material.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/random.h"
#include "movegen/sorter.h"
#include "search/threads.h"

namespace {

void buildEngineTables() {
    seedStartupRandom();
    initDirections();
    initBitboards();
    adjustOptionDefaults();
    initZobristKeys();
    initPieceSquareTables(optionIntClamped(OptionId::RANDOMNESS));
    initEndgameSignatures();
    initSorterPhases();
    buildKpkBitbase();
}

}  // namespace

void sizeThreadCachesOrExit(int threadCount) {
    CacheShortfall shortfall;
    if (resizeThreadCaches(threadCount, shortfall)) return;
    sendErrorLine("Failed to allocate " + std::to_string(shortfall.bytes) + " bytes for " + shortfall.table +
                  " hash table.");
    std::exit(1);
}

namespace {

void buildTablesAndMainCaches() {
    buildEngineTables();
    sizeThreadCachesOrExit(1);
}

}  // namespace

void initEngineTables() {
    static std::once_flag built;
    std::call_once(built, buildTablesAndMainCaches);
}
