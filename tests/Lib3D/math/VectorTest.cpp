// Vector3d, Vector2d and Quat: normalising, segment crossings, turning, and quaternion interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "Lib3D/math/Vector.h"

namespace {

constexpr float k_HalfPi = 1.57079633f;
constexpr float k_Tol = 1e-6f;

// The comparison goes by component, so −q fails against q although both describe the same turn.
void ExpectQuatNear(const Quat& q, float x, float y, float z, float w, float tolerance) {
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

}  // namespace

TEST(Vector, NormalizeLeavesNearZeroVectorsNearZero) {
    const struct {
        Vector3d in;
        Vector3d out;
    } cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{1e-6f, 0, 0}, {1e-12f, 0, 0}},  // not above 1e-5: multiplied by its length
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Normalize changes the vector in place, so it works on a copy of the constant table
        // entry. Since a very short vector comes back even shorter, callers cannot count on unit
        // length afterwards.
        Vector3d v = c.in;
        v.Normalize();
        EXPECT_NEAR(v.x, c.out.x, 1e-7f);
        EXPECT_NEAR(v.y, c.out.y, 1e-7f);
        EXPECT_NEAR(v.z, c.out.z, 1e-7f);
    }
    Vector2d flat(3, 4);
    flat.Normalize();
    EXPECT_NEAR(flat.x, 0.6f, 1e-7f);
    EXPECT_NEAR(flat.y, 0.8f, 1e-7f);
    Vector2d tiny(0, 1e-6f);
    tiny.Normalize();
    // This compares relative to the value's size. A fixed tolerance of 1e-7 would also accept 0
    // here and could not confirm the product 1e-6 · 1e-6.
    EXPECT_FLOAT_EQ(tiny.y, 1e-12f);
}

TEST(Vector, InitFromRotTurnsTheYAxis) {
    const struct {
        float a, b, c;
        Vector3d out;
    } cases[] = {
        {0, 0, 0, {0, 1, 0}},
        {k_HalfPi, 0, 0, {0, 0, 1}},   // about x: +y → +z
        {0, 0, k_HalfPi, {-1, 0, 0}},  // about z: +y → −x
    };
    for (const auto& c : cases) {
        Vector3d v;
        // The result is (0, 1, 0) turned by the three angles, so zero angles give the y axis
        // itself.
        v.InitFromRot(c.a, c.b, c.c);
        EXPECT_NEAR(v.x, c.out.x, k_Tol);
        EXPECT_NEAR(v.y, c.out.y, k_Tol);
        EXPECT_NEAR(v.z, c.out.z, k_Tol);
    }
}

