// The crash and push clips: the ten clips and their telling rows, the lists that pick a clip, how a crash picks its
// speed class and kind, pushes, the respawn search and the respawn itself.
#include <gtest/gtest.h>

#include "Lib3D/math/FixedPoint.h"
#include "TestCar.h"
#include "support/ScopedGame.h"
#include "vehicle/CarAnim.h"
#include "vehicle/CollideCar.h"

namespace {

using contact_test::RaceTest;
using contact_test::RoadTest;
using contact_test::ShapeCar;

TEST(CrashClips, TenClipsWithTheirLengthsAndTellingRows) {
    const int counts[CARANIM_COUNT] = {31, 21, 19, 19, 19, 19, 19, 62, 62, 33};
    for (int n = 0; n < CARANIM_COUNT; ++n) {
        const CCarAnim& clip = *CCarAnim::GetAnim(n);
        EXPECT_EQ(clip.m_frameCount, counts[n]) << n;
        EXPECT_EQ(clip.GetOffset(0).y, 10) << n;  // the body rides 10 above the ground
        const CCarAnimFrame& beyond = clip.m_frames[static_cast<size_t>(counts[n])];
        EXPECT_EQ(beyond.qw, 0) << n;
    }
    const CCarAnim& side = *CCarAnim::GetAnim(CARANIM_SIDE_ROLLOVER);
    EXPECT_EQ(side.GetQuat(0).x, 51);
    EXPECT_EQ(side.GetQuat(0).z, 51);
    EXPECT_EQ(side.GetOffset(0), Vector4s(70, 10, 32));
    const Quat4s end = side.GetQuat(32);
    EXPECT_EQ(end.x, -517);
    EXPECT_EQ(end.y, -428);
    EXPECT_EQ(end.z, 64369);
    EXPECT_EQ(end.w, 12294);
    EXPECT_EQ(side.GetOffset(32), Vector4s(-244, 8, -666));
    EXPECT_EQ(side.GetOffset(500), Vector4s(-244, 8, -666));  // frames past the end hold the last one
    const CCarAnim& fall = *CCarAnim::GetAnim(CARANIM_FALL);
    EXPECT_EQ(fall.GetOffset(61), Vector4s(-1148, -4780, 2677));
    EXPECT_EQ(fall.GetQuat(61).w, 28591);
    EXPECT_EQ(fall.GetAccelerationLocal(1), Vector4s());
}

TEST(CrashClips, ListsPickOneClipByKindSpeedClassAndSide) {
    const struct {
        int kind, speedClass, side, clip;
    } crashes[] = {
        {CRASH_WALL, 0, -1, 1},
        {CRASH_FRONTAL, 0, 0, 2},
        {CRASH_FRONTAL, 1, 1, 1},
        {CRASH_FRONTAL_FULL_NITRO, 1, 0, 2},
        {CRASH_FRONTAL_FULL_NITRO, 2, 1, 1},
        {CRASH_FRONTAL_PLAYER, 0, 1, 0},
        {CRASH_BACK, 1, -1, 5},
        {CRASH_BACK, 2, -1, 4},
        {CRASH_BACK_FULL_NITRO, 2, -1, 5},
        {CRASH_SIDE, 2, -1, 9},
        {CRASH_FALL, 0, -1, 7},
        {12, 0, -1, 0},  // any other kind
    };
    for (const auto& c : crashes) {
        EXPECT_EQ(CCarAnim::GetRandomCrashAnim(c.kind, c.speedClass, c.side), c.clip) << c.kind << " " << c.speedClass;
    }
    const struct {
        int kind, speedClass;
        bool mirrored;
        int clip;
    } pushes[] = {{PUSH_FRONTAL, 2, false, 1}, {PUSH_BACK, 0, false, 5}, {PUSH_BACK, 1, false, 4},
                  {PUSH_SIDE, 0, true, 5},     {PUSH_SIDE, 2, false, 4}, {PUSH_NONE, 0, false, 0}};
    for (const auto& p : pushes) {
        EXPECT_EQ(CCarAnim::GetRandomPushAnim(p.kind, p.speedClass, 0, p.mirrored), p.clip) << p.kind;
    }
}

// --- Starting a crash -------------------------------------------------------------------------------------------

class Crash : public RaceTest {
protected:
    void SetUp() override {
        ShapeCar(car, 100, 100, 50, 40, Vector4s(0, 64, 0));
        ShapeCar(other, 100, 100, 50, 40, Vector4s(0, 64, 300));
        car.m_maxSpeed = other.m_maxSpeed = 200;
    }
    CCar car{0};
    CCar other{1};
};

// km/h = speed × 25 × 9 / 160: 70 → 98, 72 → 101, 107 → 150, 108 → 151. A head-on crash plays clip 2 above
// 150 km/h and clip 1 below; a hit from behind clip 5 above 100 km/h and clip 4 below; the faster car counts.
TEST_F(Crash, TheFasterCarsSpeedPicksTheClip) {
    const struct {
        int ownSpeed, otherSpeed;
        bool headOn;
        int clip;
    } cases[] = {{108, 0, true, 2}, {107, 0, true, 1}, {0, 108, true, 2},
                 {72, 0, false, 5}, {70, 0, false, 4}, {0, 72, false, 5}};
    for (const auto& c : cases) {
        car.m_CrashFrame = -1;
        car.m_position = Vector4s(0, 64, 0);
        car.m_speedMagnitude = c.ownSpeed;
        other.m_speedMagnitude = c.otherSpeed;
        other.m_forward = Vector4s(0, 0, c.headOn ? -k_FixedOne : k_FixedOne);
        car.CrashBegin(&other);
        EXPECT_EQ(car.m_CrashFrame, 0);
        EXPECT_EQ(car.m_CrashAnimIndex, c.clip) << c.ownSpeed << " " << c.otherSpeed << " " << c.headOn;
    }
    car.m_CrashAnimIndex = 7;
    car.CrashBegin(&other);  // a crash running: nothing happens
    EXPECT_EQ(car.m_CrashAnimIndex, 7);
}

TEST_F(Crash, APlayersHeadOnAlwaysThrowsItBack) {
    g_carRace.playerCar = &car;
    other.m_forward = Vector4s(0, 0, -k_FixedOne);
    car.m_speedMagnitude = 150;
    car.CrashBegin(&other);
    EXPECT_EQ(car.m_CrashAnimIndex, CARANIM_HEADON_THROWBACK);
    EXPECT_EQ(car.m_eventCounters[0][POINT_EVENT_PLAYER_WRECKED], 0);  // the player's car is not the local one
    EXPECT_EQ(g_carRace.slowMotionCar, &car);
    EXPECT_EQ(g_carRace.playerCrashCount, 1);
    EXPECT_EQ(car.GetEngineSoundsState(), 2);

    CCar wall{2};  // a forced crash without another car: frontal, side 1
    wall.m_collisionFlags = COLLISION_IMPASSABLE;
    wall.CrashBegin(nullptr);
    EXPECT_EQ(wall.m_CrashAnimIndex, 1);
}

TEST_F(Crash, TheCrashQuaternionHoldsTheLastFrame) {
    car.m_CrashAnimIndex = CARANIM_SIDE_ROLLOVER;
    car.m_CrashFrame = 400;
    car.m_crashEndFrames = 12;
    Quat4s q;
    car.GetCrashQuat(q);
    EXPECT_EQ(q.w, 12294);
    car.m_crashEndFrames = 0;
    car.m_CrashFrame = 0;
    car.GetCrashQuat(q);
    EXPECT_EQ(q.w, 65536);
}

// Slow motion halfway between two logic steps: the drawn frame lies halfway between frames 1 and 2 of clip 0,
// their unit sum (5474, 1030, −847, 130912) / 131032.4 × 65536; at frame 0 there is no frame before it.
TEST_F(Crash, InSlowMotionTheCrashTurnsBetweenTwoFrames) {
    ScopedGame game;
    game->m_slowMotion.divisor = 2;
    game->m_slowMotion.countdown = 2;
    car.m_CrashAnimIndex = CARANIM_HEADON_THROWBACK;
    car.m_CrashFrame = 2;
    Quat4s q;
    car.GetCrashQuat(q);
    EXPECT_NEAR(q.x, 2737, 2);
    EXPECT_NEAR(q.w, 65475, 2);
    car.m_CrashFrame = 0;
    car.GetCrashQuat(q);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.w, 65536);
}

