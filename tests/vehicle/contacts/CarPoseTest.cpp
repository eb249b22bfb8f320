// The drawn pose worked out by hand: a wheel's kick onto the edge strip and its spring, the paired-kick rule, the
// landing bounce, the forced-brake dip, the pose correction and a bike's lean.
#include <gtest/gtest.h>

#include "TestCar.h"
#include "support/ScopedGame.h"

namespace {

using contact_test::RaceTest;

class Pose : public RaceTest {
protected:
    void SetUp() override {
        car.m_pose.prevWheelLane = {3, 3, 3, 3};
        car.m_wheels.lanes = {3, 3, 3, 3};
    }
    float Kick(int i) const { return car.m_anim.suspension[k_SuspensionKick][static_cast<size_t>(i)]; }
    float Offset(int i) const { return car.m_anim.suspension[k_SuspensionOffset][static_cast<size_t>(i)]; }
    CCar car{0};
};

// Level ground, no top speed (g = h = 50): the kick of 5 peaks at 5, smooths to 4.5 and 4.95, the spring follows
// (int(2 × 4.5) × 50 + 50 × 0) / 100 = 4.5, then (9 × 50 + 50 × 4.5) / 100 = 6.75; the kick falls to 30 %.
TEST_F(Pose, AWheelOntoTheEdgeStripKicksItsSpring) {
    car.m_wheels.lanes = {1, 3, 3, 3};
    car.UpdateSuspensions();
    EXPECT_FLOAT_EQ(Kick(0), 1.5f);
    EXPECT_FLOAT_EQ(Offset(0), 4.5f);
    EXPECT_FLOAT_EQ(car.m_pose.kickPeak[0], 5.0f);
    car.UpdateSuspensions();
    EXPECT_FLOAT_EQ(Kick(0), 0.45f);
    EXPECT_FLOAT_EQ(car.m_pose.smoothedKick[0], 4.95f);
    EXPECT_FLOAT_EQ(Offset(0), 6.75f);
    EXPECT_FLOAT_EQ(Offset(1), 0.0f);
}

TEST_F(Pose, EqualDiagonalKicksBecomeTwo) {
    car.m_wheels.lanes = {6, 3, 3, 6};
    car.UpdateSuspensions();
    EXPECT_FLOAT_EQ(Kick(0), 2.0f);
    EXPECT_FLOAT_EQ(Kick(3), 1.5f);
    car.m_stateFlags = CAR_STATE_BIKE;  // a bike has no springs
    car.m_wheels.lanes = {1, 1, 1, 1};
    car.UpdateSuspensions();
    EXPECT_FLOAT_EQ(Kick(1), 0.0f);
}

// From a fall of 2200 or more: strength 100, the first target 40 past the ground pitch, the second 50 the other
// way, then back to the ground pitch and idle.
TEST_F(Pose, ALandingBouncesAroundTheGroundPitch) {
    car.m_jump.takeOffPosition.y = 3000;
    car.m_position.y = 64;
    car.m_anim.states[k_AnimLanding] = 0;
    car.m_anim.landingBrake[k_PitchStep] = k_AnimFreshStart;
    car.UpdateLandAnim(100, 0, 0);
    EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchStrength], 100.0f);
    EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchTarget], 140.0f);
    EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchAnimated], 20.0f);
    int guard = 0;
    while (car.m_anim.states[k_AnimLanding] == 0 && ++guard < 100) car.UpdateLandAnim(100, 0, 0);
    EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchTarget], 50.0f);
    EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchStep], -5.0f);
    while (car.m_anim.states[k_AnimLanding] != k_AnimIdle && ++guard < 200) car.UpdateLandAnim(100, 0, 0);
    EXPECT_EQ(car.m_anim.states[k_AnimLanding], k_AnimIdle);
    EXPECT_NEAR(car.m_anim.landingBrake[k_PitchAnimated], 100.0f, 5.0f);
}

