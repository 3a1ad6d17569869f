#include "frontend/fatal_errors.h"

#include <cstdlib>

#include "frontend/command_loop.h"
#include "platform/platform.h"
#include "search/tt.h"

void exitWithError(const std::string& message) {
    sendErrorLine(message);
    std::exit(1);
}

void sizeThreadCachesOrExit(int threadCount) {
    CacheShortfall shortfall;
    if (searchResources().threads.resizeCaches(threadCount, shortfall)) return;
    exitWithError("Failed to allocate " + std::to_string(shortfall.bytes) + " bytes for " + shortfall.table +
                  " hash table.");
}

void resizeTransTableOrExit(int mb) {
    if (searchResources().transTable.tryResize(mb)) return;
    exitWithError("Failed to allocate " + std::to_string(clampHashMegabytes(mb)) + " MB for transposition table.");
}
