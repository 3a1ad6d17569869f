#include "eval/pawns.h"

#include <algorithm>

#include "board/bitboard.h"
#include "eval/eval_internal.h"

using evalterms::relativeSquare;
using evalterms::shiftBackward;
using evalterms::shiftForward;

namespace {

static_assert((PawnCache::ENTRY_COUNT & (PawnCache::ENTRY_COUNT - 1)) == 0,
              "the slot is taken from the low bits of the key");

// Structure terms by file a..h, middle game and endgame.
constexpr ScorePair ISOLATED_PENALTY[8] = {{20, 35}, {30, 40}, {34, 40}, {34, 40},
                                           {34, 40}, {34, 40}, {30, 40}, {20, 35}};
constexpr ScorePair DOUBLED_PENALTY[8] = {{20, 35}, {30, 40}, {34, 40}, {34, 40},
                                          {34, 40}, {34, 40}, {30, 40}, {20, 35}};
constexpr ScorePair BACKWARD_PENALTY[8] = {{16, 28}, {24, 32}, {27, 32}, {27, 32},
                                           {27, 32}, {27, 32}, {24, 32}, {16, 28}};
constexpr ScorePair CHAINED_BONUS[8] = {{14, 16}, {16, 16}, {17, 16}, {18, 16},
                                        {18, 16}, {17, 16}, {16, 16}, {14, 16}};
// [relative rank]
constexpr ScorePair CANDIDATE_BONUS[8] = {{0, 0},   {12, 24},  {12, 24}, {20, 40},
                                          {40, 80}, {90, 180}, {0, 0},   {0, 0}};

// [relative square]: a pawn's share of its side's prospects against a king on
// files e-h.
// clang-format off
constexpr int KINGSIDE_STORM[64] = {
    0, 0, 0, 0,  0,   0,   0,   0,
    0, 0, 0, -4, -13, -22, -27, -27,
    0, 0, 0, -4, -9,  -13, -18, -18,
    0, 0, 0, 0,  9,   9,   9,   9,
    0, 0, 0, 0,  9,   18,  27,  27,
    0, 0, 0, 0,  9,   27,  40,  36,
    0, 0, 0, 0,  0,   31,  40,  31,
    0, 0, 0, 0,  0,   0,   0,   0};
// clang-format on
// [relative square]: the same against a king on files a-d.
// clang-format off
constexpr int QUEENSIDE_STORM[64] = {
    0,   0,   0,   0,   0,  0, 0, 0,
    -22, -22, -22, -13, -4, 0, 0, 0,
    -4,  -9,  -9,  -9,  -4, 0, 0, 0,
    9,   18,  22,  18,  9,  0, 0, 0,
    22,  31,  31,  22,  0,  0, 0, 0,
    31,  40,  40,  31,  0,  0, 0, 0,
    31,  40,  40,  31,  0,  0, 0, 0,
    0,   0,   0,   0,   0,  0, 0, 0};
// clang-format on

// [file]: storm prospects a side gains from having no pawn on the file.
constexpr int OPEN_FILE_KINGSIDE_STORM[8] = {45, 45, 30, 0, 0, 0, 0, 0};
constexpr int OPEN_FILE_QUEENSIDE_STORM[8] = {0, 0, 0, 0, 0, 30, 45, 30};

// How much a storming pawn that meets enemy pawns gains, by file: a half
// and/or a quarter of its value added on top.
constexpr int BOOST_HALF = 1;
constexpr int BOOST_QUARTER = 2;
// [file]
constexpr int KINGSIDE_STORM_BOOST[8] = {0,         0, 0, 0, 0, BOOST_QUARTER, BOOST_HALF | BOOST_QUARTER,
                                         BOOST_HALF};
constexpr int QUEENSIDE_STORM_BOOST[8] = {BOOST_HALF, BOOST_HALF | BOOST_QUARTER, BOOST_HALF, 0, 0, 0, 0, 0};

constexpr uint8_t ALL_FILES = 0xFF;

constexpr int boosted(int value, int boost) {
    return value + ((boost & BOOST_HALF) ? value / 2 : 0) + ((boost & BOOST_QUARTER) ? value / 4 : 0);
}

constexpr ScorePair half(ScorePair score) { return {score.mg / 2, score.eg / 2}; }

// A pawn that is neither passed, isolated nor chained is backward when it can
// neither capture an enemy pawn nor be supported from behind, and the squares
// where a neighbour could come to its side are watched by enemy pawns: follow
// its attacked squares up the board to the first rank holding any pawn there,
// and look for an enemy pawn on that rank or the next.
template <Color Us>
bool isBackward(Square s, Bitboard ourPawns, Bitboard theirPawns) {
    constexpr Color Them = opponent(Us);
    const Bitboard attacked = STEP_ATTACKS[makePiece(Us, PAWN)][s];
    if (attacked & theirPawns) return false;
    if (ourPawns & PAWN_ATTACK_SPAN[Them][s]) return false;

    const Bitboard allPawns = ourPawns | theirPawns;
    Bitboard stops = attacked;
    // An own pawn further up an adjacent file ends the walk; running off the
    // board (possible only in malformed set-ups) empties the set and ends it too.
    while (stops && !(stops & allPawns)) stops = shiftForward<Us>(stops);
    return ((stops | shiftForward<Us>(stops)) & theirPawns) != 0;
}

// Scores the pawns of one colour and fills that colour's storm values, its
// pawnless files and its passed pawns in the record.
template <Color Us>
ScorePair evaluatePawnsOf(const Board& board, PawnRecord& record) {
    constexpr Color Them = opponent(Us);
    const Bitboard ourPawns = board.pieces(Us, PAWN);
    const Bitboard theirPawns = board.pieces(Them, PAWN);

    int kingsideStorm = 0;
    int queensideStorm = 0;
    for (File f = 0; f < 8; ++f) {
        if (ourPawns & FILE_MASK[f]) continue;
        kingsideStorm += OPEN_FILE_KINGSIDE_STORM[f];
        queensideStorm += OPEN_FILE_QUEENSIDE_STORM[f];
    }

    ScorePair total;
    for (Bitboard remaining = ourPawns; remaining;) {
        const Square s = popLowestSquare(remaining);
        const File f = fileOf(s);
        const Rank r = rankOf(s);
        const Square relative = relativeSquare<Us>(s);
        record.pawnlessFiles[Us] &= static_cast<uint8_t>(~(1u << f));

        // Storms: a pawn that already meets enemy pawns on the wing counts more.
        int kingside = KINGSIDE_STORM[relative];
        if (kingside > 0 && (theirPawns & PAWN_ATTACK_SPAN[Us][s]))
            kingside = boosted(kingside, KINGSIDE_STORM_BOOST[f]);
        kingsideStorm += kingside;
        int queenside = QUEENSIDE_STORM[relative];
        if (queenside > 0 && (theirPawns & PASSED_PAWN_MASK[Us][s]))
            queenside = boosted(queenside, QUEENSIDE_STORM_BOOST[f]);
        queensideStorm += queenside;

        // Classification.
        const Bitboard ownFileAhead = ourPawns & FILE_MASK[f] & RANKS_AHEAD_MASK[Us][r];
        const Bitboard neighbours = ourPawns & ADJACENT_FILES_MASK[f];
        const bool passed = !(theirPawns & PASSED_PAWN_MASK[Us][s]);
        const bool isolated = neighbours == 0;
        const bool doubled = (ourPawns & FILE_MASK[f] & RANKS_AHEAD_MASK[Them][r]) != 0;
        const bool chained = (neighbours & (RANK_MASK[r] | shiftBackward<Us>(RANK_MASK[r]))) != 0;
        const bool openForEnemy = !(theirPawns & FILE_MASK[f]);
        const bool backward = !passed && !isolated && !chained && isBackward<Us>(s, ourPawns, theirPawns);
        bool candidate = false;
        if (!passed && openForEnemy) {
            const Bitboard supporters = neighbours & ~RANKS_AHEAD_MASK[Us][r];
            const Bitboard opponents = theirPawns & PAWN_ATTACK_SPAN[Us][s];
            candidate = countBits(supporters) >= countBits(opponents);
        }

        // Score.
        ScorePair score;
        if (isolated) {
            score -= ISOLATED_PENALTY[f];
            if (openForEnemy) score -= half(ISOLATED_PENALTY[f]);
        }
        if (doubled) score -= DOUBLED_PENALTY[f];
        if (backward) {
            score -= BACKWARD_PENALTY[f];
            if (openForEnemy) score -= half(BACKWARD_PENALTY[f]);
        }
        if (chained) score += CHAINED_BONUS[f];
        if (candidate) score += CANDIDATE_BONUS[rankOf(relative)];
        total += score;

        // A passed pawn with an own pawn in front of it is not kept as passed.
        if (passed && !ownFileAhead) record.passers |= SQUARE_BIT[s];
    }

    record.kingsideStorm[Us] = static_cast<int16_t>(kingsideStorm);
    record.queensideStorm[Us] = static_cast<int16_t>(queensideStorm);
    return total;
}

}  // namespace

const PawnRecord* probePawns(PawnCache& cache, const Board& board) {
    const Key key = board.pawnStructureKey;
    PawnRecord& record = cache.entries[key & (PawnCache::ENTRY_COUNT - 1)];
    if (record.filled && record.key == key) return &record;

    record = PawnRecord{};
    record.key = key;
    record.filled = true;
    record.pawnlessFiles[WHITE] = ALL_FILES;
    record.pawnlessFiles[BLACK] = ALL_FILES;
    const ScorePair white = evaluatePawnsOf<WHITE>(board, record);
    const ScorePair black = evaluatePawnsOf<BLACK>(board, record);
    record.structureMg = static_cast<int16_t>(white.mg - black.mg);
    record.structureEg = static_cast<int16_t>(white.eg - black.eg);
    return &record;
}
