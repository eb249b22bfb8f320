// The scalar fixed-point functions. Table entries used below: SqrtTab[16] = 4096, [17] = 4222 (1024·√17 =
// 4222.06), [25] = 5120, [244] = 15995 (1024·√244 = 15995.39), [456] = 21867 (21866.66), [4095] = 65528;
// AtanTab[0] = 0, [256] = 151, [512] = 255.
#include <gtest/gtest.h>

#include <cstdint>

#include "Lib3D/math/FixedPoint.h"
#include "Lib3D/math/FixedVector.h"

using namespace Lib3D_NameSpace;

TEST(FixedScalar, TableSquareRootsDropTheUnindexedBits) {
    const struct {
        uint32_t x;
        int32_t root;
        int32_t root4;
        int32_t root8;
    } cases[] = {
        {0, 0, 0, 0},
        {25, 5, 80, 1280},                        // 5120 >> 10, >> 6, >> 2
        {4095, 63, 1023, 16382},                  // 65528 >> 10, >> 6, >> 2
        {4096, 64, 1024, 16384},                  // SqrtTab[256] = 16384 >> 8, >> 4, >> 0
        {65535, 255, 4095, 65528},                // SqrtTab[4095]
        {65536, 256, 4096, 65536},                // SqrtTab[16] >> 4, itself, << 4
        {1000000, 999, 15995, 255920},            // SqrtTab[244]: √1000000 = 1000, the low bits lost
        {0x1000000, 4096, 65536, 1048576},        // SqrtTab[16], << 4, << 8
        {0xFFFFFFFFu, 65528, 1048448, 16775168},  // SqrtTab[4095], << 4, << 8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ISqrt(c.x), c.root) << c.x;
        EXPECT_EQ(ISqrt4(c.x), c.root4) << c.x;
        EXPECT_EQ(ISqrt8(c.x), c.root8) << c.x;
    }
}

TEST(FixedScalar, InterpolatedRootWeighsOnlyPartOfTheDroppedBits) {
    // Top range, x = 0x0100FFFF: index 16 (4096), next 4222; (0xFFFF·126) >> 20 = 7: 4103, where ISqrt gives
    // 4096 (√x = 4103.99). x = 0x010F0000 has none of its low 16 bits set, so no weight at all: 4096
    // (√x = 4214.3).
    EXPECT_EQ(ISqrtI(0x0100FFFFu), 4103);
    EXPECT_EQ(ISqrt(0x0100FFFFu), 4096);
    EXPECT_EQ(ISqrtI(0x010F0000u), 4096);
    // The two lower ranges are ISqrt's.
    EXPECT_EQ(ISqrtI(25), 5);
    EXPECT_EQ(ISqrtI(65535), 255);
}

TEST(FixedScalar, Atan2iCoversEveryOctant) {
    // (100, 50) and its mirror images: AtanTab[(50 << 9) / 100] = AtanTab[256] = 151.
    const struct {
        int32_t x;
        int32_t y;
        int32_t angle;
    } cases[] = {
        {0, 0, 512},       {0, 7, 512},       {0, -3, 1536},  {10, 0, 0},
        {-5, 0, 1024},     {1000, -1, 2048},                                  // just below +x: 2048, not 0
        {5, 5, 255},       {-5, 5, 769},      {-5, -5, 1279}, {5, -5, 1793},  // diagonals: AtanTab[512] = 255
        {1, 1000, 512},                                                       // 512 − AtanTab[0]
        {100, 50, 151},    {50, 100, 361},                                    // 512 − 151
        {-100, 50, 873},   {-50, 100, 663},                                   // 1024 − 151, 512 + 151
        {-100, -50, 1175}, {-50, -100, 1385},                                 // 1024 + 151, 1536 − 151
        {100, -50, 1897},  {50, -100, 1687},                                  // 2048 − 151, 1536 + 151
    };
    for (const auto& c : cases) EXPECT_EQ(Atan2i(c.x, c.y), c.angle) << c.x << ", " << c.y;
}

TEST(FixedScalar, OrientationsOfAStep) {
    const Vector4s origin;
    EXPECT_EQ(GetYOrient(origin, Vector4s(0, 0, 100)), 0);
    EXPECT_EQ(GetYOrient(origin, Vector4s(100, 0, 0)), 512);
    EXPECT_EQ(GetYOrient(origin, Vector4s(0, 0, -100)), 1024);
    EXPECT_EQ(GetYOrient(origin, Vector4s(-100, 0, 0)), 1536);
    EXPECT_EQ(GetYOrient(Vector4s(50, 9, 50), Vector4s(150, -9, 50)), 512);  // only the difference counts

    // Ground distance of (30, 40) is ISqrt(2500) = 50.
    EXPECT_EQ(GetXOrient(origin, Vector4s(30, 0, 40)), 0);
    EXPECT_EQ(GetXOrient(origin, Vector4s(0, 100, 0)), 512);
    EXPECT_EQ(GetXOrient(origin, Vector4s(30, 50, 40)), 255);
    EXPECT_EQ(GetXOrient(origin, Vector4s(30, -50, 40)), 1793);  // 2048 − 255
}

