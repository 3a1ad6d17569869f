// Zobrist key tables. Every key is one 64-bit draw of the start-up generator,
// drawn in a fixed order from a fixed seed, so the keys are the same in every run.
#include "board/board.h"
#include "platform/random.h"

Key ZOBRIST_PIECE[2][8][64];
Key ZOBRIST_EP[64];
Key ZOBRIST_CASTLE[16];
Key ZOBRIST_SIDE;
Key ZOBRIST_MATERIAL[2][8][16];

void initZobristKeys() {
    for (auto& colourKeys : ZOBRIST_PIECE)
        for (auto& typeKeys : colourKeys)
            for (Key& key : typeKeys) key = drawRandom64();
    for (Key& key : ZOBRIST_EP) key = drawRandom64();
    for (Key& key : ZOBRIST_CASTLE) key = drawRandom64();
    ZOBRIST_SIDE = drawRandom64();
    // A count of zero contributes nothing, so a signature depends only on the counts.
    for (auto& colourKeys : ZOBRIST_MATERIAL)
        for (auto& countKeys : colourKeys) {
            countKeys[0] = 0;
            for (int count = 1; count < 16; ++count) countKeys[count] = drawRandom64();
        }
    // Kings never change in number and take no part in the signature.
    for (auto& colourKeys : ZOBRIST_MATERIAL)
        for (Key& key : colourKeys[KING]) key = 0;
}
