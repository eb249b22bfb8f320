// The chase step of a cop: the bust and get-away rules, the first station, the respawn behind the chased car;
// the crime level's police force; the roof light's series.
#include <gtest/gtest.h>

#include <vector>

#include "../contacts/TestCar.h"
#include "platform/Platform.h"
#include "support/RaceHarness.h"

namespace {

using contact_test::RoadTest;
using contact_test::ShapeCar;

// A straight road of 40 sections 512 long along +z; the chased car is the local one, facing +z.
class Chase : public RoadTest {
protected:
    void SetUp() override {
        Load(road_fixture::Straight(40));
        for (CCar* c : {&cop, &chased}) {
            ShapeCar(*c, 100, 100, 50, 40, Vector4s());
            c->m_road = road();
        }
        cop.m_isPolice = 1;
        cop.m_chaseTarget = &chased;
        cop.m_copState = COP_CHASE_START;
        chased.m_stateFlags = CAR_STATE_LOCAL;
        g_carRace.events = &recorder;
        Place(chased, 10, 0, 0);
    }
    // The car at section s, in-section position pos (of 4096), `lateral` right of the centre line.
    static void Place(CCar& c, int s, int32_t pos, int32_t lateral) {
        c.m_section = s;
        c.m_prevSection = s - 1;
        c.m_nextSection = s + 1;
        c.m_placement.inSectionPos = pos;
        c.m_position = c.m_prevPosition = Vector4s(lateral, 64, 512 * s + pos / 8);
        c.m_collisionBodyBuilt = 0;
    }
    int Run() {
        Vector2s target(7, 7);
        return cop.UpdateAICop(target, road());
    }

    CCar cop{1};
    CCar chased{0};
    RaceEventRecorder recorder;
};

// Both cars stand (|v|² within 1249 and below 500) half a second into the chase: a cop 200 behind does nothing, a
// cop 200 ahead busts; a second bust of the same car scores nothing more.
TEST_F(Chase, AStandingCarIsBustedOnlyByACopAheadOfIt) {
    cop.m_chaseFrames = 12;  // > 25 / 2 after this step's count
    Place(cop, 9, 2496, 0);  // 200 behind
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(chased.m_stateFlags & CAR_STATE_BUSTED, 0u);
    Place(cop, 10, 1600, 0);  // 200 ahead
    Run();
    EXPECT_NE(chased.m_stateFlags & CAR_STATE_BUSTED, 0u);
    EXPECT_EQ(chased.m_copState, COP_CHASE_BUSTED);
    EXPECT_EQ(chased.m_copStateFrames, 75);  // a 3 s hold
    chased.m_copState = COP_CHASE_START;     // the hold is over, the flag still set
    chased.CopBust();
    EXPECT_EQ(recorder.Sequence(), std::vector<ePOINT_EVENT>{POINT_EVENT_BUSTED});
    // The next step the cop sees the bust and brakes; once the car drives off again the cop leaves.
    EXPECT_EQ(Run(), CAR_INPUT_BRAKE);
    EXPECT_EQ(cop.m_copState, COP_CHASE_BUSTED);
    chased.m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_BUSTED);
    EXPECT_EQ(Run(), CAR_INPUT_BRAKE);
    EXPECT_NE(cop.m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u);
}

// A moving car is busted when it drives the wrong way or crashes within the cop's reach.
TEST_F(Chase, AWrongWayOrCrashedCarIsBusted) {
    const struct {
        uint32_t flags;
        int32_t lateral;  // of the cop
    } cases[] = {{CAR_STATE_WRONG_WAY, 0}, {CAR_STATE_CRASHED, 300}};
    for (const auto& c : cases) {
        chased.m_stateFlags = CAR_STATE_LOCAL | c.flags;
        chased.m_copState = COP_CHASE_START;
        chased.m_velocity = Vector4s(0, 0, 60);
        cop.m_chaseFrames = 20;
        Place(cop, 10, 1600, c.lateral);
        Run();
        EXPECT_NE(chased.m_stateFlags & CAR_STATE_BUSTED, 0u) << c.flags;
    }
    EXPECT_EQ(recorder.Count(POINT_EVENT_BUSTED), 2);
}

// Far away: a cop that never reached its station falls back to the start; an engaged one gives up only after
// 12 s of chase and 4000 units; having given up it brakes and leaves once the car is 10 sections (5120) ahead.
TEST_F(Chase, TheChasedCarGetsAwayAfterTwelveSecondsAndFourThousandUnits) {
    Place(cop, 1, 0, 0);  // 9 sections = 4608 behind
    cop.m_copState = COP_CHASE_ALIGN;
    cop.m_chaseFrames = 400;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(cop.m_copState, COP_CHASE_START);  // never engaged

    cop.m_copEngaged = 1;
    cop.m_chaseFrames = 300;  // exactly 12 s: not yet
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(cop.m_copState, COP_CHASE_START);
    cop.m_chaseFrames = 301;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(cop.m_copState, COP_CHASE_GOTAWAY);

    Place(cop, 0, 0, 0);  // 5120 behind: not beyond 10 section lengths
    EXPECT_EQ(Run(), CAR_INPUT_BRAKE);
    EXPECT_EQ(cop.m_grip, k_GripFull);
    EXPECT_EQ(recorder.Count(POINT_EVENT_COPS_ESCAPED), 0);
    Place(chased, 11, 0, 0);  // 5632
    EXPECT_EQ(Run(), CAR_INPUT_BRAKE);
    EXPECT_EQ(recorder.Sequence(), std::vector<ePOINT_EVENT>{POINT_EVENT_COPS_ESCAPED});
    EXPECT_NE(cop.m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u);
}