TEST(FixedScalar, AngleDiffFoldsIntoHalfTurns) {
    const struct {
        int32_t a;
        int32_t b;
        int32_t diff;
    } cases[] = {{0, 1024, 1024}, {0, 1025, -1023}, {2000, 10, 58}, {10, 2000, -58}, {0, 4099, 3}, {-5, 5, 10}};
    for (const auto& c : cases) EXPECT_EQ(AngleDiff(c.a, c.b), c.diff) << c.a << " → " << c.b;
}

TEST(FixedScalar, Log2IsTheBitLength) {
    const struct {
        int32_t n;
        int32_t bits;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {0x3FFFFFFF, 30}};
    for (const auto& c : cases) EXPECT_EQ(Log2(c.n), c.bits) << c.n;
}

TEST(FixedScalar, IntegerInterpolation) {
    struct Case {
        int32_t a, b, from, x, to, free, limited;
    };
    const Case cases[] = {
        {10, 20, 5, 5, 5, 5, 5},                                     // an empty range answers its bound, not a or b
        {0, 100, 0, 5, 10, 50, 50},  {0, 100, 0, 15, 10, 150, 100},  // beyond `to`
        {0, 100, 0, -5, 10, -50, 0},                                 // before `from`
        {100, 0, 0, 3, 10, 70, 70},                                  // a > b: x mirrored to 7, 0 + 100·7/10
        {0, -10, 0, 1, 3, -4, -4},    // mirrored to 2: −10 + (10·2)/3 truncated, not −3
        {255, 0, 1, 9, 7, -85, 0},    // mirrored to −1: 255·(−2)/6 free, below `from` limited
        {255, 0, 1, 0, 7, 297, 255},  // mirrored to 8: 255·7/6 free, beyond `to` limited
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterpolateInt(c.a, c.b, c.from, c.x, c.to), c.free) << c.a << ", " << c.b << " at " << c.x;
        EXPECT_EQ(InterpolateIntLimited(c.a, c.b, c.from, c.x, c.to), c.limited) << c.a << ", " << c.b << " at " << c.x;
    }
    // The weighted form: 1000·(10·100) >> 10 = 976; 1000 + ((500·−1000) >> 10) = 1000 − 489, the shift flooring.
    EXPECT_EQ(InterpolateInt(0, 1000, 100), 976);
    EXPECT_EQ(InterpolateInt(1000, 0, 50), 511);
}

TEST(FixedScalar, FloatInterpolation) {
    EXPECT_FLOAT_EQ(InterpolateFloat(0.0f, 1.0f, 0.0f, 0.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(InterpolateFloat(0.0f, 1.0f, 0.0f, 2.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(InterpolateFloat(10.0f, 20.0f, 5.0f, 7.0f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(InterpolateFloatLimited(1.0f, 0.0f, 0.0f, 2.0f, 1.0f), 0.0f);  // mirrored to −1
    EXPECT_FLOAT_EQ(InterpolateFloatLimited(1.0f, 0.0f, 0.0f, 0.25f, 1.0f), 0.75f);
}

TEST(FixedScalar, Quotient12DividesFirstForLargeNumerators) {
    const struct {
        int32_t a;
        int32_t b;
        int32_t q;
    } cases[] = {
        {1, 2, 2048},
        {-3, 4096, -3},
        {7, 2, 14336},
        {0x7FFFF, 0x7FFFF, 4096},  // still (a << 12) / b
        {0x80000, 3, 715825152},   // (524288 / 3) << 12 = 174762 << 12, not 715827882
        {-0x80000, 3, -715825152},
    };
    for (const auto& c : cases) EXPECT_EQ(Quotient12(c.a, c.b), c.q) << c.a << " / " << c.b;
}

TEST(FixedScalar, PositiveQuadraticRoot) {
    // t² − 3t + 2 (roots 1 and 2): M = 3, a′ = 1365, b′ = −4096, c′ = 2730, D = 16777216 − 4·1365·2730 =
    // 1871416, ISqrt(D) = 21867 >> 4 = 1366, scaled back (1366·3) >> 12 = 1; a and a′c′ both positive, so
    // s = −1, r = −1 + 3 = 2 and the root is Quotient12(2, 2) = 4096: the nearer root.
    // t² − 4 and −t² + 4: D = 4·1024·4096 = 16777216, s = (4096·4) >> 12 = 4, root Quotient12(±4, ±2) = 8192.
    const struct {
        int32_t a, b, c, root;
    } cases[] = {
        {0, 0, 5, -1},                                      // no equation
        {0, 2, -4, 8192},                                   // 2t − 4: t = 2
        {1, -3, 2, 4096}, {1, 3, 2, -1},                    // roots −1 and −2: none positive
        {1, 0, -4, 8192}, {-1, 0, 4, 8192}, {1, 0, 4, -1},  // D < 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositiveQuadraticRoot12(c.a, c.b, c.c), c.root) << c.a << "t² + " << c.b << "t + " << c.c;
    }
}
