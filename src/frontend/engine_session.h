// What the command loop owns for the whole conversation and hands to every
// command: the root position, the options, the opening book, what the
// evaluation weighs with, what the searches keep from one to the next and the
// limits a fuzz target imposes. Made once the engine's tables are built; commands
// change it only while no search runs.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/psq.h"
#include "book/book.h"
#include "eval/weights.h"
#include "frontend/options.h"
#include "search/search_resources.h"

struct EngineSession {
    // The engine as it starts: the start position on the game's tables,
    // option defaults fitted to the processors online, the transposition table
    // of the given size, the main thread's caches and the workers, asleep.
    // Missing memory ends the process.
    explicit EngineSession(int hashMegabytes = DEFAULT_HASH_MB);
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // The position that "position", "ucinewgame" and "flip" change and "go"
    // searches; it points at pieceSquareTables.
    Board rootBoard;
    EngineOptions options;
    OpeningBook book;
    // The game's piece-square tables, with the "Randomness" noise that
    // "ucinewgame" draws afresh.
    PieceSquareTables pieceSquareTables;
    // What the evaluation weighs with: set from the options at every search
    // request and "eval", and left unchanged while a search runs.
    EvalSettings evalSettings;
    SearchResources search;
    // The "Book File" last reported as naming no file, so that it is said once per setting.
    std::string bookReportedNotAFile;
    // A node ceiling for every "go", whatever its limits (0 for none): a fuzz
    // target sets it so that any request ends quickly.
    int64_t goNodeCeiling = 0;
};
