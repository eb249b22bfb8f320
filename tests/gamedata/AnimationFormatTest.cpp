// The animation writer: the record's head pinned by hand, every curve kind read back by the game's loader and
// evaluated at hand-worked times, the rotation helpers, and the records it refuses to write.
#include <gtest/gtest.h>

#include <cmath>

#include "Lib3D/objects/Channel.h"
#include "RecordFile.h"
#include "formats/AnimationWriter.h"

namespace {

constexpr float k_Pi = 3.14159265f;

// Loads an encoded record with the game's own reader; the channel count or its code.
int Load(gxAnimation& a, const Bytes& bytes) {
    RecordFile file(bytes);
    return file.File() != nullptr ? a.load(file.File(), nullptr) : -999;
}

}  // namespace

TEST(AnimationWriter, HeadLaidOutByHand) {
    AnimationRecord rec;
    rec.frames = 30;
    rec.channels = {ConstChannel({2.0f}), CopyRotationChannel()};
    Bytes out;
    ASSERT_TRUE(EncodeAnimation(rec, out));
    // frames 30, one pool float (2.0 = 0x40000000), two channels of types 1 and 6, then the constant's header:
    // degree 0, dimension 1, no control count; the copied rotation has none.
    EXPECT_EQ(out, (Bytes{30, 0, 1, 0, 0, 0, 0, 0, 0, 0x40, 2, 0, 1, 6, 0, 1, 0, 0}));
}

TEST(AnimationWriter, EveryCurveKindReadsBackAtHandWorkedTimes) {
    const auto turn = [](float deg) { return MappedQuatControl(0, 0, 1, deg * k_Pi / 180.0f); };
    const auto q0 = turn(0);
    const auto q1 = turn(180);
    const auto e0 = AxisAngleQuat(0, 0, 1, 0);
    const auto e1 = AxisAngleQuat(0, 0, 1, k_Pi / 2);
    AnimationRecord rec;
    rec.frames = 60;
    rec.channels = {
        ConstChannel({1, 2, 3}),
        SplineChannel(ANIM_CURVE_BSPLINE, 3, 1, {0, 8, 16, 64}),  // a Bézier cubic over clamped knots
        SplineChannel(ANIM_CURVE_QUAT, 1, 4, {q0[0], q0[1], q0[2], q0[3], q1[0], q1[1], q1[2], q1[3]}),
        SplineChannel(ANIM_CURVE_EXP_QUAT, 1, 4, {e0[0], e0[1], e0[2], e0[3], e1[0], e1[1], e1[2], e1[3]}),
        LookAtChannel(1, 0, 2, 2),
        SplineChannel(ANIM_CURVE_BSPLINE, 2, 2, {0, 0, 4, 4, 8, 0, 12, 12}),  // an inner knot at 0.5
    };
    Bytes bytes;
    ASSERT_TRUE(EncodeAnimation(rec, bytes));
    gxAnimation a;
    ASSERT_EQ(Load(a, bytes), 6);
    EXPECT_EQ(a.FrameCount(), 60);

    float v[4] = {};
    a.eval(0, 0.7f, v);
    EXPECT_EQ(v[2], 3.0f);
    a.eval(1, 0.5f, v);
    EXPECT_NEAR(v[0], 17.0f, 1e-5f);  // (0 + 3·8 + 3·16 + 64) / 8
    a.eval(1, 1.0f, v);
    EXPECT_NEAR(v[0], 64.0f, 1e-5f);

    // The mapped end point is the half turn about z: (0, 0, ±1, 0).
    a.eval(2, 1.0f, v);
    EXPECT_NEAR(std::fabs(v[2]), 1.0f, 1e-3f);
    EXPECT_NEAR(v[3], 0.0f, 1e-3f);
    // Halfway along the exponential form between no turn and a quarter turn: the eighth turn.
    a.eval(3, 0.5f, v);
    EXPECT_NEAR(v[2], std::sin(k_Pi / 8), 1e-5f);
    EXPECT_NEAR(v[3], std::cos(k_Pi / 8), 1e-5f);
    EXPECT_EQ(a.CurveType(4), CURVE_LOOK_AT);
    EXPECT_EQ(a.Dimension(4), 0);
    // Quadratic over knots 0 0 0 0.5 1 1 1 at t = 0.25: bases 0.25, 0.625, 0.125 of (0, 0), (4, 4), (8, 0).
    a.eval(5, 0.25f, v);
    EXPECT_NEAR(v[0], 3.5f, 1e-5f);
    EXPECT_NEAR(v[1], 2.5f, 1e-5f);
}

TEST(AnimationWriter, RefusesWhatTheGameRefuses) {
    const auto spline = SplineChannel(ANIM_CURVE_BSPLINE, 1, 1, {0, 1});
    CurveChannel decreasing = spline;
    decreasing.knots = {0, 1, 0.5f, 1};
    CurveChannel deep = spline;
    deep.degree = 4;
    CurveChannel rotation3 = SplineChannel(ANIM_CURVE_EXP_QUAT, 1, 3, {0, 0, 0, 1, 1, 1});
    const struct {
        const char* what;
        AnimationRecord rec;
    } cases[] = {
        {"no frame", {0, {ConstChannel({1})}}},
        {"no channel", {10, {}}},
        {"five values", {10, {ConstChannel({1, 2, 3, 4, 5})}}},
        {"decreasing knots", {10, {decreasing}}},
        {"degree 4 over two points", {10, {deep}}},
        {"a rotation of three values", {10, {rotation3}}},
    };
    for (const auto& c : cases) {
        Bytes out;
        EXPECT_FALSE(EncodeAnimation(c.rec, out)) << c.what;
    }
}
