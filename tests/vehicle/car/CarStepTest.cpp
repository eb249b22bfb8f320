// The driving step as a whole, on a straight road of the road tests: the order of its sub-steps shows in what one
// step does with the mask (no throttle before the start, the tachometer's lag, brakes at a standstill, flight,
// rolling backwards) and in the yaw it leaves.
#include <gtest/gtest.h>

#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"
#include "vehicle/CarAnim.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadFixture.h"
#include "vehicle/RoadMap.h"
#include "vehicle/car/CarRecordBytes.h"

namespace {

constexpr int k_FacingPlusZ = 1024;  // forward = (sin yaw, 0, −cos yaw)

class CarStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFG::ResetDefaults();
        g_carRace = RaceContext{};
        *CSingleton<CGameSettings>::GetInstance() = CGameSettings{};
        const std::vector<uint8_t> road = road_fixture::Version7(road_fixture::Straight(40));
        ASSERT_EQ(m_map.LoadFromLibrary(road.data(), road.size(), 0), 0);
        Place(m_car, Vector4s(0, 64, 2048), 4);
        m_car.m_stateFlags |= CAR_STATE_LOCAL;
        g_carRace.playerCar = &m_car;
        m_list[0] = &m_car;
        m_cars = CMultiArray<CCar*>(m_list.data(), 1, nullptr, 0);
    }
    void TearDown() override { g_carRace = RaceContext{}; }

    void Place(CCar& car, const Vector4s& at, int section) {
        car.m_road = m_map.GetRoad();
        const Vector4s rotation(0, k_FacingPlusZ, 0);
        CCarSettings s = TestCarSettings();
        s.startSection = section;
        s.startPosition = &at;
        s.startRotation = &rotation;
        const std::vector<uint8_t> bytes = CarRecordBytes{}.Bytes();
        ASSERT_EQ(car.InitCarFromLibrary(bytes.data(), bytes.size(), s, 0, false, false), 0);
        car.m_aiNitroRequest = 0;  // no first-step nitro in these tests
    }

    void Step(int mask) { m_car.UpdateBeforeCollisions(mask, m_map.GetRoad(), m_cars); }

    ScopedGame m_game;
    CMap m_map;
    CCar m_car{0};
    std::array<CCar*, 2> m_list{};
    CMultiArray<CCar*> m_cars;
};

TEST_F(CarStepTest, NoThrottleBeforeTheStart) {
    m_car.m_displayRpm = m_car.m_rpm;
    g_carRace.racePhase = k_RacePhaseStart;
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 0);
    g_carRace.racePhase = k_RacePhaseRacing;
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 163);
    // The race time and the current lap time run from phase 6; the lap ends copy the current lap.
    EXPECT_EQ(m_car.m_clocks.raceTime.m_frames, 1);
    EXPECT_EQ(m_car.m_clocks.currentLap.m_frames, 1);
    EXPECT_EQ(m_car.m_clocks.extra.m_frames, 0);
}

TEST_F(CarStepTest, LaggingTachometerHoldsTheThrottle) {
    m_car.m_rpm = 3000;
    m_car.m_displayRpm = 2400;  // 600 below the engine
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 0);
    EXPECT_EQ(m_car.m_displayRpm, 2550);
    m_car.m_displayRpm = 2600;  // within 500: it follows, 6:10, and the throttle pulls
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 163);
}

TEST_F(CarStepTest, StandingCarNeitherBrakesNorTurns) {
    m_car.m_rotation.y = 5000;  // more than two turns: the step keeps the low 11 bits
    Step(CAR_INPUT_BRAKE | CAR_INPUT_LEFT);
    EXPECT_EQ(m_car.m_brakeIntensity, 0);
    EXPECT_EQ(m_car.m_rotation.y, 5000 & 2047);
    EXPECT_NE(m_car.m_stateFlags & CAR_STATE_BRAKING, 0u);  // the brake lights still show
    EXPECT_EQ(m_car.m_brakeLightFrames, 10);
}

TEST_F(CarStepTest, InTheAirTheBrakeDoesNothingAndTheFlightFactorSteers) {
    CSingleton<CGameSettings>::GetInstance()->m_nControlMode = 2;  // the buttons steer
    m_car.m_stateFlags |= CAR_STATE_AIRBORNE;
    m_car.m_speedMagnitude = 40;
    m_car.m_fSpeed = 40.0f;
    m_car.m_steerRate = 16;
    Step(CAR_INPUT_BRAKE | CAR_INPUT_LEFT);
    EXPECT_EQ(m_car.m_brakeIntensity, 0);
    EXPECT_EQ(m_car.m_stepFlags & k_StepFlagAirborne, k_StepFlagAirborne);
    EXPECT_EQ(m_car.m_steering, 512);  // (0 + 16 × 1024 / 16) / 2
}

