// Start-up construction of the direction and bitboard tables. Every entry is
// assigned afresh, so calling the initialisers again rebuilds identical tables.
#include "board/bitboard.h"

#include <span>

uint8_t DIRECTION_INDEX[64][64];
uint8_t LINE_CLASS[64][64];
Bitboard SQUARE_BIT[64];
Bitboard SQUARE_CLEAR[64];
Bitboard PAWN_ATTACK_SPAN[2][64];
Bitboard PASSED_PAWN_MASK[2][64];
Bitboard RAY_MASK[64][8];
Bitboard BETWEEN_MASK[64][64];
Bitboard STEP_ATTACKS[16][64];
Bitboard ROOK_EMPTY_ATTACKS[64];
Bitboard BISHOP_EMPTY_ATTACKS[64];
Bitboard QUEEN_EMPTY_ATTACKS[64];

Bitboard ROOK_MASK[64];
int ROOK_SHIFT[64];
int ROOK_OFFSET[64];
Bitboard ROOK_TABLE[ROOK_TABLE_SIZE];
Bitboard BISHOP_MASK[64];
int BISHOP_SHIFT[64];
int BISHOP_OFFSET[64];
Bitboard BISHOP_TABLE[BISHOP_TABLE_SIZE];

namespace {

// Square deltas of the eight directions, in ray order. [direction]
constexpr int DIRECTION_DELTA[DIRECTION_COUNT] = {1, -1, 8, -8, 9, -9, 7, -7};

// The same directions on a 16 x 8 grid (square = 16 * rank + file), where a
// step off the board always sets a bit of 0x88. [direction]
constexpr int GRID_DELTA[DIRECTION_COUNT] = {1, -1, 16, -16, 17, -17, 15, -15};
constexpr int GRID_OFF_BOARD = 0x88;

// Target offsets of the one-step move patterns.
constexpr int WHITE_PAWN_OFFSETS[] = {7, 9};
constexpr int BLACK_PAWN_OFFSETS[] = {-7, -9};
constexpr int KNIGHT_OFFSETS[] = {17, 15, 10, 6, -6, -10, -15, -17};
constexpr int DIAGONAL_OFFSETS[] = {9, 7, -7, -9};
constexpr int ORTHOGONAL_OFFSETS[] = {8, 1, -1, -8};
constexpr int KING_OFFSETS[] = {9, 7, -7, -9, 8, 1, -1, -8};
// No step pattern reaches further than two files, so a larger file gap is a wrap-around.
constexpr int MAX_STEP_FILE_GAP = 2;

struct FileRankStep {
    int file;
    int rank;
};
constexpr FileRankStep ROOK_STEPS[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr FileRankStep BISHOP_STEPS[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The tables of one slider kind, filled together by initSlider.
struct SliderTables {
    Bitboard (&mask)[64];
    const Bitboard (&magic)[64];
    int (&shift)[64];
    int (&offset)[64];
    std::span<Bitboard> table;
    std::span<const FileRankStep> steps;
};

bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

std::span<const int> stepOffsets(Piece piece) {
    if (piece == WHITE_PAWN) return WHITE_PAWN_OFFSETS;
    if (piece == BLACK_PAWN) return BLACK_PAWN_OFFSETS;
    switch (typeOf(piece)) {
    case KNIGHT: return KNIGHT_OFFSETS;
    case BISHOP: return DIAGONAL_OFFSETS;
    case ROOK: return ORTHOGONAL_OFFSETS;
    case QUEEN:
    case KING: return KING_OFFSETS;
    default: return {};
    }
}

// A step that lands off the board or moves more than one square in king
// distance (a wrap-around between the a- and h-files) is not a step.
bool isSingleStep(Square from, Square to) {
    return to >= 0 && to < SQUARE_COUNT && chebyshevDistance(from, to) == 1;
}

// The first direction, in ray order, whose walk from `from` reaches `to`.
int directionTowards(Square from, Square to) {
    if (from == to) return NO_DIRECTION;
    for (int direction = 0; direction < DIRECTION_COUNT; ++direction) {
        Square s = from;
        while (s != to && isSingleStep(s, s + DIRECTION_DELTA[direction])) s += DIRECTION_DELTA[direction];
        if (s == to) return direction;
    }
    return NO_DIRECTION;
}

Bitboard stepAttacks(Piece piece, Square from) {
    Bitboard attacks = 0;
    for (const int offset : stepOffsets(piece)) {
        const Square to = from + offset;
        if (to >= 0 && to < SQUARE_COUNT && absoluteValue(fileOf(to) - fileOf(from)) <= MAX_STEP_FILE_GAP)
            attacks |= SQUARE_BIT[to];
    }
    return attacks;
}

Bitboard rayFrom(Square s, int direction) {
    Bitboard ray = 0;
    for (int i = 16 * rankOf(s) + fileOf(s) + GRID_DELTA[direction]; (i & GRID_OFF_BOARD) == 0;
         i += GRID_DELTA[direction])
        ray |= SQUARE_BIT[makeSquare(i & 7, i >> 4)];
    return ray;
}

Bitboard squaresBetween(Square a, Square b) {
    const int direction = DIRECTION_INDEX[a][b];
    Bitboard between = 0;
    if (direction == NO_DIRECTION) return between;
    for (Square s = a + DIRECTION_DELTA[direction]; s != b; s += DIRECTION_DELTA[direction])
        between |= SQUARE_BIT[s];
    return between;
}

// Attacks of a slider on s: each direction up to the board edge or the first
// occupied square, which is included.
Bitboard slidingAttacks(Square s, Bitboard occupied, std::span<const FileRankStep> steps) {
    Bitboard attacks = 0;
    for (const FileRankStep step : steps) {
        for (int file = fileOf(s) + step.file, rank = rankOf(s) + step.rank; onBoard(file, rank);
             file += step.file, rank += step.rank) {
            const Bitboard target = SQUARE_BIT[makeSquare(file, rank)];
            attacks |= target;
            if (occupied & target) break;
        }
    }
    return attacks;
}

// The squares whose occupancy can change a slider's attacks: its empty-board rays
// without their last square, since a piece on the edge square blocks nothing.
Bitboard relevantOccupancy(Square s, std::span<const FileRankStep> steps) {
    const Bitboard edges = ((RANK_MASK[RANK_1] | RANK_MASK[RANK_8]) & ~RANK_MASK[rankOf(s)]) |
                           ((FILE_MASK[FILE_A] | FILE_MASK[FILE_H]) & ~FILE_MASK[fileOf(s)]);
    return slidingAttacks(s, 0, steps) & ~edges;
}

void initSlider(const SliderTables& slider) {
    int offset = 0;
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        const Bitboard mask = relevantOccupancy(s, slider.steps);
        const int bits = countBits(mask);
        slider.mask[s] = mask;
        slider.shift[s] = SQUARE_COUNT - bits;
        slider.offset[s] = offset;
        // Subtracting the mask and masking again steps through the subsets in the
        // order of their index j: the k-th lowest mask square is present exactly
        // when bit k of j is set.
        Bitboard occupied = 0;
        do {
            const uint64_t index = sliderIndex(occupied, mask, slider.magic[s], slider.shift[s]);
            slider.table[offset + index] = slidingAttacks(s, occupied, slider.steps);
            occupied = (occupied - mask) & mask;
        } while (occupied != 0);
        offset += 1 << bits;
    }
}

}  // namespace

void initDirections() {
    for (Square from = 0; from < SQUARE_COUNT; ++from) {
        for (Square to = 0; to < SQUARE_COUNT; ++to) {
            const int direction = directionTowards(from, to);
            DIRECTION_INDEX[from][to] = static_cast<uint8_t>(direction);
            LINE_CLASS[from][to] = static_cast<uint8_t>(direction >> 1);
        }
    }
}

void initBitboards() {
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        SQUARE_BIT[s] = 1ULL << s;
        SQUARE_CLEAR[s] = ~SQUARE_BIT[s];
    }

