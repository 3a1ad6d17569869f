#include "frontend/startup.h"

#include <mutex>

#include "board/bitboard.h"
#include "board/board.h"
#include "board/psq.h"
#include "eval/kpk.h"
#include "eval/material.h"
#include "frontend/options.h"
#include "frontend/random.h"
#include "movegen/sorter.h"

namespace {

void buildEngineTables() {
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
}

}  // namespace

void initEngineTables() {
    static std::once_flag built;
    std::call_once(built, buildEngineTables);
}
