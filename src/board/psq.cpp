/*
 * Builds the piece-square tables in two stages. At compile time the half tables are unfolded to 64
 * squares, copied into the white rows and mirrored with opposite sign into the black rows. At run
 * time a caller's table starts as a copy of that result, and noise, if wanted, is added to the
 * white rows before the black ones are derived again. White rows must therefore be final before
 * mirroring.
 */
#include "board/psq.h"

#include <array>

#include "platform/random.h"

namespace {

// Every base table is symmetric between the a-side and the h-side, so only
// files a..d are written. [rank 8 down to rank 1][file a..d]
using HalfTable = Value[8][4];
// [type][square], row NO_TYPE unused
using BaseTable = std::array<std::array<Value, 64>, KING + 1>;

// The rows for ranks 8 and 1 are zero because no pawn can stand there. Only the c- and d-file
// columns vary with the rank, peaking at 268 on d4 and, by symmetry, e4.
constexpr HalfTable PAWN_MG = {{0, 0, 0, 0},         {166, 192, 204, 216}, {166, 192, 210, 216},
                               {166, 192, 220, 242}, {166, 192, 220, 268}, {166, 192, 210, 242},
                               {166, 192, 204, 216}, {0, 0, 0, 0}};
constexpr HalfTable PAWN_EG = {{0, 0, 0, 0},         {256, 256, 256, 256}, {256, 256, 256, 256},
                               {256, 256, 256, 256}, {256, 256, 256, 256}, {256, 256, 256, 256},
                               {256, 256, 256, 256}, {0, 0, 0, 0}};
constexpr HalfTable KNIGHT_MG = {{650, 768, 794, 807}, {781, 807, 832, 844}, {820, 844, 870, 883},
                                 {820, 844, 870, 883}, {807, 832, 857, 870}, {781, 807, 832, 844},
                                 {743, 768, 794, 807}, {704, 730, 756, 768}};
constexpr HalfTable KNIGHT_EG = {{730, 756, 781, 794}, {756, 781, 807, 820}, {781, 807, 832, 844},
                                 {794, 820, 844, 857}, {794, 820, 844, 857}, {781, 807, 832, 844},
                                 {756, 781, 807, 820}, {730, 756, 781, 794}};
constexpr HalfTable BISHOP_MG = {{812, 812, 817, 822}, {812, 832, 827, 832}, {817, 827, 842, 837},
                                 {822, 832, 837, 852}, {822, 832, 837, 852}, {817, 827, 842, 837},
                                 {812, 832, 827, 832}, {786, 786, 792, 797}};
constexpr HalfTable BISHOP_EG = {{786, 802, 809, 817}, {802, 817, 825, 832}, {809, 825, 832, 839},
                                 {817, 832, 839, 847}, {817, 832, 839, 847}, {809, 825, 832, 839},
                                 {802, 817, 825, 832}, {786, 802, 809, 817}};
// Depends on the file alone, rising from 1267 on the a-file to 1289 on the d-file.
constexpr HalfTable ROOK_MG = {{1267, 1275, 1282, 1289}, {1267, 1275, 1282, 1289}, {1267, 1275, 1282, 1289},
                               {1267, 1275, 1282, 1289}, {1267, 1275, 1282, 1289}, {1267, 1275, 1282, 1289},
                               {1267, 1275, 1282, 1289}, {1267, 1275, 1282, 1289}};
constexpr HalfTable ROOK_EG = {{1282, 1282, 1282, 1282}, {1282, 1282, 1282, 1282}, {1282, 1282, 1282, 1282},
                               {1282, 1282, 1282, 1282}, {1282, 1282, 1282, 1282}, {1282, 1282, 1282, 1282},
                               {1282, 1282, 1282, 1282}, {1282, 1282, 1282, 1282}};
constexpr HalfTable QUEEN_MG = {{2560, 2560, 2560, 2560}, {2560, 2560, 2560, 2560}, {2560, 2560, 2560, 2560},
                                {2560, 2560, 2560, 2560}, {2560, 2560, 2560, 2560}, {2560, 2560, 2560, 2560},
                                {2560, 2560, 2560, 2560}, {2560, 2560, 2560, 2560}};
constexpr HalfTable QUEEN_EG = {{2499, 2520, 2530, 2540}, {2520, 2540, 2550, 2560}, {2530, 2550, 2560, 2570},
                                {2540, 2560, 2570, 2580}, {2540, 2560, 2570, 2580}, {2530, 2550, 2560, 2570},
                                {2520, 2540, 2550, 2560}, {2499, 2520, 2530, 2540}};
// Favours a sheltered king: g1 folds to the b-file and gives 328, while e1 folds to the d-file and
// gives 225.
constexpr HalfTable KING_MG = {{98, 124, 72, 21},    {124, 149, 98, 47},   {149, 175, 124, 72},
                               {175, 200, 149, 98},  {200, 225, 175, 124}, {225, 251, 200, 149},
                               {276, 302, 251, 200}, {302, 328, 276, 225}};
// Reverses the middle-game preference, from 16 in the corners up to 261 on the four centre
// squares.
constexpr HalfTable KING_EG = {{16, 78, 108, 139},   {78, 139, 170, 200},  {108, 170, 200, 230},
                               {139, 200, 230, 261}, {139, 200, 230, 261}, {108, 170, 200, 230},
                               {78, 139, 170, 200},  {16, 78, 108, 139}};

// Unfolds half tables (in type order PAWN..KING) into full [type][square] tables.
constexpr BaseTable unfold(const HalfTable* const (&halves)[KING]) {
    // Zero-initialised, so the NO_TYPE row, which the loop skips, stays 0.
    BaseTable table{};
    for (PieceType type = PAWN; type <= KING; ++type) {
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            const File file = fileOf(s);
            const File foldedFile = file < 4 ? file : 7 - file;
            // Rows are written from rank 8 down while squares count from rank 1 up, hence 7 -
            // rank. For a white pawn on e4 (square 28), file 4 folds to 3 and rank 3 selects row
            // 4, giving 268 in the middle game.
            table[type][s] = (*halves[type - PAWN])[7 - rankOf(s)][foldedFile];
        }
    }
    return table;
}

