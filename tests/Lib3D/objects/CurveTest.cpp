// Animation curves and channels: records laid out by hand, curve values worked out by hand, the quaternion maps,
// the cross-fade evaluators, the shared value offsets and every refusal of a bad record.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/objects/AnimationRecord.h"
#include "Lib3D/objects/Channel.h"
#include "Lib3D/objects/Curve.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"

namespace {

class Curves : public ::testing::Test {
protected:
    int Load(gxAnimation& a, const std::vector<uint8_t>& bytes, ChannelOffsets* offsets) {
        folder.Write("anim.bin", bytes);
        std::unique_ptr<LZMAFile> in(LZMAFile::Open("anim.bin"));
        return in ? a.load(in.get(), offsets) : -999;
    }
    TestAppFolder folder;
};

// A cubic over clamped knots is a Bézier curve: (1−t)³P0 + 3t(1−t)²P1 + 3t²(1−t)P2 + t³P3.
const ChannelSpec k_Cubic{CURVE_BSPLINE, 3, 1, 4, {0, 0, 0, 0, 1, 1, 1, 1, 0, 8, 16, 64}};
// A quadratic with an inner knot at 0.5: at t = 0.25 the bases are 0.25, 0.625, 0.125 (worked by Cox-de Boor).
const ChannelSpec k_Quadratic{CURVE_BSPLINE, 2, 1, 4, {0, 0, 0, 0.5f, 1, 1, 1, 0, 8, 16, 32}};

TEST_F(Curves, BSplineValuesAtFourTimesAndTheSpanSearch) {
    gxAnimation a;
    ChannelOffsets offsets;
    ASSERT_EQ(Load(a, Record(30, {k_Cubic, k_Quadratic}), &offsets), 2);
    EXPECT_EQ(a.FrameCount(), 30);
    const struct {
        int channel;
        float t;
        float value;
    } cases[] = {
        {0, 0.0f, 0.0f},     // the first control point
        {0, 0.25f, 6.625f},  // 3·0.25·0.5625·8 + 3·0.0625·0.75·16 + 0.015625·64
        {0, 0.5f, 17.0f},    // (0 + 3·8 + 3·16 + 64) / 8
        {0, 1.0f, 64.0f},    // t ≥ u[n]: the last
        {1, 0.25f, 7.0f},    // 0.625·8 + 0.125·16
        {1, 0.75f, 19.0f},   // span 3, the mirror bases 0.125, 0.625, 0.25: 1 + 10 + 8
    };
    for (const auto& c : cases) {
        float v = -1.0f;
        a.eval(c.channel, c.t, &v);
        EXPECT_NEAR(v, c.value, 1e-5f) << "channel " << c.channel << " t " << c.t;
    }
    const auto* quad = static_cast<const gxBSpline*>(a.Curve(1));
    int first = -1;
    int last = -1;
    quad->getIndices(0.5f, first, last);  // u[3] = 0.5 ≤ t moves the span up
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    quad->getIndices(-2.0f, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(offsets.Total(), 2);
}

TEST_F(Curves, QuaternionHelpersByHand) {
    // qMap of (1, 0, 0, 1): s = 1, k = 1/2 → (1, 0, 0, 0), then the fast normalise of a unit vector:
    // f = 1.0214351 + (1 − 0.959066)·(−0.5325156) = 0.99963737.
    float q[4] = {1, 0, 0, 1};
    qMap(q);
    EXPECT_NEAR(q[0], 0.99963737f, 1e-6f);
    EXPECT_FLOAT_EQ(q[3], 0.0f);
    // (0, 0, 0, 2): s = 0, k = 1/4, w = −4/4 = −1: the identity rotation, negated.
    float identity[4] = {0, 0, 0, 2};
    qMap(identity);
    EXPECT_NEAR(identity[3], -0.99963737f, 1e-6f);
    float zero[4] = {0, 0, 0, 0};  // no direction at all gives the identity, not NaNs
    qMap(zero);
    EXPECT_EQ(zero[3], 1.0f);

    // i ⊗ j = k; conjugate(i) ⊗ i = 1.
    const float i[4] = {1, 0, 0, 0};
    const float j[4] = {0, 1, 0, 0};
    float out[4];
    qMulAB(out, i, j);
    EXPECT_EQ((std::array<float, 4>{out[0], out[1], out[2], out[3]}), (std::array<float, 4>{0, 0, 1, 0}));
    qMulInvAB(out, i, i);
    EXPECT_EQ(out[3], 1.0f);

    // Fast normalisation: within 0.1 % of unit length at length 1, pulled towards it further away.
    const float h = std::sqrt(0.5f);
    float unit[4] = {h, 0, 0, h};
    qFastNormalize(unit);
    EXPECT_NEAR(std::hypot(unit[0], unit[3]), 1.0f, 0.001f);
    // Further away the fit is squared, and below s = 0.30174562 cubed (the fit's cube, not its square's):
    // s = 0.5: fit = 1.0214351 + (0.5 − 0.959066)·(−0.5325156) = 1.26589491, squared 1.60248991;
    // s = 0.18: fit = 1.43629990, cubed 2.96302550.
    const struct {
        float component;
        float scaled;
    } farther[] = {{0.5f, 0.80124496f}, {0.3f, 0.88890765f}};
    for (const auto& c : farther) {
        float v[4] = {c.component, 0, 0, c.component};
        qFastNormalize(v);
        EXPECT_NEAR(v[0], c.scaled, 1e-5f) << c.component;
        EXPECT_NEAR(v[3], c.scaled, 1e-5f) << c.component;
    }

    // log then exp gives the quaternion back: a half turn about z is (0, 0, 1, 0), its log (0, 0, π/2, 0).
    float z[4] = {0, 0, 1, 0};
    qLog(z);
    EXPECT_NEAR(z[2], 1.5707964f, 1e-6f);
    EXPECT_NEAR(z[3], 0.0f, 1e-6f);
    qExp(z);
    EXPECT_NEAR(z[2], 1.0f, 1e-6f);
    EXPECT_NEAR(z[3], 0.0f, 1e-6f);
}

TEST_F(Curves, QuaternionCurvesAndConstants) {
    const float h = std::sqrt(0.5f);
    // Linear exponential spline from the identity to a quarter turn about z: halfway is an eighth turn.
    const ChannelSpec exp{CURVE_BSPLINE_EXP_QUAT, 1, 4, 2, {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, h, h}};
    // Two equal control points: the log of the identity, no NaN.
    const ChannelSpec still{CURVE_BSPLINE_EXP_QUAT, 1, 4, 2, {0, 0, 1, 1, 0, 0, h, h, 0, 0, h, h}};
    // Offset curve: conjugate(offset) ⊗ qMap(control), the control (0, 0, 0, 1) maps to w = −1.
    const ChannelSpec offset{CURVE_BSPLINE_QUAT_OFFSET, 0, 4, 1, {0, 1, 0, 0, 0, 1, 0, 1, 0, 0}};
    const ChannelSpec constant{CURVE_CONST, 0, 3, 0, {1, 2, 3}};
    gxAnimation a;
    ChannelOffsets offsets;
    ASSERT_EQ(Load(a, Record(10, {exp, still, offset, constant}), &offsets), 4);
    float q[4];
    a.eval(0, 0.5f, q);
    const float s = std::sin(0.3926991f);  // π/8
    EXPECT_NEAR(q[2], s, 1e-5f);
    EXPECT_NEAR(q[3], std::cos(0.3926991f), 1e-5f);
    a.eval(1, 0.3f, q);
    for (float v : q) EXPECT_FALSE(std::isnan(v));
    EXPECT_NEAR(q[2], h, 1e-5f);
    a.eval(2, 0.7f, q);  // conj(0,1,0,0) ⊗ (0,0,0,−1·0.9996) = (0, 0.9996, 0, 0)
    EXPECT_NEAR(q[1], 0.99963737f, 1e-6f);
    EXPECT_NEAR(q[3], 0.0f, 1e-6f);
    for (float t : {0.0f, 0.4f, 1.0f}) {
        float v[3] = {};
        a.eval(3, t, v);
        EXPECT_EQ((std::array<float, 3>{v[0], v[1], v[2]}), (std::array<float, 3>{1, 2, 3}));
    }
    EXPECT_EQ(offsets.Total(), 4 + 4 + 4 + 3);
    EXPECT_EQ(offsets.Offset(3), 12);
}

TEST_F(Curves, CrossFadeBlendsWithSavedValuesAlongTheShortArc) {
    const ChannelSpec position{CURVE_CONST, 0, 3, 0, {10, 20, 30}};
    const ChannelSpec rotation{CURVE_CONST, 0, 4, 0, {0, 0, 0, -1}};  // the identity, negated
    gxAnimation a;
    ChannelOffsets offsets;
    ASSERT_EQ(Load(a, Record(10, {position, rotation}), &offsets), 2);
    float saved[7] = {0, 0, 0, 0, 0, 0, 1};
    a.setPrevValues(saved, 0.25f);
    EXPECT_TRUE(a.IsBlending());
    float p[3];
    a.evalSimple(0, 0.0f, p);
    EXPECT_EQ((std::array<float, 3>{p[0], p[1], p[2]}), (std::array<float, 3>{2.5f, 5, 7.5f}));
    float q[4];
    a.evalQuat(1, 0.0f, q);  // flipped to (0, 0, 0, 1) first: stays the identity instead of passing through 0
    EXPECT_NEAR(q[3], 1.0f, 0.001f);
    a.setPrevValues(saved, 1.0f);
    EXPECT_FALSE(a.IsBlending());
    a.evalQuat(1, 0.0f, q);
    EXPECT_EQ(q[3], -1.0f);
}

TEST_F(Curves, AnimationsShareOneOffsetTableSizedByTheLongest) {
    const ChannelSpec v3{CURVE_CONST, 0, 3, 0, {1, 2, 3}};
    const ChannelSpec v1{CURVE_CONST, 0, 1, 0, {4}};
    ChannelOffsets offsets;
    gxAnimation shortOne;
    gxAnimation longOne;
    gxAnimation changed;
    ASSERT_EQ(Load(shortOne, Record(5, {v3}), &offsets), 1);
    ASSERT_EQ(Load(longOne, Record(5, {v3, v1, v3}), &offsets), 3);
    EXPECT_EQ(offsets.ChannelCount(), 3);
    EXPECT_EQ(offsets.Total(), 7);
    EXPECT_EQ(Load(changed, Record(5, {v1}), &offsets), k_AnimErrSharedDimension);
    EXPECT_EQ(offsets.Total(), 7);
}

TEST_F(Curves, BadRecordsAreRefusedWithTheirCode) {
    const ChannelSpec ok{CURVE_CONST, 0, 1, 0, {1}};
    auto with = [](ChannelSpec c, auto change) {
        change(c);
        return c;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"no frames", Record(0, {ok}), k_AnimErrFrameCount},
        {"negative frames", Record(-3, {ok}), k_AnimErrFrameCount},
        {"no channels", Record(5, {}), k_AnimErrChannelCount},
        {"type 0", Record(5, {with(ok, [](ChannelSpec& c) { c.type = 0; })}), k_AnimErrCurveType},
        {"type 8", Record(5, {with(ok, [](ChannelSpec& c) { c.type = 8; })}), k_AnimErrCurveType},
        {"degree 4", Record(5, {with(k_Cubic, [](ChannelSpec& c) { c.degree = 4; })}), k_AnimErrDegree},
        {"negative degree", Record(5, {with(k_Cubic, [](ChannelSpec& c) { c.degree = -1; })}), k_AnimErrDegree},
        {"n < p + 1", Record(5, {with(k_Cubic, [](ChannelSpec& c) { c.count = 3; })}), k_AnimErrDegree},
        {"knots decrease", Record(5, {with(k_Cubic, [](ChannelSpec& c) { c.pool[4] = -1; })}), k_AnimErrKnots},
        {"knot not a number", Record(5, {with(k_Cubic, [](ChannelSpec& c) { c.pool[2] = NAN; })}), k_AnimErrKnots},
        {"quaternion of 3",
         Record(5, {with(k_Cubic,
                         [](ChannelSpec& c) {
                             c.type = 3;
                             c.dimension = 3;
                         })}),
         k_AnimErrDimension},
        {"dimension 5", Record(5, {with(ok, [](ChannelSpec& c) { c.dimension = 5; })}), k_AnimErrDimension},
        {"dimension 0", Record(5, {with(ok, [](ChannelSpec& c) { c.dimension = 0; })}), k_AnimErrDimension},
        {"curve past the pool", Record(5, {with(k_Cubic, [](ChannelSpec& c) { c.pool.pop_back(); })}),
         k_AnimErrPoolSize},
        {"pool past the file", Record(5, {ok}, 1000), k_AnimErrPoolSize},
        {"negative pool", Record(5, {ok}, -5), k_AnimErrPoolSize},
        {"look-at aim = up", Record(5, {ChannelSpec{CURVE_LOOK_AT, 0, 0, 0, {}, {0, 1, 1, 0}}}), k_AnimErrLookAt},
        {"look-at axis 3", Record(5, {ChannelSpec{CURVE_LOOK_AT, 0, 0, 0, {}, {0, 3, 1, 0}}}), k_AnimErrLookAt},
    };
    for (const auto& c : cases) {
        gxAnimation a;
        ChannelOffsets offsets;
        EXPECT_EQ(Load(a, c.bytes, &offsets), c.code) << c.what;
    }
    // Cut short inside the headers.
    std::vector<uint8_t> cut = Record(5, {k_Cubic, k_Quadratic});
    cut.resize(cut.size() - 3);
    gxAnimation a;
    EXPECT_EQ(Load(a, cut, nullptr), k_AnimErrChannelCount);
    // Every shorter record of a constant, a spline, a look-at and a copied rotation fails, wherever it is cut.
    const ChannelSpec look{CURVE_LOOK_AT, 0, 0, 0, {}, {0, 2, 1, 0}};
    const ChannelSpec copy{CURVE_COPY_ROT, 0, 0, 0, {}, {}};
    const std::vector<uint8_t> whole = Record(5, {k_Quadratic, look, ChannelSpec{CURVE_CONST, 0, 2, 0, {1, 2}}, copy});
    for (size_t n = 0; n < whole.size(); ++n) {
        gxAnimation b;
        EXPECT_LT(Load(b, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), nullptr),
                  0)
            << "cut at " << n;
    }
}

