// Material cache. Everything the evaluation derives from the piece counts
// alone (imbalance terms, the weight of the space term, default endgame
// scales, a specialised evaluator or per-colour scalers) is computed once per
// material configuration and kept in a per-thread table of 1024 records,
// indexed by the low 10 bits of the material signature and always replaced on
// a miss. A zeroed record has key 0, the signature of bare kings, and answers
// them correctly (no rule, both scales 0). Each search thread owns one cache,
// so nothing is locked.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/types.h"
#include "eval/endgame.h"

struct MaterialRecord {
    Key key;                            // materialSignature the record was computed for
    int16_t imbalanceMg;                // white minus black
    int16_t imbalanceEg;                // white minus black
    uint8_t spaceFactor;                // weight of the space term; 0 = none
    ScaleFactor defaultScale[2];        // [colour] used when no scaler decides
    const EndgameEvaluator* evaluator;  // when set, replaces the whole evaluation
    const EndgameScaler* scaler[2];     // [colour the endgame sum favours]
};

struct MaterialCache {
    static constexpr int ENTRY_COUNT = 1024;
    MaterialRecord entries[ENTRY_COUNT];
};

// [byte]: number of set bits, for cheap counts of sets confined to one rank.
constexpr auto BYTE_POPCOUNT = [] {
    std::array<uint8_t, 256> counts{};
    for (int byte = 1; byte < 256; ++byte)
        counts[byte] = static_cast<uint8_t>(counts[byte >> 1] + (byte & 1));
    return counts;
}();

// Works out the material signatures of the configurations that have their
// own endgame rules. Needs the Zobrist keys (initZobristKeys).
void initEndgameSignatures();

// The record for the board's material, computed on a miss. Valid until the
// next probe of the same cache that maps to the same slot.
const MaterialRecord* probeMaterial(MaterialCache& cache, const Board& board);
