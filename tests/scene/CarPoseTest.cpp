// The cars' display pose and the effects of their bodies: angles blended the shorter way round in slow motion,
// the far-teleport test, the pose of a loaded grid, a cut-scene that moves a car far enough to re-find its road
// section, the damage zones with their parts' shaders, the visual suspension and the tyre marks.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceFixture.h"
#include "ids/ShaderIds.h"
#include "profile/CGameSettings.h"
#include "scene/CarSceneObject.h"
#include "scene/GameCamera.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

Vector3d RenderPoint(const Vector4s& p) {
    return Vector3d(-static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(p.y));
}

}  // namespace

// --- Slow-motion blending and the teleport distance ---------------------------------------------------------------

TEST(CarPose, BlendedAnglesTurnTheShorterWayRound) {
    struct Case {
        int32_t stored;
        int32_t fresh;
        float p;
        int32_t expected;
    };
    const Case cases[] = {
        {500, 700, 0.25f, 550},   // plain: a quarter of the way
        {2000, 40, 0.5f, 2044},   // across 0 upward: +88 folded, not −1960
        {100, 1900, 0.5f, -24},   // across 0 downward: −248, not +1800
        {0, 1024, 0.5f, 512},     // a half turn either way stays +1024
        {300, -1748, 1.0f, 300},  // the same angle a turn apart: no movement
        {10, 10, 0.7f, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scene::BlendAngle(c.stored, c.fresh, c.p), c.expected) << c.stored << " → " << c.fresh;
    }
}

TEST(CarPose, FarApartIsAboveFiveThousandUnitsWithoutOverflow) {
    EXPECT_FALSE(Scene::MovedFarApart(Vector4s(0, 0, 0), Vector4s(5000, 0, 0)));  // exactly 25000000
    EXPECT_TRUE(Scene::MovedFarApart(Vector4s(0, 0, 0), Vector4s(5001, 0, 0)));
    EXPECT_TRUE(Scene::MovedFarApart(Vector4s(3000, 4000, 1), Vector4s(0, 0, 0)));  // 25000001
    // 46341² passes 2³¹: a 32-bit square would turn negative and read as near.
    EXPECT_TRUE(Scene::MovedFarApart(Vector4s(46341, 0, 0), Vector4s(0, 0, 0)));
    EXPECT_TRUE(Scene::MovedFarApart(Vector4s(-60000, 0, 0), Vector4s(60000, 0, 0)));
}

// --- Damage and suspension of a body --------------------------------------------------------------------------

