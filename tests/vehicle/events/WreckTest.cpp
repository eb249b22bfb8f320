// Which of two touching vehicles a contact wrecks: the closing speed of a head-on, the class rule, and the speed
// and classes of a shove into traffic.
#include <gtest/gtest.h>

#include "../contacts/TestCar.h"

namespace {

using contact_test::RaceTest;
using contact_test::ShapeCar;

class Wrecks : public RaceTest {};

// Front to front, the closing speed is |Δv| × 25 × 9 / 160 km/h: 107 a step is 150 (nobody), 108 is 151, and then
// the lower class is wrecked, or with equal classes the local car.
TEST_F(Wrecks, AHeadOnAbove150KmhWrecksTheLowerClass) {
    const struct {
        int32_t closing;
        int32_t localClass, otherClass;
        bool localWrecked, otherWrecked;
    } cases[] = {
        {107, 1, 1, false, false}, {108, 1, 1, true, false}, {108, 1, 2, true, false}, {108, 2, 1, false, true}};
    for (const auto& c : cases) {
        CCar me{0}, other{1};
        ShapeCar(me, 100, 100, 50, 40, Vector4s(0, 64, 0));
        ShapeCar(other, 100, 100, 50, 40, Vector4s(0, 64, 190));
        me.m_stateFlags = CAR_STATE_LOCAL;
        g_carRace.playerCar = &me;
        me.m_vehicleClass = c.localClass;
        other.m_vehicleClass = c.otherClass;
        me.m_collisionFlags = other.m_collisionFlags = COLLISION_AXIS_A_PLUS;
        me.m_velocity = Vector4s(0, 0, c.closing / 2 + c.closing % 2);
        other.m_velocity = Vector4s(0, 0, -(c.closing / 2));
        me.DoCrashEffects(&other);
        EXPECT_EQ(me.m_CrashFrame != -1, c.localWrecked) << c.closing << " " << c.localClass << c.otherClass;
        EXPECT_EQ(other.m_CrashFrame != -1, c.otherWrecked) << c.closing << " " << c.localClass << c.otherClass;
    }
}

// Into a traffic vehicle's side or back: nobody below 81; from 81 a vehicle of the car's class or one above is
// wrecked by the local car, and one two classes above wrecks the car.
TEST_F(Wrecks, AShoveIntoTrafficWrecksByClass) {
    const struct {
        int32_t speed;
        int32_t trafficClass;
        bool localWrecked, trafficWrecked;
    } cases[] = {{80, 1, false, false}, {81, 1, false, true}, {81, 2, false, true}, {81, 3, true, false}};
    for (const auto& c : cases) {
        CCar me{0};
        CTrafficCar t;
        ShapeCar(me, 100, 100, 50, 40, Vector4s(0, 64, 0));
        ShapeCar(t, 144, 144, 56, 90, Vector4s(0, 64, 240));
        me.m_stateFlags = CAR_STATE_LOCAL;
        g_carRace.playerCar = &me;
        me.m_vehicleClass = 1;
        t.m_vehicleClass = c.trafficClass;
        me.m_collisionFlags = COLLISION_AXIS_A_PLUS;
        me.m_speedMagnitude = c.speed;
        me.DoCrashEffects(&t);
        EXPECT_EQ(me.m_CrashFrame != -1, c.localWrecked) << c.speed << " " << c.trafficClass;
        EXPECT_EQ(t.m_CrashFrame != -1, c.trafficWrecked) << c.speed << " " << c.trafficClass;
    }
}

}  // namespace

// A full-nitro ram by a bike: a bike first in the pair comes off worst, whichever car runs the nitro.
TEST_F(Wrecks, AFullNitroBikeFirstInThePairIsWreckedOrWrecksTheRammer) {
    for (bool bikeRams : {true, false}) {
        CCar first{0}, second{1};
        ShapeCar(first, 100, 100, 50, 40, Vector4s(0, 64, 0));
        ShapeCar(second, 100, 100, 50, 40, Vector4s(0, 64, 190));
        first.m_vehicleClass = 0;
        second.m_vehicleClass = 1;
        CCar& rammer = bikeRams ? first : second;
        rammer.m_stateFlags = CAR_STATE_LOCAL;
        rammer.m_nitroLevel = 3;
        g_carRace.playerCar = &rammer;
        first.DoCrashEffects(&second);
        EXPECT_EQ(first.m_CrashFrame != -1, bikeRams);
        EXPECT_EQ(second.m_CrashFrame != -1, !bikeRams);
    }
}

// The impact a car needs to be taken down by another car: never against a wall or while the player's car
// crashes, never in the follow or escort state, from a cop only when it chases this car, from the local car only
// head-on; else 60 head-on, 80 when the other car's front is free, 100 otherwise (the other car's wall contact
// plays no part).
TEST_F(Wrecks, TakedownThresholdsBetweenTwoCars) {
    const struct {
        int flags;
        bool otherLocal, otherCopChasingElse, playerCrashing;
        int aiState;
        int expected;
    } cases[] = {
        {0x000, false, false, false, 2, 100},     {0x100, false, false, false, 2, 60},
        {0x010, false, false, false, 2, 80},      {0x020, false, false, false, 2, 100},
        {0x110, false, false, false, 2, 60},      {0x012, false, false, false, 2, k_Never},
        {0x010, true, false, false, 2, k_Never},  {0x100, true, false, false, 2, 60},
        {0x000, false, true, false, 2, k_Never},  {0x000, false, false, true, 2, k_Never},
        {0x100, false, false, false, 3, k_Never}, {0x100, false, false, false, 4, k_Never},
    };
    for (const auto& c : cases) {
        CCar me{0}, other{1}, someoneElse{2};
        me.m_aiState = c.aiState;
        g_carRace.playerCar = &someoneElse;
        if (c.otherLocal) other.m_stateFlags = CAR_STATE_LOCAL;
        if (c.otherCopChasingElse) {
            other.m_isPolice = 1;
            other.m_chaseTarget = &someoneElse;
        }
        if (c.playerCrashing) {
            g_carRace.playerCar = &me;
            me.m_crashEndFrames = 3;
        }
        EXPECT_EQ(me.ImpactNeededToTakeDown(other, c.flags), c.expected)
            << std::hex << c.flags << std::dec << " " << c.otherLocal << c.otherCopChasingElse << c.playerCrashing
            << " " << c.aiState;
    }
}