TEST_F(CarStepTest, InTheAirTheButtonsSteerByHalfSteps) {
    CSingleton<CGameSettings>::GetInstance()->m_nControlMode = 2;  // the buttons steer, full lock 3072
    m_car.m_steerRate = 4;                                         // r × F / 16 = 256 with the default factor
    // Each press halves the step and adds 256 (left) or takes 256 off (right); letting go centres the wheel.
    const struct {
        int mask;
        int step;
        int steering;
    } sequence[] = {
        {CAR_INPUT_LEFT, 128, 128},
        {CAR_INPUT_LEFT, 192, 320},
        {CAR_INPUT_RIGHT, -32, 288},
        {CAR_INPUT_RIGHT, -144, 144},
        {0, 0, 0},
    };
    for (const auto& s : sequence) {
        m_car.m_steerHoldFrames = 7;
        m_car.UpdateTurningInFlight(s.mask);
        EXPECT_EQ(m_car.m_steerStep, s.step) << s.steering;
        EXPECT_EQ(m_car.m_steering, s.steering);
        EXPECT_EQ(m_car.m_steerHoldFrames, 0);
    }
    // Full lock holds the wheel, and below 120 km/h one short of it.
    m_car.m_steering = 3000;
    m_car.UpdateTurningInFlight(CAR_INPUT_LEFT);
    EXPECT_EQ(m_car.m_steering, 3071);
    m_car.m_steering = -3000;
    m_car.m_steerStep = 0;
    m_car.UpdateTurningInFlight(CAR_INPUT_RIGHT);
    EXPECT_EQ(m_car.m_steering, -3071);
}

TEST_F(CarStepTest, ThrottleWhileRollingBackBrakes) {
    m_car.m_fSpeed = -20.0f;
    m_car.m_speedMagnitude = 20;
    m_car.m_displayRpm = m_car.m_rpm;
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_NE(m_car.m_stateFlags & CAR_STATE_REVERSING, 0u);
    EXPECT_EQ(m_car.m_brakeIntensity, 8);
    EXPECT_EQ(m_car.m_throttleState, -1);
}

TEST_F(CarStepTest, BustedCarStandsUntilItsHoldEnds) {
    m_car.m_stateFlags |= CAR_STATE_BUSTED;
    m_car.m_copStateFrames = 2;
    m_car.m_fSpeed = 50.0f;
    m_car.m_gear = 2;
    m_car.m_gearCursor = 900;
    m_car.m_rotation.y = 100;
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_fSpeed, 0.0f);
    EXPECT_EQ(m_car.m_gear, 1);
    EXPECT_EQ(m_car.m_gearCursor, 0);
    EXPECT_EQ(m_car.m_rotation.y, 100);  // the step ended before the steering
    Step(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_stateFlags & CAR_STATE_BUSTED, 0u);
    EXPECT_EQ(m_car.m_copState, 1);
    EXPECT_EQ(m_car.m_rotation.y, k_FacingPlusZ);  // turned along the road (+z), then stepped on from a stand
}

TEST_F(CarStepTest, AnAiCarHoldsItsCrashClipEndTheLocalCarComesBackAtOnce) {
    const int last = CCarAnim::GetAnim(0)->LastFrame();
    ASSERT_GT(last, 0);
    for (const bool local : {true, false}) {
        CCar car(1);
        Place(car, Vector4s(0, 64, 2048), 4);
        if (local) {
            car.m_stateFlags |= CAR_STATE_LOCAL;
            g_carRace.playerCar = &car;
        }
        car.m_CrashAnimIndex = 0;
        car.m_CrashFrame = 0;
        car.m_clip.clipBase = car.m_position;
        int steps = 0;
        while (car.m_CrashFrame != -1 && steps < 1000) {
            car.UpdateBeforeCollisions(CAR_INPUT_ACCELERATE, m_map.GetRoad(), m_cars);
            ++steps;
        }
        // The clip plays to its last frame; an AI car then waits there until its 220th step on it.
        EXPECT_EQ(steps, local ? last : last + 219) << local;
        EXPECT_EQ(car.m_crashEndFrames, 0) << local;
    }
}

