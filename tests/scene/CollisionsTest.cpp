// The scene's collisions on cars and objects placed by hand: which car pairs collide in which order (far AI cars
// and cars that cannot collide sit the step out), a ramp launching a car and the cars it does not launch, and a
// breakable smashed once by the player's car, running its destroy script.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Lib3D/objects/ObjectsLibrary.h"
#include "app/Game.h"
#include "ids/PointEvents.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"
#include "scene/GameResource.h"
#include "scene/MissionBytes.h"
#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

// The player of a placed object, reduced to its bounding sphere and its current animation.
class SphereOnly : public CAniMgr {
public:
    explicit SphereOnly(float radius) : m_radius(radius) {}
    int Init() override { return 0; }
    bool IsVisible(CMatrix*) override { return true; }
    int RayIntersect(int, Vector3d*, Vector3d*, Vector3d*, float*, Texture**, float*, float*) override { return 0; }
    void RenderMesh(int, unsigned int) override {}
    void RenderMeshRange(int, int, bool) override {}
    void RenderMeshGroups(int, unsigned char*) override {}
    int GetMeshGroupTextureId(int, int) override { return 0; }
    void ReplaceColorTexture(int, int, bool) override {}
    void SetTextures() override {}
    void SetTexMap(int, Texture**) override {}
    bool HasAlpha() override { return false; }
    CAniObj* GetAniObj() override { return nullptr; }
    void SetAnim(int anim, bool, int) override { m_anim = anim; }
    int GetCrtAnim() override { return m_anim; }
    float GetBoundingRadius() override { return m_radius; }

private:
    float m_radius = 0.0f;
    int m_anim = 0;
};

// The race events the cars send, counted by event.
class EventCount : public RaceEventSink {
public:
    void ManageEvent(ePOINT_EVENT e, CCar&, int) override { ++sent[static_cast<size_t>(e)]; }
    void ResetTimeExpMultipliers() override {}
    void MarkTimeExpMultiplierCall(ePOINT_EVENT) override {}
    int32_t ScoreMultiplier() const override { return 1; }
    void SetScoreMultiplier(int32_t) override {}
    int32_t TimeExpMultiplier(ePOINT_EVENT) const override { return 1; }
    std::array<int, k_PointEventCount> sent{};
};

class CollisionsTest : public testing::Test {
protected:
    // The player's car and three AI cars, all parked far from everything placed here.
    void SetUp() override {
        scene.m_pMap = std::make_unique<CMap>();
        scene.m_pMap->m_playerIndex = 0;
        CCar& player = Enter(k_Parked);
        player.m_stateFlags |= CAR_STATE_LOCAL;
        player.m_forward = Vector4s(0, 0, 4096);  // the player looks along +z
        g_carRace.playerCar = &player;
        for (int i = 1; i < k_Cars; ++i) Enter(k_Parked + 1000 * i);
    }
    // One more race car in the car list, at car position (x, 0, 0).
    CCar& Enter(int32_t x) {
        const int slot = static_cast<int>(cars.size());
        cars.push_back(std::make_unique<CCar>(slot));
        cars.back()->m_position = Vector4s(x, 0, 0);
        scene.m_raceCars[static_cast<size_t>(slot)] = cars.back().get();
        scene.m_cars = CMultiArray<CCar*>(scene.m_raceCars.data(), slot + 1, scene.m_cops.data(), 0);
        return *cars.back();
    }
    void TearDown() override {
        g_carRace.playerCar = nullptr;
        g_carRace.events = nullptr;
    }

    // A placed animated object at render position (x, y, z) with a bounding sphere of `radius`.
    StaticSceneObject& PlaceObject(float x, float y, float z, float radius) {
        objects.push_back(std::make_unique<StaticSceneObject>(3000 + static_cast<int>(objects.size()), 0));
        StaticSceneObject& o = *objects.back();
        o.m_pAniMgr = std::make_unique<SphereOnly>(radius);
        o.m_worldMatrix.SetTranslation(x, y, z);
        scene.m_animatedObjects.Resize(static_cast<int32_t>(objects.size()));
        for (size_t k = 0; k < objects.size(); ++k) scene.m_animatedObjects[static_cast<int32_t>(k)] = objects[k].get();
        return o;
    }

    struct Pair {
        int a;
        int b;  // −1: a's turn with the traffic and road blocks
        bool ahead;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b && ahead == o.ahead; }
    };
    std::vector<Pair> Pairs() {
        std::vector<Pair> out;
        const auto index = [&](const CCar* c) {
            for (size_t i = 0; i < cars.size(); ++i)
                if (cars[i].get() == c) return static_cast<int>(i);
            return -1;
        };
        scene.VisitCarCollisionPairs([&](CCar& a, CCar* b, bool ahead) {
            out.push_back({index(&a), index(b), ahead});
        });
        return out;
    }

    TestAppFolder folder;
    ScopedGame game;
    static constexpr int k_Cars = 4;
    static constexpr int32_t k_Parked = 100000;
    std::vector<std::unique_ptr<CCar>> cars;
    std::vector<std::unique_ptr<StaticSceneObject>> objects;
    Scene scene;  // borrows the cars and objects: it goes first
};

