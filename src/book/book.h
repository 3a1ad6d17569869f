// The opening book: a read-only file of 16-byte records sorted by the book
// key of a position, read record by record on demand. When the book knows the
// position, one of its moves is picked at random in proportion to the
// records' weights and played without a search. Main thread only; the
// command loop's session owns the book.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "board/board.h"

// The book format's key numbers: [64 * kind + square] for the pieces, then
// castling rights, en-passant files and the side to move.
constexpr int POLYGLOT_KEY_COUNT = 781;
extern const Key POLYGLOT_RANDOM64[POLYGLOT_KEY_COUNT];

// What a probe found: a legal move, or NO_MOVE. readFailed: the file could no
// longer be read where its records should be (it shrank or was rewritten since
// it was opened); the book is then closed, and the next search opens it again.
struct BookProbe {
    Move move = NO_MOVE;
    bool readFailed = false;
};

class OpeningBook {
public:
    OpeningBook() = default;
    OpeningBook(const OpeningBook&) = delete;
    OpeningBook& operator=(const OpeningBook&) = delete;
    ~OpeningBook() { close(); }

    // A file that cannot be opened, or holds no whole record, leaves the book
    // closed. False when the file opened but its size could not be read: an
    // error the caller reports.
    bool open(const std::string& name);
    // False when the file could not be closed properly; the book is closed anyway.
    bool close();
    // The name of the open book, or "" when none is open.
    std::string openName() const;
    // The name last given to open names a directory or another non-file.
    bool nameIsNotAFile() const { return notAFile; }

    // A legal move of the position chosen from the book among the allowed
    // moves (a NO_MOVE-ended list; empty, or nullptr, allows every move).
    BookProbe probe(const Board& board, const Move* allowedMoves = nullptr);

private:
    struct Entry;
    bool readEntry(int64_t index, Entry& entry) const;
    bool findFirstEntry(Key key, int64_t& first) const;
    BookProbe readFailure();

    std::string fileName;       // name given to the last open
    std::FILE* file = nullptr;  // opened for binary reading, or none
    int64_t entryCount = 0;     // whole 16-byte records in the file
    bool notAFile = false;
};

// The key under which book files store the position.
Key polyglotKey(const Board& board);