// Within 199 units with a role the cop aligns: its station lies 1000 ahead of the chased car and, on its side
// (left here: rel · right > 0), 50 + 3 × 50 units across; the target is that point from the cop.
TEST_F(Chase, AnAligningCopAimsBesideAndAheadOfTheChasedCar) {
    Place(cop, 9, 3296, -300);  // 100 behind, 300 to the left
    Vector2s target(7, 7);
    EXPECT_EQ(cop.UpdateAICop(target, road()), 0);
    EXPECT_EQ(cop.m_copState, COP_CHASE_START);  // no role: it stays
    EXPECT_EQ(target, Vector2s(7, 7));
    cop.m_copRoles[k_CopRoleAlign] = 1;
    EXPECT_EQ(cop.UpdateAICop(target, road()), 0);
    EXPECT_EQ(cop.m_copState, COP_CHASE_ALIGN);
    EXPECT_EQ(cop.m_copEngaged, 1);
    EXPECT_EQ(target, Vector2s(300 - 200, 100 + 1000));
}

// The chase table from a cop 300 to the side of the chased car, b behind it (fps 25; the step counts one first).
TEST_F(Chase, TheChaseStatesFollowTheTable) {
    const struct {
        int32_t state;
        int32_t frames;
        int32_t behind;
        size_t role;
        bool touching;
        int32_t next;
    } cases[] = {
        {COP_CHASE_ALIGN, 100, 0, k_CopRoleSmash, false, COP_CHASE_WINDUP},   // 101 steps > 4 s
        {COP_CHASE_ALIGN, 99, 0, k_CopRoleSmash, false, COP_CHASE_ALIGN},     // 100: not yet
        {COP_CHASE_ALIGN, 100, 0, k_CopRoleCutOff, false, COP_CHASE_CUTOFF},  // no smash role
        {COP_CHASE_ALIGN, 100, 0, k_CopRoleAlign, false, COP_CHASE_ALIGN},    // aligning only
        {COP_CHASE_WINDUP, 12, 50, k_CopRoleSmash, false, COP_CHASE_SMASH},   // half a second, 1..99 behind
        {COP_CHASE_WINDUP, 12, 0, k_CopRoleSmash, false, COP_CHASE_WINDUP},
        {COP_CHASE_SMASH, 0, 200, k_CopRoleSmash, false, COP_CHASE_ALIGN},  // missed, more than 150 off
        {COP_CHASE_SMASH, 12, 0, k_CopRoleSmash, true, COP_CHASE_WINDUP},   // hit it: wind up again
        {COP_CHASE_SMASH, 11, 0, k_CopRoleSmash, true, COP_CHASE_SMASH},
    };
    for (const auto& c : cases) {
        cop.m_copState = c.state;
        cop.m_copStateFrames = c.frames;
        cop.m_copRoles = {};
        cop.m_copRoles[c.role] = 1;
        cop.m_contact.collidingCar = c.touching ? &chased : nullptr;
        const int32_t z = 5120 - c.behind;
        Place(cop, z / 512, (z % 512) * 8, 300);
        Run();
        EXPECT_EQ(cop.m_copState, c.next) << c.state << " " << c.frames << " " << c.behind;
    }
}

// The leash nothing calls: a cop 4096 behind a car doing 120 (its own top speed 100) is pulled up to
// 1000 + 819 × 5000 / 4096 = 1999 behind with the car's velocity; a car 30 % over the cop's top speed gets away.
TEST_F(Chase, TheLeashPullsTheCopUpAndAFarFasterCarGetsAway) {
    CMultiArray<CCar*> none;
    cop.m_maxSpeed = 100;
    cop.m_copEngaged = 1;
    chased.m_speedMagnitude = 120;
    chased.m_maxSpeed = 100;  // get-away speed 110: the car's own speed (0) is below it
    chased.m_velocity = Vector4s(0, 0, 120);
    cop.m_position = Vector4s(0, 64, 5120 - 4096);
    cop.UpdateCopPositionConstraints(road(), none);
    EXPECT_EQ(cop.m_position, Vector4s(0, 64, 5120 - 1999));
    EXPECT_EQ(cop.m_velocity, chased.m_velocity);
    EXPECT_EQ(cop.m_copState, COP_CHASE_START);
    EXPECT_EQ(cop.m_copEngaged, 0);  // the car is below the get-away speed: the timer stops
    chased.m_speedMagnitude = 130;   // (130 << 12) / 100 − 4096 = 1228 > 1024
    cop.UpdateCopPositionConstraints(road(), none);
    EXPECT_EQ(cop.m_copState, COP_CHASE_GOTAWAY);
}

