/*
 * Builds the engine's shared tables behind a once_flag, so a thread that calls while another is
 * still building waits until the tables are complete. A failed bitbase allocation is handed to
 * exitWithError.
 */
#include "frontend/startup.h"

#include <mutex>
#include <string>

#include "board/bitboard.h"
#include "board/board.h"
#include "frontend/search_settings.h"
#include "eval/kpk.h"
#include "eval/material.h"
#include "frontend/fatal_errors.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

void buildEngineTables() {
    seedStartupRandom();
    initDirections();
    initBitboards();
    initZobristKeys();
    initEndgameSignatures();
    if (!buildKpkBitbase()) exitWithError("Failed to allocate memory for the KPK bitbase.");
}

}  // namespace

void initEngineTables() {
    static std::once_flag built;
    std::call_once(built, buildEngineTables);
}
