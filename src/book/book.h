// The opening book: a read-only file of 16-byte records sorted by the book
// key of a position, read record by record on demand. When the book knows the
// position, one of its moves is picked at random in proportion to the
// records' weights and played without a search. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "board/board.h"

struct OpeningBook {
    std::string fileName;       // name given to the last openBook
    std::FILE* file = nullptr;  // opened for binary reading, or none
    int64_t entryCount = 0;     // whole 16-byte records in the file
};

extern OpeningBook openingBook;

// The book format's key numbers: [64 * kind + square] for the pieces, then
// castling rights, en-passant files and the side to move.
constexpr int POLYGLOT_KEY_COUNT = 781;
extern const Key POLYGLOT_RANDOM64[POLYGLOT_KEY_COUNT];

// A file that cannot be opened, or holds no whole record, leaves the book closed.
void openBook(const std::string& name);
void closeBook();
// The name of the open book, or "" when none is open.
std::string openBookName();
// A legal move of the position chosen from the book, or NO_MOVE.
Move probeBook(const Board& board);
// The key under which book files store the position.
Key polyglotKey(const Board& board);
