// The race events the cars send, as the point system receives them: a takedown's sequence and streaks, the cop
// takedowns, near passes and their payout, the drift-end classes, and the traffic's jump truck, shove and near
// miss.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../contacts/TestCar.h"
#include "platform/Platform.h"
#include "support/RaceHarness.h"
#include "vehicle/CarServices.h"

namespace {

using contact_test::RoadTest;
using contact_test::ShapeCar;

constexpr uint32_t k_LongAgoMs = 2000000;  // later than any zero time stamp by more than every window

class Events : public RoadTest {
protected:
    void SetUp() override {
        Load(road_fixture::Straight(16));
        if (platform::Ticks() < k_LongAgoMs) platform::Delay(k_LongAgoMs - platform::Ticks());
        g_carRace.events = &recorder;
        local.m_stateFlags = CAR_STATE_LOCAL;
        local.m_road = road();
        local.m_vehicleClass = 1;
        local.m_nitroCapacity = 500;
        g_carRace.playerCar = &local;
    }
    std::vector<std::pair<ePOINT_EVENT, int>> Received() const {
        std::vector<std::pair<ePOINT_EVENT, int>> out;
        for (const auto& e : recorder.Events()) out.emplace_back(e.event, e.count);
        return out;
    }

    RaceEventRecorder recorder;
    CCar local{0};
};

// The local car at nitro level 3 runs 100 a step into the side of a car crossing its way: the square part of its
// velocity (100) reaches the takedown impact (80), the other car's crash starts, and the next side of the contact
// credits the local car: event 9, the takedown nitro (200), the took-down mark.
TEST_F(Events, AFullNitroRamIntoASideIsATakedown) {
    CCar other{1};
    ShapeCar(local, 100, 100, 50, 40, Vector4s(0, 64, 0));
    ShapeCar(other, 100, 100, 50, 40, Vector4s(0, 64, 130));
    other.m_forward = Vector4s(k_FixedOne, 0, 0);  // crossing toward +x
    other.m_right = Vector4s(0, 0, -k_FixedOne);
    other.m_vehicleClass = 1;
    local.m_prevPosition = Vector4s(0, 64, -20);
    local.m_velocity = Vector4s(0, 0, 100);
    local.m_nitroLevel = 3;
    local.m_maxSpeed = other.m_maxSpeed = 100;
    local.CollideWithCar(&other, true);
    EXPECT_NE(other.m_CrashFrame, -1);
    EXPECT_EQ(local.m_CrashFrame, -1);
    EXPECT_EQ(Received(), (std::vector<std::pair<ePOINT_EVENT, int>>{{POINT_EVENT_TAKEDOWN, 1}}));
    EXPECT_FLOAT_EQ(local.m_nitro, 200.0f);
    EXPECT_NE(local.m_stateFlags & CAR_STATE_TOOK_DOWN, 0u);
    EXPECT_NE(other.m_stateFlags & CAR_STATE_CRASHED, 0u);
}

// Takedowns 5 s apart: the first restarts the streak (the last one lies far back), the fourth is the third within
// 20 s of its predecessor and pays event 10; one 25 s later starts again. Cops pay 15 three times, then 16 at
// twice the score.
TEST_F(Events, TakedownStreaksAndCopTakedowns) {
    CCar victim{1};
    for (uint32_t gap : {0u, 5000u, 5000u, 5000u, 25000u}) {
        platform::Delay(gap);
        local.NotifyTakeDown(victim);
    }
    EXPECT_FLOAT_EQ(local.m_nitro, 500.0f);  // 200 each, up to the capacity
    CCar cop{2};
    cop.m_isPolice = 1;
    for (int i = 0; i < 4; ++i) local.NotifyTakeDown(cop);
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<ePOINT_EVENT>{POINT_EVENT_TAKEDOWN, POINT_EVENT_TAKEDOWN, POINT_EVENT_TAKEDOWN,
                                         POINT_EVENT_TAKEDOWN_TRIPLE, POINT_EVENT_TAKEDOWN, POINT_EVENT_COP_TAKEDOWN,
                                         POINT_EVENT_COP_TAKEDOWN, POINT_EVENT_COP_TAKEDOWN,
                                         POINT_EVENT_COP_TAKEDOWN_EXTRA}));
    EXPECT_EQ(recorder.Events().back().scoreMultiplier, 2);
    EXPECT_EQ(recorder.ScoreMultiplier(), 1);
    EXPECT_EQ(local.m_takedowns, 0);  // cops do not count in the streak
}

