// Steering, turn rate, slide, yaw change, drift, frontal collision and grip, on the record of CarRecordBytes (turn
// rates 3072, 1536, 768 for a human; 120 km/h is 85 speed units). The steering curve of these tests is the
// identity, so that the yaw change shows the gains alone.
#include <gtest/gtest.h>

#include <string>

#include "Lib3D/math/FixedPoint.h"
#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"
#include "vehicle/CarServices.h"
#include "vehicle/RaceContext.h"
#include "vehicle/car/CarRecordBytes.h"

namespace {

class CarSteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFG::ResetDefaults();
        g_carRace = RaceContext{};
        *CSingleton<CGameSettings>::GetInstance() = CGameSettings{};
        AiTables& ai = m_game->m_ai;
        ai.carConstants = {70, 70, 90, 60, 55};
        for (int i = 0; i < k_CurveSize; ++i) {
            ai.steeringCurve[i] = static_cast<int16_t>(i);
            ai.squareCurve[i] = static_cast<int16_t>((i * i) >> 12);
        }
        const std::vector<uint8_t> bytes = CarRecordBytes{}.Bytes();
        ASSERT_EQ(m_car.InitCarFromLibrary(bytes.data(), bytes.size(), TestCarSettings(), 0, false, false), 0);
    }
    void TearDown() override { g_carRace = RaceContext{}; }

    void MakeLocal() {
        m_car.m_stateFlags |= CAR_STATE_LOCAL;
        g_carRace.playerCar = &m_car;
    }

    ScopedGame m_game;
    CCar m_car{0};
};

TEST_F(CarSteeringTest, DirectionVectorsFollowTheYaw) {
    // sin and cos are TSIN / 4: TSIN[512] = 16384 gives 4096, TSIN[1536] = −16383 gives −4095. The forward is
    // (−sin, 0, −cos) and the right (cos, 0, −sin): a yaw faces the road heading yaw + 1024 (0 along +z, 512
    // along +x), as a traffic car's rotated forward and a respawn's GetYOrient + 1024 do.
    const struct {
        int yaw;
        Vector4s forward, right;
        int heading;
    } cases[] = {
        {0, {0, 0, -4096}, {4096, 0, 0}, 1024},
        {512, {-4096, 0, 0}, {0, 0, -4096}, 1536},
        {1024, {0, 0, 4095}, {-4095, 0, 0}, 0},
        {1536, {4095, 0, 0}, {0, 0, 4095}, 512},
    };
    for (const auto& c : cases) {
        m_car.m_rotation = Vector4s(0, c.yaw, 0);
        m_car.UpdateDirectionVector();
        EXPECT_EQ(m_car.m_forward, c.forward) << c.yaw;
        EXPECT_EQ(Lib3D_NameSpace::GetYOrient(Vector4s(), m_car.m_forward), c.heading) << c.yaw;
        EXPECT_EQ(m_car.m_right, c.right) << c.yaw;
    }
}

// A wall scrape turns the yaw by 5 (grazing) or 10: the point-1 edge (border side 1) turns it up, the nose away
// from that edge; the point-7 edge (-1) down. Driving the wrong way: -1 up, any other side down; reversing turns
// it back.
TEST_F(CarSteeringTest, AWallScrapeTurnsTheCarAwayFromTheWall) {
    const struct {
        int border;
        bool wrongWay, reversing;
        int32_t impactZ;  // along the forward (0, 0, −4096): −20 gives 20, above the grazing 4
        int turn;
    } cases[] = {
        {1, false, false, 0, 5},   {1, false, false, -20, 10}, {-1, false, false, -20, -10},
        {0, false, false, -20, 0}, {-1, true, false, 0, 5},    {0, true, false, 0, -5},
        {1, true, false, 0, -5},   {1, false, true, 0, -5},    {-1, true, true, -20, -10},
    };
    for (const auto& c : cases) {
        m_car.m_rotation = Vector4s(0, 0, 0);
        m_car.UpdateDirectionVector();
        m_car.m_collisionFlags = COLLISION_WALL;
        m_car.m_contact.wallImpact = Vector4s(0, 0, c.impactZ);
        m_car.m_borderSide = c.border;
        m_car.m_stateFlags = (c.wrongWay ? CAR_STATE_WRONG_WAY : 0u) | (c.reversing ? CAR_STATE_REVERSING : 0u);
        m_car.UpdateRotationByCollisions();
        EXPECT_EQ(m_car.m_rotation.y, c.turn) << c.border << c.wrongWay << c.reversing;
    }
    // Going along −z the point-1 edge lies at +x (its push (d.z, −d.x) points to −x): the turned car heads toward −x.
    m_car.m_rotation = Vector4s(0, 10, 0);
    m_car.UpdateDirectionVector();
    EXPECT_LT(m_car.m_forward.x, 0);
}

