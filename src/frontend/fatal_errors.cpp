/*
 * Each sizing function returns normally only on success; a failure becomes one error line and the
 * end of the process.
 */
#include "frontend/fatal_errors.h"

#include <cstdlib>

#include "platform/platform.h"
#include "search/tt/tt.h"

void exitWithError(const std::string& message) {
    sendErrorLine(message);
    std::exit(1);
}

void sizeThreadCachesOrExit(ThreadPool& threads, int threadCount) {
    CacheShortfall shortfall;
    if (threads.resizeCaches(threadCount, shortfall)) return;
    exitWithError("Failed to allocate " + std::to_string(shortfall.bytes) + " bytes for " + shortfall.table +
                  " hash table.");
}

void resizeTransTableOrExit(TransTable& transTable, int mb) {
    if (transTable.tryResize(mb)) return;
    // Names the size after clamping, which can differ from the mb passed in.
    exitWithError("Failed to allocate " + std::to_string(clampHashMegabytes(mb)) +
                  " MB for transposition table.");
}
