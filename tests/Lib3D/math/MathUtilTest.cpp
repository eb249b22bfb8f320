// The degree helpers and the heading and pitch of directions.
#include <gtest/gtest.h>

#include <cmath>

#include "Lib3D/math/MathUtil.h"

namespace {

constexpr float k_Pi = 3.14159265f;

}  // namespace

TEST(MathUtil, NormAngleFoldsByWholeTurns) {
    const struct {
        float in, out;
    } cases[] = {
        {540, 180}, {-190, 170}, {180, 180}, {-180, -180},
        {725, 5},   {-725, -5},  {0, 0},     {1e9f, -80},  // 999999720 is 2777777 turns; 280 more is −80
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MathUtil::NormAngleDEG(c.in), c.out) << c.in;
    }
    EXPECT_TRUE(std::isnan(MathUtil::NormAngleDEG(INFINITY)));  // answers instead of turning forever
    EXPECT_FLOAT_EQ(MathUtil::AddAngleDEG(170, 20), -170);
}

TEST(MathUtil, AngleDiffInDegrees) {
    const struct {
        float y, x, a, out;
    } cases[] = {
        {0, 1, 0, 90},      {1, 0, 0, -180},  // 57.29578 is a hair above 180/π: 180.0000008 exceeds 180 and folds
        {1, 0, 1e-5f, 180},                   // just below 180 stays
        {0, -1, 0, -90},                      // 270 → −90
        {0, 1, -300, 30},                     // 390 → 30
        {0, 1, 400, -310},                    // below −180 stays
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathUtil::AngleDiffInDegrees(c.y, c.x, c.a), c.out, 1e-4f) << c.y << ", " << c.x << ", " << c.a;
    }
}

TEST(MathUtil, YawAndPitchOfDirections) {
    const Vector3d from(5, 5, 5);
    const struct {
        Vector3d to;
        float yaw;
    } headings[] = {
        {{5, 4, 5}, 0},          // toward −y
        {{6, 5, 5}, k_Pi / 2},   // +x
        {{4, 5, 5}, -k_Pi / 2},  // −x
        {{5, 6, 9}, -k_Pi},      // +y, whatever the height
    };
    for (const auto& h : headings) {
        EXPECT_NEAR(MathUtil::YawAngle(from, h.to), h.yaw, 1e-5f) << h.to.x << ", " << h.to.y;
    }

    const struct {
        Vector3d v;
        float pitch;
    } pitches[] = {
        {{1, 0, 1}, k_Pi / 4},   {{0, 1, -1}, -k_Pi / 4},
        {{3, 4, 0}, 0},          {{0, 0, 2}, k_Pi / 2},  // straight up: no horizontal part at all
        {{0, 0, -2}, -k_Pi / 2},
    };
    for (const auto& p : pitches) {
        EXPECT_NEAR(MathUtil::PitchAngle(p.v), p.pitch, 1e-5f) << p.v.x << ", " << p.v.y << ", " << p.v.z;
    }
    EXPECT_NEAR(MathUtil::PitchAngle(Vector3d(1, 1, 1), Vector3d(2, 1, 2)), k_Pi / 4, 1e-5f);
}
