#include "book/book.h"

#include <sys/stat.h>

#include <cstdlib>

#include "board/bitboard.h"
#include "platform/random.h"
#include "movegen/movegen.h"

namespace {

constexpr int64_t RECORD_SIZE = 16;
constexpr int CASTLING_KEY_BASE = 768;
constexpr int EN_PASSANT_KEY_BASE = 772;
constexpr int WHITE_TO_MOVE_KEY = 780;
// A book move names its squares in the low 12 bits, as our move word does;
// bits 12-14 hold the promotion as 0 none, 1 knight, 2 bishop, 3 rook, 4 queen.
constexpr Move SQUARE_BITS = 0xFFF;
constexpr int BOOK_PROMOTION_SHIFT = 12;
constexpr int BOOK_QUEEN_PROMOTION = 4;

uint64_t bigEndianValue(const unsigned char* bytes, int byteCount) {
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

struct OpeningBook::Entry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

// False when the record cannot be read whole: the file shrank or was
// rewritten since it was opened. The two learning fields are not used.
bool OpeningBook::readEntry(int64_t index, Entry& entry) const {
    unsigned char bytes[RECORD_SIZE];
    if (std::fseek(file, static_cast<long>(index * RECORD_SIZE), SEEK_SET) != 0 ||
        std::fread(bytes, 1, RECORD_SIZE, file) != static_cast<size_t>(RECORD_SIZE))
        return false;
    entry.key = bigEndianValue(bytes, 8);
    entry.move = static_cast<uint16_t>(bigEndianValue(bytes + 8, 2));
    entry.weight = static_cast<uint16_t>(bigEndianValue(bytes + 10, 2));
    return true;
}

// The index of the first record with the key, entryCount when there is none;
// false when a record cannot be read.
bool OpeningBook::findFirstEntry(Key key, int64_t& first) const {
    int64_t low = 0;
    int64_t high = entryCount - 1;
    Entry entry;
    while (low < high) {
        const int64_t middle = (low + high) / 2;
        if (!readEntry(middle, entry)) return false;
        if (entry.key < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (!readEntry(low, entry)) return false;
    first = entry.key == key ? low : entryCount;
    return true;
}

namespace {

// The legal move a book move names, or NO_MOVE. Castling is stored as the
// king moving onto its own rook, as our castling move names it.
Move legalMoveOf(uint16_t bookMove, const MoveListEntry* legal, int legalCount) {
    const int promotionCode = bookMove >> BOOK_PROMOTION_SHIFT;
    if (promotionCode > BOOK_QUEEN_PROMOTION) return NO_MOVE;
    const PieceType promotion = promotionCode == 0 ? NO_TYPE : KNIGHT + promotionCode - 1;
    for (int i = 0; i < legalCount; ++i) {
        const Move move = legal[i].move;
        if ((move & SQUARE_BITS) == (bookMove & SQUARE_BITS) && movePromotion(move) == promotion) return move;
    }
    return NO_MOVE;
}

}  // namespace

BookProbe OpeningBook::readFailure() {
    close();
    return {NO_MOVE, true};
}

bool OpeningBook::open(const std::string& name) {
    fileName = name;
    file = std::fopen(name.c_str(), "rb");
    entryCount = 0;
    notAFile = false;
    if (file == nullptr) return true;
    // A name that is not a regular file (a directory, say) counts as a book that
    // cannot be opened: a wrong setting must not end the engine at its first read.
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        notAFile = true;
        return close();
    }
    // Unbuffered, so that every read sees the file as it is now: a buffer would
    // go on serving records of a file that has since shrunk.
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    if (size < 0) return false;
    entryCount = size / RECORD_SIZE;
    // With no whole record the book stays closed, so the next search tries again.
    if (entryCount == 0) return close();
    return true;
}

bool OpeningBook::close() {
    if (file == nullptr) return true;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    entryCount = 0;
    return closed;
}

std::string OpeningBook::openName() const {
    const bool isOpen = file != nullptr && entryCount != 0;
    return isOpen ? fileName : std::string();
}

// The en-passant file counts only when a pawn of the side to move stands
// beside the pawn that has just made the double step, as book files count it.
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
    const Square target = board.enPassantTarget;
    const Color us = board.toMove;
    if (target != NO_SQUARE && (board.pieces(us, PAWN) & STEP_ATTACKS[makePiece(opponent(us), PAWN)][target]))
        key ^= POLYGLOT_RANDOM64[EN_PASSANT_KEY_BASE + fileOf(target)];
    if (us == WHITE) key ^= POLYGLOT_RANDOM64[WHITE_TO_MOVE_KEY];
    return key;
}

// Walks the records of the key, letting each replace the earlier choice with
// probability weight / running sum. While the sum is still 0 (zero weights
// only) no record can be chosen, and no remainder by 0 is taken. Records of
// moves the allowed list leaves out take no part, not even in the draws.
BookProbe OpeningBook::probe(const Board& board, const Move* allowedMoves) {
    if (openName().empty()) return {};
    const uint64_t key = polyglotKey(board);
    int64_t index = 0;
    if (!findFirstEntry(key, index)) return readFailure();
    MoveListEntry legal[MAX_MOVES];
    const int legalCount = generateLegalMoves(board, legal);
    uint32_t weightSum = 0;
    Move chosen = NO_MOVE;
    for (; index < entryCount; ++index) {
        Entry entry;
        if (!readEntry(index, entry)) return readFailure();
        if (entry.key != key) break;
        const Move move = legalMoveOf(entry.move, legal, legalCount);
        if (!listAdmits(allowedMoves, move)) continue;
        weightSum += entry.weight;
        const uint32_t draw = drawRandom32();
        if (weightSum != 0 && draw % weightSum < entry.weight) chosen = move;
    }
    return {chosen, false};
}
