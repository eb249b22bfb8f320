// The alignment classes of two cars, the push spin and bounce they start, the race-event gate, lap counting and
// the race position.
#include <gtest/gtest.h>

#include "TestCar.h"
#include "support/RaceHarness.h"

namespace {

using contact_test::RaceTest;
using contact_test::RoadTest;
using contact_test::ShapeCar;

class Alignment : public RaceTest {
protected:
    void SetUp() override {
        ShapeCar(a, 100, 100, 50, 40, Vector4s(0, 64, 0));
        ShapeCar(b, 100, 100, 50, 40, Vector4s(0, 64, 500));
        a.m_maxSpeed = b.m_maxSpeed = 100;
    }
    CCar a{0};
    CCar b{1};
};

// w sums the forwards' 6-bit parts (64 × 64 = 4096 for two alike, wrapped to 0); q is b's forward along the line
// from b to a, wrapped the same way.
TEST_F(Alignment, ClassesFromTheForwardsAndTheLineBetweenTheCars) {
    const struct {
        Vector4s bForward, bPosition;
        bool parallel, side, parallelSide, frontBack;
    } cases[] = {
        {{0, 0, 4096}, {0, 64, 500}, true, false, false, true},      // in line, one behind the other: w 0, q 0
        {{2896, 0, 2896}, {0, 64, 500}, false, true, false, false},  // 45° apart: w = 64 × 45 = 2880
        {{0, 0, 4096}, {300, 64, -300}, true, false, true, false},   // alongside and behind: q = 2898
    };
    for (const auto& c : cases) {
        b.m_forward = c.bForward;
        b.m_position = c.bPosition;
        EXPECT_EQ(a.AreCarsAlignedAlmostParalel(&b), c.parallel) << c.bForward.x;
        EXPECT_EQ(a.AreCarsAlignedForSideImpact(&b), c.side) << c.bForward.x;
        EXPECT_EQ(a.AreCarsAlignedForParalelSideImpact(&b), c.parallelSide) << c.bForward.x;
        EXPECT_EQ(a.AreCarsAlignedForFrontBackImpact(&b), c.frontBack) << c.bForward.x;
    }
    EXPECT_FALSE(a.AreCarsAlignedAlmostParalel(nullptr));
}

// r = (60 − 20) / 100: side spin int(30 + 8) = 38, front spin of a driven car int(5 + 2) = 7.
TEST_F(Alignment, APushSpinsTheHitCarByItsSide) {
    b.m_forward = Vector4s(2896, 0, 2896);  // not in line
    a.m_speedMagnitude = 20;
    b.m_speedMagnitude = 60;
    const struct {
        bool otherIsPlayer;
        int flags;
        int ownSpin, otherSpin;
    } cases[] = {
        {false, COLLISION_AXIS_B_MINUS, 38, 0},
        {false, COLLISION_AXIS_B_PLUS, -38, 0},
        {false, COLLISION_AXIS_A_PLUS | COLLISION_AXIS_B_PLUS, 7, 0},
        {false, COLLISION_AXIS_B_MINUS | COLLISION_AXIS_B_PLUS, -38, 0},  // 0x8 stands
        {true, COLLISION_AXIS_B_MINUS, 0, 38},                            // the player's car spins itself
    };
    for (const auto& c : cases) {
        g_carRace.playerCar = c.otherIsPlayer ? &b : nullptr;
        a.m_push.pushSpin = 0;
        b.m_push.pushSpin = 0;
        (c.otherIsPlayer ? b : a).m_collisionFlags = c.flags;
        a.InitPushRotation(&b);
        EXPECT_EQ(a.m_push.pushSpin, c.ownSpin) << c.flags;
        EXPECT_EQ(b.m_push.pushSpin, c.otherSpin) << c.flags;
    }
    // Against a car without a top speed the speed share is 0: the base side spin.
    b.m_maxSpeed = 0;
    g_carRace.playerCar = nullptr;
    a.m_push.pushSpin = 0;
    a.m_collisionFlags = COLLISION_AXIS_B_MINUS;
    a.InitPushRotation(&b);
    EXPECT_EQ(a.m_push.pushSpin, 30);
}

TEST_F(Alignment, ASideHitStartsABounceScaledByTheOthersSpeed) {
    b.m_forward = Vector4s(2896, 0, 2896);
    b.m_speedMagnitude = 60;
    b.m_collisionFlags = COLLISION_AXIS_B_PLUS;
    a.InitBounce(&b);
    EXPECT_EQ(a.m_anim.states[k_AnimBounce], 0);
    EXPECT_FLOAT_EQ(a.m_anim.balanceBounce[k_SwingStep], k_AnimFreshStart);
    EXPECT_FLOAT_EQ(a.m_anim.balanceBounce[k_SwingAmplitude], 0.6f);
    EXPECT_EQ(b.m_anim.states[k_AnimBounce], k_AnimIdle);  // a is too slow to bounce b
}

// --- Race events ------------------------------------------------------------------------------------------------

class RaceEvents : public RaceTest {};

TEST_F(RaceEvents, OnlyTheLocalCarScoresExceptACarom) {
    RaceEventRecorder points;
    g_carRace.events = &points;
    CCar ai{0};
    ai.NotifyEvent(POINT_EVENT_TAKEDOWN, 1);
    ai.NotifyEvent(POINT_EVENT_CAROM, 1);
    EXPECT_EQ(points.Count(POINT_EVENT_TAKEDOWN), 0);
    EXPECT_EQ(points.Count(POINT_EVENT_CAROM), 1);
    CCar local{1};
    local.m_stateFlags = CAR_STATE_LOCAL | CAR_STATE_WRONG_WAY;
    local.NotifyEvent(POINT_EVENT_DRIFT_FRAME, 1);  // no drift score the wrong way
    local.NotifyEvent(POINT_EVENT_TAKEDOWN, 2);
    EXPECT_EQ(points.Count(POINT_EVENT_DRIFT_FRAME), 0);
    ASSERT_EQ(points.Count(POINT_EVENT_TAKEDOWN), 1);
    EXPECT_EQ(points.Events().back().count, 2);
    g_carRace.raceOver = 1;
    local.NotifyEvent(POINT_EVENT_TAKEDOWN, 1);
    ai.NotifyEvent(POINT_EVENT_CAROM, 1);
    EXPECT_EQ(points.Events().size(), 2u);
}

// --- Laps ---------------------------------------------------------------------------------------------------------

class Laps : public RoadTest {
protected:
    void SetUp() override {
        Load(road_fixture::Straight(16));
        car.m_road = road();
        car.m_stateFlags = CAR_STATE_LOCAL;
        car.m_place = 1;
        car.m_lapQuarterState = -1;  // the grid lies behind the line
        car.m_lapQuarter = 3;
        g_carRace.events = &points;
    }
    // The car's previous section is s: quarter s × 4 / 16.
    void Pass(int s) {
        car.m_prevSection = s;
        car.UpdateLap(road());
    }
    RaceEventRecorder points;
    CCar car{0};
};

TEST_F(Laps, ALapCountsAfterCrossingTheLineAndEveryQuarter) {
    Pass(14);
    EXPECT_EQ(car.m_lapQuarterState, -1);
    Pass(0);  // over the line forwards: armed
    EXPECT_EQ(car.m_lapQuarterState, 0);
    Pass(15);  // and back again: disarmed
    EXPECT_EQ(car.m_lapQuarterState, -1);
    for (int s : {0, 4, 8, 12}) Pass(s);
    EXPECT_EQ(car.m_lapQuarterState, 3);
    EXPECT_EQ(car.m_laps, 0);
    car.m_clocks.currentLap.m_frames = 1000;  // 40 s at 25 steps a second
    Pass(1);
    EXPECT_EQ(car.m_laps, 1);
    EXPECT_EQ(car.m_clocks.lastLap.m_frames, 1000);
    EXPECT_EQ(car.m_clocks.bestLap.m_frames, 1000);  // the first lap is a best lap
    EXPECT_EQ(car.m_clocks.currentLap.m_frames, 0);
    EXPECT_EQ(car.m_skillPoints[k_SkillLapPoints], 1000);
    EXPECT_EQ(points.Count(POINT_EVENT_LAP), 1);
    EXPECT_EQ(car.m_lapsLed, 1);

    for (int s : {4, 8, 12}) Pass(s);
    car.m_clocks.currentLap.m_frames = 1200;  // slower: no best lap
    Pass(0);
    EXPECT_EQ(car.m_laps, 2);
    EXPECT_EQ(car.m_clocks.bestLap.m_frames, 1000);
    EXPECT_EQ(car.m_skillPoints[k_SkillLapPoints], 1000);
}

// ((laps × 16 + main-track section) × 4096 + the in-section place), one lap less while not yet over the line.
TEST_F(Laps, TheRacePositionCountsLapsSectionsAndThePlaceInTheSection) {
    car.m_laps = 1;
    car.m_prevSection = 4;
    car.m_placement.inSectionPos = 2048;
    car.m_lapQuarterState = 1;
    EXPECT_EQ(car.GetAbsoluteRacePosition(), (16 + 4) * 4096 + 2048);
    car.m_lapQuarterState = -1;
    EXPECT_EQ(car.GetAbsoluteRacePosition(), 4 * 4096 + 2048);
    car.m_CrashFrame = 3;  // crashing: the last position stands
    car.m_laps = 5;
    EXPECT_EQ(car.GetAbsoluteRacePosition(), 4 * 4096 + 2048);
}

}  // namespace