TEST_F(CarStepTest, FullDriftLaneRecordKeepsItsSlots) {
    DriftLaneRecord& lanes = m_car.m_drift.lanes;
    lanes.lastSection = -1;
    m_car.RecordDriftLane();
    ASSERT_EQ(lanes.count, 1);  // the car on the road lies on a segment of its cross-section
    const int32_t segment = lanes.slots[0];
    lanes.count = k_DriftLaneSlots;
    lanes.lastSection = -1;
    lanes.slots[k_DriftLaneSlots - 1] = 77;
    m_car.RecordDriftLane();
    EXPECT_EQ(lanes.count, k_DriftLaneSlots);
    EXPECT_EQ(lanes.slots[k_DriftLaneSlots - 1], 77);
    EXPECT_EQ(lanes.lastSection, m_car.m_section);
    EXPECT_GE(segment, 0);
}

// The wall kick of the after-collision step may leave the steering past full lock (4096 + 409); the next step
// brings it back to the limit before it turns the car, also when the buttons steer the other way from there.
TEST_F(CarStepTest, SteeringPastFullLockIsClampedBeforeItTurns) {
    CSingleton<CGameSettings>::GetInstance()->m_nControlMode = 2;  // the buttons steer; full lock is 3072
    m_car.m_fSpeed = 100.0f;
    m_car.m_speedMagnitude = 100;
    m_car.m_steerRate = 16;
    m_car.m_steering = 3072 + 409;
    Step(CAR_INPUT_RIGHT);  // δ = int((0 − 16 × 40 / 16) / 2) = −20: 3461 is still past the limit
    EXPECT_EQ(m_car.m_steering, 3072);
    m_car.m_steering = -(3072 + 409);
    Step(0);  // back toward the middle by 1400 from −3481
    EXPECT_EQ(m_car.m_steering, -2081);
}

// A replayed car takes its drift, brake lights and nitro from the recorded mask but neither steers nor moves:
// the replay sets its speed and the scene its position.
TEST_F(CarStepTest, AReplayedCarShowsItsInputButDoesNotDrive) {
    m_car.m_fSpeed = 71.0f;
    m_car.m_speedMagnitude = 71;
    m_car.m_steering = -2000;
    m_car.m_drift.balance = -10;
    m_car.m_brakeHeldFrames = 1;
    m_car.m_stepFlags |= k_StepFlagAirborne;
    const Vector4s position = m_car.m_position;
    m_car.UpdateReplayCarParameters(CAR_INPUT_BRAKE | CAR_INPUT_LEFT | CAR_INPUT_ACCELERATE, m_map.GetRoad(), m_cars);
    EXPECT_TRUE(m_car.IsDrifting());
    EXPECT_EQ(m_car.m_drift.direction, 1);
    EXPECT_EQ(m_car.m_brakeLightFrames, 10);
    EXPECT_NE(m_car.m_stateFlags & CAR_STATE_BRAKING, 0u);
    EXPECT_EQ(m_car.m_stepFlags & k_StepFlagAirborne, 0);
    EXPECT_EQ(m_car.m_position, position);
    EXPECT_EQ(m_car.m_rotation.y, k_FacingPlusZ);
    EXPECT_EQ(m_car.m_steering, -2000);
    EXPECT_EQ(m_car.m_fSpeed, 71.0f);
    EXPECT_EQ(m_car.m_gearCursor, 0);
    // While a script holds the cars the brake lights stay off.
    g_carRace.controlsEnabled = 0;
    m_car.UpdateReplayCarParameters(CAR_INPUT_BRAKE, m_map.GetRoad(), m_cars);
    EXPECT_EQ(m_car.m_stateFlags & CAR_STATE_BRAKING, 0u);
}

TEST_F(CarStepTest, SlipstreamOnlyCloseAhead) {
    // The player faces +z with forward (0, 0, 4095) and right (−4095, 0, 0): distances along them come out
    // a unit short, and the side one rounds down.
    const struct {
        int side, ahead;
        uint8_t slipstream;
    } cases[] = {{0, 1000, 1}, {0, 2500, 1}, {0, 2600, 0}, {0, -300, 0}, {99, 1000, 1}, {100, 1000, 0}};
    for (const auto& c : cases) {
        CCar rival(1);
        Place(rival, Vector4s(c.side, 64, 2048 + c.ahead), 4);
        m_car.m_speedMagnitude = 100;
        rival.m_speedMagnitude = 100;
        m_car.m_slipstream = 0;
        rival.UpdateSlipstream();
        EXPECT_EQ(m_car.m_slipstream, c.slipstream) << c.side << " " << c.ahead;
    }
}

}  // namespace