TEST_F(Curves, RolesRefuseCurvesTheObjectCannotRead) {
    const ChannelSpec v3{CURVE_CONST, 0, 3, 0, {1, 2, 3}};
    const ChannelSpec v1{CURVE_CONST, 0, 1, 0, {4}};
    const ChannelSpec rot{CURVE_BSPLINE_QUAT, 0, 4, 1, {0, 1, 0, 0, 0, 1}};
    const ChannelSpec copy{CURVE_COPY_ROT, 0, 0, 0, {}, {}};
    gxAnimation a;
    ASSERT_EQ(Load(a, Record(5, {v3, rot, v3, copy, v3, v1}), nullptr), 6);
    const std::vector<eChannelRole> pivots{eChannelRole::Vector3, eChannelRole::Rotation, eChannelRole::Vector3,
                                           eChannelRole::Rotation};
    EXPECT_EQ(a.CheckRoles(pivots, 4), 0);
    EXPECT_EQ(a.CheckRoles(pivots, 5), k_AnimErrTooFewChannels);  // no room for the sphere's radius
    const std::vector<eChannelRole> swapped{eChannelRole::Rotation, eChannelRole::Vector3};
    EXPECT_EQ(a.CheckRoles(swapped, 4), k_AnimErrRole);
    gxAnimation noSphere;  // the centre is a scalar: refused
    ASSERT_EQ(Load(noSphere, Record(5, {v3, rot, v1, v1}), nullptr), 4);
    EXPECT_EQ(noSphere.CheckRoles(pivots, 2), k_AnimErrRole);
}

TEST_F(Curves, LookAtAimsItsAxisAtTheReference) {
    // Aim z at a camera 10 units along +x, up from the world's y axis.
    const gxLookAtCurve look(k_LookAtUpIsWorldAxis | k_LookAtOrthogonalise, 2, 1, 1);
    CMatrix camera;
    camera.SetTranslation(10, 0, 0);
    CMatrix out;
    look.compute(&camera, &out, Vector3d(0, 0, 0));
    // Column 2 (elements 2, 6, 10) = +x; column 1 = +y; column 0 = y × z = x × ... = (0, 0, −1).
    EXPECT_NEAR(out.m[2], 1.0f, 1e-6f);
    EXPECT_NEAR(out.m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(out.m[8], -1.0f, 1e-6f);
    EXPECT_EQ(out.m[3], 0.0f);
}

}  // namespace
