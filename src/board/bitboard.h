// Bitboard tables and slider attacks. Bit n is square n (a1 = bit 0, h8 = bit 63).
// Sliding attacks use fixed-shift magic multiplication: the relevant occupancy
// (mask without the edge squares) times a per-square multiplier, shifted down,
// indexes the square's block in one shared table per slider kind; builds for
// processors with a fast pext index the block by the extracted occupancy bits
// instead (sliderIndex). The tables are built once by initDirections and
// initBitboards at start-up and are read-only afterwards, so every thread may
// read them without locking.
#pragma once

#include <cstdint>
#if KESTROW_PEXT && defined(__BMI2__)
#include <immintrin.h>
#endif

#include "board/types.h"

constexpr Bitboard FILE_A_MASK = 0x0101010101010101ULL;
constexpr Bitboard RANK_1_MASK = 0xFFULL;

// [file]
constexpr Bitboard FILE_MASK[8] = {FILE_A_MASK,      FILE_A_MASK << 1, FILE_A_MASK << 2, FILE_A_MASK << 3,
                                   FILE_A_MASK << 4, FILE_A_MASK << 5, FILE_A_MASK << 6, FILE_A_MASK << 7};
// [rank]
constexpr Bitboard RANK_MASK[8] = {RANK_1_MASK,       RANK_1_MASK << 8,  RANK_1_MASK << 16,
                                   RANK_1_MASK << 24, RANK_1_MASK << 32, RANK_1_MASK << 40,
                                   RANK_1_MASK << 48, RANK_1_MASK << 56};
// [colour][rank seen from that colour]
constexpr Bitboard RELATIVE_RANK_MASK[2][8] = {{RANK_MASK[0], RANK_MASK[1], RANK_MASK[2], RANK_MASK[3],
                                                RANK_MASK[4], RANK_MASK[5], RANK_MASK[6], RANK_MASK[7]},
                                               {RANK_MASK[7], RANK_MASK[6], RANK_MASK[5], RANK_MASK[4],
                                                RANK_MASK[3], RANK_MASK[2], RANK_MASK[1], RANK_MASK[0]}};
// [file]
constexpr Bitboard ADJACENT_FILES_MASK[8] = {FILE_MASK[1],
                                             FILE_MASK[0] | FILE_MASK[2],
                                             FILE_MASK[1] | FILE_MASK[3],
                                             FILE_MASK[2] | FILE_MASK[4],
                                             FILE_MASK[3] | FILE_MASK[5],
                                             FILE_MASK[4] | FILE_MASK[6],
                                             FILE_MASK[5] | FILE_MASK[7],
                                             FILE_MASK[6]};
// [file]
constexpr Bitboard FILE_AND_ADJACENT_MASK[8] = {
    FILE_MASK[0] | ADJACENT_FILES_MASK[0], FILE_MASK[1] | ADJACENT_FILES_MASK[1],
    FILE_MASK[2] | ADJACENT_FILES_MASK[2], FILE_MASK[3] | ADJACENT_FILES_MASK[3],
    FILE_MASK[4] | ADJACENT_FILES_MASK[4], FILE_MASK[5] | ADJACENT_FILES_MASK[5],
    FILE_MASK[6] | ADJACENT_FILES_MASK[6], FILE_MASK[7] | ADJACENT_FILES_MASK[7]};
// [colour][rank]: the ranks in front of the rank as seen by that colour.
constexpr Bitboard RANKS_AHEAD_MASK[2][8] = {
    {~0ULL << 8, ~0ULL << 16, ~0ULL << 24, ~0ULL << 32, ~0ULL << 40, ~0ULL << 48, ~0ULL << 56, 0},
    {0, ~0ULL >> 56, ~0ULL >> 48, ~0ULL >> 40, ~0ULL >> 32, ~0ULL >> 24, ~0ULL >> 16, ~0ULL >> 8}};
