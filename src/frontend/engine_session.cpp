#include "frontend/engine_session.h"

#include "frontend/fatal_errors.h"
#include "platform/platform.h"

EngineSession::EngineSession() {
    rootBoard.setFromFen(START_FEN);
    options.adjustDefaultsFor(onlineProcessorCount());
    resizeTransTableOrExit(search.transTable, DEFAULT_HASH_MB);
    sizeThreadCachesOrExit(search.threads, 1);
    search.threads.start();
}
