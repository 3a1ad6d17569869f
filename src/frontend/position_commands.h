// The commands that change the root board: "position", "ucinewgame" and the
// engine's own "flip". Each reads the rest of its command line from the
// reader; only a failed set-up or a refused move writes a line.
#pragma once

#include "frontend/engine_session.h"
#include "frontend/token_reader.h"

// "position startpos|fen <fields> [moves <m1> <m2> ...]". A FEN that fails to
// set up leaves the board as it was and its move list is not played; the move
// list stops at the first token that is not a legal move, with one
// "info string" line naming it.
void positionCommand(EngineSession& session, TokenReader& reader);

// Fresh piece-square tables (new "Randomness" noise) and the start position.
void uciNewGameCommand(EngineSession& session, TokenReader& reader);

// Replaces the root board by its colour-mirrored image.
void flipCommand(EngineSession& session, TokenReader& reader);