// The cop comes back one section behind the chased car (ahead of a car driving the wrong way), still, facing the
// chased car's way, starting the chase.
TEST_F(Chase, ARespawnedCopStandsASectionBehindTheChasedCar) {
    chased.m_rotation = Vector4s(0, 300, 0);
    cop.m_velocity = Vector4s(0, 0, 90);
    cop.m_copState = COP_CHASE_GOTAWAY;
    cop.m_stateFlags = CAR_STATE_OUT_OF_RACE | CAR_STATE_AIRBORNE;
    CMultiArray<CCar*> none;
    cop.RespawnBehindCar(&chased, 1, 2048, road(), none);
    EXPECT_EQ(cop.m_section, 9);
    EXPECT_EQ(cop.m_copState, COP_CHASE_START);
    EXPECT_EQ(cop.m_chaseTarget, &chased);
    EXPECT_EQ(cop.m_velocity, Vector4s());
    EXPECT_EQ(cop.m_rotation.y, 300);
    EXPECT_EQ(cop.m_stateFlags & (CAR_STATE_OUT_OF_RACE | CAR_STATE_AIRBORNE), 0u);
    chased.m_stateFlags |= CAR_STATE_WRONG_WAY;
    cop.RespawnBehindCar(&chased, 1, 2048, road(), none);
    EXPECT_EQ(cop.m_section, 11);
}

// --- Crime level ------------------------------------------------------------------------------------------------

class CountingScene : public RaceSceneServices {
public:
    int GetActiveCopsByType(int type) override { return type == 1 ? activeStandard : 0; }
    void SpawnCopBehind(CCar*, int sections, int lateral, int type) override {
        spawned.push_back(type);
        if (type == 1) ++activeStandard;  // the scene's count follows its spawns
        EXPECT_EQ(sections, 1);
        EXPECT_EQ(lateral, 2048);
    }
    void RespawnPowerups() override {}
    int activeStandard = 0;
    std::vector<int> spawned;
};

class Crime : public contact_test::RaceTest {
protected:
    void SetUp() override {
        g_carRace.scene = &scene;
        g_carRace.raceType = k_RaceTypeEscape;  // no career completion needed
        car.m_stateFlags = CAR_STATE_LOCAL;
    }
    CountingScene scene;
    CCar car{0};
};

// Level 2 asks for two standard cops: one more with one chasing, one per row entry with none; levels outside
// 1..5 take the nearest row.
TEST_F(Crime, TheLevelsRowTopsThePoliceForceUp) {
    const struct {
        int level;
        int active;
        std::vector<int> spawned;
    } cases[] = {{2, 1, {1}}, {2, 0, {1, 1}}, {5, 0, {1, 2, 3}}, {9, 2, {2, 3}}, {-3, 0, {1}}};
    for (const auto& c : cases) {
        scene.activeStandard = c.active;
        scene.spawned.clear();
        car.OnCrimeLevelReached(c.level);
        EXPECT_EQ(scene.spawned, c.spawned) << c.level << " " << c.active;
    }
}

// An escape race fields the level-5 force once 5 s of race time have passed, whatever the completion.
TEST_F(Crime, AnEscapeRaceCallsThePoliceAfterFiveSeconds) {
    car.m_clocks.raceTime.m_frames = 124;  // 4960 ms
    car.UpdateCrimeLevel();
    EXPECT_EQ(car.m_crimeLevel, 5);
    EXPECT_TRUE(scene.spawned.empty());
    car.m_clocks.raceTime.m_frames = 125;  // 5000 ms
    car.UpdateCrimeLevel();
    EXPECT_EQ(scene.spawned, (std::vector<int>{1, 2, 3}));
}

// --- Roof light -------------------------------------------------------------------------------------------------

// Toggles every 30 ms light the lamp on toggles 1, 3, 5, 7 and darken it on 2, 4, 6, 8; the ninth ends the
// series dark; 800 ms later the next series starts lit.
TEST(Strobe, FourFlashesThenAPauseThenASeriesThatStartsLit) {
    CStrobe s;
    s.Start(4, 30, 800, 0);
    std::vector<int> lamp;
    for (int i = 0; i < 9; ++i) {
        platform::Delay(30);
        s.UpdateStrobe();
        lamp.push_back(s.m_on);
    }
    EXPECT_EQ(lamp, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(s.m_state, 3);
    platform::Delay(799);
    s.UpdateStrobe();
    EXPECT_EQ(s.m_on, 0);
    platform::Delay(1);
    s.UpdateStrobe();
    EXPECT_EQ(s.m_on, 1);
    EXPECT_EQ(s.m_state, 2);
}

}  // namespace