TEST_F(Crash, APushWithoutAnotherCarPlaysClipZeroToItsEnd) {
    EXPECT_EQ(car.PushBegin(nullptr), 1);
    EXPECT_EQ(car.m_pushClip, CARANIM_HEADON_THROWBACK);
    EXPECT_EQ(car.PushBegin(nullptr), 0);  // one runs already
    const CCarAnim& clip = *CCarAnim::GetAnim(CARANIM_HEADON_THROWBACK);
    car.m_pushFrame = 7;
    EXPECT_EQ(car.UpdatePush(), clip.GetOffset(7));
    car.m_pushFrame = clip.m_frameCount;
    EXPECT_EQ(car.UpdatePush(), Vector4s());
    EXPECT_EQ(car.m_pushFrame, -1);
    EXPECT_EQ(car.UpdatePush(), Vector4s());  // no push runs: nothing moves, the step still counts
    EXPECT_EQ(car.m_clip.pushSteps, 3);
}

// --- Respawn ----------------------------------------------------------------------------------------------------

// A straight road of 20 sections with one steep climb onto section 5 (1000 up over 512: about 63°) and the rest
// level at that height.
std::vector<road_fixture::Section> RoadWithStep() {
    std::vector<road_fixture::Section> road = road_fixture::Straight(20);
    for (size_t i = 5; i < road.size(); ++i)
        for (auto& p : road[i].points) p.y += 1000;
    return road;
}

