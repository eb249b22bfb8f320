// The gear cursor model: cursor steps, shifts, rpm, drive speed and its caps, brakes, engine braking, road
// slowdown and the nitro levels, on the record of CarRecordBytes (gears end at 0, 85 and 170 speed units).
#include <gtest/gtest.h>

#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"
#include "vehicle/car/CarRecordBytes.h"

namespace {

class CarSpeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFG::ResetDefaults();
        g_carRace = RaceContext{};
        *CSingleton<CGameSettings>::GetInstance() = CGameSettings{};
        const std::vector<uint8_t> bytes = CarRecordBytes{}.Bytes();
        ASSERT_EQ(m_car.InitCarFromLibrary(bytes.data(), bytes.size(), TestCarSettings(), 0, false, false), 0);
        m_car.m_stateFlags |= CAR_STATE_LOCAL;
        g_carRace.playerCar = &m_car;
    }
    void TearDown() override { g_carRace = RaceContext{}; }

    // Eight gear rows of 200 % each, so that the cursor steps of every gear can be seen.
    void LongGearbox() {
        m_car.m_topGear = 7;
        for (int g = 0; g < 8; ++g) m_car.m_gears[g] = GearRow{g * 40, 8192, 1000, 7000, 500};
    }

    ScopedGame m_game;
    CCar m_car{0};
};

TEST_F(CarSpeedTest, CursorStepFollowsGearAndBoosts) {
    LongGearbox();
    const struct {
        const char* what;
        int gear, nitroLevel, mask;
        uint8_t slipstream;
        int cursor;
    } cases[] = {
        {"first gear: 4096 / 25", 1, 0, CAR_INPUT_ACCELERATE, 0, 163},
        {"second gear × 0.9", 2, 0, CAR_INPUT_ACCELERATE, 0, 146},
        {"fifth gear × 0.6", 5, 0, CAR_INPUT_ACCELERATE, 0, 97},
        {"sixth gear × 0.5", 6, 0, CAR_INPUT_ACCELERATE, 0, 81},
        {"nitro level 2 × 1.15", 1, 2, CAR_INPUT_ACCELERATE, 0, 187},
        {"slipstream: 430080 / 2500", 1, 0, CAR_INPUT_ACCELERATE, 1, 172},
        {"extra acceleration + 81", 1, 0, CAR_INPUT_ACCELERATE | CAR_INPUT_EXTRA_ACCEL, 0, 244},
        {"no throttle", 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        m_car.m_gear = c.gear;
        m_car.m_prevGear = c.gear;
        m_car.m_gearCursor = 0;
        m_car.m_nitroLevel = c.nitroLevel;
        m_car.m_slipstream = c.slipstream;
        m_car.UpdateAcceleration(c.mask);
        EXPECT_EQ(m_car.m_gearCursor, c.cursor) << c.what;
        EXPECT_EQ(m_car.m_gear, c.gear) << c.what;
    }
}

TEST_F(CarSpeedTest, ShiftsAtTheEndAndRpmFallsOverTheChange) {
    m_car.m_gearCursor = 0;
    m_car.UpdateAcceleration(0);
    EXPECT_EQ(m_car.m_rpm, 1000);  // the first gear's start
    m_car.m_gearCursor = 6144;
    m_car.UpdateAcceleration(0);
    EXPECT_EQ(m_car.m_rpm, 6000);  // its end: the curve gives 4096 at the end

    m_car.m_gearCursor = 6100;
    m_car.UpdateAcceleration(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gear, 2);
    EXPECT_EQ(m_car.m_gearCursor, 0);
    EXPECT_EQ(m_car.m_gearChangeCountdown, 7);  // three record frames + 4
    EXPECT_EQ(m_car.m_rpm, 6000);               // 3000 + 7 × (6000 − 3000) / 7
    m_car.UpdateAcceleration(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 0);  // no throttle during the change

    // In the top gear the cursor stops at the gear's end.
    m_car.m_gearChangeCountdown = 0;
    m_car.m_gearCursor = 8100;
    m_car.UpdateAcceleration(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gear, 2);
    EXPECT_EQ(m_car.m_gearCursor, 8192);

    // A cursor below 0 shifts down to the end of the lower gear; below first gear the car stands in first.
    m_car.m_gearCursor = -5;
    m_car.UpdateAcceleration(0);
    EXPECT_EQ(m_car.m_gear, 1);
    EXPECT_EQ(m_car.m_gearCursor, 6144);
    m_car.m_gearCursor = -5;
    m_car.UpdateAcceleration(0);
    EXPECT_EQ(m_car.m_gearCursor, 0);
}

TEST_F(CarSpeedTest, NoThrottleBeforeTheEngineMayRev) {
    g_carRace.startCountdown = 3;
    g_carRace.racePhase = 1;
    m_car.UpdateAcceleration(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 0);
    g_carRace.racePhase = 2;
    m_car.UpdateAcceleration(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 163);  // revving in place; the countdown keeps the gear
}

TEST_F(CarSpeedTest, DriveSpeedAndItsCaps) {
    m_car.m_gear = 2;
    m_car.m_gearCursor = 8192;
    m_car.UpdateDriveSpeed();
    EXPECT_FLOAT_EQ(m_car.m_fSpeed, 110.0f);  // 170 × 110 / 170, at most m_maxSpeed
    m_car.m_nitroLevel = 1;
    m_car.UpdateDriveSpeed();
    EXPECT_NEAR(m_car.m_fSpeed, 121.0f, 0.001f);  // 170 × 1.1 × 110 / 170, no cap with nitro

    m_car.m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_LOCAL);
    m_car.m_nitroLevel = 0;
    m_car.UpdateDriveSpeed();
    EXPECT_FLOAT_EQ(m_car.m_fSpeed, 170.0f);  // other cars drive the gear table

    // Half way through first gear: 0 + CurveAccel(2048) × 85 / 4096 = 2560 × 85 / 4096.
    m_car.m_gear = 1;
    m_car.m_gearCursor = 3072;
    m_car.UpdateDriveSpeed();
    EXPECT_FLOAT_EQ(m_car.m_fSpeed, 53.125f);

    // Reversing with a speed of exactly 0 and the cursor moving rolls back at −1.
    m_car.m_gears[1].endSpeed = 0;
    m_car.m_stateFlags |= CAR_STATE_REVERSING;
    m_car.m_gearCursor = 10;
    m_car.UpdateDriveSpeed();
    EXPECT_FLOAT_EQ(m_car.m_fSpeed, -1.0f);
}