// [(file + rank) & 1]: dark squares (a1 among them), then light squares.
constexpr Bitboard SQUARE_SHADE_MASK[2] = {0xAA55AA55AA55AA55ULL, 0x55AA55AA55AA55AAULL};

// Direction numbers in ray order: east, west, north, south, NE, SW, NW, SE.
constexpr int DIRECTION_COUNT = 8;
constexpr int NO_DIRECTION = 8;
constexpr int NO_LINE = 4;

constexpr int ROOK_TABLE_SIZE = 102400;
constexpr int BISHOP_TABLE_SIZE = 5248;

extern uint8_t DIRECTION_INDEX[64][64];    // [from][to]
extern uint8_t LINE_CLASS[64][64];         // [from][to]
extern Bitboard SQUARE_BIT[64];            // [square]
extern Bitboard SQUARE_CLEAR[64];          // [square]
extern Bitboard PAWN_ATTACK_SPAN[2][64];   // [colour][square]
extern Bitboard PASSED_PAWN_MASK[2][64];   // [colour][square]
extern Bitboard RAY_MASK[64][8];           // [square][direction]
extern Bitboard BETWEEN_MASK[64][64];      // [a][b]
extern Bitboard STEP_ATTACKS[16][64];      // [piece code][square]
extern Bitboard ROOK_EMPTY_ATTACKS[64];    // [square]
extern Bitboard BISHOP_EMPTY_ATTACKS[64];  // [square]
extern Bitboard QUEEN_EMPTY_ATTACKS[64];   // [square]

extern Bitboard ROOK_MASK[64];
extern int ROOK_SHIFT[64];
extern int ROOK_OFFSET[64];
extern Bitboard ROOK_TABLE[ROOK_TABLE_SIZE];
extern Bitboard BISHOP_MASK[64];
extern int BISHOP_SHIFT[64];
extern int BISHOP_OFFSET[64];
extern Bitboard BISHOP_TABLE[BISHOP_TABLE_SIZE];
// Fixed multipliers, one per square, valid for the shifts above. [square]
extern const Bitboard ROOK_MAGIC[64];
extern const Bitboard BISHOP_MAGIC[64];

void initDirections();
void initBitboards();

// Where a square's occupancy lies within the square's slice of a slider
// table. With a fast pext (BMI2) the occupied mask squares, extracted in order,
// are the index; otherwise the magic multiplication spreads them.
inline uint64_t sliderIndex(Bitboard occupied, Bitboard mask, [[maybe_unused]] Bitboard magic,
                            [[maybe_unused]] int shift) {
#if KESTROW_PEXT && defined(__BMI2__)
    return _pext_u64(occupied, mask);
#else
    return ((occupied & mask) * magic) >> shift;
#endif
}

inline Bitboard rookAttacks(Square s, Bitboard occupied) {
    return ROOK_TABLE[ROOK_OFFSET[s] + sliderIndex(occupied, ROOK_MASK[s], ROOK_MAGIC[s], ROOK_SHIFT[s])];
}

inline Bitboard bishopAttacks(Square s, Bitboard occupied) {
    return BISHOP_TABLE[BISHOP_OFFSET[s] +
                        sliderIndex(occupied, BISHOP_MASK[s], BISHOP_MAGIC[s], BISHOP_SHIFT[s])];
}

inline Bitboard queenAttacks(Square s, Bitboard occupied) {
    return rookAttacks(s, occupied) | bishopAttacks(s, occupied);
}

// Index of the least significant set bit; b must not be empty.
inline Square lowestSquare(Bitboard b) { return __builtin_ctzll(b); }

inline Square popLowestSquare(Bitboard& b) {
    const Square s = lowestSquare(b);
    b &= b - 1;
    return s;
}

inline int countBits(Bitboard b) { return __builtin_popcountll(b); }

inline bool moreThanOne(Bitboard b) { return (b & (b - 1)) != 0; }
