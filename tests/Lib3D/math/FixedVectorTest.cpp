// The integer vectors, the quaternion and the ray tests. Table values used below: sin and cos of 256 (45°) are
// TSIN[256] / 4 = TSIN[768] / 4 = 11585 / 4 = 2896; sin(512) = 4096, cos(512) = 0; sin(1536) = −4095,
// cos(1536) = 0. SqrtTab[1168] = 34996, [1239] = 36044, [1525] = 39988.
#include <gtest/gtest.h>

#include <cstdint>

#include "Lib3D/math/FixedVector.h"

namespace {

::testing::AssertionResult Same(const Vector4s& got, const Vector4s& want) {
    if (got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ", " << got.w
                                         << ") instead of (" << want.x << ", " << want.y << ", " << want.z << ", "
                                         << want.w << ")";
}

}  // namespace

TEST(FixedVector, NormalizeClampsOnlyPositiveComponents) {
    const struct {
        Vector4s in;
        Vector4s out;
    } cases[] = {
        // x clamped to 35000: L = SqrtTab[1225000000 >> 20 = 1168] = 34996, 35000·4096 / 34996 = 4096.
        {{40000, 0, 0, 7}, {4096, 0, 0, 7}},
        // Not clamped: L = SqrtTab[1600000000 >> 20 = 1525] = 39988, −40000·4096 / 39988 = −4097.
        {{-40000, 0, 0, 7}, {-4097, 0, 0, 7}},
        {{3, 4, 0, 7}, {2457, 3276, 0, 7}},  // L = 5: 12288 / 5, 16384 / 5
        {{0, 0, -5, 7}, {0, 0, -4096, 7}},
        {{0, 0, 0, 7}, {0, 0, 0, 7}},  // zero length taken as 1
    };
    for (const auto& c : cases) {
        Vector4s v = c.in;
        v.Normalize();
        EXPECT_TRUE(Same(v, c.out)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    }
}

TEST(FixedVector, SafeLengthScalesLongVectorsDown) {
    // Plain below 26755; above, each component becomes c/M in 12 bits first. (30000, 40000, 0): c′ = (3072,
    // 4096, 0), h = SqrtTab[26214400 >> 20 = 25] = 5120, (40000·5120) >> 12 = 50000.
    // (100000, 0, 0): c′ = 4096, h = 4096, and with M above 46340 the result is h·(M >> 12) = 4096·24.
    EXPECT_EQ(Vector4s(3, 4, 0).SafeLength(), 5);
    EXPECT_EQ(Vector4s(30000, 40000, 0).SafeLength(), 50000);
    EXPECT_EQ(Vector4s(0, -40000, 30000).SafeLength(), 50000);
    EXPECT_EQ(Vector4s(100000, 0, 0).SafeLength(), 98304);
    // Two components: plain up to 32767, so (30000, 20000) is SqrtTab[1300000000 >> 20 = 1239] = 36044.
    EXPECT_EQ(Vector2s(30000, 20000).SafeLength(), 36044);
    EXPECT_EQ(Vector2s(30000, 40000).SafeLength(), 50000);
}

TEST(FixedVector, SafeFormsLeaveAZeroVectorAlone) {
    Vector4s zero(0, 0, 0, 3);
    EXPECT_EQ(zero.SafeNormalize(), 0);
    EXPECT_EQ(zero.SafeResize(100), 0);
    EXPECT_TRUE(Same(zero, Vector4s(0, 0, 0, 3)));
    Vector2s zero2;
    EXPECT_EQ(zero2.SafeNormalize(), 0);
    EXPECT_EQ(zero2.SafeResize(100), 0);
    EXPECT_EQ(zero2, Vector2s(0, 0));

    // L = 50000: Quotient12(30000, 50000) = 122880000 / 50000 = 2457, 163840000 / 50000 = 3276.
    Vector4s v(0, 30000, 40000);
    EXPECT_EQ(v.SafeNormalize(), 1);
    EXPECT_TRUE(Same(v, Vector4s(0, 2457, 3276)));
    Vector2s v2(30000, 40000);
    EXPECT_EQ(v2.SafeNormalize(), 1);
    EXPECT_EQ(v2, Vector2s(2457, 3276));
}

TEST(FixedVector, ResizeOrdersProductAndQuotientByMagnitude) {
    Vector4s a(3, 4, 0);
    a.Resize(100);  // (100·3) / 5
    EXPECT_TRUE(Same(a, Vector4s(60, 80, 0)));

    Vector4s b(30000, 40000, 0);  // L = 50000, every factor small: (5·c) / L
    EXPECT_EQ(b.SafeResize(5), 1);
    EXPECT_TRUE(Same(b, Vector4s(3, 4, 0)));

    Vector4s c(0, 3, 4);  // n above 46340: c·(n / L) = c·20000
    EXPECT_EQ(c.SafeResize(100000), 1);
    EXPECT_TRUE(Same(c, Vector4s(0, 60000, 80000)));

    Vector4s d(0, 50000, 0);  // L = 4096·12 = 49152 (see SafeLength), |c| above 46340: n·(c / L) = 1000·1
    EXPECT_EQ(d.SafeResize(1000), 1);
    EXPECT_TRUE(Same(d, Vector4s(0, 1000, 0)));

    Vector2s e(3, 4);
    e.Resize(10);
    EXPECT_EQ(e, Vector2s(6, 8));
    Vector2s f(3, 4);
    f.Normalize();
    EXPECT_EQ(f, Vector2s(2457, 3276));
}

TEST(FixedVector, ProductsShiftByTwelveFlooring) {
    Vector4s s(4096, -4096, -1);
    s.Scale(2048);  // (−1·2048) >> 12 = −1: the shift floors
    EXPECT_TRUE(Same(s, Vector4s(2048, -2048, -1)));

    EXPECT_TRUE(Same(Vector4s(4096, 0, 0).CrossShift(Vector4s(0, 4096, 0)), Vector4s(0, 0, 4096)));
    EXPECT_TRUE(Same(Vector4s(1, 0, 0).CrossShift(Vector4s(0, -1, 0)), Vector4s(0, 0, -1)));
    EXPECT_TRUE(Same(Vector4s(0, 4096, 0).CrossShift(Vector4s(4096, 0, 0)), Vector4s(0, 0, -4096)));

    // dir (0, 8, 0) normalises to (0, 4096, 0); d = (4096·200) >> 12 = 200.
    Vector4s p(1, 2, 3, 9);
    p.GetProjection(Vector4s(100, 200, 0), Vector4s(0, 8, 0));
    EXPECT_TRUE(Same(p, Vector4s(0, 200, 0, 9)));
    const Vector4s r = p.GetReflexion(Vector4s(100, 200, 0), Vector4s(0, 8, 0));
    EXPECT_TRUE(Same(r, Vector4s(-100, 200, 0)));
}

TEST(FixedVector, RotationsRoundHalfUp) {
    // (100, 0, 0) by 45°: x′ = (289600 + 2048) >> 12 = 71, z′ = (−289600 + 2048) >> 12 = −71 (−70.2 floored).
    // (4096, 7, 0) by 512: z′ = (−16777216 + 2048) >> 12 = −4096. By 1536: z′ = (16773120 + 2048) >> 12 = 4095,
    // the sine of 1536 being −4095.
    const struct {
        Vector4s in;
        int32_t angle;
        Vector4s out;
    } cases[] = {
        {{100, 0, 0}, 256, {71, 0, -71}},   {{4096, 7, 0, 5}, 512, {0, 7, -4096, 5}},
        {{4096, 0, 0}, 1536, {0, 0, 4095}}, {{4096, 0, 0}, 1536 + 2048 * 3, {0, 0, 4095}},  // any integer is an angle
        {{0, 0, 4096}, 512, {4096, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector4s v = c.in;
        v.SelfRotateY(c.angle);
        EXPECT_TRUE(Same(v, c.out)) << c.angle;
        const Vector4s copy = c.in.GetRotatedY(c.angle);
        EXPECT_TRUE(Same(copy, Vector4s(c.out.x, c.out.y, c.out.z))) << c.angle;
    }

    // The same rule in 2D, (x, y) in place of (x, z).
    Vector2s a(100, 0);
    a.SelfRotate(256);
    EXPECT_EQ(a, Vector2s(71, -71));
    EXPECT_EQ(Vector2s(0, 4096).GetRotated(512), Vector2s(4096, 0));  // (16777216 + 2048) >> 12
    EXPECT_EQ(Vector2s(4096, 0).GetRotated(1536), Vector2s(0, 4095));
}

TEST(FixedVector, ComponentQueries) {
    const struct {
        Vector4s v;
        int32_t axis;
    } axes[] = {
        {{3, -5, 5}, 1},  // a tie picks the lower axis
        {{-7, 7, 0}, 0},
        {{0, 0, -1}, 2},
        {{0, 0, 0}, 0},
    };
    for (const auto& c : axes) EXPECT_EQ(c.v.GetMainAxis(), c.axis) << c.v.x << ", " << c.v.y << ", " << c.v.z;

    const Vector4s other(2, -1, -3);
    Vector4s lo(1, 5, -3);
    lo.GetMin(&other);
    EXPECT_TRUE(Same(lo, Vector4s(1, -1, -3)));
    Vector4s hi(1, 5, -3);
    hi.GetMax(&other);
    EXPECT_TRUE(Same(hi, Vector4s(2, 5, -3)));

    EXPECT_EQ(Vector4s(0, 4, 5).LinIndex(2, 3, 1), 56);  // 1 + 3·5 + 2·4·5
    EXPECT_EQ(Vector4s::GetReciprocalAxis(0), (AxisPair{1, 2}));
    EXPECT_EQ(Vector4s::GetReciprocalAxis(1), (AxisPair{0, 2}));
    EXPECT_EQ(Vector4s::GetReciprocalAxis(2), (AxisPair{0, 1}));
    EXPECT_TRUE(Same(Vector4s::NullVector(), Vector4s(0, 0, 0, 0)));
}

TEST(FixedVector, GroundDistanceWorksAtOneSixteenth) {
    // (48, 64) → (3, 4) after the shift: ISqrt(25) << 4. Below 16 units a difference vanishes; −1 >> 4 is −1.
    EXPECT_EQ(Vector4s::DistanceBetween(Vector4s(0, 999, 0), Vector4s(48, 0, 64)), 80);
    EXPECT_EQ(Vector4s::DistanceBetween(Vector4s(15, 0, 15), Vector4s(0, 0, 0)), 0);
    EXPECT_EQ(Vector4s::DistanceBetween(Vector4s(-1, 0, 0), Vector4s(0, 0, 0)), 16);
}

TEST(FixedVector, ArithmeticOperators) {
    EXPECT_TRUE(Same(Vector4s(7, -7, 9, 1) / 2, Vector4s(3, -3, 4)));  // truncating toward zero
    EXPECT_EQ(Vector2s(-7, 7) / 2, Vector2s(-3, 3));
    EXPECT_TRUE(Same(Vector4s(1, 2, 3, 4) + Vector4s(10, 20, 30, 40), Vector4s(11, 22, 33)));
    EXPECT_TRUE(Same(Vector4s(1, 2, 3, 4) - Vector4s(10, 20, 30, 40), Vector4s(-9, -18, -27)));
    Vector4s v(1, 2, 3, 4);
    v += Vector4s(1, 1, 1, 100);
    v -= Vector4s(0, 3, 0, 100);
    EXPECT_TRUE(Same(v, Vector4s(2, 0, 4, 4)));  // w untouched
    EXPECT_TRUE(Same(-Vector4s(1, -2, 0), Vector4s(-1, 2, 0)));
    EXPECT_EQ(Vector2s(3, -4).Length2(), 25);
    EXPECT_EQ(Vector2s(3, -4).Length(), 5);
    EXPECT_EQ(Vector4s(2, -3, 6).Length(), 7);
}

TEST(FixedVector, SidesAndSegmentIntersections) {
    EXPECT_EQ(Vector2s::RightSide(Vector2s(1, 0), Vector2s(0, 1)), 0);  // 1·1 − 0 > 0: left
    EXPECT_EQ(Vector2s::RightSide(Vector2s(1, 0), Vector2s(0, -1)), 1);
    EXPECT_EQ(Vector2s::RightSide(Vector2s(1, 0), Vector2s(2, 0)), 1);  // along counts as right

    struct Case {
        Vector2s p1, p2, q1, q2;
        int32_t meet;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1},  // den −200, ua = ub = −100
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, 1},  // touching at an end point: ua = den
        {{0, 0}, {10, 0}, {11, -5}, {11, 5}, 0},  // ua = 110 beyond den = 100
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 0},    // parallel
        {{0, 0}, {10, 10}, {0, 30}, {30, 0}, 0},  // the lines meet at (15, 15), past p2: ua = −900 < −600
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector2s::Intersect(c.p1, c.p2, c.q1, c.q2), c.meet)
            << "(" << c.q1.x << ", " << c.q1.y << ")-(" << c.q2.x << ", " << c.q2.y << ")";
    }
}

