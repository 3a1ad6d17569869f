// Retrograde construction of the KPK bitbase: classify every index once, then
// sweep all indices in increasing order, resolving in place whatever the
// children already decide, until a sweep resolves nothing. What is still open
// then is a draw.
#include "eval/kpk.h"

#include <new>
#include <vector>

#include "board/bitboard.h"

uint8_t KPK_BITBASE[KPK_INDEX_COUNT / 8];

namespace {

// Work codes of the construction.
enum KpkCode : uint8_t {
    UNKNOWN = 0,
    IMPOSSIBLE = 1,
    WHITE_TO_MOVE_WINS = 2,
    BLACK_TO_MOVE_WINS = 3,
    DRAW = 4,
};

constexpr Square A7 = makeSquare(FILE_A, RANK_7);
constexpr Square A8 = makeSquare(FILE_A, RANK_8);
constexpr Square C7 = makeSquare(FILE_C, RANK_7);
constexpr Square C8 = makeSquare(FILE_C, RANK_8);
constexpr int PAWN_STEP = 8;

struct KpkPosition {
    bool whiteToMove;
    Square blackKing;
    Square whiteKing;
    Square pawn;
};

KpkPosition decodeKpkIndex(int index) {
    const int pawnIndex = index >> 13;
    return {(index & 1) == 0, (index >> 1) & 63, (index >> 7) & 63,
            makeSquare(pawnIndex % 4, pawnIndex / 4 + 1)};
}

bool isSet(Bitboard set, Square s) { return (set & SQUARE_BIT[s]) != 0; }

KpkCode classifyWhiteToMove(const KpkPosition& pos) {
    const Bitboard whiteKingReach = STEP_ATTACKS[WHITE_KING][pos.whiteKing];
    if (isSet(STEP_ATTACKS[WHITE_PAWN][pos.pawn], pos.blackKing)) return IMPOSSIBLE;
    if (pos.whiteKing == A8 && pos.pawn == A7 && (pos.blackKing == C8 || pos.blackKing == C7))
        return DRAW;  // white is stalemated
    // A pawn on the seventh promotes safely when the black king cannot reach
    // the queening square or the white king guards it.
    if (rankOf(pos.pawn) == RANK_7) {
        const Square queening = pos.pawn + PAWN_STEP;
        if (chebyshevDistance(pos.blackKing, queening) >= 2 || isSet(whiteKingReach, queening))
            return WHITE_TO_MOVE_WINS;
    }
    return UNKNOWN;
}

KpkCode classifyBlackToMove(const KpkPosition& pos) {
    const Bitboard whiteKingReach = STEP_ATTACKS[WHITE_KING][pos.whiteKing];
    const Bitboard blackKingReach = STEP_ATTACKS[BLACK_KING][pos.blackKing];
    const Bitboard covered = whiteKingReach | STEP_ATTACKS[WHITE_PAWN][pos.pawn];
    const bool hasSafeSquare = (blackKingReach & ~covered) != 0;
    const bool pawnCanBeTaken = isSet(blackKingReach, pos.pawn) && !isSet(whiteKingReach, pos.pawn);
    return hasSafeSquare && !pawnCanBeTaken ? UNKNOWN : DRAW;
}

KpkCode classify(const KpkPosition& pos) {
    if (pos.whiteKing == pos.pawn || pos.blackKing == pos.whiteKing || pos.blackKing == pos.pawn)
        return IMPOSSIBLE;
    if (chebyshevDistance(pos.whiteKing, pos.blackKing) <= 1) return IMPOSSIBLE;
    return pos.whiteToMove ? classifyWhiteToMove(pos) : classifyBlackToMove(pos);
}

// White to move wins once one child is won for white, and draws once every
// child is decided otherwise. Impossible children (illegal moves) are passed over.
KpkCode resolveWhiteToMove(const std::vector<uint8_t>& codes, const KpkPosition& pos) {
    bool anyOpen = false;
    auto childWins = [&](Square whiteKing, Square pawn) {
        const uint8_t code = codes[kpkIndex(whiteKing, pawn, pos.blackKing, false)];
        anyOpen |= code == UNKNOWN;
        return code == BLACK_TO_MOVE_WINS;
    };
    for (Bitboard moves = STEP_ATTACKS[WHITE_KING][pos.whiteKing]; moves;)
        if (childWins(popLowestSquare(moves), pos.pawn)) return WHITE_TO_MOVE_WINS;
    if (rankOf(pos.pawn) < RANK_7) {
        const Square pushed = pos.pawn + PAWN_STEP;
        if (childWins(pos.whiteKing, pushed)) return WHITE_TO_MOVE_WINS;
        if (rankOf(pos.pawn) == RANK_2 && pushed != pos.whiteKing && pushed != pos.blackKing &&
            childWins(pos.whiteKing, pushed + PAWN_STEP))
            return WHITE_TO_MOVE_WINS;
    }
    return anyOpen ? UNKNOWN : DRAW;
}

// Black to move draws once one child is a draw, and loses once every child is
// decided as a white win.
KpkCode resolveBlackToMove(const std::vector<uint8_t>& codes, const KpkPosition& pos) {
    bool anyOpen = false;
    for (Bitboard moves = STEP_ATTACKS[BLACK_KING][pos.blackKing]; moves;) {
        const uint8_t code = codes[kpkIndex(pos.whiteKing, pos.pawn, popLowestSquare(moves), true)];
        if (code == DRAW) return DRAW;
        anyOpen |= code == UNKNOWN;
    }
    return anyOpen ? UNKNOWN : BLACK_TO_MOVE_WINS;
}

}  // namespace

bool buildKpkBitbase() {
    std::vector<uint8_t> codes;
    try {
        codes.resize(KPK_INDEX_COUNT);
    } catch (const std::bad_alloc&) {
        return false;
    }

    for (int index = 0; index < KPK_INDEX_COUNT; ++index) codes[index] = classify(decodeKpkIndex(index));

    for (bool resolvedAny = true; resolvedAny;) {
        resolvedAny = false;
        for (int index = 0; index < KPK_INDEX_COUNT; ++index) {
            if (codes[index] != UNKNOWN) continue;
            const KpkPosition pos = decodeKpkIndex(index);
            const KpkCode code =
                pos.whiteToMove ? resolveWhiteToMove(codes, pos) : resolveBlackToMove(codes, pos);
            if (code == UNKNOWN) continue;
            codes[index] = code;
            resolvedAny = true;
        }
    }

    for (uint8_t& byte : KPK_BITBASE) byte = 0;
    for (int index = 0; index < KPK_INDEX_COUNT; ++index)
        if (codes[index] == WHITE_TO_MOVE_WINS || codes[index] == BLACK_TO_MOVE_WINS)
            KPK_BITBASE[index >> 3] |= static_cast<uint8_t>(1U << (index & 7));
    return true;
}