class Respawn : public RoadTest {
protected:
    void SetUp() override {
        Load(RoadWithStep());
        ShapeCar(car, 100, 100, 50, 40, Vector4s(0, 64, 1200));
        car.m_road = road();
        car.m_section = 3;
        car.m_prevSection = 2;
        car.m_nextSection = 4;
    }
    CCar car{0};
};

// From section 3 forward: 4 (run 1), the step 5 (run 0), 6, 7, 8 (run 3: the candidate), 9, 10, 11 (run 6).
TEST_F(Respawn, TheSearchSkipsTheImpassableStep) {
    ASSERT_TRUE(CCarBase::IsSectionImpassable(*road(), 5));
    ASSERT_FALSE(CCarBase::IsSectionImpassable(*road(), 6));
    int out[3] = {0, 0, 0};
    EXPECT_TRUE(car.SearchSafeSectionToRespawn(road(), 3, false, out));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(out[2], 9);
}

// From a shortcut section the walk never comes back to its start: on a road too steep everywhere it ends after
// one step per section, with nothing found.
TEST_F(Respawn, TheSearchEndsOnARoadWithNoSafeStretch) {
    const std::vector<uint8_t> lib = road_fixture::RoadWithShortcut();
    ASSERT_EQ(map.LoadFromLibrary(lib.data(), lib.size(), 0), ROADMAP_OK);
    for (int i = 0; i < map.m_road.m_totalCount; ++i) map.m_road.GetSectionRef(i).pitch = 500;
    int out[3] = {7, 7, 7};
    EXPECT_FALSE(car.SearchSafeSectionToRespawn(road(), 17, false, out));
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], -1);
}

// The local car's front wheels on the step at 60 a step: a forced crash, and the safe sections found walking back
// from the step (4, 3, then 2 as the candidate; 19 makes six in a row).
TEST_F(Respawn, ClimbingTheStepCrashesTheLocalCarOnly) {
    car.m_wheels.sections = {5, 5, 4, 4};
    car.m_speedMagnitude = 60;
    CCar ai{1};
    ShapeCar(ai, 100, 100, 50, 40, car.m_position);
    ai.m_road = road();
    ai.m_wheels.sections = {5, 5, 4, 4};
    ai.m_speedMagnitude = 60;
    CCollideCar::CollideCarWithImpassableRoad(&ai);
    EXPECT_EQ(ai.m_CrashFrame, -1);
    car.m_stateFlags = CAR_STATE_LOCAL;
    CCollideCar::CollideCarWithImpassableRoad(&car);
    EXPECT_EQ(car.m_CrashFrame, 0);
    EXPECT_EQ(car.m_CrashAnimIndex, 1);  // a forced crash is frontal, side 1, at 60 (33 km/h): clip 1
    EXPECT_EQ(car.m_clip.safeSections[0], 1);
    EXPECT_EQ(car.m_clip.safeSections[1], 2);
    EXPECT_EQ(car.m_clip.safeSections[2], 3);
}

// The respawn point blends points 6 and 2 with a = 3072:
// (512 × 1024 − 512 × 3072) / 4096 = −256 across, at the previous section's depth for an in-section place of 0.
TEST_F(Respawn, AfterARespawnTheCarFacesAlongTheRoadAndStandsInFirstGear) {
    g_carRace.playerCar = &car;
    car.m_stateFlags = CAR_STATE_LOCAL;
    g_carRace.slowMotionCar = &car;
    car.m_placement.inSectionPos = 0;
    car.m_velocity = Vector4s(5, 0, 40);
    car.m_gear = 4;
    car.m_CrashFrame = 30;
    car.FinishCrashAnimation();
    EXPECT_EQ(car.m_CrashFrame, -1);
    EXPECT_EQ(car.m_position.x, -256);
    EXPECT_EQ(car.m_position.z, 512 * 2);
    EXPECT_EQ(car.m_gear, 1);
    EXPECT_EQ(car.m_velocity, Vector4s());
    EXPECT_EQ(car.m_rotation.y, (Lib3D_NameSpace::GetYOrient(Vector4s(), Vector4s(0, 0, 512)) + 1024) % 2048);
    EXPECT_EQ(car.m_respawnHold, 3 * 25);
    EXPECT_EQ(g_carRace.slowMotionCar, nullptr);
}

TEST_F(Respawn, APoliceCarFarFromThePlayerLeavesTheRace) {
    CCar player{1};
    ShapeCar(player, 100, 100, 50, 40, Vector4s(0, 64, 5500));
    g_carRace.playerCar = &player;
    car.m_isPolice = 1;
    car.m_CrashAnimIndex = CARANIM_WALL_SWING;
    car.FinishCrashAnimation();
    EXPECT_NE(car.m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u);

    CCar near{2};  // one 1000 from the player drives on from the wreck
    ShapeCar(near, 100, 100, 50, 40, Vector4s(0, 64, 4500));
    near.m_road = road();
    near.m_isPolice = 1;
    near.m_CrashAnimIndex = CARANIM_WALL_SWING;
    near.FinishCrashAnimation();
    EXPECT_EQ(near.m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u);
    EXPECT_EQ(near.m_CrashFrame, 20);
}

}  // namespace
