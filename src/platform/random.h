// The engine's pseudo-random generator: the 32-bit Mersenne Twister (MT19937)
// with the reference array seeding. One global instance, main thread only; it
// gives the Zobrist keys (fixed seed), the piece-square noise and the book's
// weighted choice.
#pragma once

#include <cstdint>

struct RandomGenerator {
    static constexpr int STATE_SIZE = 624;
    uint32_t state[STATE_SIZE];
    // STATE_SIZE + 1 marks a generator that was never seeded.
    int index = STATE_SIZE + 1;

    void seedFromValue(uint32_t seed);
    void seedFromKeyArray(const uint32_t* key, int length);
    uint32_t next32();
};

extern RandomGenerator randomGenerator;

void seedFromValue(uint32_t seed);
void seedFromKeyArray(const uint32_t* key, int length);
uint32_t drawRandom32();
// Two draws: the first in the high half, the second in the low half.
uint64_t drawRandom64();

// The fixed start-up seeding that makes the Zobrist keys the same in every run.
void seedStartupRandom();
// Discards |nowMs() % 10000| draws so later draws differ between runs.
void stirRandomByClock();
