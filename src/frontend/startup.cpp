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
#include "platform/platform.h"
#include "platform/random.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

void buildEngineTables() {
    seedStartupRandom();
    initDirections();
    initBitboards();
    adjustOptionDefaults();
    initZobristKeys();
    initPieceSquareTables(optionIntClamped(OptionId::RANDOMNESS));
    initEndgameSignatures();
    if (!buildKpkBitbase()) exitWithError("Failed to allocate memory for the KPK bitbase.");
}

}  // namespace

void exitWithError(const std::string& message) {
    sendErrorLine(message);
    std::exit(1);
}

void sizeThreadCachesOrExit(int threadCount) {
    CacheShortfall shortfall;
    if (resizeThreadCaches(threadCount, shortfall)) return;
    exitWithError("Failed to allocate " + std::to_string(shortfall.bytes) + " bytes for " + shortfall.table +
                  " hash table.");
}

void resizeTransTableOrExit(int mb) {
    if (transTable.tryResize(mb)) return;
    exitWithError("Failed to allocate " + std::to_string(clampHashMegabytes(mb)) + " MB for transposition table.");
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