TEST(CarEffects, ContactSidesFillTheirZonesUpTo300) {
    ScopedGame game;
    CarSceneObject body(0, 0);
    CCar car(0);
    struct Case {
        int32_t collision;
        uint32_t state;
        std::array<int32_t, 4> zones;
    };
    const Case cases[] = {
        {COLLISION_AXIS_B_MINUS, 0, {5, 0, 0, 0}},    // side 0x4: zone 0
        {COLLISION_AXIS_B_PLUS, 0, {0, 5, 0, 0}},     // 0x8: zone 1
        {COLLISION_AXIS_A_PLUS, 0, {0, 0, 5, 0}},     // 0x1: zone 2
        {COLLISION_AXIS_A_MINUS, 0, {0, 0, 0, 5}},    // 0x2: zone 3
        {0, CAR_STATE_CONTACT_SIDE_A, {1, 0, 0, 0}},  // a scrape adds one
        {0, CAR_STATE_CONTACT_SIDE_B, {0, 1, 0, 0}}, {0xF, 0, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        body.m_damageZones = {};
        car.m_collisionFlags = c.collision;
        car.m_stateFlags = c.state;
        body.UpdateDamage(&car);
        EXPECT_EQ(body.m_damageZones, c.zones) << c.collision << " " << c.state;
    }
    // Zone 0 at 299 after a side-0x4 contact becomes 300, not 304; the repair stops at 0.
    body.m_damageZones = {299, 10, 0, 300};
    car.m_collisionFlags = COLLISION_AXIS_B_MINUS;
    car.m_stateFlags = CAR_STATE_CONTACT_SIDE_A;
    body.UpdateDamage(&car);
    EXPECT_EQ(body.m_damageZones[0], 300);
    body.ReduceDamage(20);
    EXPECT_EQ(body.m_damageZones, (std::array<int32_t, 4>{280, 0, 0, 280}));
}

TEST(CarEffects, DamagePartsTakeTheirShaderByDecalAndDamage) {
    EXPECT_EQ(CarSceneObject::DamageShader(false, false), -1);  // nothing drawn
    EXPECT_EQ(CarSceneObject::DamageShader(true, false), SHADER_DECAL);
    EXPECT_EQ(CarSceneObject::DamageShader(false, true), SHADER_DAMAGE);
    EXPECT_EQ(CarSceneObject::DamageShader(true, true), SHADER_DAMAGE_DECAL);
    EXPECT_EQ(SHADER_DECAL, 54);
    EXPECT_EQ(SHADER_DAMAGE, 53);
    EXPECT_EQ(SHADER_DAMAGE_DECAL, 49);
}

TEST(CarEffects, TheSuspensionMovesOneUnitAFrameTowardItsTarget) {
    ScopedGame game;
    CarSceneObject body(0, 0);
    body.SetTargetFakeWheelSuspension(0, 3);
    body.SetTargetFakeWheelSuspension(2, -2);
    body.SetTargetFakeWheelSuspension(4, 9);  // no fifth wheel: ignored
    body.UpdateFakeWheelsSuspensions();
    EXPECT_EQ(body.m_suspension, (std::array<int32_t, 4>{1, 0, -1, 0}));
    for (int i = 0; i < 5; ++i) body.UpdateFakeWheelsSuspensions();
    EXPECT_EQ(body.m_suspension, (std::array<int32_t, 4>{3, 0, -2, 0}));
}

// --- The pose of a loaded race --------------------------------------------------------------------------------

TEST_F(RaceTest, TheGridIsPosedAtItsCarsAndACutSceneTeleportFindsItsSection) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    scene.UpdateCarsMatrices(0);
    for (int i = 0; i < scene.m_cars.Size(); ++i) {
        const CCar* car = scene.m_cars[i];
        if (car == nullptr) continue;
        Vector3d d;
        Vector3d e;
        scene.m_displayMatrixView[i]->GetTranslation(d);
        scene.m_bodyMatrixView[i]->GetTranslation(e);
        const Vector3d at = RenderPoint(car->m_position);
        EXPECT_NEAR(d.x, at.x, 0.5f) << i;
        EXPECT_NEAR(d.y, at.y, 0.5f) << i;
        EXPECT_NEAR(d.z, at.z, 40.0f) << i;  // raised by the display offset at most
        EXPECT_EQ(d.z, e.z) << i;
        // The display matrix keeps a unit up axis: a rotation, not a squash.
        const auto& m = scene.m_displayMatrixView[i]->m;
        EXPECT_NEAR(m[2] * m[2] + m[6] * m[6] + m[10] * m[10], 1.0f, 1e-3f) << i;
        // The models' noses point along −y: on the grid that is down the road.
        const RoadStruct& road = *scene.m_pMap->GetRoad();
        const Vector4s& a = road.GetSection(car->m_section)->Centre();
        const Vector4s& b = road.GetNextSection(car->m_section, 1)->Centre();
        const float rx = -static_cast<float>(b.x - a.x);
        const float ry = static_cast<float>(b.z - a.z);
        const float nose = (-m[1] * rx - m[5] * ry) / std::sqrt(rx * rx + ry * ry);
        EXPECT_GT(nose, 0.7f) << "car " << i << " faces down the road";
    }

    // A cut-scene puts the player's car far down the road: the car re-finds its section there.
    CCar& car = *scene.GetPlayerCar();
    const RoadStruct& road = *scene.m_pMap->GetRoad();
    const int start = car.m_section;
    const int target = road.GetNextSectionIndex(start, road.m_mainCount / 2);
    const Vector4s far = road.GetSection(target)->Centre();
    ASSERT_TRUE(Scene::MovedFarApart(car.m_position, far));
    CarSceneObject* body = scene.GetCarBody(0);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(scene.m_cars[0], &car) << "the player starts in slot 0";
    scene.UpdateCarMatrices_Forced(body, RenderPoint(far), Quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(car.m_position, far);
    // At the centre of the target section, the car counts in it or, on its start line, in the next one.
    EXPECT_TRUE(car.m_section == target || car.m_section == road.GetNextSectionIndex(target, 1)) << car.m_section;
    // A short move keeps the section the car had.
    const Vector4s near(far.x + 100, far.y, far.z);
    car.m_section = start;
    scene.UpdateCarMatrices_Forced(body, RenderPoint(near), Quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(car.m_section, start);
    Vector3d d;
    scene.m_displayMatrixView[0]->GetTranslation(d);
    EXPECT_NEAR(d.x, -static_cast<float>(near.x), 0.5f);

    // A respawn makes the dented body whole again.
    body->m_damageZones = {300, 120, 5, 0};
    car.SafeRespawn(3072, &road, scene.m_cars);
    EXPECT_EQ(body->m_damageZones, (std::array<int32_t, 4>{}));
}

// The tyre marks of the player's body on the grid: which wheels lay a trail and which smoke, for the drift, the
// brakes (with and without the brake-marks switch), the gas on the rear wheels and a reversing car; a body lifted
// clear of the road gives its trails back.
TEST_F(RaceTest, TyreMarksFollowTheWheelsOnTheRoadAndOnlyTheRearWheelsSmoke) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    scene.m_pCamera->m_cutScene = false;  // past the start cut-scene, whose script decides the marks
    scene.m_pCamera->m_view = CAMERA_VIEW_CHASE_1;
    scene.UpdateCarsMatrices(0);
    CCar& car = *scene.GetPlayerCar();
    CarSceneObject& body = *scene.GetCarBody(0);
    body.m_worldMatrix = *scene.m_displayMatrixView[0];
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    const uint32_t drift = CAR_STATE_DRIFT_LOW;
    const uint32_t brake = CAR_STATE_BRAKING;
    struct Case {
        const char* what;
        uint32_t flags;
        int gasMask;
        uint8_t brakeMarksOff;
        uint32_t carState;
        std::array<bool, 4> trails;
        std::array<bool, 4> smoke;
    };
    const Case cases[] = {
        {"drifting", drift, 0, 0, 0, {true, true, true, true}, {false, false, true, true}},
        {"braking", brake, 0, 0, 0, {true, true, true, true}, {false, false, true, true}},
        {"braking, marks off", brake, 0, 1, 0, {false, false, false, false}, {false, false, false, false}},
        {"drifting, marks off", drift | brake, 0, 1, 0, {true, true, true, true}, {false, false, true, true}},
        {"gas", 0, CAR_INPUT_ACCELERATE, 0, 0, {false, false, true, true}, {false, false, true, true}},
        {"reversing", drift, 0, 0, CAR_STATE_REVERSING, {true, true, true, true}, {false, false, false, false}},
        {"airborne", drift | CAR_STATE_AIRBORNE, 0, 0, 0, {false, false, false, false}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        body.UpdateCarTireTrails(0, 0.0f, 0, 255);  // nothing: every trail and smoke given back
        profile.m_bStrongerBrakes = c.brakeMarksOff;
        car.m_stateFlags = (car.m_stateFlags & ~CAR_STATE_REVERSING) | c.carState;
        body.UpdateCarTireTrails(static_cast<int>(c.flags), 0.0f, c.gasMask, 255);
        for (size_t w = 0; w < 4; ++w) {
            EXPECT_EQ(body.m_trails[w] != nullptr, c.trails[w]) << c.what << ", wheel " << w;
            EXPECT_EQ(body.m_smokeGroups[w] != nullptr, c.smoke[w]) << c.what << ", wheel " << w;
        }
    }
    profile.m_bStrongerBrakes = 0;
    car.m_stateFlags &= ~CAR_STATE_REVERSING;

    // Drifting on the road, then the same body 500 units up: no wheel keeps a trail or smoke in the air.
    body.UpdateCarTireTrails(static_cast<int>(drift), 0.0f, 0, 255);
    ASSERT_NE(body.m_trails[2], nullptr);
    Vector3d at;
    body.m_worldMatrix.GetTranslation(at);
    body.m_worldMatrix.SetTranslation(at.x, at.y, at.z + 500.0f);
    body.UpdateCarTireTrails(static_cast<int>(drift), 0.0f, 0, 255);
    EXPECT_EQ(body.m_trails, (std::array<CTrail*, 4>{}));
    EXPECT_EQ(body.m_smokeGroups, (std::array<ParticleEmitterGroup*, 4>{}));
}
