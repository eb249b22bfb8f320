// The sample game's traffic on its own roads: every city's race load builds its ten vehicles from the traffic
// table and the car data with a drawn body each, and after a few hundred steps the vehicles near the player drive
// on their own side of the road.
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

}  // namespace
