#include "book/book.h"

#include <sys/stat.h>

#include <cstdlib>

#include "frontend/platform.h"
#include "frontend/random.h"
#include "movegen/movegen.h"

OpeningBook openingBook;

namespace {

constexpr int64_t RECORD_SIZE = 16;
constexpr int CASTLING_KEY_BASE = 768;
constexpr int EN_PASSANT_KEY_BASE = 772;
constexpr int WHITE_TO_MOVE_KEY = 780;
// A book move names its squares in the low 12 bits, as our move word does.
constexpr Move SQUARE_BITS = 0xFFF;

struct BookEntry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

[[noreturn]] void failBook(const std::string& message) {
    sendErrorLine(message);
    std::exit(1);
}

uint64_t readBigEndian(std::FILE* file, int byteCount) {
    unsigned char bytes[8];
    if (std::fread(bytes, 1, byteCount, file) != static_cast<size_t>(byteCount))
        failBook("Failed to read " + std::to_string(byteCount) + " bytes from book file");
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value = (value << 8) | bytes[i];
    return value;
}

BookEntry readEntry(int64_t index) {
    std::FILE* file = openingBook.file;
    if (std::fseek(file, static_cast<long>(index * RECORD_SIZE), SEEK_SET) != 0)
        failBook("Failed to read book entry at index " + std::to_string(index));
    BookEntry entry;
    entry.key = readBigEndian(file, 8);
    entry.move = static_cast<uint16_t>(readBigEndian(file, 2));
    entry.weight = static_cast<uint16_t>(readBigEndian(file, 2));
    readBigEndian(file, 2);  // the two learning fields are not used
    readBigEndian(file, 2);
    return entry;
}

// Index of the first record with the key, or entryCount when there is none.
int64_t findFirstEntry(uint64_t key) {
    int64_t low = 0;
    int64_t high = openingBook.entryCount - 1;
    while (low < high) {
        const int64_t middle = (low + high) / 2;
        if (readEntry(middle).key < key)
            low = middle + 1;
        else
            high = middle;
    }
    return readEntry(low).key == key ? low : openingBook.entryCount;
}

// Walks the records of the key, letting each replace the earlier choice with
// probability weight / running sum. While the sum is still 0 (zero weights
// only) no record can be chosen, and no remainder by 0 is taken.
uint16_t chooseBookMove(uint64_t key) {
    uint32_t weightSum = 0;
    uint16_t chosen = 0;
    for (int64_t i = findFirstEntry(key); i < openingBook.entryCount; ++i) {
        const BookEntry entry = readEntry(i);
        if (entry.key != key) break;
        weightSum += entry.weight;
        const uint32_t draw = drawRandom32();
        if (weightSum != 0 && draw % weightSum < entry.weight) chosen = entry.move;
    }
    return chosen;
}

}  // namespace

void openBook(const std::string& name) {
    openingBook.fileName = name;
    openingBook.file = std::fopen(name.c_str(), "rb");
    openingBook.entryCount = 0;
    if (openingBook.file == nullptr) return;
    // A name that is not a regular file (a directory, say) counts as a book that
    // cannot be opened: a wrong setting must not end the engine at its first read.
    struct stat status {};
    if (fstat(fileno(openingBook.file), &status) != 0 || !S_ISREG(status.st_mode)) {
        closeBook();
        return;
    }
    if (std::fseek(openingBook.file, 0, SEEK_END) != 0) failBook("Failed to open book file " + name);
    const long size = std::ftell(openingBook.file);
    if (size < 0) failBook("Failed to open book file " + name);
    openingBook.entryCount = size / RECORD_SIZE;
    // With no whole record the book stays closed, so the next search tries again.
    if (openingBook.entryCount == 0) closeBook();
}

void closeBook() {
    if (openingBook.file == nullptr) return;
    if (std::fclose(openingBook.file) != 0) failBook("Failed to close book file");
    openingBook.file = nullptr;
    openingBook.entryCount = 0;
}

std::string openBookName() {
    const bool open = openingBook.file != nullptr && openingBook.entryCount != 0;
    return open ? openingBook.fileName : std::string();
}

Key polyglotKey(const Board& board) {
    Key key = 0;
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        const Piece piece = board.pieceOn(s);
        if (piece == BLANK) continue;
        const int kind = 2 * (typeOf(piece) - 1) + (colorOf(piece) == WHITE ? 1 : 0);
        key ^= POLYGLOT_RANDOM64[64 * kind + s];
    }
    constexpr int CASTLING_RIGHTS_IN_KEY_ORDER[] = {WHITE_SHORT, WHITE_LONG, BLACK_SHORT, BLACK_LONG};
    for (int i = 0; i < 4; ++i)
        if (board.castlingFlags & CASTLING_RIGHTS_IN_KEY_ORDER[i])
            key ^= POLYGLOT_RANDOM64[CASTLING_KEY_BASE + i];
    if (board.enPassantTarget != NO_SQUARE)
        key ^= POLYGLOT_RANDOM64[EN_PASSANT_KEY_BASE + fileOf(board.enPassantTarget)];
    if (board.toMove == WHITE) key ^= POLYGLOT_RANDOM64[WHITE_TO_MOVE_KEY];
    return key;
}

Move probeBook(const Board& board) {
    if (openBookName().empty()) return NO_MOVE;
    const uint16_t bookMove = chooseBookMove(polyglotKey(board));
    if (bookMove == 0) return NO_MOVE;
    // Castling is stored as the king moving onto its own rook, as our castling
    // move names it. A non-zero promotion field never matches a legal move.
    MoveListEntry moves[MAX_MOVES];
    const int count = generateLegalMoves(board, moves);
    for (int i = 0; i < count; ++i)
        if ((moves[i].move & SQUARE_BITS) == bookMove) return moves[i].move;
    return NO_MOVE;
}