// Without a top speed the speed share is 1: the dip aims 20 + 20 / 100 above the ground pitch for the player's car
// and 40 + 40 / 100 for any other.
TEST_F(Pose, TheForcedBrakeDipsLessForThePlayersCar) {
    for (bool player : {true, false}) {
        g_carRace.playerCar = player ? &car : nullptr;
        car.m_anim.states[k_AnimForcedBrake] = 0;
        car.m_anim.landingBrake[k_PitchStep] = k_AnimFreshStart;
        car.UpdateForcedBrakeAnim(10, 0, 0);
        EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchTarget], player ? 30.2f : 50.4f);
        EXPECT_FLOAT_EQ(car.m_anim.landingBrake[k_PitchAnimated], player ? 16.06f : 22.12f);  // 3 tenths of the way
    }
}

// Acceleration pitch 100 with the pitch value 3500: pitch 100, scaled by 70 / 50; a side velocity of 64 keeps half.
TEST_F(Pose, ThePoseCorrectionPitchesWithAccelerationAndDrift) {
    car.m_camera.views[2] = 3500;
    car.m_camera.views[3] = 2048;
    car.m_accelPitch = 100;
    car.m_rotation.y = 500;
    int pitch = 0, yaw = 0, roll = 0, extra = 7;
    Vector4s offset;
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(pitch, 140);
    EXPECT_EQ(yaw, 500);
    EXPECT_EQ(roll, 0);
    EXPECT_EQ(extra, 0);
    car.m_drift.sideVelocity = 64;
    car.m_drift.sideDisplacement = 16;  // 16 or less: no drift roll
    car.m_yawDelta = 10;
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(pitch, 70);
    EXPECT_EQ(yaw, 500 - 32);
    EXPECT_EQ(roll, 0);
    car.m_drift.sideDisplacement = 64;  // roll = 2048 × (−20 / 4) / 2048 = −5, × 70 / 50 = −7
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(roll, -7);
    car.m_stateFlags = CAR_STATE_AIRBORNE;
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(roll, 0);
}

// The last scaling takes the game's two pose scales (70 and 70 when the game starts): 35 halves the pitch of 100,
// 100 doubles the drift roll of −5.
TEST_F(Pose, ThePoseCorrectionTakesTheGamesScales) {
    ScopedGame game;
    game->m_ai.carConstants = {35, 100, 90, 60, 55};
    car.m_camera.views[2] = 3500;
    car.m_camera.views[3] = 2048;
    car.m_accelPitch = 100;
    car.m_drift.sideDisplacement = 64;
    car.m_yawDelta = 10;
    int pitch = 0, yaw = 0, roll = 0, extra = 0;
    Vector4s offset;
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(pitch, 70);
    EXPECT_EQ(roll, -10);
}

TEST_F(Pose, ABikeLeansWithSpeedAndNotBelowATopSpeedOfTwo) {
    car.m_stateFlags = CAR_STATE_BIKE;
    car.m_camera.views[3] = 4096;
    car.m_slowSteering = 2048;
    car.m_displaySteering = 2048;  // lean (4096 × 4096 × 7) / 131072 = 896 at full speed
    car.m_maxSpeed = 100;
    car.m_speedMagnitude = 25;  // half of the half top speed
    car.m_position.y = car.m_groundY = 64;
    int pitch = 0, yaw = 0, roll = 0, extra = 0;
    Vector4s offset;
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(car.m_bikeLean, 448);
    EXPECT_EQ(roll, 448 * 70 / 50);
    car.m_maxSpeed = 1;
    car.ComputeDisplayCarAngle(pitch, yaw, roll, offset, extra, false);
    EXPECT_EQ(car.m_bikeLean, 0);
}

TEST_F(Pose, AnAirborneCarIsDrawnWithItsFlightPitch) {
    car.m_stateFlags = CAR_STATE_AIRBORNE;
    car.m_jump.flightPitchCopy = -120;
    car.m_jump.takeOffRoll = 15;
    int p = 0, r = 0, t = 9, gp = 0, gr = 0, gt = 9;
    car.ComputeCarRotation(p, r, t, gp, gr, gt);
    EXPECT_EQ(p, -120);
    EXPECT_EQ(r, 15);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(gp, -120);
    EXPECT_FLOAT_EQ(car.m_anim.rotationFilter[0], -120.0f);
    EXPECT_FLOAT_EQ(car.m_anim.rotationFilter[3], 0.0f);
}

}  // namespace
