// The race camera's arithmetic on hand-worked values: the view blend, the chase smoothing, the view keys, the
// scripted movement ramps and the fixed point's walk along a road too short to leave.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "profile/CGameSettings.h"
#include "scene/GameCamera.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/RoadMap.h"

namespace {

void ExpectAt(const Vector4s& v, int x, int y, int z, const char* what) {
    EXPECT_EQ(v.x, x) << what;
    EXPECT_EQ(v.y, y) << what;
    EXPECT_EQ(v.z, z) << what;
}

}  // namespace

class GameCameraTest : public ::testing::Test {
protected:
    ScopedGame m_game;
    CGameCamera m_camera;
};

// The camera looks the way the car faces: at yaw 512 along −x (road heading 1536), at 1536 along +x.
TEST_F(GameCameraTest, TheYawDirectionIsTheCarsForward) {
    ExpectAt(CameraYawDirection(512), -4096, 0, 0, "yaw 512");
    ExpectAt(CameraYawDirection(1536), 4095, 0, 0, "yaw 1536");
    CCar car(0);
    for (int32_t yaw : {0, 300, 512, 1024, 1700}) {
        car.m_rotation = Vector4s(0, yaw, 0);
        car.UpdateDirectionVector();
        EXPECT_EQ(CameraYawDirection(yaw), car.m_forward) << yaw;
    }
}

// A blend starts from where the output stood relative to its target and closes on the camera in ten frames.
TEST_F(GameCameraTest, ViewBlendClosesOnTheCameraInTenFrames) {
    m_camera.m_cameraPos = Vector4s(1000, 0, 0);
    m_camera.m_outputPos = Vector4s(500, 100, -300);
    m_camera.m_outputTarget = Vector4s(0, 0, -200);  // the offset kept: (500, 100, −100)
    m_camera.m_blendCounter = k_CameraBlendFrames;
    const Vector4s car(0, 0, 0);

    m_camera.UpdateBlend(car);  // 10/10 of the way back: the old offset around the car
    ExpectAt(m_camera.m_outputPos, 500, 100, -100, "frame 10");
    m_camera.UpdateBlend(car);  // 1000 + 9 × (500 − 1000) / 10, 9 × 100 / 10, 9 × −100 / 10
    ExpectAt(m_camera.m_outputPos, 550, 90, -90, "frame 9");
    for (int i = 0; i < 8; ++i) m_camera.UpdateBlend(car);  // counters 8 down to 1
    ExpectAt(m_camera.m_outputPos, 950, 10, -10, "frame 1");
    EXPECT_EQ(m_camera.m_blendCounter, 0);
    m_camera.UpdateBlend(car);
    ExpectAt(m_camera.m_outputPos, 1000, 0, 0, "after the blend");
    EXPECT_EQ(m_camera.m_blendCounter, -1);
    ExpectAt(m_camera.m_outputTarget, 0, 0, 0, "the target is the car");
}

TEST_F(GameCameraTest, HoldFramesFollowTheCameraWhileTheBlendRunsDown) {
    m_camera.m_cameraPos = Vector4s(200, 40, 0);
    m_camera.m_outputPos = Vector4s(-600, 0, 0);
    m_camera.m_blendCounter = k_CameraBlendFrames;
    m_camera.m_holdCounter = 2;
    m_camera.UpdateBlend(Vector4s());
    m_camera.UpdateBlend(Vector4s());
    ExpectAt(m_camera.m_outputPos, 200, 40, 0, "held");
    EXPECT_EQ(m_camera.m_holdCounter, 0);
    m_camera.UpdateBlend(Vector4s());  // counter 8: 200 + 8 × (−600 − 200) / 10, 40 + 8 × −40 / 10
    ExpectAt(m_camera.m_outputPos, -440, 8, 0, "blending again");
}

// Angles are smoothed 7:1 across the wrap of a turn, the distance 15:1; a new view takes its values as they are.
TEST_F(GameCameraTest, ChaseValuesAreSmoothedAgainstTheLastFrame) {
    m_camera.m_view = CAMERA_VIEW_CHASE_1;
    m_camera.m_smoothedView = CAMERA_VIEW_CHASE_1;
    m_camera.m_smoothedPrevious = {0, 2040, 0, 300, 0};
    m_camera.m_smoothed = {16, 8, 0, 460, 0};
    m_camera.SmoothChase();
    EXPECT_EQ(m_camera.m_smoothed[0], 2);    // (7 × 0 + 16) / 8
    EXPECT_EQ(m_camera.m_smoothed[1], -6);   // 2040 is −8 beside 8: (7 × −8 + 8) / 8
    EXPECT_EQ(m_camera.m_smoothed[3], 310);  // (15 × 300 + 460) / 16

    m_camera.m_smoothedView = CAMERA_VIEW_CHASE_2;
    m_camera.m_smoothed = {16, 8, 0, 460, 0};
    m_camera.SmoothChase();
    EXPECT_EQ(m_camera.m_smoothed[1], 8);
    EXPECT_EQ(m_camera.m_smoothed[3], 460);
}

