/*
 * Fills the state words from a seed, rewrites them all whenever they have been used up, and
 * scrambles each word on its way out. The free functions share one global generator without a
 * lock, so the order of seeding and drawing decides every later value.
 */
#include "platform/random.h"

#include "platform/platform.h"

RandomGenerator randomGenerator;

namespace {

constexpr int SHIFT_SIZE = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfU;
constexpr uint32_t UPPER_MASK = 0x80000000U;
constexpr uint32_t LOWER_MASK = 0x7fffffffU;
constexpr uint32_t DEFAULT_SEED = 5489U;
constexpr uint32_t ARRAY_SEED = 19650218U;
constexpr uint32_t STARTUP_KEY[4] = {0x123, 0x234, 0x345, 0x456};
constexpr int STIR_PERIOD_MS = 10000;

uint32_t twist(uint32_t upper, uint32_t lower, uint32_t shifted) {
    const uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
    return shifted ^ (y >> 1) ^ ((y & 1U) ? MATRIX_A : 0U);
}

}  // namespace

void RandomGenerator::seedFromValue(uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < STATE_SIZE; ++i)
        state[i] = 1812433253U * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Marks the words as used up, so the next draw rewrites them first.
    index = STATE_SIZE;
}

void RandomGenerator::seedFromKeyArray(const uint32_t* key, int length) {
    seedFromValue(ARRAY_SEED);
    int i = 1;
    int j = 0;
    // Covers the longer of state and key: the four-word start-up key gives 624 rounds, with j
    // cycling through 0 to 3.
    for (int k = STATE_SIZE > length ? STATE_SIZE : length; k > 0; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1664525U)) + key[j] +
                   static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= STATE_SIZE) {
            state[0] = state[STATE_SIZE - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (int k = STATE_SIZE - 1; k > 0; --k) {
        state[i] =
            (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1566083941U)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= STATE_SIZE) {
            state[0] = state[STATE_SIZE - 1];
            i = 1;
        }
    }
    // Keeps the state from being all zero, which the twist would never leave.
    state[0] = 0x80000000U;
}

uint32_t RandomGenerator::next32() {
    if (index >= STATE_SIZE) {
        if (index == STATE_SIZE + 1) seedFromValue(DEFAULT_SEED);
        int k = 0;
        // Two loops wrap the shifted index without a modulo: k = 226 reads word 623, then k = 227
        // reads word 0, already rewritten in this pass.
        for (; k < STATE_SIZE - SHIFT_SIZE; ++k)
            state[k] = twist(state[k], state[k + 1], state[k + SHIFT_SIZE]);
        for (; k < STATE_SIZE - 1; ++k)
            state[k] = twist(state[k], state[k + 1], state[k + SHIFT_SIZE - STATE_SIZE]);
        state[STATE_SIZE - 1] = twist(state[STATE_SIZE - 1], state[0], state[SHIFT_SIZE - 1]);
        index = 0;
    }
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

void seedFromValue(uint32_t seed) { randomGenerator.seedFromValue(seed); }

void seedFromKeyArray(const uint32_t* key, int length) { randomGenerator.seedFromKeyArray(key, length); }

uint32_t drawRandom32() { return randomGenerator.next32(); }

uint64_t drawRandom64() {
    // A statement of its own fixes which draw comes first; the operands of | have no set order.
    const uint64_t high = drawRandom32();
    return high << 32 | drawRandom32();
}

void seedStartupRandom() { seedFromKeyArray(STARTUP_KEY, 4); }

void stirRandomByClock() {
    // The remainder is negative when the wrapped clock is: -12345 leaves -2345, hence 2345 draws.
    const int32_t draws = nowMs() % STIR_PERIOD_MS;
    for (int32_t n = draws < 0 ? -draws : draws; n > 0; --n) drawRandom32();
}