// White's view, material included.
constexpr BaseTable PSQ_BASE_MG = unfold({&PAWN_MG, &KNIGHT_MG, &BISHOP_MG, &ROOK_MG, &QUEEN_MG, &KING_MG});
// The list must stay in piece-code order, because unfold picks each half table by type - PAWN; a
// swapped pair would still compile but give the wrong values.
constexpr BaseTable PSQ_BASE_EG = unfold({&PAWN_EG, &KNIGHT_EG, &BISHOP_EG, &ROOK_EG, &QUEEN_EG, &KING_EG});

// Each black entry is the negated entry of the white piece on the mirrored square.
constexpr void mirrorBlackEntries(PieceSquareTables& tables) {
    // Reads only white rows and overwrites black ones instead of adding to them, so it can be run
    // again after the white rows change. A black pawn on e5 (36) mirrors to e4 (28) and gets -268.
    for (PieceType type = PAWN; type <= KING; ++type) {
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            tables.mg[makePiece(BLACK, type)][s] = -tables.mg[makePiece(WHITE, type)][mirrorSquare(s)];
            tables.eg[makePiece(BLACK, type)][s] = -tables.eg[makePiece(WHITE, type)][mirrorSquare(s)];
        }
    }
}

constexpr PieceSquareTables noiseFreeTables() {
    // Codes that stand for no piece (0, 7, 8 and 15) keep the zeros set here.
    PieceSquareTables tables{};
    for (PieceType type = PAWN; type <= KING; ++type) {
        for (Square s = 0; s < SQUARE_COUNT; ++s) {
            tables.mg[makePiece(WHITE, type)][s] = PSQ_BASE_MG[type][s];
            tables.eg[makePiece(WHITE, type)][s] = PSQ_BASE_EG[type][s];
        }
    }
    mirrorBlackEntries(tables);
    return tables;
}

// Noise in [-randomness, randomness - 1], the same for both halves of an entry.
Value drawNoise(int randomness) {
    // randomness must be positive, as 0 would make the remainder below divide by zero. A value of
    // 8 gives a span of 16, so remainders 0..15 become noise of -8..7.
    const uint32_t span = 2 * static_cast<uint32_t>(randomness);
    // The remainder is made signed before the subtraction so that the result can fall below zero.
    return static_cast<Value>(drawRandom32() % span) - randomness;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// constexpr object would otherwise be visible only in this translation unit.
constexpr PieceSquareTables NOISE_FREE_PIECE_SQUARE_TABLES = noiseFreeTables();

void initPieceSquareTables(PieceSquareTables& tables, int randomness) {
    // Copying the whole base first means that repeated calls on the same tables do not pile up
    // noise.
    tables = NOISE_FREE_PIECE_SQUARE_TABLES;
    // Leaves before any draw, so the random generator does not advance when no noise is wanted.
    if (randomness == 0) return;
    // Square by square, then piece by piece: the order the noise is drawn in.
    for (Square s = 0; s < SQUARE_COUNT; ++s) {
        for (PieceType type = PAWN; type <= KING; ++type) {
            // One draw serves both halves, so the gap between an entry's middle-game and endgame
            // values is unchanged. Swapping the loops would hand the same random sequence to
            // different entries.
            const Value noise = drawNoise(randomness);
            tables.mg[makePiece(WHITE, type)][s] += noise;
            tables.eg[makePiece(WHITE, type)][s] += noise;
        }
    }
    // Until this runs the black rows still hold noise-free values. Noise of 5 on a white e4 pawn
    // makes 273, and the black e5 entry then becomes -273.
    mirrorBlackEntries(tables);
}
