// What the command loop owns for the whole conversation and hands to every
// command: the root position, the options, the opening book and the limits a
// fuzz target imposes. Made once the engine's tables are built; commands
// change it only while no search runs.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"
#include "book/book.h"
#include "frontend/options.h"

struct EngineSession {
    // The start position, and option defaults fitted to the processors online.
    EngineSession();

    // The position that "position", "ucinewgame" and "flip" change and "go" searches.
    Board rootBoard;
    EngineOptions options;
    OpeningBook book;
    // The "Book File" last reported as naming no file, so that it is said once per setting.
    std::string bookReportedNotAFile;
    // A node ceiling for every "go", whatever its limits (0 for none): a fuzz
    // target sets it so that any request ends quickly.
    int64_t goNodeCeiling = 0;
};
