#include "frontend/engine_session.h"

#include "frontend/fatal_errors.h"
#include "platform/processors.h"

EngineSession::EngineSession(int hashMegabytes) {
    options.adjustDefaultsFor(onlineProcessorCount());
    initPieceSquareTables(pieceSquareTables, options.clampedInteger(OptionId::RANDOMNESS));
    rootBoard.pieceSquareTables = &pieceSquareTables;
    rootBoard.setFromFen(START_FEN);
    resizeTransTableOrExit(search.transTable, hashMegabytes);
    sizeThreadCachesOrExit(search.threads, 1);
    search.threads.start();
}
