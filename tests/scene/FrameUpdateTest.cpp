// The frame update: the order of a step's work, the looping sounds of animated objects and the speed strips.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "BareRace.h"
#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/render/Light.h"
#include "ids/MissionIds.h"
#include "scene/CarSceneObject.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"

namespace {

using Step = Scene::eSCENE_UPDATE_STEP;

// A placed animated object without a model, playing a chosen animation.
class Animated : public StaticSceneObject {
public:
    explicit Animated(int anim) : StaticSceneObject(0, 0), m_anim(anim) {}
    int GetCrtAnim() override { return m_anim; }
    int m_anim = 0;
};

class FrameUpdate : public BareRace {
protected:
    // The order tests run the car step over an empty car list: the bare race has no road to drive on.
    void WithoutCars() {
        scene.m_raceCars.fill(nullptr);
        scene.m_cars = CMultiArray<CCar*>(scene.m_raceCars.data(), 0, scene.m_cops.data(), 0);
    }
    std::vector<Step> Record() {
        std::vector<Step> steps;
        scene.m_updateObserver = [&](Step s) { steps.push_back(s); };
        scene.Update();
        scene.m_updateObserver = nullptr;
        return steps;
    }
};

TEST_F(FrameUpdate, TheCountdownSkipsTheCarsAndTheStartSoundPlaysOnceAfterAReset) {
    WithoutCars();
    scene.ResetFrameUpdate();
    scene.m_race.startCountdown = 5;
    const std::vector<Step> first = {
        Scene::UPDATE_STEP_ACHIEVEMENTS,    Scene::UPDATE_STEP_START_SOUND,
        Scene::UPDATE_STEP_POWERUPS,        Scene::UPDATE_STEP_FOG,
        Scene::UPDATE_STEP_SPARK_DEBRIS,    Scene::UPDATE_STEP_OBJECT_SOUNDS,
        Scene::UPDATE_STEP_SPAWNED_OBJECTS, Scene::UPDATE_STEP_ROAD_BLOCKS,
        Scene::UPDATE_STEP_DELAYED_SCRIPTS, Scene::UPDATE_STEP_TEXTURE_ANIMATIONS,
        Scene::UPDATE_STEP_CRASH_REQUESTS,  Scene::UPDATE_STEP_MUSIC,
        Scene::UPDATE_STEP_WEATHER,         Scene::UPDATE_STEP_TUNNEL,
        Scene::UPDATE_STEP_WHEEL_SURFACES,  Scene::UPDATE_STEP_RACE_START,
        Scene::UPDATE_STEP_REPLAY_END,
    };
    EXPECT_EQ(Record(), first);
    std::vector<Step> second = first;
    second.erase(second.begin() + 1);  // no start sound the second time
    EXPECT_EQ(Record(), second);
    scene.ResetFrameUpdate();
    EXPECT_EQ(Record(), first);
}

TEST_F(FrameUpdate, ARunningStepDrivesTheCarsThenTheWorldAndSlowMotionLeavesTheSpawnedObjects) {
    WithoutCars();
    scene.ResetFrameUpdate();
    scene.m_frameUpdate.raceStartSoundPending = 0;
    scene.m_race.startCountdown = 0;
    scene.m_cameraUpdate = 1;
    const std::vector<Step> steps = Record();
    const std::vector<Step> tail = {
        Scene::UPDATE_STEP_CARS,         Scene::UPDATE_STEP_TRIGGERS,    Scene::UPDATE_STEP_CAMERA,
        Scene::UPDATE_STEP_CAR_MATRICES, Scene::UPDATE_STEP_CHECKPOINTS, Scene::UPDATE_STEP_MESSAGES,
        Scene::UPDATE_STEP_SPEED_STRIPS, Scene::UPDATE_STEP_END_OF_RACE, Scene::UPDATE_STEP_REPLAY_END,
    };
    std::vector<Step> seen;  // from the car step on, trails left out (they need the game's trail manager)
    bool after = false;
    for (Step s : steps) {
        after = after || s == Scene::UPDATE_STEP_CARS;
        if (after && s != Scene::UPDATE_STEP_TRAILS) seen.push_back(s);
    }
    EXPECT_EQ(seen, tail);

    scene.m_timing.slowMotionFactor = 2.0f;
    for (Step s : Record()) EXPECT_NE(s, Scene::UPDATE_STEP_SPAWNED_OBJECTS);
}

TEST_F(FrameUpdate, ObjectSoundsTakeTheNearestObjectIgnoreUnknownIdsAndFallBackToTheFirstEntry) {
    // The view camera stands at the origin in the test.
    Animated near(7);    // past its five-entry list: entry 0
    Animated far(0);     // the same sound, farther
    Animated bad(1);     // names ids that are no sound
    Animated origin(0);  // never placed: skipped
    near.m_attributes.sounds = {160, 161, 162, 163, 164};
    near.SetTranslation(3000.0f, 4000.0f, 0.0f);
    far.m_attributes.sounds = {160, -1, -1, -1, -1};
    far.SetTranslation(0.0f, 0.0f, 8000.0f);
    bad.m_attributes.sounds = {170, 194, -1, -1, -1};
    bad.SetTranslation(100.0f, 0.0f, 0.0f);
    origin.m_attributes.sounds = {175, -1, -1, -1, -1};
    SceneObject* objects[] = {&near, &far, &bad, &origin};
    scene.m_animatedObjects.Resize(4);
    for (int i = 0; i < 4; ++i) scene.m_animatedObjects[i] = objects[i];

    scene.UpdateAnimatedObjectsSounds();
    EXPECT_FLOAT_EQ(scene.m_sounds.ambientDistance[160], 5000.0f);
    EXPECT_EQ(scene.m_sounds.ambientPlaying[160], 1);
    EXPECT_FLOAT_EQ(scene.m_sounds.ambientDistance[175], 9999999.0f);
    EXPECT_EQ(scene.m_sounds.ambientPlaying[175], 0);
    EXPECT_EQ(scene.m_sounds.ambientPlaying[170], 0);  // entry 1 of an object playing animation 1

    near.SetTranslation(10000.0f, 0.0f, 0.0f);
    far.SetTranslation(0.0f, 12000.0f, 0.0f);
    scene.UpdateAnimatedObjectsSounds();
    EXPECT_EQ(scene.m_sounds.ambientPlaying[160], 0);  // 10000 units or more: stopped
    scene.m_animatedObjects.Resize(0);
}

TEST_F(FrameUpdate, StripQuadsJoinTwoRingsAtTheStripsTwoAngles) {
    scene.InitSpeedEffectStrips();
    ASSERT_EQ(scene.m_speedStrips.screenWidth, 480);
    ASSERT_EQ(scene.m_speedStrips.screenHeight, 320);
    EXPECT_EQ(scene.m_speedStrips.halfWidth[0], 60);  // 0.25 × 240
    EXPECT_EQ(scene.m_speedStrips.halfHeight[0], 40);
    EXPECT_EQ(scene.m_speedStrips.halfWidth[31], 240);
    EXPECT_EQ(scene.m_speedStrips.halfHeight[17], 84);  // 0.53 × 160
    // Strip 0 spans 0..1.875°; tan 1.875° = 0.0327366. Ring 0 with length 50 reaches ring 31.
    const Scene::StripQuad expected = {300, 118, 480, 112, 480, 120, 300, 120};
    EXPECT_EQ(scene.m_speedStrips.quads[0], expected);
    // Strip 10 spans 56.25°..58.125°, above the corner angle atan(480 / 320) = 56.31° at its upper edge: the top
    // side there, x = 240 + 160 × tan(31.875°) = 339.47, y = 160 − 40 − 160.
    const Scene::StripQuad& q = scene.GetBoostStripeCoords(10, 31, 10, false);
    EXPECT_EQ(q[0], 339);
    EXPECT_EQ(q[1], -40);
}

TEST_F(FrameUpdate, NitroStartsStripsBySpeedThatRunOutwardAndFree) {
    scene.InitSpeedEffectStrips();
    CCar& player = *cars[0];
    player.m_topSpeed = 160;  // 225 km/h at 25 steps a second
    player.m_speedMagnitude = 160;
    player.m_nitroLevel = 1;
    scene.UpdateHighSpeedEffect();
    EXPECT_EQ(scene.m_speedStrips.active, 10);  // at top speed 7 + 3
    int started = 0;
    for (int k = 0; k < Scene::k_SpeedStrips; ++k) {
        const int ring = scene.m_speedStrips.ring[static_cast<size_t>(k)];
        if (ring == Scene::k_SpeedStripFree) continue;
        ++started;
        EXPECT_GE(ring, -1);
        EXPECT_LE(ring, 29);
        EXPECT_EQ(scene.m_speedStrips.steps[static_cast<size_t>(k)], 1);
    }
    EXPECT_EQ(started, 10);
    EXPECT_FLOAT_EQ(scene.m_cameraFrame.speedFovAdd, 20.0f);  // above 70 % of the top speed

    scene.InitSpeedEffectStrips();
    player.m_speedMagnitude = 80;  // 112 km/h, half the top speed: 7 + 3 × 112 / 225 = 8 strips
    scene.UpdateHighSpeedEffect();
    EXPECT_EQ(scene.m_speedStrips.active, 8);
    EXPECT_FLOAT_EQ(scene.m_cameraFrame.speedFovAdd, 0.0f);
    player.m_nitroLevel = 0;  // none start; the running ones grow by 2 every second step
    // A strip from ring −1 passes ring 30 at its sixteenth growth, its 32nd step.
    for (int i = 0; i < 31; ++i) scene.UpdateHighSpeedEffect();
    EXPECT_EQ(scene.m_speedStrips.active, 0);

    // A car with a top speed of 1 km/h flying at 225 wants 682 strips: all 80 run, and the step ends.
    scene.InitSpeedEffectStrips();
    player.m_topSpeed = 1;
    player.m_speedMagnitude = 160;
    player.m_nitroLevel = 3;
    scene.UpdateHighSpeedEffect();
    EXPECT_EQ(scene.m_speedStrips.active, Scene::k_SpeedStrips);
}

TEST_F(FrameUpdate, ACarIsInATunnelInsideItsAreaAndWithTheHeightFlagOnlyWithin400Units) {
    // A circle of radius 1000 about render (−2000, 3000) at height 500; the car at x 2000, z 3000 is inside.
    WAYPOINT tunnel;
    tunnel.type = WAYPOINT_TUNNEL;
    tunnel.areaShape = WAYPOINT_AREA_CIRCLE;
    tunnel.radius = 1000.0f;
    tunnel.position = Vector3d{-2000.0f, 3000.0f, 500.0f};
    scene.m_mission.indexes.tunnels[0] = &tunnel;
    scene.m_mission.indexes.tunnelCount = 1;
    const struct {
        int32_t x, height, flags;
        bool inside;
    } cases[] = {
        {2000, 5000, 0, true},  // no height flag: any height
        {3500, 500, 0, false},  // outside the circle
        {2000, 899, 1, true},   // 399 above
        {2000, 900, 1, false},  // exactly 400: not within
        {2000, 101, 1, true},   // 399 below
        {2000, 100, 1, false},
    };
    for (const auto& c : cases) {
        cars[0]->m_position = Vector4s{c.x, c.height, 3000};
        tunnel.flags = c.flags;
        scene.CheckPlayerCarInTunnel();
        EXPECT_EQ(scene.m_frameUpdate.inTunnel, c.inside ? 1 : 0) << c.x << " " << c.height << " " << c.flags;
    }
    scene.m_mission.indexes.tunnelCount = 0;
}

// Sand (surface 3) under a wheel raises its dust at the wheel's contact placeholder of the player's body, once;
// the left-half byte counts for the wheels in lanes above 3; off the sand the dust stops.
TEST_F(FrameUpdate, WheelsOnSandRaiseDustAtTheirContactPointsUntilTheyLeaveIt) {
    RoadStruct& road = *scene.m_pMap->GetRoad();
    road.m_sections.resize(2);
    road.m_mainCount = road.m_totalCount = 2;
    road.GetSectionRef(1).surfaceA = 3;  // sand on the right half only
    CarSceneObject body(0, 0);
    scene.m_carBodies.player = &body;
    CCar& player = *cars[0];
    player.m_wheels.sections = {1, 1, 1, 0};
    player.m_wheels.lanes = {0, 3, 4, 0};

    const std::array<ParticleEmitterGroup*, 4>& dust = scene.m_frameUpdate.wheelEmitters;
    scene.UpdatePlayerCarParticles();
    for (int w = 0; w < 2; ++w) {
        ASSERT_NE(dust[static_cast<size_t>(w)], nullptr) << w;
        EXPECT_EQ(dust[static_cast<size_t>(w)]->getParticuleParamsID(), 30800);
        EXPECT_EQ(dust[static_cast<size_t>(w)]->m_pParent, &body);
        EXPECT_EQ(dust[static_cast<size_t>(w)]->m_nPlaceholder, w + 2);
    }
    EXPECT_EQ(dust[2], nullptr);  // lane 4 reads the left half: asphalt
    EXPECT_EQ(dust[3], nullptr);
    const int groups = scene.m_pParticleManager->GroupCount();
    ParticleEmitterGroup* first = dust[0];
    scene.UpdatePlayerCarParticles();
    EXPECT_EQ(dust[0], first);  // still on the sand: the same dust
    EXPECT_EQ(scene.m_pParticleManager->GroupCount(), groups);

    player.m_wheels.sections = {0, 1, 1, 0};
    scene.UpdatePlayerCarParticles();
    EXPECT_EQ(dust[0], nullptr);
    EXPECT_NE(dust[1], nullptr);
    EXPECT_EQ(scene.m_pParticleManager->GroupCount(), groups - 1);
    scene.m_pParticleManager->RemoveAllEmitters();
    scene.m_frameUpdate.wheelEmitters.fill(nullptr);
    scene.m_carBodies.player = nullptr;
}

// The sun is the last omni light of the track; a spot light is none.
TEST_F(FrameUpdate, TheSunIsTheLastOmniLight) {
    auto first = std::make_unique<LightOmni>();
    first->setPos(1.0f, 2.0f, 3.0f);
    auto second = std::make_unique<LightOmni>();
    second->setPos(4.0f, 5.0f, 6.0f);
    auto spot = std::make_unique<LightSpot>();
    spot->setPos(7.0f, 8.0f, 9.0f);
    scene.m_lights.push_back(std::move(first));
    scene.m_lights.push_back(std::move(second));
    scene.m_lights.push_back(std::move(spot));
    scene.UpdateNearestSun();
    EXPECT_FLOAT_EQ(scene.m_sunVector.x, 4.0f);
    EXPECT_FLOAT_EQ(scene.m_sunVector.y, 5.0f);
    EXPECT_FLOAT_EQ(scene.m_sunVector.z, 6.0f);
    scene.m_lights.clear();
}

TEST(FrameUpdateColours, ColoursBlendPerByteWithinRangeAndTweensSnapToTheirEnd) {
    EXPECT_EQ(Scene::InterpolateColor(0x00000000u, 0xffffffffu, 50), 0x7f7f7f7fu);
    EXPECT_EQ(Scene::InterpolateColor(0x10203040u, 0x20406080u, 100), 0x20406080u);
    EXPECT_EQ(Scene::InterpolateColor(0x000000f0u, 0x00000010u, 150), 0x00000000u);  // 240 − 336 kept at 0
    EXPECT_EQ(Scene::InterpolateColor(0x00000010u, 0x000000f0u, 150), 0x000000ffu);  // 16 + 336 kept at 255
    EXPECT_FLOAT_EQ(Scene::InterpolateTo(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_EQ(Scene::InterpolateTo(0.0f, 1.0f, 0.9999f), 1.0f);
}

}  // namespace
