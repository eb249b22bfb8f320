// The three generators: steps, ranges and the independence of their states. Expected states are worked out by
// hand from state × 1664525 + 1013904223 (mod 2^32).
#include <gtest/gtest.h>

#include <climits>

#include "core/Random.h"

namespace {

constexpr uint32_t k_AfterOneStepFrom0 = 1013904223u;
constexpr uint32_t k_AfterTwoStepsFrom0 = 1196435762u;    // raw 18256
constexpr uint32_t k_AfterThreeStepsFrom0 = 3519870697u;  // raw 53708
constexpr uint32_t k_AfterTwoStepsFrom12345 = 71072467u;  // raw 1084

TEST(Random, IntegerFormsTakeTwoStepsAndReachBothEnds) {
    setRand(0);
    EXPECT_EQ(getRand(5, 5), 5);
    EXPECT_EQ(g_nRandomSeed, k_AfterTwoStepsFrom0);

    const struct {
        int a, b, expected;
    } cases[] = {
        {0, 65535, 1084},  // the whole raw range: the raw value itself
        {0, 9, 4},         // 1084 mod 10
        {100, 109, 104},
        {-3, -3, -3},
        {INT_MIN, INT_MAX, INT_MIN + 1084},  // the span wraps to 0: the raw value is added
    };
    for (const auto& c : cases) {
        setRandInGame(12345);
        EXPECT_EQ(getRandInGame(c.a, c.b), c.expected) << c.a << ".." << c.b;
        EXPECT_EQ(g_nRandomSeedInGame, k_AfterTwoStepsFrom12345);
    }
}

TEST(Random, EachGeneratorAdvancesOnlyItsOwnState) {
    setRand(7);
    setRandInGame(0);
    setRandTraffic(0);
    EXPECT_EQ(getRandTraffic(), static_cast<int>(k_AfterOneStepFrom0 >> 16));
    EXPECT_EQ(g_nRandomSeedTraffic, k_AfterOneStepFrom0);
    EXPECT_EQ(getRandTraffic(0, 65535), 53708);
    EXPECT_EQ(g_nRandomSeedTraffic, k_AfterThreeStepsFrom0);
    EXPECT_EQ(g_nRandomSeedInGame, 0u);
    EXPECT_EQ(g_nRandomSeed, 7u);

    getRandInGame();
    EXPECT_EQ(g_nRandomSeedInGame, k_AfterOneStepFrom0);
    EXPECT_EQ(g_nRandomSeed, 7u);
}

TEST(Random, FloatFormsTakeOneStepAndScaleTheRawValue) {
    setRand(0);
    // raw 15470: 15470 × 65537 / 2^32 = 0.2360571...
    EXPECT_NEAR(getRand(0.0f, 10.0f), 2.3605707f, 1e-5f);
    EXPECT_EQ(g_nRandomSeed, k_AfterOneStepFrom0);

    setRandInGame(0);
    EXPECT_NEAR(getRandInGame(-1.0f, 1.0f), -1.0f + 2.0f * 0.2360571f, 1e-5f);
    EXPECT_EQ(g_nRandomSeedInGame, k_AfterOneStepFrom0);

    // Only the high 16 bits count: raw 0 gives a itself, raw 32768 a little over the middle (65537 / 131072).
    EXPECT_EQ(rng::InRange(0x0000ffffu, 10.0f, 20.0f), 10.0f);
    EXPECT_NEAR(rng::InRange(0x80000000u, 10.0f, 20.0f), 15.0000763f, 1e-5f);
}

}  // namespace
