// The lookup-table trigonometry objects and the interpolating square root.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Lib3D/math/KSMath.h"

TEST(KSMath, TablesLiveFromInitToCleanup) {
    CMath math;
    EXPECT_EQ(math.Sin(1.0f), 0.0f);  // not initialised
    math.Init();
    EXPECT_EQ(math.m_count, 4096);
    EXPECT_EQ(math.m_sin.size(), 4096u);
    EXPECT_EQ(math.m_sqrtMantissa.size(), 256u);
    // π/2·651.8986 = 1024.0 and −π/2 wraps to 3072.
    EXPECT_FLOAT_EQ(math.Sin(1.5707964f), 1.0f);
    EXPECT_FLOAT_EQ(math.Sin(-1.5707964f), -1.0f);
    EXPECT_FLOAT_EQ(math.Cos(0.0f), 1.0f);
    // Asin and Acos index 2048 + 2048·x: 0 → asin(0), 0.5 → entry 3072 = asin(0.5) = π/6; 1.0 wraps to entry 0,
    // asin(−1).
    EXPECT_FLOAT_EQ(math.Asin(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(math.Asin(0.5f), 0.52359878f);
    EXPECT_FLOAT_EQ(math.Asin(1.0f), -1.5707964f);
    EXPECT_FLOAT_EQ(math.Acos(0.0f), 1.5707964f);
    EXPECT_EQ(math.Atan(0.5f), 0.0f);
    // Entry 128 is √(1 + 2^−8) = 1 + 2^−9 − 2^−19 + 2^−28 − … : mantissa bits 16384 − 16 + 0.03 → 16368 (0x3FF0),
    // plus the exponent bits of 2^−63 (0x20000000).
    EXPECT_EQ(math.m_sqrtMantissa[128], 0x20003FF0u);
    math.Cleanup();
    EXPECT_EQ(math.m_count, 0);
    EXPECT_TRUE(math.m_sin.empty());
    EXPECT_EQ(math.Sin(1.5707964f), 0.0f);
}

TEST(KSMath, IntegerTables) {
    CMathInt math;
    math.Init();
    EXPECT_EQ(math.Sin(1024), 65536);
    EXPECT_EQ(math.Sin(1024 + 4096), 65536);
    EXPECT_EQ(math.Cos(0), 65536);
    EXPECT_EQ(math.Asin(0), 0);
    // 65536 would index one past the table and is held to entry 4095: asin(1 − 2^−11) = π/2 − 0.0312513 =
    // 1.5395451 rad, ·4096/2π = 1003.6.
    EXPECT_EQ(math.Asin(65536), 1003);
    math.Cleanup();
    EXPECT_EQ(math.Sin(1024), 0);
}

TEST(KSMath, InterpolatingSquareRoot) {
    // Between entries 100 and 300 at shift 4: x = 0x18 is entry 1 and 8/16 of the way on.
    const std::array<uint16_t, 3> table = {0, 100, 300};
    EXPECT_EQ(Interpolate(table.data(), 4, 0x10), 100u);
    EXPECT_EQ(Interpolate(table.data(), 4, 0x18), 200u);

    // x = 0x010F0000: index 16 (4096), next 4222, weight 0xF0000: (983040·126) >> 20 = 118, so 4214
    // (√x = 4214.3), where the table root without interpolation gives 4096.
    const struct {
        uint32_t x;
        uint32_t root;
    } cases[] = {{0, 0}, {25, 5}, {4096, 64}, {65535, 255}, {0x010F0000u, 4214}, {0xFFFFFFFFu, 65534}};
    // 0xFFFFFFFF: entry 4095 (65528) + (0xFFFFF·7) >> 20 = 6.
    for (const auto& c : cases) {
        EXPECT_EQ(FSqrtI(c.x), c.root) << c.x;
        EXPECT_EQ(CMathInt::Sqrt(c.x), c.root) << c.x;
    }
}