TEST_F(CarSteeringTest, ButtonSteeringGains) {
    // With rate 400 the first press steers by int((0 + 400 × k / 16) / 2) = 12.5 k.
    const struct {
        const char* what;
        int mask;
        int slide;
        int steering;
    } cases[] = {
        {"left", CAR_INPUT_LEFT, 0, 500},
        {"right", CAR_INPUT_RIGHT, 0, -500},
        {"left while sliding", CAR_INPUT_LEFT, 40, 1000},
        {"left while braking", CAR_INPUT_LEFT | CAR_INPUT_BRAKE, 0, 2000},
    };
    for (const auto& c : cases) {
        m_car.m_steering = 0;
        m_car.m_steerStep = 0;
        m_car.m_steerRate = 400;
        m_car.m_slide.amount = c.slide;
        m_car.UpdateTurning(c.mask);
        EXPECT_EQ(m_car.m_steering, c.steering) << c.what;
    }
    // Held, the steering stops short of full lock below 120 km/h; released, it returns by 1400 a step.
    m_car.m_steerRate = 2048;
    m_car.m_slide.amount = 0;
    for (int i = 0; i < 3; ++i) m_car.UpdateTurning(CAR_INPUT_LEFT);
    EXPECT_EQ(m_car.m_steering, 4095);
    m_car.UpdateTurning(0);
    EXPECT_EQ(m_car.m_steering, 2695);
    m_car.m_steering = 900;
    m_car.UpdateTurning(0);
    EXPECT_EQ(m_car.m_steering, 0);
    EXPECT_EQ(m_car.m_steerStep, 0);
}

TEST_F(CarSteeringTest, AnalogSteeringOfTheLocalCar) {
    MakeLocal();
    m_car.m_collisionFlags |= COLLISION_WALL;  // no wall look-ahead without a road
    const struct { int input, steering; } cases[] = {{1000, 1000}, {5000, 4095}, {-4096, -4095}};
    for (const auto& c : cases) {
        m_car.m_steerInput = c.input;
        m_car.UpdateTurning(0);
        EXPECT_EQ(m_car.m_steering, c.steering) << c.input;
    }
    m_car.m_speedMagnitude = 100;  // above 120 km/h full lock is allowed
    m_car.m_steerInput = 5000;
    m_car.UpdateTurning(0);
    EXPECT_EQ(m_car.m_steering, 4096);
}

TEST_F(CarSteeringTest, TurnRateBySpeedAndGear) {
    const struct {
        const char* what;
        int gear, speed, cursor, mask, firstGearEnd;
        bool reversing;
        int rate;
    } cases[] = {
        {"reversing", 1, 40, 0, CAR_INPUT_ACCELERATE, 85, true, -722},  // −3072 × 40 / 170
        {"standing", 1, 0, 0, CAR_INPUT_ACCELERATE, 85, false, 0},
        {"first gear below 120", 1, 40, 0, CAR_INPUT_ACCELERATE, 85, false, 1445},   // 3072 × 40 / 85
        {"first gear past 120", 1, 120, 0, CAR_INPUT_ACCELERATE, 170, false, 2440},  // 3072 − 1536 × 35 / 85
        {"first gear ending at 120", 1, 120, 0, CAR_INPUT_ACCELERATE, 85, false, 1536},
        {"second gear half way", 2, 130, 4096, CAR_INPUT_ACCELERATE, 85, false, 1152},
        {"second gear coasting", 2, 130, 4096, 0, 85, false, 1440},  // × 10 / 8
    };
    for (const auto& c : cases) {
        m_car.m_gear = c.gear;
        m_car.m_speedMagnitude = c.speed;
        m_car.m_gearCursor = c.cursor;
        m_car.m_gears[1].endSpeed = c.firstGearEnd;
        m_car.m_stateFlags = c.reversing ? static_cast<uint32_t>(CAR_STATE_REVERSING) : 0u;
        m_car.UpdateTurnRate(c.mask);
        EXPECT_EQ(m_car.m_turnRate, c.rate) << c.what;
    }
}

