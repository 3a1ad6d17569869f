#include "frontend/engine_session.h"

#include "platform/platform.h"

EngineSession::EngineSession() {
    rootBoard.setFromFen(START_FEN);
    options.adjustDefaultsFor(onlineProcessorCount());
}
