// KPK bitbase: win or draw for king and pawn against king, in the frame where
// the side with the pawn is white, plays up the board and has its pawn on
// files a-d. Index k = stm + 2 * (bk + 64 * (wk + 64 * pawnIndex)), with stm 0
// when white is to move and pawnIndex = 4 * (pawn rank - 1) + pawn file (ranks
// 2-7, files a-d). Bit k sits in byte k / 8, least significant bit first, and
// is 1 when white wins. Built once at start-up, read-only afterwards.
#pragma once

#include <cassert>
#include <cstdint>

#include "board/types.h"

constexpr int KPK_INDEX_COUNT = 2 * 64 * 64 * 24;

extern uint8_t KPK_BITBASE[KPK_INDEX_COUNT / 8];  // [index / 8], bit index % 8

constexpr int kpkIndex(Square whiteKing, Square pawn, Square blackKing, bool whiteToMove) {
    const int pawnIndex = 4 * (rankOf(pawn) - 1) + fileOf(pawn);
    return (whiteToMove ? 0 : 1) + 2 * (blackKing + 64 * (whiteKing + 64 * pawnIndex));
}

// Needs the attack tables (initBitboards). False when the memory for the
// work table is missing; the bitbase is then left as it was.
bool buildKpkBitbase();

// True when white, the side with the pawn (files a-d, ranks 2-7), wins.
inline bool probeKpk(Square whiteKing, Square pawn, Square blackKing, bool whiteToMove) {
    assert(fileOf(pawn) <= 3 && rankOf(pawn) >= 1 && rankOf(pawn) <= 6);
    const int index = kpkIndex(whiteKing, pawn, blackKing, whiteToMove);
    return (KPK_BITBASE[index >> 3] >> (index & 7)) & 1;
}