TEST_F(CarSteeringTest, SlideWidensTheTurn) {
    MakeLocal();
    CSingleton<CGameSettings>::GetInstance()->m_bGrip = 0;  // the sliding limit is the record's 100
    m_car.m_speedMagnitude = 100;
    m_car.m_turnRate = 1000;
    m_car.m_slide.amount = 49;
    m_car.m_steering = 2000;
    m_car.UpdateAccelPitchAndSlide(CAR_INPUT_LEFT);
    // The slide builds by its step to 50; offset = (100 × square(50 × 4096 / 100)) >> 12 = 25.
    EXPECT_EQ(m_car.m_slide.amount, 50);
    EXPECT_EQ(m_car.m_slide.offset, 25);
    EXPECT_EQ(m_car.m_turnRate, 1097);  // ((25 + 256) × 1000 × 16) >> 12

    // Without a sliding limit the slide stays 0 and so does its offset.
    m_car.m_maxSliding = 0;
    m_car.m_turnRate = 1000;
    m_car.m_slide.amount = 10;
    m_car.UpdateAccelPitchAndSlide(CAR_INPUT_LEFT);
    EXPECT_EQ(m_car.m_slide.amount, 0);
    EXPECT_EQ(m_car.m_slide.offset, 0);
    EXPECT_EQ(m_car.m_turnRate, 1000);
}

TEST_F(CarSteeringTest, YawChangeBySpeed) {
    m_car.m_steering = 4096;
    // Gains 38 at a standstill, 25 at 150 km/h (106 units), 23 from 350 km/h (248 units), × 65 / 100.
    const struct { int speed, yaw; } cases[] = {{0, 0}, {53, 20}, {106, 16}, {248, 14}, {400, 14}};
    for (const auto& c : cases) {
        m_car.m_fSpeed = static_cast<float>(c.speed);
        m_car.m_speedMagnitude = c.speed;
        EXPECT_EQ(m_car.YawChange(), c.yaw) << c.speed;
    }
    // The local car at full lock for 20 steps turns 114 % as fast.
    MakeLocal();
    m_car.m_steerHoldFrames = 20;
    m_car.m_fSpeed = 53.0f;
    m_car.m_speedMagnitude = 53;
    EXPECT_EQ(m_car.YawChange(), 22);
    // A finished car turns by its turn rate: 100 × 1000 × 4096 / 409600.
    m_car.m_steerHoldFrames = 0;
    m_car.m_finished = 1;
    m_car.m_turnRate = 1000;
    EXPECT_EQ(m_car.YawChange(), 1000);
}

TEST_F(CarSteeringTest, BrakeTurnStartsADriftThatTheHeldBrakeEnds) {
    MakeLocal();
    m_car.m_fSpeed = 71.0f;  // 100 km/h
    m_car.m_speedMagnitude = 71;
    m_car.m_steering = -2000;
    m_car.m_drift.balance = -10;  // long after the last drift
    for (int step = 1; step <= 7; ++step) {
        m_car.m_brakeHeldFrames = step;
        int mask = CAR_INPUT_BRAKE;
        m_car.UpdateDrift(mask);
        if (step == 1) {
            EXPECT_TRUE(m_car.IsDrifting());
            EXPECT_EQ(m_car.m_drift.direction, 1);
            EXPECT_EQ(m_car.m_drift.entrySpeed, 71);
        }
        EXPECT_EQ(m_car.IsDrifting(), step < 7) << step;
    }
    EXPECT_EQ(m_car.m_drift.balance, 0);
    EXPECT_EQ(m_car.GetMaxTurning(), 4096);
}