// Chase placement of a car standing still on level ground, facing −x: each chase view stands behind the car by
// its distance plus the car's distance addition, above it by its height plus the chase height addition, and looks
// the configured advance ahead; the cool view has no distance or height of its own.
TEST_F(GameCameraTest, ChaseViewsStandBehindAndAboveTheCarAndLookAhead) {
    CCar car(0);
    car.m_position = Vector4s(1000, 64, 2000);
    car.m_rotation = Vector4s(0, 512, 0);
    car.m_camera.placement[0] = 400;  // view 5 distance, height
    car.m_camera.placement[1] = 150;
    car.m_camera.placement[2] = 700;  // view 6 distance, height
    car.m_camera.placement[3] = 260;
    car.m_camera.placement[4] = 40;  // distance addition
    car.m_camera.placement[6] = 30;  // chase height addition
    const struct {
        int view;
        int x, y, targetX;
    } cases[] = {
        {CAMERA_VIEW_CHASE_1, 1000 + 400 + 40, 64 + 150 + 30, 1000 - 5000},
        {CAMERA_VIEW_CHASE_2, 1000 + 700 + 40, 64 + 260 + 30, 1000 - 5000},
        {CAMERA_VIEW_COOL, 1000 + 40, 64 + 30, 1000},
    };
    for (const auto& c : cases) {
        m_camera.m_view = c.view;
        m_camera.m_previousView = c.view;
        m_camera.m_smoothedView = -1;  // no smoothing against an earlier frame
        m_camera.m_smoothed = {0, 512, 0, 0, 0};
        m_camera.UpdateCamera_Cool(&car, 0, 0, 0, 0, 0);
        ExpectAt(m_camera.m_cameraPos, c.x, c.y, 2000, "position");
        ExpectAt(m_camera.m_target, c.targetX, 64, 2000, "target");
    }
}

TEST_F(GameCameraTest, ViewKeysCycleThePlayersViewsAndWaitForTheBlend) {
    CCar car(0);
    const struct {
        int from;
        int input;
        int to;
    } cases[] = {
        {CAMERA_VIEW_CHASE_2, k_CameraInputNextView, CAMERA_VIEW_INTERIOR},
        {CAMERA_VIEW_INTERIOR, k_CameraInputPreviousView, CAMERA_VIEW_CHASE_2},
        {CAMERA_VIEW_CHASE_1, k_CameraInputNextView, CAMERA_VIEW_CHASE_2},
    };
    for (const auto& c : cases) {
        m_camera.SetView(c.from);
        m_camera.m_blendCounter = -1;
        m_camera.Update(false, nullptr, &car, c.input, 0, 0, 0);
        EXPECT_EQ(m_camera.m_view, c.to) << c.from;
        EXPECT_EQ(carsvc::Profile().m_nCameraView, c.to) << "the profile keeps the choice";
        m_camera.Update(false, nullptr, &car, c.input, 0, 0, 0);  // inside the blend: ignored
        EXPECT_EQ(m_camera.m_view, c.to) << c.from;
    }
}

TEST_F(GameCameraTest, RestoreBaseViewMendsAViewOutsideThePlayersChoice) {
    carsvc::Profile().m_nCameraView = 9;
    m_camera.m_view = CAMERA_VIEW_INTRO;
    m_camera.RestoreBaseView();
    EXPECT_EQ(carsvc::Profile().m_nCameraView, CAMERA_VIEW_CHASE_1);
    EXPECT_EQ(m_camera.m_view, CAMERA_VIEW_CHASE_1);
}

TEST_F(GameCameraTest, MovementRampsStepToTheirTargetsAndZeroFramesJumps) {
    m_camera.SetCameraMovementPY(100, -40, 4, 60);
    EXPECT_FLOAT_EQ(m_camera.m_pitchRamp.step, 25.0f);
    EXPECT_FLOAT_EQ(m_camera.m_distanceRamp.step, -10.0f);
    for (int i = 0; i < 3; ++i) m_camera.UpdateCameraMovement();
    EXPECT_FLOAT_EQ(m_camera.m_pitchRamp.current, 75.0f);
    EXPECT_FLOAT_EQ(m_camera.m_yawRamp.current, -30.0f);
    for (int i = 0; i < 3; ++i) m_camera.UpdateCameraMovement();
    EXPECT_FLOAT_EQ(m_camera.m_pitchRamp.current, 100.0f);  // lands on the target and stays
    EXPECT_FLOAT_EQ(m_camera.m_distanceRamp.current, 60.0f);

    m_camera.SetCameraMovementPY(0, 0, 0, 100);  // at once: the ramps end where they rest
    EXPECT_FALSE(m_camera.m_pitchRamp.Active());
    EXPECT_FALSE(m_camera.m_yawRamp.Active());
    EXPECT_FALSE(m_camera.m_distanceRamp.Active());
    EXPECT_FLOAT_EQ(m_camera.m_distanceRamp.current, 100.0f);
}