// A time stamp of 0 is never: a race plays alike whether the clock started two seconds or an hour before it. The
// first takedown restarts the streak, so the fourth of four 5 s apart is the triple, and two rivals that touch with
// no contact of the player's ever are no carom.
TEST_F(Events, NoTimeStampYetLiesBeyondEveryWindow) {
    for (uint32_t clock : {2000u, 3600000u}) {
        platform::Delay(clock - platform::Ticks());  // the clock wraps round to the reading
        RaceEventRecorder points;
        g_carRace.events = &points;
        CCar rammer{0}, victim{1}, a{2}, b{3};
        rammer.m_stateFlags = CAR_STATE_LOCAL;
        g_carRace.playerCar = &rammer;
        a.UpdateCaromEvent(&b);
        for (int i = 0; i < 4; ++i) {
            rammer.NotifyTakeDown(victim);
            platform::Delay(5000);
        }
        EXPECT_EQ(points.Sequence(), (std::vector<ePOINT_EVENT>{POINT_EVENT_TAKEDOWN, POINT_EVENT_TAKEDOWN,
                                                                POINT_EVENT_TAKEDOWN, POINT_EVENT_TAKEDOWN_TRIPLE}))
            << "clock " << clock;
    }
    g_carRace.playerCar = &local;
    g_carRace.events = &recorder;
}

// The player overtakes a slower car within two front lengths (200): marked on that car, paid once they are 500
// apart, each payout within the multiplier's lifetime counting one more; a contact within the cool-down (300 ms)
// cancels the mark.
TEST_F(Events, CloseOvertakesPayOnceApartWithARisingCount) {
    ShapeCar(local, 100, 100, 50, 40, Vector4s(0, 64, 1300));
    local.m_section = 2;
    local.m_speedMagnitude = 50;
    const auto overtake = [&](CCar& slow, bool touched) {
        ShapeCar(slow, 100, 100, 50, 40, Vector4s(0, 64, 1150));
        slow.m_road = road();
        slow.m_section = 2;
        slow.m_speedMagnitude = 30;
        if (touched) slow.m_lastContactTime = carsvc::NowMs();
        local.m_nearMissCooldown = 0;
        local.UpdateNearCollisionEvent(&slow);
        EXPECT_EQ(slow.m_nearMissOvertake, touched ? 0 : 1);
        slow.m_position = Vector4s(0, 64, 700);  // 600 behind
        local.UpdateNearCollisionEvent(&slow);
        EXPECT_EQ(slow.m_nearMissOvertake, 0);
    };
    CCar a{1}, b{2}, c{3};
    overtake(a, false);
    platform::Delay(1000);
    overtake(b, false);
    platform::Delay(1000);
    overtake(c, true);
    EXPECT_EQ(Received(), (std::vector<std::pair<ePOINT_EVENT, int>>{{POINT_EVENT_CLOSE_OVERTAKE, 1},
                                                                     {POINT_EVENT_CLOSE_OVERTAKE, 2}}));
}

// Every drift end sends 8, then the edges it reached (both: 6; one: 7 at twice the score), then its length class
// by the bounds 639999, 895999 and 1791999 ms.
TEST_F(Events, ADriftEndsWithItsEdgesAndItsLengthClass) {
    const struct {
        uint32_t ms;
        int32_t low, high;
        std::vector<ePOINT_EVENT> events;
    } cases[] = {
        {639999, 0, 0, {POINT_EVENT_DRIFT_END, POINT_EVENT_DRIFT_END_SHORT}},
        {640000, 2, 12, {POINT_EVENT_DRIFT_END, POINT_EVENT_DRIFT_BOTH_EDGES, POINT_EVENT_DRIFT_END_LONG}},
        {895999, 2, 20, {POINT_EVENT_DRIFT_END, POINT_EVENT_DRIFT_ONE_EDGE, POINT_EVENT_DRIFT_END_LONG}},
        {896000, 0, 0, {POINT_EVENT_DRIFT_END, POINT_EVENT_DRIFT_END_VERY_LONG}},
        {1791999, 0, 0, {POINT_EVENT_DRIFT_END, POINT_EVENT_DRIFT_END_VERY_LONG}},
        {1792000, 0, 0, {POINT_EVENT_DRIFT_END}},
    };
    for (const auto& c : cases) {
        RaceEventRecorder drift;
        g_carRace.events = &drift;
        local.m_drift.startTime = carsvc::NowMs() - c.ms;
        local.m_drift.lanes.minimum = c.low;
        local.m_drift.lanes.maximum = c.high;
        local.NotifyDriftEnd();
        EXPECT_EQ(drift.Sequence(), c.events) << c.ms;
        if (c.low == 2 && c.high == 20) {
            EXPECT_EQ(drift.Events()[1].scoreMultiplier, 2);
        }
    }
}

// --- Traffic --------------------------------------------------------------------------------------------------

class TrafficEvents : public Events {
protected:
    void SetUp() override {
        Events::SetUp();
        ShapeCar(local, 100, 100, 50, 40, Vector4s(0, 64, 1100));
        local.m_section = 2;
        local.m_groundY = 64;
        local.m_speed60 = 100;
        traffic.Resize(1);
        CTrafficCar& t = traffic[0];
        ShapeCar(t, 144, 144, 56, 90, Vector4s(0, 64, 1320));  // 8 into the local car's front
        t.m_road = road();
        t.m_section = 2;
        t.m_yaw = 1024;  // along +z
        t.m_forwardXZ = Vector2s(0, k_FixedOne);
        t.m_velocity = Vector4s(0, 0, 50);
        t.m_prevPosition = t.m_position - t.m_velocity;
        t.m_vehicleClass = 1;
    }
    StaticArray<CTrafficCar> traffic;
};

