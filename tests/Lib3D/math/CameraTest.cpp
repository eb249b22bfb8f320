// The view camera: gliding parameters, the view matrix from a look-at, and the free moves.
#include <gtest/gtest.h>

#include <vector>

#include "Lib3D/render/Camera.h"
#include "MatrixExpect.h"

TEST(Camera, ParameterJumpsOrGlides) {
    const struct {
        const char* name;
        float value;
        int mode, speed;
        std::vector<float> values;  // after each update; the last update answers 0, the others 1
    } cases[] = {
        {"1024 / 256 = 4 steps", 100, k_IParamGlide, 256, {25, 50, 75, 100}},
        {"speed 0: 16 steps",
         100,
         k_IParamGlide,
         0,
         {6.25f, 12.5f, 18.75f, 25, 31.25f, 37.5f, 43.75f, 50, 56.25f, 62.5f, 68.75f, 75, 81.25f, 87.5f, 93.75f, 100}},
        {"downward", -40, k_IParamGlide, 512, {-20, -40}},
        {"speed 1024: one step", 100, k_IParamGlide, 1024, {100}},
        {"above 1024: one step, not a division by zero", 100, k_IParamGlide, 4096, {100}},
        {"no distance ends at once", 0, k_IParamGlide, 256, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IPARAM p;
        p.set(c.value, c.mode, c.speed);
        EXPECT_EQ(p.m_fValue, 0.0f);
        EXPECT_EQ(p.m_bActive, 1);
        for (size_t i = 0; i < c.values.size(); ++i) {
            const float before = p.m_fValue;
            EXPECT_EQ(p.update(), i + 1 < c.values.size() ? 1 : 0) << "update " << i + 1;
            EXPECT_EQ(p.m_fValue, c.values[i]) << "update " << i + 1;
            EXPECT_EQ(p.m_fPrevValue, before);
        }
        EXPECT_EQ(p.update(), 0);  // stays at the target
        EXPECT_EQ(p.m_fValue, c.value);
    }

    IPARAM jump;
    jump.set(10, k_IParamJump, 0);
    EXPECT_EQ(jump.m_fValue, 10.0f);
    EXPECT_EQ(jump.m_fPrevValue, 0.0f);
    EXPECT_EQ(jump.m_bActive, 0);
    EXPECT_EQ(jump.update(), 0);
    EXPECT_EQ(jump.m_fPrevValue, 0.0f);  // a jump's update changes nothing, not even the previous value
}

TEST(Camera, LookAtBuildsTheViewAndItsInverse) {
    CCamera cam;
    cam.setPos(0, -10, 0, k_IParamJump, 0);
    cam.LookAt(0, 0, 0);
    cam.update();
    EXPECT_EQ(cam.m_bMoving, 0);
    // Looking along world +y with z up (worked out for LookAtForCamera by hand).
    ExpectMatrixNear(cam.m_viewMtx,
                     {1, 0, 0, 0,     //
                      0, 0, 1, 0,     //
                      0, -1, 0, -10,  //
                      0, 0, 0, 1},
                     1e-6f);
    const float origin[3] = {0, 0, 0}, ahead[3] = {0, 0, -10};
    float p[3] = {};
    cam.m_worldMtx.TransformVector(p, origin);
    ExpectPointNear(p, 0, -10, 0, 1e-5f);
    cam.m_worldMtx.TransformVector(p, ahead);
    ExpectPointNear(p, 0, 0, 0, 1e-5f);

    // Up given explicitly is normalised in place and not kept.
    Vector3d up(0, 0, 5);
    const Vector3d target(0, 0, 0);
    cam.LookAt(target, up);
    EXPECT_FLOAT_EQ(up.z, 1);
    EXPECT_EQ(cam.m_up, Vector3d(0, 0, 1));
    EXPECT_EQ(cam.m_target, target);
}

TEST(Camera, GlidingEyeMovesTheViewEachStep) {
    CCamera cam;
    cam.setPos(0, -10, 0, k_IParamJump, 0);
    cam.LookAt(0, 0, 0);
    cam.setY(-20, k_IParamGlide, 512);  // two steps of −5
    cam.update();
    EXPECT_EQ(cam.m_bMoving, 1);
    EXPECT_NEAR(cam.m_viewMtx.m[11], -15, 1e-5f);
    cam.update();
    EXPECT_EQ(cam.m_bMoving, 0);
    EXPECT_NEAR(cam.m_viewMtx.m[11], -20, 1e-5f);
}

TEST(Camera, FreeMovesShiftEyeAndTarget) {
    CCamera cam;
    cam.setPos(0, -10, 0, k_IParamJump, 0);
    cam.LookAt(0, 0, 0);
    cam.MoveFrontBack(4);
    EXPECT_EQ(cam.GetPos(), Vector3d(0, -6, 0));
    EXPECT_EQ(cam.m_target, Vector3d(0, 4, 0));

    cam.Strafecamera(2);  // along view × up = +x
    EXPECT_EQ(cam.GetPos(), Vector3d(2, -6, 0));

    cam.TurnLeftRight(1.57079633f);  // the view direction (0, 10, 0) turns to (−10, 0, 0)
    EXPECT_NEAR(cam.m_target.x, -8, 1e-5f);
    EXPECT_NEAR(cam.m_target.y, -6, 1e-5f);
    EXPECT_NEAR(cam.m_target.z, 0, 1e-5f);
}
