// Pawn structure cache. Everything that depends on the pawns alone (the
// structure score, the passed pawns, the pawnless files and the wing-storm
// prospects) is computed once per pawn configuration and kept in a per-thread
// table of 16384 records, indexed by the low 14 bits of the pawn key and
// always replaced on a miss. Each search thread owns one cache, so nothing is
// locked. A record that was never filled matches no key, not even the key 0
// of a position without pawns.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/types.h"

struct PawnRecord {
    Key key;
    Bitboard passers;     // passed pawns of both colours
    int16_t structureMg;  // white minus black
    int16_t structureEg;  // white minus black
    // [colour]: attacking prospects against a king on files e-h, read when the
    // colour's own king is on files a-d. Wide enough that the sum never wraps.
    int16_t kingsideStorm[2];
    // [colour]: the same against a king on files a-d, own king on files e-h.
    int16_t queensideStorm[2];
    uint8_t pawnlessFiles[2];  // [colour]: bit f set when the colour has no pawn on file f
    bool filled;               // false until the record is first computed
};

struct PawnCache {
    static constexpr int ENTRY_COUNT = 16384;
    PawnRecord entries[ENTRY_COUNT];
};

// The record for the board's pawn configuration, computed on a miss. Valid
// until the next probe of the same cache that maps to the same slot.
const PawnRecord* probePawns(PawnCache& cache, const Board& board);