// A fast car running into the back of a jump truck is set on it, facing its way, 50 above the ground, airborne and
// not collidable for 18 steps; its flight starts there, level, with its own launch speed (capped at 30 m/s), jump
// scale and the record's launch gravity. In the air it passes the truck by.
TEST_F(TrafficEvents, AJumpTruckCarriesACarOverItsBack) {
    CTrafficCar& t = traffic[0];
    t.m_trafficState->kind = k_TrafficKindJumpTruck;
    local.m_prevPosition = Vector4s(0, 64, 1060);
    local.m_speedMagnitude = 200;
    local.m_jump.jumpScale = 50;  // from a former shortcut jump
    local.m_jump.launchAngle = 0.4f;
    local.m_launch.gravity = 2.5f;
    local.m_launch.gravityCopy = 3.5f;
    local.CollideWithTrafic(traffic, road(), true);
    EXPECT_EQ(local.m_rotation.y, 0 + 1024);
    EXPECT_EQ(local.m_position, Vector4s(0, 64 + 50, 1060 + 50 + 120));
    EXPECT_NE(local.m_stateFlags & CAR_STATE_AIRBORNE, 0u);
    EXPECT_EQ(local.m_ghostFrames, 18);
    EXPECT_EQ(local.m_jump.takeOffPosition, local.m_position);
    EXPECT_FLOAT_EQ(local.m_jump.launchSpeed, 30.0f);  // 281 km/h
    EXPECT_FLOAT_EQ(local.m_jump.launchAngle, 0.0f);
    EXPECT_EQ(local.m_jump.jumpScale, 30);
    EXPECT_FLOAT_EQ(local.m_launch.gravity, 3.5f);

    const Vector4s flying = local.m_position;
    local.m_position = Vector4s(0, 64, 1100);
    local.m_prevPosition = Vector4s(0, 64, 1060);
    local.m_collisionBodyBuilt = 0;
    local.CollideWithTrafic(traffic, road(), true);  // airborne: ignored
    EXPECT_EQ(local.m_position, Vector4s(0, 64, 1100));
    EXPECT_NE(flying, local.m_position);
    EXPECT_EQ(t.m_CrashFrame, -1);
    EXPECT_TRUE(recorder.Events().empty());
}

// A slow nudge into an ordinary vehicle's back shoves it: the local car's brake dip starts, the animation record
// takes the direction bits of the contact faces, and a busy record is not marked again.
TEST_F(TrafficEvents, ANudgeShovesTheTrafficOnce) {
    CTrafficCar& t = traffic[0];
    local.m_prevPosition = Vector4s(0, 64, 1090);
    local.m_speedMagnitude = 10;
    local.CollideWithTrafic(traffic, road(), true);
    ASSERT_NE(local.m_collisionFlags & COLLISION_AXIS_A_PLUS, 0);
    EXPECT_EQ(t.m_CrashFrame, -1);
    const uint8_t marked = t.m_traffic.animRecord[k_TrafficAnimFlags];
    EXPECT_NE(marked & k_TrafficAnimBusy, 0);
    EXPECT_EQ(marked & k_TrafficAnimWrecked, 0);
    EXPECT_EQ(local.m_anim.states[k_AnimForcedBrake], 0);
    local.m_anim.states[k_AnimForcedBrake] = k_AnimIdle;
    local.m_collisionBodyBuilt = 0;
    local.CollideWithTrafic(traffic, road(), true);
    EXPECT_EQ(t.m_traffic.animRecord[k_TrafficAnimFlags], marked);
    EXPECT_EQ(local.m_anim.states[k_AnimForcedBrake], k_AnimIdle);
}

// An oncoming vehicle passing within two front lengths is an oncoming near miss, paid once 500 apart.
TEST_F(TrafficEvents, AnOncomingPassPaysOnceFarEnough) {
    CTrafficCar& t = traffic[0];
    t.m_flags |= k_TrafficOncoming;
    t.m_position = t.m_prevPosition = Vector4s(150, 64, 1000);  // just passed, beside
    t.m_collisionBodyBuilt = 0;
    local.m_trafficPass.index = -1;
    local.CollideWithTrafic(traffic, road(), true);
    EXPECT_EQ(t.m_nearMissOncoming, 1);
    EXPECT_NE(t.m_flags & k_TrafficPassedOpposite, 0);
    EXPECT_EQ(local.m_trafficPass.cooldown, 4);
    t.m_position = t.m_prevPosition = Vector4s(150, 64, 500);
    t.m_collisionBodyBuilt = 0;
    local.CollideWithTrafic(traffic, road(), true);
    EXPECT_EQ(Received(), (std::vector<std::pair<ePOINT_EVENT, int>>{{POINT_EVENT_NEAR_MISS_ONCOMING, 1}}));
    EXPECT_EQ(t.m_nearMissOncoming, 0);
}

}  // namespace