TEST_F(CarSpeedTest, TopGearEndingAtZeroLeavesTheCarStanding) {
    for (GearRow& g : m_car.m_gears) g.endSpeed = 0;
    m_car.computeMaxSpeed();
    m_car.m_gear = 2;
    m_car.m_gearCursor = 4000;
    m_car.UpdateDriveSpeed();
    EXPECT_EQ(m_car.m_fSpeed, 0.0f);
}

TEST_F(CarSpeedTest, BrakeIntensityLimit) {
    RoadStruct road;
    road.m_sections.resize(1);
    road.m_totalCount = 1;
    road.m_mainCount = 1;
    road.m_sections[0].surfaceA = 4;  // gravel
    const struct {
        const char* what;
        float speed;
        uint8_t rain;
        int flags;
        int limit;
    } cases[] = {
        {"standing, dry", 0.0f, 0, COLLISION_ON_ROAD, 48},
        {"standing, rain", 0.0f, 1, COLLISION_ON_ROAD, 40},
        {"300 km/h, dry", 300.0f * 160.0f / 225.0f, 0, COLLISION_ON_ROAD, 24},
        {"standing on gravel", 0.0f, 0, COLLISION_OFF_ROAD, 32},
    };
    m_car.m_road = &road;
    for (const auto& c : cases) {
        m_car.m_fSpeed = c.speed;
        g_carRace.rainActive = c.rain;
        m_car.m_collisionFlags = c.flags;
        EXPECT_EQ(m_car.GetMaxBrakeIntensity(), c.limit) << c.what;
    }
    m_car.m_road = nullptr;
    m_car.m_aiState = 1;  // catching up with the player: no brakes
    EXPECT_EQ(m_car.GetMaxBrakeIntensity(), 0);
}

TEST_F(CarSpeedTest, BrakingMovesTheCursorBackAndEndsNitro) {
    m_car.m_gearCursor = 1000;
    m_car.m_nitroLevel = 2;
    m_car.UpdateBraking(CAR_INPUT_BRAKE);
    EXPECT_EQ(m_car.m_brakeIntensity, 8);
    EXPECT_EQ(m_car.m_gearCursor, 857);  // d = 8 × 50 / 48 = 8; ((180 × 8) / 100) × 256 / 25 = 143
    EXPECT_EQ(m_car.m_throttleState, -1);
    EXPECT_EQ(m_car.m_nitroLevel, 0);
    m_car.UpdateBraking(0);
    EXPECT_EQ(m_car.m_brakeIntensity, 0);  // 8 − 4 is below 5

    // A step configured below 1 steps by 1 and rounds the limit by 1.
    CFG::ParseLine("BRAKE_INTENSITY_DELTA 0");
    EXPECT_EQ(m_car.GetMaxBrakeIntensity(), 48);
    m_car.UpdateBraking(CAR_INPUT_BRAKE);
    EXPECT_EQ(m_car.m_brakeIntensity, 1);
}