TEST_F(GameCameraTest, ShakeRampEndingLowDropsToNothing) {
    m_camera.SetShake(2.0f, 4);  // 0.5 a frame
    EXPECT_FLOAT_EQ(m_camera.m_shakeStep, 0.5f);
    CCar car(0);
    Vector4s angles;
    Vector4s offset;
    for (int i = 0; i < 4; ++i) m_camera.UpdateShake(&car, angles, offset);
    EXPECT_EQ(m_camera.m_shakeAmplitude, 0.0f);
    m_camera.SetShake(8.0f, 1);
    EXPECT_EQ(m_camera.m_shakeAmplitude, 8.0f);
    EXPECT_EQ(m_camera.m_shakeFrames, 0);
}

// The interior view damps the road's slope 15:1 once a logic step; the frames between steps leave it.
TEST_F(GameCameraTest, InteriorSlopeIsDampedOnStepFramesOnly) {
    RoadStruct road;
    road.m_sections.resize(2);
    road.m_totalCount = 2;
    road.m_mainCount = 2;
    road.m_sections[1].pitch = 64;
    CCar car(0);
    car.m_road = &road;
    car.m_section = 1;
    m_camera.SetView(CAMERA_VIEW_INTERIOR);
    m_camera.Update(false, nullptr, &car, k_CameraInputNone, 0, 0, 0);  // entering: the slope as it is
    ASSERT_EQ(m_camera.m_dampedRoadAngle, 64);
    road.m_sections[1].pitch = 256;
    m_camera.Update(true, nullptr, &car, k_CameraInputNone, 0, 0, 0);
    EXPECT_EQ(m_camera.m_dampedRoadAngle, 64);
    m_camera.Update(false, nullptr, &car, k_CameraInputNone, 0, 0, 0);
    EXPECT_EQ(m_camera.m_dampedRoadAngle, 76);  // (256 + 15 × 64) / 16
}

// On a road that is nowhere 3001 units from the car the walk ends after one pass, at the last point it reached.
TEST_F(GameCameraTest, FixedPointWalkEndsOnARoadTooShortToLeave) {
    RoadStruct road;
    road.m_sections.resize(3);
    road.m_totalCount = 3;
    road.m_mainCount = 3;
    for (int s = 0; s < 3; ++s) {
        for (int p = 0; p < k_SectionPoints; ++p) {
            road.m_sections[static_cast<size_t>(s)].points[static_cast<size_t>(p)] = Vector4s(100 * p, 0, 400 * s);
        }
    }
    CCar car(0);
    car.m_road = &road;
    car.m_section = 0;
    m_camera.SetNewFixedPointLocation(&car);
    EXPECT_EQ(m_camera.m_fixedCooldown, 50);
    EXPECT_GE(m_camera.m_fixedReferenceDistance, 200);
    EXPECT_LE(m_camera.m_fixedReferenceDistance, 350);
    EXPECT_GE(m_camera.m_fixedLocation.y, 150);  // above the lane's point
}

class RaceCameraTest : public RaceTest {};

// The player's first nitro level jolts the camera to its intensity (50) and lets it settle over its time (10
// frames); a respawn takes the scripted movement back in a frame and returns to the player's view.
TEST_F(RaceCameraTest, NitroShakesAndRespawnResetsTheRaceCamera) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    CCar* player = scene.GetPlayerCar();
    ASSERT_NE(player, nullptr);
    player->m_nitro = 1000.0f;
    player->m_nitroMaxLevel = 3;
    player->FireNitro();
    ASSERT_EQ(player->m_nitroLevel, 1);
    CGameCamera& camera = *scene.m_pCamera;
    EXPECT_FLOAT_EQ(camera.m_shakeAmplitude, 50.0f);
    EXPECT_EQ(camera.m_shakeFrames, 10);
    EXPECT_FLOAT_EQ(camera.m_shakeStep, -5.0f);

    camera.SetCameraMovementPY(200, 100, 8, 70);
    camera.SetView(CAMERA_VIEW_FIXED_POINT);
    scene.ResetRaceCamera();
    EXPECT_EQ(camera.m_view, carsvc::Profile().m_nCameraView);
    camera.UpdateCameraMovement();  // the ramps back to rest take one frame
    EXPECT_FALSE(camera.m_pitchRamp.Active());
    EXPECT_FALSE(camera.m_yawRamp.Active());
    EXPECT_FLOAT_EQ(camera.m_distanceRamp.current, 100.0f);
}