// A drift of direction +1 entered at 100 km/h (71 units; 48 km/h is 34), then set to a known state: side
// velocity 30 and displacement 60, the frame, in-turn and counter-steer counters 5, 7 and 3.
class DriftTest : public CarSteeringTest {
protected:
    void SetUp() override {
        CarSteeringTest::SetUp();
        MakeLocal();
        m_car.m_fSpeed = 71.0f;
        m_car.m_speedMagnitude = 71;
        m_car.m_steering = -2000;
        m_car.m_drift.balance = -10;
        m_car.m_brakeHeldFrames = 1;
        int mask = CAR_INPUT_BRAKE;
        m_car.UpdateDrift(mask);
        ASSERT_TRUE(m_car.IsDrifting());
        ASSERT_EQ(m_car.m_drift.direction, 1);
        DriftState& d = m_car.m_drift;
        d.sideVelocity = 30;
        d.sideDisplacement = 60;
        d.frameCounter = 5;
        d.inTurnCounter = 7;
        d.counterSteerCounter = 3;
    }
    void Drift(int mask = 0) { m_car.UpdateDrift(mask); }
};

// A soft end drops the drift, keeps two thirds of the side motion and returns before the side motion decays;
// the balance counter keeps its count. The speed loss and the phone's turn are compared as fractions.
TEST_F(DriftTest, SoftEnds) {
    const struct {
        const char* what;
        float speed;
        int32_t entrySpeed;
        float phoneAngle;
        uint32_t counterSteerMs;  // the counter-steer bit held this long
        bool ends;
    } cases[] = {
        {"below 48 km/h", 33.5f, 40, 0.0f, 0, true},
        {"at 48 km/h", 34.0f, 40, 0.0f, 0, false},
        {"35 km/h lost: 25 > 5600 / 225", 46.0f, 71, 0.0f, 0, true},
        {"24.5 lost: below 24.9", 46.5f, 71, 0.0f, 0, false},
        {"the phone turned by a whole unit", 71.0f, 71, 1.0f, 0, true},
        {"the phone turned by less: int(-0.9) = 0", 71.0f, 71, 0.9f, 0, false},
        {"counter-steered for over a second", 71.0f, 71, 0.0f, 2000, true},
    };
    for (const auto& c : cases) {
        SetUp();
        m_car.m_fSpeed = c.speed;
        m_car.m_drift.entrySpeed = c.entrySpeed;
        m_car.m_drift.phoneAngle = c.phoneAngle;
        int mask = 0;
        if (c.counterSteerMs > 0) {
            m_car.m_drift.counterSteerTime = carsvc::NowMs() - c.counterSteerMs;
            mask = CAR_INPUT_LEFT;  // against the drift of direction +1
        }
        Drift(mask);
        const DriftState& d = m_car.m_drift;
        EXPECT_EQ(m_car.IsDrifting(), !c.ends) << c.what;
        EXPECT_EQ(d.balance, 1) << c.what;
        if (c.ends) {
            EXPECT_EQ(d.sideVelocity, 20) << c.what;
            EXPECT_EQ(d.sideDisplacement, 40) << c.what;
            EXPECT_EQ(d.frameCounter + d.inTurnCounter + d.counterSteerCounter, 0) << c.what;
        } else {
            EXPECT_EQ(d.frameCounter, 6) << c.what;
        }
    }
}