TEST_F(CarSpeedTest, EngineBrakingAndSlope) {
    m_car.m_gear = 2;
    m_car.m_gearCursor = 1000;
    m_car.UpdateEngineBraking(0);
    EXPECT_EQ(m_car.m_gearCursor, 755);  // 24 × 256 / 25
    // Slower than its wheels (standing while the speed says 50): the car pushes against something.
    m_car.m_gearCursor = 2000;
    m_car.m_fSpeed = 50.0f;
    m_car.UpdateEngineBraking(0);
    EXPECT_EQ(m_car.m_gearCursor, 731);  // − 50 × 512 / 25 − 245
    // Downhill the throttle gains (slope × 4) / 25.
    m_car.m_fSpeed = 0.0f;
    m_car.m_gearCursor = 1000;
    m_car.m_roadSlope = -50;
    m_car.UpdateEngineBraking(CAR_INPUT_ACCELERATE);
    EXPECT_EQ(m_car.m_gearCursor, 1008);
}

TEST_F(CarSpeedTest, WallContactSlowsAndPenalises) {
    AiRecord record{};
    record[13] = 100;  // wall scrape
    m_game->m_ai.records[0] = record;
    m_game->m_ai.firstRecord = &m_game->m_ai.records[0];
    RoadStruct road;
    road.m_slowdownWall = 64;
    m_car.m_collisionFlags = COLLISION_WALL;
    m_car.m_speedMagnitude = 100;
    m_car.m_gearCursor = 1000;
    m_car.UpdateRoadSlowdown(&road);
    EXPECT_EQ(m_car.m_gearCursor, 345);  // 64 × 256 / 25
    EXPECT_EQ(m_car.m_roadSlowdownWord, 64);
    EXPECT_EQ(m_car.m_penalty, 100);
    // Another car feels half of it.
    m_car.m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_LOCAL);
    m_car.m_gearCursor = 1000;
    m_car.UpdateRoadSlowdown(&road);
    EXPECT_EQ(m_car.m_gearCursor, 673);
}

TEST_F(CarSpeedTest, NitroLevelsAndThePressGap) {
    m_car.m_nitro = 450.0f;
    const struct {
        int32_t time;
        int level;
        float tank;
        int refused;
    } presses[] = {{1000, 1, 250.0f, 0}, {1040, 1, 250.0f, 0}, {1240, 2, 0.0f, 0}, {1440, 2, 0.0f, 40}};
    for (const auto& p : presses) {
        m_game->m_clock.frameStart = p.time;
        const int mask = m_car.UpdateNitro(CAR_INPUT_NITRO);
        EXPECT_EQ(m_car.m_nitroLevel, p.level) << p.time;
        EXPECT_FLOAT_EQ(m_car.m_nitro, p.tank) << p.time;
        EXPECT_EQ(m_car.m_nitroRefuseFrames, p.refused) << p.time;
        EXPECT_NE(mask & CAR_INPUT_ACCELERATE, 0) << p.time;  // nitro always pulls
    }
    // The frames of levels 1 and 2 (5 and 7) burn down, then the nitro is off.
    for (int i = 0; i < 12 && m_car.m_nitroLevel != 0; ++i) m_car.UpdateNitro(0);
    EXPECT_EQ(m_car.m_nitroLevel, 0);
    EXPECT_EQ(m_car.m_nitroBurnFrames, 0);
}

TEST_F(CarSpeedTest, NoNitroWhileReversingOrBeforeTheStart) {
    m_car.m_nitro = 450.0f;
    m_car.m_stateFlags |= CAR_STATE_REVERSING;
    m_car.UpdateNitro(CAR_INPUT_NITRO);
    EXPECT_EQ(m_car.m_nitroLevel, 0);
    m_car.m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_REVERSING);
    g_carRace.startCountdown = 2;
    EXPECT_EQ(m_car.UpdateNitro(CAR_INPUT_NITRO), CAR_INPUT_NITRO);
    EXPECT_EQ(m_car.m_nitroLevel, 0);
}

TEST(CarBlend, Table) {
    const struct { int t, result; } cases[] = {{-5, 10}, {0, 10}, {25, 20}, {99, 49}, {100, 50}, {150, 50}};
    for (const auto& c : cases) EXPECT_EQ(CCar::Blend(10, 50, c.t), c.result) << c.t;
}

}  // namespace