TEST(FixedVector, RayPlaneIntersectionTiers) {
    // The plane y = 0. Fine tier (num < 2^15): t = (100 << 16) / 50 = 2.0. Middle tier (num = 409600):
    // divisor (−204800 + 127) >> 8 = −800, t = −(409600 << 8) / −800 = 131072. Coarse tier (num = 40960000):
    // divisor (−81920000 + 32767) >> 16 = −1250, t = 32768; y = 10000 + ((−20000·32768 + 32767) >> 16) = 0.
    struct Case {
        Vector4s normal, origin, dir;
        int32_t hit;
        Vector4s out;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 100, 0}, {0, -50, 0}, 1, {0, 0, 0}},
        {{0, 4096, 0}, {10, 100, 20}, {0, -50, 0}, 1, {10, 0, 20}},
        {{0, 4096, 0}, {0, 10000, 0}, {0, -20000, 0}, 1, {0, 0, 0}},
        {{0, 4096, 0}, {0, 100, 0}, {0, 50, 0}, 1, {0, 0, 0}},  // behind the origin: t = −2 is accepted
        {{0, 4096, 0}, {0, 100, 0}, {5, 0, 0}, 0, {7, 7, 7}},   // parallel
        // Nearly parallel from far away: the coarse divisor (−4096 + 32767) >> 16 is 0, so no hit.
        {{0, 4096, 0}, {0, 10000, 0}, {1000, -1, 0}, 0, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        Vector4s out(7, 7, 7);
        EXPECT_EQ(RayPlaneInter(Vector4s(), c.normal, c.origin, c.dir, out), c.hit) << c.origin.y << " " << c.dir.x;
        EXPECT_TRUE(Same(out, c.out)) << c.origin.y << " " << c.dir.x;
    }
}