// 31 steps of counter-steering (steering above 3072 against direction +1) end the drift hard: two thirds of
// the side motion, the counters 0, and then the side motion of a car no longer drifting: 20 × 15 / 16 = 18;
// 40 × 15 / 16 = 37, halved at or below 120 km/h: 18.
TEST_F(DriftTest, LongCounterSteerEndsHard) {
    m_car.m_drift.counterSteerCounter = 30;
    m_car.m_steering = 3500;
    Drift();
    const DriftState& d = m_car.m_drift;
    EXPECT_FALSE(m_car.IsDrifting());
    EXPECT_EQ(d.sideVelocity, 18);
    EXPECT_EQ(d.sideDisplacement, 18);
    EXPECT_EQ(d.frameCounter + d.inTurnCounter + d.counterSteerCounter, 0);
    EXPECT_EQ(d.balance, 1);
}

// Steering into the turn counts the in-turn counter up; at 60 (30 in the rain, unless the handling option is 5
// or 2) the drift's counters start again while the drift goes on.
TEST_F(DriftTest, InTurnCounterRestartsTheCounters) {
    const struct {
        uint8_t rain;
        int16_t handling;
        int32_t before;
        bool restarts;
    } cases[] = {
        {0, 4, 59, true}, {0, 4, 58, false}, {1, 4, 29, true}, {1, 5, 29, false}, {1, 2, 29, false},
    };
    for (const auto& c : cases) {
        SetUp();
        g_carRace.rainActive = c.rain;
        CSingleton<CGameSettings>::GetInstance()->m_nHandling = c.handling;
        m_car.m_drift.inTurnCounter = c.before;
        Drift();
        const DriftState& d = m_car.m_drift;
        const std::string what = std::to_string(c.rain) + "/" + std::to_string(c.handling);
        EXPECT_TRUE(m_car.IsDrifting()) << what;
        EXPECT_EQ(d.inTurnCounter, c.restarts ? 0 : c.before + 1) << what;
        EXPECT_EQ(d.frameCounter, c.restarts ? 0 : 6) << what;
        EXPECT_EQ(d.counterSteerCounter, c.restarts ? 0 : 2) << what;
    }
}

// A bike does not drift: its side motion stays as it is.
TEST_F(CarSteeringTest, ABikeKeepsItsSideMotion) {
    MakeLocal();
    m_car.m_stateFlags |= CAR_STATE_BIKE;
    m_car.m_fSpeed = 71.0f;
    m_car.m_speedMagnitude = 71;
    m_car.m_steering = -2000;
    m_car.m_drift.balance = -10;
    m_car.m_drift.sideVelocity = 32;
    m_car.m_drift.sideDisplacement = 64;
    int mask = CAR_INPUT_BRAKE;
    m_car.UpdateDrift(mask);
    EXPECT_FALSE(m_car.IsDrifting());
    EXPECT_EQ(m_car.m_drift.sideVelocity, 32);
    EXPECT_EQ(m_car.m_drift.sideDisplacement, 64);
    EXPECT_EQ(m_car.m_drift.balance, -10);
}

// The turning gain falls from 38 to 25 up to 150 km/h (24000 / 225 = 106.67 units) and to 23 at 350 km/h: at
// 106.5 the first line still holds, f = 38 − 13 × 106.5 / 106.67 = 25.02, so full steering turns by
// int(4096 × 25.02 / 4096) × 65 / 100 = 16; the second line, from 106.67 on, gives int(24.99) = 24 and 15.
TEST_F(CarSteeringTest, TurningGainLinesMeetAt150KmH) {
    m_car.m_steering = 4096;
    const struct {
        float speed;
        int yaw;
    } cases[] = {{106.5f, 16}, {106.7f, 15}};
    for (const auto& c : cases) {
        m_car.m_fSpeed = c.speed;
        m_car.m_speedMagnitude = static_cast<int32_t>(c.speed);
        EXPECT_EQ(m_car.YawChange(), c.yaw) << c.speed;
    }
}

