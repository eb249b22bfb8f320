// The sample game's traffic on its own roads: every city's race load builds its ten vehicles from the traffic
// table and the car data with a drawn body each, and after a few hundred steps the vehicles near the player drive
// on their own side of the road; the race step and a restart run it as the race does.
#include <vector>

#include "RaceFixture.h"
#include "scene/CarSceneObject.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_Cities = 12;
constexpr int k_SampleTraffic = 10;  // TRAFFIC_CAR_MAX of the sample game
constexpr int k_TrafficModels = 8;   // traffic table entries, objects 84-91
constexpr int k_FirstTrafficObject = 84;
constexpr int k_StepsForTraffic = 600;  // 600 steps of 47.85 units: more than 50 sections

TEST_F(RaceTest, EveryCitysTrafficDrivesItsOwnSideOfTheRoad) {
    for (int city = 0; city < k_Cities; ++city) {
        ASSERT_NE(LoadRace({.sceneId = city + 1, .city = city}), nullptr) << city;
        Scene& scene = *game->m_pScene;
        ASSERT_TRUE(scene.m_trafficExists) << city;
        ASSERT_EQ(scene.m_carBodies.traffic.size(), static_cast<size_t>(k_SampleTraffic)) << city;
        ASSERT_EQ(scene.m_traffic.cars.Size(), k_SampleTraffic) << city;
        for (int i = 0; i < k_SampleTraffic; ++i) {
            const CTrafficCar& v = scene.m_traffic.cars[i];
            EXPECT_TRUE(scene.m_traffic.vehicles[static_cast<size_t>(i)].loaded) << city << " " << i;
            EXPECT_EQ(v.m_traffic.objectId, k_FirstTrafficObject + i % k_TrafficModels) << i;
            EXPECT_GE(v.m_traffic.colourCount, 4) << i;
            EXPECT_LE(v.m_traffic.colourCount, 8) << i;
            EXPECT_NE(v.m_mesh, nullptr) << i;
            const TrafficSceneObject* body = scene.m_carBodies.traffic[static_cast<size_t>(i)].get();
            ASSERT_NE(body, nullptr) << city << " " << i;
            EXPECT_EQ(body->ObjectId(), v.m_traffic.objectId) << i;
        }

        scene.m_race.startCountdown = 0;
        const RoadStruct& road = *scene.m_pMap->GetRoad();
        const int n = road.m_mainCount;
        const int player = road.ConvertIndexToMainTrack(scene.GetPlayerCar()->m_section);
        const int at = ((player - Scene::k_TrafficPlayerLead) % n + n) % n;
        for (int step = 0; step < 400; ++step) scene.TraficGenerate(at, road);
        int active = 0;
        for (int i = 0; i < k_SampleTraffic; ++i) {
            const CTrafficCar& v = scene.m_traffic.cars[i];
            if ((v.m_flags & Scene::k_TrafficInactive) != 0) continue;
            ++active;
            const RoadSection& s = road.GetSectionRef(v.m_section);
            const int toLeft = (v.m_position - s.points[3]).SafeLength();
            const int toRight = (v.m_position - s.points[5]).SafeLength();
            const bool oncoming = (v.m_flags & Scene::k_TrafficOncomingLane) != 0;
            EXPECT_EQ(toLeft < toRight, !oncoming) << city << " vehicle " << i;
            EXPECT_LT(std::min(toLeft, toRight), 1000) << city << " vehicle " << i;
        }
        EXPECT_GT(active, 0) << city;
    }
}

int ActiveVehicles(const Scene& scene) {
    int active = 0;
    for (int i = 0; i < scene.m_traffic.cars.Size(); ++i) {
        if ((scene.m_traffic.cars[i].m_flags & Scene::k_TrafficInactive) == 0) ++active;
    }
    return active;
}

// The slots drive up to the standing player's stretch: within a few hundred steps some vehicle is on the road.
bool StepsUntilTrafficShows(Scene& scene) {
    for (int step = 0; step < k_StepsForTraffic; ++step) {
        scene.UpdateCars();
        if (ActiveVehicles(scene) > 0) return true;
    }
    return false;
}

// The car step puts the traffic on the road around the player; a restart builds the vehicles and their slots
// again, every one off the road until the next step places it, and keeps the drawn bodies of the load.
TEST_F(RaceTest, TheCarStepRunsTheTrafficAndARestartBuildsItAgain) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    ASSERT_TRUE(scene.m_trafficExists);
    scene.m_race.startCountdown = 0;
    EXPECT_EQ(ActiveVehicles(scene), 0) << "before the start no vehicle is on the road";
    EXPECT_TRUE(StepsUntilTrafficShows(scene));

    std::vector<const TrafficSceneObject*> bodies;
    for (const auto& body : scene.m_carBodies.traffic) bodies.push_back(body.get());
    scene.ResetScene();
    ASSERT_TRUE(scene.m_trafficExists);
    EXPECT_EQ(ActiveVehicles(scene), 0);
    EXPECT_EQ(scene.m_traffic.withRoad.Size(), scene.m_pMap->GetRoad()->m_mainCount);
    ASSERT_EQ(scene.m_carBodies.traffic.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(scene.m_carBodies.traffic[i].get(), bodies[i]) << i;
    scene.m_race.startCountdown = 0;
    EXPECT_TRUE(StepsUntilTrafficShows(scene));
}

}  // namespace
