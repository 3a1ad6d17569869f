/*
 * Pins the random generator's output sequence to fixed numbers for a key array, for no seeding and
 * for a joined 64-bit draw.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

TEST(RandomGenerator, ArraySeedingMatchesReferenceOutputs) {
    RandomGenerator generator;
    const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    generator.seedFromKeyArray(key, 4);
    const uint32_t expected[10] = {1067595299U, 955945823U,  477289528U, 4107218783U, 4228976476U,
                                   3344332714U, 3355579695U, 227628506U, 810200273U,  2591290167U};
    for (uint32_t value : expected) EXPECT_EQ(generator.next32(), value);
}

TEST(RandomGenerator, UnseededGeneratorUsesDefaultSeed) {
    RandomGenerator generator;
    EXPECT_EQ(generator.next32(), 3499211612U);
    EXPECT_EQ(generator.next32(), 581869302U);
    EXPECT_EQ(generator.next32(), 3890346734U);
    // The 10000th output crosses many regenerations of the state.
    for (int i = 4; i < 10000; ++i) generator.next32();
    EXPECT_EQ(generator.next32(), 4123659995U);
}

TEST(RandomGenerator, Draw64PutsFirstDrawInHighHalf) {
    // Start-up seeding begins the same sequence as the key array in the first test, so its first
    // two outputs must fill the high and then the low half.
    seedStartupRandom();
    const uint64_t joined = drawRandom64();
    EXPECT_EQ(joined, (uint64_t{1067595299U} << 32) | 955945823U);
}

}  // namespace