// The wheels cross from the middle strips onto an edge strip at 120 km/h: the drift starts away from that edge
// with a random side kick of 21..42 and the grip-lost steering offset; only once the middle armed the latch, at
// speed and with the grip option off.
TEST_F(CarSteeringTest, GripLostAtARoadEdgeStartsADrift) {
    const struct {
        const char* what;
        uint8_t gripOption;
        bool armed;
        float speed;
        uint8_t left, right;
        int32_t direction;
    } cases[] = {
        {"left edge", 0, true, 85.0f, 1, 3, -1},       {"right edge", 0, true, 85.0f, 4, 6, 1},
        {"both on the edge", 0, true, 85.0f, 6, 6, 0}, {"not armed", 0, false, 85.0f, 1, 3, 0},
        {"below 120 km/h", 0, true, 84.0f, 1, 3, 0},   {"grip option", 1, true, 85.0f, 1, 3, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        CSingleton<CGameSettings>::GetInstance()->m_bGrip = c.gripOption;
        m_car.m_gripLostLatch = 0;
        m_car.m_wheels.lanes = {3, 4, 3, 4};
        if (c.armed) m_car.CheckForGripLost();
        EXPECT_EQ(m_car.m_gripLostLatch, c.armed && c.gripOption == 0 ? 1 : 0) << c.what;
        m_car.m_fSpeed = c.speed;
        m_car.m_speedMagnitude = static_cast<int32_t>(c.speed);
        m_car.m_wheels.lanes = {c.left, c.right, 3, 4};
        m_car.CheckForGripLost();
        EXPECT_EQ(m_car.IsDrifting(), c.direction != 0) << c.what;
        if (c.direction == 0) continue;
        EXPECT_EQ(m_car.m_drift.direction, c.direction) << c.what;
        EXPECT_EQ(m_car.m_gripLostSteerOffset, -341 * c.direction) << c.what;
        EXPECT_GE(m_car.m_drift.sideVelocity * c.direction, 21) << c.what;
        EXPECT_LE(m_car.m_drift.sideVelocity * c.direction, 42) << c.what;
        EXPECT_EQ(m_car.m_gripLostLatch, 0) << c.what;
    }
}

TEST_F(CarSteeringTest, FrontalCollisionSlowsOverSteps) {
    m_car.m_velocity = Vector4s(0, 0, -128);
    m_car.InitFrontalCollision(60, 0);
    EXPECT_EQ(m_car.m_frontal.total, 128);
    EXPECT_EQ(m_car.m_frontal.quarter, 32);
    m_car.InitFrontalCollision(10, 0);  // one at a time
    EXPECT_EQ(m_car.m_frontal.threshold, 60);
    CMultiArray<CCar*> none;
    m_car.m_desiredVelocity = Vector4s(0, 0, -128);
    m_car.UpdateFrontalCollisionVelocity(nullptr, none);
    EXPECT_EQ(m_car.m_desiredVelocity, Vector4s(0, 0, -96));  // 128 − 32, the desired velocity scaled to it
    EXPECT_EQ(m_car.m_frontal.quarter, 28);
    EXPECT_TRUE(m_car.m_frontal.IsRunning());
    m_car.UpdateFrontalCollisionVelocity(nullptr, none);  // 96 − 28 = 68
    EXPECT_TRUE(m_car.m_frontal.IsRunning());
    m_car.UpdateFrontalCollisionVelocity(nullptr, none);  // 68 − 25 = 43, below the threshold
    EXPECT_FALSE(m_car.m_frontal.IsRunning());
}

TEST_F(CarSteeringTest, GripLimitsTheVelocityChange) {
    m_car.m_desiredVelocity = Vector4s(0, 0, -100);
    EXPECT_EQ(m_car.VelocityWithGrip(), Vector4s(0, 0, -100));  // full grip allows 838860 / 4096 a step
    // After a hit the grip is 4096: + 40960 / 25 = 5734, limit 5734 × 500 / 625 = 4587 of L = 409600.
    m_car.m_grip = 4096;
    EXPECT_EQ(m_car.VelocityWithGrip(), Vector4s(0, 0, -1));
    EXPECT_EQ(m_car.m_grip, 5734);
    // In the air there is no grip at all.
    m_car.m_position.y = 50;
    EXPECT_EQ(m_car.VelocityWithGrip(), Vector4s(0, 0, 0));
}

}  // namespace