TEST(FixedVector, RayTriangleTests) {
    // The triangle (0, 0, 0), (100, 0, 0), (0, 0, 100) in the plane y = 0, seen from +y; tested in (x, z).
    const Vector4s a(0, 0, 0);
    const Vector4s b(100, 0, 0);
    const Vector4s c(0, 0, 100);
    const Vector4s up(0, 4096, 0);
    struct Case {
        Vector4s origin, dir;
        bool bothSides;
        int32_t hit;
    };
    const Case cases[] = {
        {{10, 50, 10}, {0, -100, 0}, false, 1},
        {{50, 50, 0}, {0, -100, 0}, false, 1},   // on the edge AB: zero counts as inside
        {{90, 50, 90}, {0, -100, 0}, false, 0},  // beyond BC
        {{10, 50, 10}, {0, -40, 0}, false, 0},   // ends above the plane
        {{10, -50, 10}, {0, 100, 0}, false, 0},  // from behind
        {{10, -50, 10}, {0, 100, 0}, true, 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(RaytriangleIntersect(a, b, c, up, k.origin, k.dir, k.bothSides), k.hit)
            << k.origin.x << ", " << k.origin.y << ", " << k.origin.z;
    }

    // The hit (10, 0, 10) is 50 from the origin: 2500 < 100², and it becomes the end.
    Vector4s end(10, -50, 10, 4);
    EXPECT_EQ(FindRaytriangleIntersectionPoint(a, b, c, up, Vector4s(10, 50, 10), end, false), 2500);
    EXPECT_TRUE(Same(end, Vector4s(10, 0, 10, 4)));
    Vector4s miss(90, -50, 90);
    EXPECT_EQ(FindRaytriangleIntersectionPoint(a, b, c, up, Vector4s(90, 50, 90), miss, false), 0x7FFFFFFF);
    EXPECT_TRUE(Same(miss, Vector4s(90, -50, 90)));
}

TEST(FixedVector, PointLineDistance) {
    // p − origin = (5, 3, 4): 50 − 50² / 100 = 25. A zero direction gives the distance to the origin.
    EXPECT_EQ(PointRayDist2(Vector4s(), Vector4s(10, 0, 0), Vector4s(5, 3, 4)), 25);
    EXPECT_EQ(PointRayDist2(Vector4s(1, 1, 1), Vector4s(0, 0, 0), Vector4s(6, 4, 5)), 50);
}

TEST(FixedQuaternion, NormalizeAndBlendAt16Point16) {
    // Length 5: 3·65536 / 5 = 39321.6 and 4·65536 / 5 = 52428.8, truncated.
    Quat4s q{3, 0, 4, 0};
    q.Normalize();
    EXPECT_EQ(q.x, 39321);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 52428);
    EXPECT_EQ(q.w, 0);

    // q and −q are the same orientation: the shorter arc blends q with itself.
    const Quat4s identity{0, 0, 0, 65536};
    const Quat4s negated{0, 0, 0, -65536};
    Quat4s out;
    Quat4s::Lerp(false, identity, negated, 0.5f, out);
    EXPECT_EQ(out.w, 65536);
    EXPECT_EQ(out.x, 0);

    // Halfway between the identity and a half turn about x, linearly: (32768, 0, 0, 32768) normalised to
    // 32768·65536 / 46340.95 = 46340.95, truncated.
    const Quat4s halfTurn{65536, 0, 0, 0};
    Quat4s::Lerp(false, identity, halfTurn, 0.5f, out);
    EXPECT_EQ(out.x, 46340);
    EXPECT_EQ(out.w, 46340);
    // A quarter of the way along the arc: sin(π/8) and cos(π/8) of 65536, 25079.6 and 60547.3.
    Quat4s::Lerp(true, identity, halfTurn, 0.25f, out);
    EXPECT_NEAR(out.x, 25079, 2);
    EXPECT_NEAR(out.w, 60547, 2);
}