    for (Color c : {WHITE, BLACK}) {
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            const Bitboard ahead = RANKS_AHEAD_MASK[c][rankOf(s)];
            PAWN_ATTACK_SPAN[c][s] = ahead & ADJACENT_FILES_MASK[fileOf(s)];
            PASSED_PAWN_MASK[c][s] = ahead & FILE_AND_ADJACENT_MASK[fileOf(s)];
        }
    }

    for (Square s = 0; s < SQUARE_COUNT; ++s)
        for (int direction = 0; direction < DIRECTION_COUNT; ++direction)
            RAY_MASK[s][direction] = rayFrom(s, direction);

    for (Piece piece = 0; piece < PIECE_CODE_COUNT; ++piece)
        for (Square s = 0; s < SQUARE_COUNT; ++s) STEP_ATTACKS[piece][s] = stepAttacks(piece, s);

    for (Square a = 0; a < SQUARE_COUNT; ++a)
        for (Square b = 0; b < SQUARE_COUNT; ++b) BETWEEN_MASK[a][b] = squaresBetween(a, b);

    initSlider({ROOK_MASK, ROOK_MAGIC, ROOK_SHIFT, ROOK_OFFSET, ROOK_TABLE, ROOK_STEPS});
    initSlider({BISHOP_MASK, BISHOP_MAGIC, BISHOP_SHIFT, BISHOP_OFFSET, BISHOP_TABLE, BISHOP_STEPS});

    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        ROOK_EMPTY_ATTACKS[s] = rookAttacks(s, 0);
        BISHOP_EMPTY_ATTACKS[s] = bishopAttacks(s, 0);
        QUEEN_EMPTY_ATTACKS[s] = ROOK_EMPTY_ATTACKS[s] | BISHOP_EMPTY_ATTACKS[s];
    }
}