TEST_F(CollisionsTest, CarPairsCollideOnceEarlierCarFirstAndFarAiCarsSitOut) {
    cars[0]->m_position = Vector4s(0, 0, 0);
    cars[1]->m_position = Vector4s(38400, 0, 0);  // 600 m to the side: collides only as a later car
    cars[2]->m_position = Vector4s(0, 0, -500);   // behind the player
    cars[3]->m_position = Vector4s(300, 0, 800);  // ahead
    EXPECT_EQ(
        Pairs(),
        (std::vector<Pair>{
            {0, 1, true}, {0, 2, true}, {0, 3, true}, {0, -1, true}, {2, 3, false}, {2, -1, false}, {3, -1, true}}));

    // A human-driven car collides however far it is (square to the player's heading: not ahead); a car out of the race
    // or a ghost collides with nobody.
    cars[1]->m_stateFlags |= CAR_STATE_LOCAL;
    cars[2]->m_ghostFrames = 18;
    cars[3]->m_stateFlags |= CAR_STATE_OUT_OF_RACE;
    EXPECT_EQ(Pairs(), (std::vector<Pair>{{0, 1, true}, {0, -1, true}, {1, -1, false}}));
}

TEST_F(CollisionsTest, RampLaunchesAGroundedCarAboveItsJumpSpeed) {
    StaticSceneObject& ramp = PlaceObject(100.0f, 200.0f, 0.0f, 50.0f);
    ramp.m_attributes.jumpObject = true;
    ramp.m_attributes.jumpAngle = -85;  // "jump_angle=15"
    struct Case {
        const char* what;
        int32_t flags;
        int speed;
        int32_t x;  // car position; the ramp is at (−100, 200, 0) in car units
        bool jumps;
    };
    const Case cases[] = {
        {"fast enough, on the ramp", 0, 43, -100, true},
        {"50 units off: within the spheres' reach of sqrt(10² + 50²)", 0, 43, -150, true},
        {"52 units off: beyond it", 0, 43, -152, false},
        {"at the jump speed, not above it", 0, 42, -100, false},
        {"airborne", CAR_STATE_AIRBORNE, 80, -100, false},
        {"reversing", CAR_STATE_REVERSING, 80, -100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCar& car = *cars[1];  // any car of the list jumps
        car.m_stateFlags = c.flags;
        car.m_jump = JumpState{};
        car.m_speed60 = 42;
        car.m_speedMagnitude = c.speed;
        car.m_position = Vector4s(c.x, 0, 200);
        scene.CollideCarsWithDynamicObjects();
        EXPECT_EQ((car.m_stateFlags & CAR_STATE_AIRBORNE) != 0, c.jumps || (c.flags & CAR_STATE_AIRBORNE) != 0);
        EXPECT_EQ(car.m_jump.jumpScale, c.jumps ? 50 : 30);
        // 85 units of 2048 a turn, upward: 0.2608 radians.
        if (c.jumps) {
            EXPECT_NEAR(car.m_jump.launchAngle, 0.26078f, 1e-4f);
        }
    }
}

TEST_F(CollisionsTest, PlayerSmashesABreakableOnceAndItsDestroyScriptRuns) {
    using namespace missiontest;
    folder.Write("mission.bin", Block({Waypoint{}}, {{{{204, {3}}}}}));  // script 0: fog density 3
    LZMAFile* file = LZMAFile::Open("mission.bin");
    scene.m_pMission = std::make_unique<CGameResource>();
    ASSERT_EQ(scene.m_pMission->Load(file), 0);
    LZMAFile::Close(file);

    StaticSceneObject& crate = PlaceObject(0.0f, 500.0f, 0.0f, 40.0f);
    crate.m_attributes.destroyable = true;
    crate.m_attributes.soundCount = 1;
    crate.m_attributes.sounds[0] = 201;
    crate.m_destroyScript = 0;
    const float fogBefore = scene.m_mission.fogDensity;

    EventCount events;
    g_carRace.events = &events;
    cars[2]->m_position = Vector4s(0, 0, 500);  // an AI car on the crate leaves it standing
    scene.CollideCarsWithDynamicObjects();
    EXPECT_EQ(crate.GetCrtAnim(), 0);
    EXPECT_EQ(scene.m_mission.fogDensity, fogBefore);

    cars[0]->m_position = Vector4s(20, 0, 500);
    for (int step = 0; step < 3; ++step) scene.CollideCarsWithDynamicObjects();  // smashed, then ignored
    EXPECT_EQ(crate.GetCrtAnim(), Scene::k_ObjectSmashedAnim);
    EXPECT_EQ(events.sent[POINT_EVENT_OBJECT_SMASHED], 1);
    EXPECT_EQ(scene.m_mission.fogDensity, 3.0f);
}

TEST_F(CollisionsTest, LapQuadrantsResetFromTheCarsSections) {
    cars[0]->m_section = 101;  // past section 100: just before the line
    cars[1]->m_section = 100;
    cars[1]->m_lapQuarter = 2;
    cars[1]->m_lapQuarterState = 2;
    cars[2]->m_section = 4;
    cars[2]->m_prevSection = 120;  // the section one behind counts too
    scene.ResetCarsQuadrant();
    EXPECT_EQ(cars[0]->m_lapQuarter, 3);
    EXPECT_EQ(cars[0]->m_lapQuarterState, -1);
    EXPECT_EQ(cars[1]->m_lapQuarter, 0);
    EXPECT_EQ(cars[1]->m_lapQuarterState, 0);
    EXPECT_EQ(cars[2]->m_lapQuarter, 3);
    EXPECT_EQ(cars[2]->m_lapQuarterState, -1);
}

}  // namespace