TEST(Vector, PointToLineAndSegment) {
    const Vector3d a(0, 0, 0), b(10, 0, 0);
    EXPECT_FLOAT_EQ(Vector3d::PointLineDistance(a, b, Vector3d(5, 3, 0)), 3);
    // The distance is signed, positive to the left of the direction from a to b, and is measured
    // in the xy plane: the z of 7 does not count.
    EXPECT_FLOAT_EQ(Vector3d::PointLineDistance(a, b, Vector3d(5, -3, 7)), -3);

    const struct {
        Vector3d p;
        Vector3d out;
    } cases[] = {
        {{-2, 1, 0}, {-2, 1, 0}},  // behind a: from a
        {{5, 1, 0}, {-5, 1, 0}},   // otherwise from b
        {{12, 1, 0}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        Vector3d out;
        // The output is a vector from an end of the segment to the point, not a length or the
        // perpendicular. For (5, 1, 0) it is p − b = (−5, 1, 0), even though the nearest point of
        // the segment is (5, 0, 0).
        Vector3d::PointSegmentDistance(a, b, c.p, out);
        EXPECT_EQ(out, c.out);
    }
}

TEST(Vector, SegIntersect) {
    const struct {
        const char* name;
        Vector2d p1, p2, q1, q2;
        int hit;
        Vector2d at;
    } cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}},
        {"touching at an end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 1, {1, 0}},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, {7, 7}},
        {"short of the other", {0, 0}, {1, 0}, {2, -1}, {2, 1}, 0, {7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 7, 7 is a marker: when the segments miss, the function returns 0 and must leave the
        // output alone. In the last case the lines do cross at (2, 0), but the first segment ends
        // at x = 1.
        Vector2d out(7, 7);
        EXPECT_EQ(Vector2d::SegIntersect(c.p1, c.p2, c.q1, c.q2, out), c.hit);
        EXPECT_NEAR(out.x, c.at.x, k_Tol);
        EXPECT_NEAR(out.y, c.at.y, k_Tol);
    }
}

TEST(Vector, PlaneAnglesAndTurns) {
    const Vector2d east(1, 0);
    EXPECT_NEAR(Vector2d::AngleBetween(east, Vector2d(0, 1)), k_HalfPi, k_Tol);
    // The angle runs from the first vector to the second, counter-clockwise positive, and the
    // lengths do not matter. Opposite vectors give +π, not −π.
    EXPECT_NEAR(Vector2d::AngleBetween(east, Vector2d(0, -3)), -k_HalfPi, k_Tol);
    EXPECT_NEAR(Vector2d::AngleBetween(east, Vector2d(-2, 0)), 3.14159265f, k_Tol);
    EXPECT_FLOAT_EQ(Vector2d::Cross(Vector2d(2, 0), Vector2d(0, 3)), 6);

    Vector2d p(2, 0);
    Vector2d::RotateAsPoint(p, k_HalfPi);  // counter-clockwise
    EXPECT_NEAR(p.x, 0, k_Tol);
    EXPECT_NEAR(p.y, 2, k_Tol);
}

TEST(Quat, ProductsAndRotation) {
    const Quat i(1, 0, 0, 0), j(0, 1, 0, 0);
    ExpectQuatNear(i * j, 0, 0, 1, 0, 0);   // ij = k
    ExpectQuatNear(j * i, 0, 0, -1, 0, 0);  // ji = −k
    ExpectQuatNear(i * i, 0, 0, 0, -1, 0);

    // The axis of length 2 is made unit first, so the z part is sin(π/4) = 0.7071 rather than
    // twice that, and the module stays 1.
    const Quat quarterZ(Vector3d(0, 0, 2), k_HalfPi);  // the axis need not be unit length
    ExpectQuatNear(quarterZ, 0, 0, 0.70710678f, 0.70710678f, k_Tol);
    const Vector3d turned = quarterZ.rotate(Vector3d(1, 0, 0));
    EXPECT_NEAR(turned.x, 0, k_Tol);
    EXPECT_NEAR(turned.y, 1, k_Tol);
    EXPECT_NEAR(turned.z, 0, k_Tol);
    EXPECT_NEAR(quarterZ.Module(), 1, k_Tol);

    // A turn of 0.5 about one axis reads back through the matching angle.
    const float s = std::sin(0.25f), c = std::cos(0.25f);
    // A quaternion stores the sine and cosine of half the angle, so 0.25 goes in and 0.5 is read
    // back.
    EXPECT_NEAR(Quat(s, 0, 0, c).getPitch(), 0.5f, k_Tol);  // about x
    EXPECT_NEAR(Quat(0, s, 0, c).getRoll(), 0.5f, k_Tol);   // about y
    EXPECT_NEAR(Quat(0, 0, s, c).getYaw(), 0.5f, k_Tol);    // about z
}

TEST(Quat, LerpTakesTheShorterArc) {
    const float h = 0.70710678f;
    const Quat none(0, 0, 0, 1), quarterZ(0, 0, h, h);
    const struct {
        const char* name;
        bool spherical;
        Quat q1, q2;
        float t;
        Quat out;
    } cases[] = {
        {"spherical quarter of a quarter turn", true, none, quarterZ, 0.25f, {0, 0, 0.19509032f, 0.98078528f}},
        {"linear, then made unit", false, none, quarterZ, 0.25f, {0, 0, 0.18736555f, 0.98229026f}},
        {"the other sign of q2 is the same turn", true, none, {0, 0, -h, -h}, 0.25f, {0, 0, 0.19509032f, 0.98078528f}},
        {"q2 = −q1 gives q1", true, quarterZ, {0, 0, -h, -h}, 0.6f, quarterZ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quat out;
        // A quarter of 90° is 22.5°, and sin(11.25°) = 0.19509. The linear blend gives z = 0.17678
        // and w = 0.92678, which divided by their length 0.94349 make 0.18737 and 0.98229. When
        // the dot product of the inputs is negative, the far sign of q2 has to be flipped, or the
        // result would go the long way round. In the last case flipping makes both ends equal,
        // where the sine in the spherical formula's divisor is 0.
        Quat::Lerp(c.spherical, c.q1, c.q2, c.t, out);
        ExpectQuatNear(out, c.out.x, c.out.y, c.out.z, c.out.w, 1e-6f);
    }
}
