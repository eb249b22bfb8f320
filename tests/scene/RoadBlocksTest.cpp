// The road blocks of an escape race in Industria, loaded as the game loads it. The city's road-block places are
// replaced by a few laid out by hand around the player's car, so that distances, laps and headings are known: a
// road block stands and goes, the ten nearest stand when more are in reach, a group hands its cars out and back
// without leaving an entry on a car that went, a car that cannot be made never stands, and a road block stops
// the player's car without wrecking it. Last, a frame of the city's own road blocks ahead of the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "Lib3D/math/FixedPoint.h"
#include "MissionBytes.h"
#include "RaceFixture.h"
#include "app/Game.h"
#include "ids/MissionIds.h"
#include "ids/RaceTypes.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"
#include "scene/GameCamera.h"
#include "scene/GameResource.h"
#include "vehicle/Car.h"
#include "vehicle/CollideCar.h"
#include "vehicle/RoadMap.h"

namespace {

using missiontest::Waypoint;

constexpr int k_Industria = 6;
constexpr int k_EscapeSlot = 1;
constexpr int16_t k_Group0 = WAYPOINT_ROADBLOCK_0;
constexpr int16_t k_Group1 = WAYPOINT_ROADBLOCK_1;
constexpr int16_t k_Group2 = WAYPOINT_ROADBLOCK_2;
constexpr int k_StartSection = 20;  // the player's car is put here, on the centre line

}  // namespace

class RoadBlocksTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(LoadRace({.sceneId = k_Industria + 1,
                            .city = k_Industria,
                            .eventSlot = k_EscapeSlot,
                            .raceType = RACE_TYPE_ESCAPE,
                            .opponents = 0}),
                  nullptr);
        scene = game->m_pScene.get();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->RoadBlocksOn());
        player = scene->GetPlayerCar();
        ASSERT_NE(player, nullptr);
        PutPlayerOn(k_StartSection);
    }
    void TearDown() override {
        if (m_cityMission != nullptr) std::swap(scene->m_pMission, m_cityMission);
        RaceTest::TearDown();
    }

    const RoadStruct& Road() const { return *scene->m_pMap->GetRoad(); }
    // The render-world ground position (x, y) of a section's centre.
    std::pair<float, float> GroundOf(int section) const {
        const Vector4s c = Road().GetSectionRef(section).Centre();
        return {static_cast<float>(-c.x), static_cast<float>(c.z)};
    }
    // The player's car on a section's centre, facing along the road.
    void PutPlayerOn(int section) {
        Vector4s at = Road().GetSectionRef(section).Centre();
        at.w = 0;
        Vector4s to = Road().GetSectionRef(Road().GetNextSectionIndex(section, 1)).Centre();
        Vector4s from = at;
        from.y = to.y = 0;
        player->m_position = at;
        player->m_prevPosition = at;
        player->m_rotation = Vector4s(0, (Lib3D_NameSpace::GetYOrient(from, to) + 1024) & 2047, 0);
        int s = 0;
        CCollideCar::RecomputeSection(player, &Road(), at, s, true);
        player->UpdateDirectionVector();
    }
    // A road-block place `dx` render units beside the player's car.
    Waypoint Beside(int16_t type, float dx, std::vector<int16_t> params) const {
        return Waypoint{.type = type,
                        .x = static_cast<float>(-player->m_position.x) + dx,
                        .y = static_cast<float>(player->m_position.z),
                        .params = std::move(params)};
    }
    Waypoint OnSection(int16_t type, int section, std::vector<int16_t> params) const {
        const auto [x, y] = GroundOf(section);
        return Waypoint{.type = type, .x = x, .y = y, .params = std::move(params)};
    }
    // The city's road-block places give way to these; the city's mission comes back at the end.
    void UseRoadBlocks(const std::vector<Waypoint>& waypoints) {
        auto mission = std::make_unique<CGameResource>();
        {
            TestAppFolder folder;
            folder.Write("blocks.bin", missiontest::Block(waypoints, {}));
            LZMAFile* file = LZMAFile::Open("blocks.bin");
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(mission->Load(file), 0);
            LZMAFile::Close(file);
        }
        m_cityMission = std::move(scene->m_pMission);
        scene->m_pMission = std::move(mission);
    }
    // Places of the first lap beside the player's car at these distances, of group 0 or of groups 0-2 in turn;
    // then one frame.
    void StandBeside(const std::vector<float>& distances, bool oneGroup) {
        std::vector<Waypoint> places;
        for (size_t i = 0; i < distances.size(); ++i)
            places.push_back(
                Beside(oneGroup ? k_Group0 : static_cast<int16_t>(k_Group0 + i % 3), distances[i], {0, 0}));
        UseRoadBlocks(places);
        player->m_laps = 0;
        scene->UpdateBlockages();
    }
    WAYPOINT* Wp(int i) const { return scene->m_pMission->GetWaypoint(i); }
    std::vector<int> ActiveWaypoints() const {
        std::vector<int> out;
        const Scene::SceneRoadBlocks& rb = scene->m_roadBlocks;
        for (int e = 0; e < rb.activeCount; ++e) {
            for (int i = 0; i < scene->m_pMission->GetWaypointCount(); ++i) {
                if (Wp(i) == rb.active[static_cast<size_t>(e)]) out.push_back(i);
            }
        }
        return out;
    }
    std::array<int32_t, 3> Used() const { return scene->m_roadBlocks.usedCounts; }
    // Every standing entry is on a car of its own group inside the used range, no two on one car.
    void ExpectEachEntryOnItsOwnCar() const {
        const Scene::SceneRoadBlocks& rb = scene->m_roadBlocks;
        std::set<std::pair<int, int>> cars;
        std::array<int32_t, 3> perGroup{};
        for (int e = 0; e < rb.activeCount; ++e) {
            const int g = rb.active[static_cast<size_t>(e)]->type - WAYPOINT_ROADBLOCK_0;
            const int k = rb.activeCar[static_cast<size_t>(e)];
            EXPECT_LT(k, rb.usedCounts[static_cast<size_t>(g)]) << "entry " << e;
            EXPECT_TRUE(cars.insert({g, k}).second) << "entry " << e << " shares car " << k << " of group " << g;
            ++perGroup[static_cast<size_t>(g)];
        }
        EXPECT_EQ(perGroup, rb.usedCounts);
    }
    bool StandsAt(const CCar* car, const WAYPOINT* w) const {
        return car != nullptr && car->m_position.x == static_cast<int32_t>(-w->position.x) &&
               car->m_position.z == static_cast<int32_t>(w->position.y);
    }

    Scene* scene = nullptr;
    CCar* player = nullptr;
    std::unique_ptr<CGameResource> m_cityMission;
};

// Headings of 100° and 200° are 568 and 1137 in 2048ths of a turn (2048 × h / 360, truncated); a place written
// without parameters stands in the first lap at heading 0. A place of the second lap waits for it.
TEST_F(RoadBlocksTest, ARoadBlockStandsInItsLapWithinReachAndGoesAway) {
    UseRoadBlocks({OnSection(k_Group0, k_StartSection + 2, {0, 100}), OnSection(k_Group1, k_StartSection + 3, {}),
                   OnSection(k_Group0, k_StartSection + 4, {0, 200}), OnSection(k_Group2, k_StartSection + 2, {1, 0})});
    player->m_laps = 0;
    scene->UpdateBlockages();
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Used(), (std::array<int32_t, 3>{2, 1, 0}));
    ASSERT_TRUE(StandsAt(scene->BlockingCar(0, 0), Wp(0)));
    EXPECT_EQ(scene->BlockingCar(0, 0)->m_rotation.y, 568);
    ASSERT_TRUE(StandsAt(scene->BlockingCar(0, 1), Wp(2)));
    EXPECT_EQ(scene->BlockingCar(0, 1)->m_rotation.y, 1137);
    ASSERT_TRUE(StandsAt(scene->BlockingCar(1, 0), Wp(1)));
    EXPECT_EQ(scene->BlockingCar(1, 0)->m_rotation.y, 0);
    EXPECT_EQ(scene->BlockingCar(0, 2), nullptr) << "a car past its group's count does not stand";
    // The road block sits on the road and is drawn there: its matrix carries its place.
    scene->UpdateBlockingCarsMatrices(0);
    Vector3d at;
    scene->m_roadBlocks.matrices[0].GetTranslation(at);
    EXPECT_FLOAT_EQ(at.x, static_cast<float>(static_cast<int32_t>(Wp(0)->position.x)));
    EXPECT_FLOAT_EQ(at.y, static_cast<float>(static_cast<int32_t>(Wp(0)->position.y)));
    EXPECT_NEAR(at.z, Road().GetSectionRef(k_StartSection + 2).Centre().y, 100.0f);

    player->m_position.x += 20000;  // out of reach
    scene->UpdateBlockages();
    EXPECT_EQ(scene->m_roadBlocks.activeCount, 0);
    EXPECT_EQ(Used(), (std::array<int32_t, 3>{0, 0, 0}));

    PutPlayerOn(k_StartSection);
    player->m_laps = 1;
    scene->UpdateBlockages();
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{3}));
    EXPECT_EQ(Used(), (std::array<int32_t, 3>{0, 0, 1}));
    EXPECT_TRUE(StandsAt(scene->BlockingCar(2, 0), Wp(3)));
}

// Thirteen places in the first lap, 9999 to 300 units beside the player and one at 10000. The first ten in reach
// fill the table; the eleventh (300) is nearer than the farthest standing one (9999) and takes its entry; the
// twelfth (9500) is farther than every standing one (at most 8000 by then) and waits; 10000 is out of reach.
TEST_F(RoadBlocksTest, WithMoreThanTenInReachTheTenNearestStand) {
    StandBeside({9999, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 600, 300, 9500, 10000}, false);
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Used(), (std::array<int32_t, 3>{3, 4, 3}));
    ExpectEachEntryOnItsOwnCar();
    scene->UpdateBlockages();
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "a second frame keeps them";
}

// Eleven places of one group: all ten of its cars stand, and the eleventh (300 away) is nearer than the farthest
// standing one (9999), so that one's car goes over to it.
TEST_F(RoadBlocksTest, WhenOneGroupHasAllItsCarsOutANearerPlaceTakesTheFarthestsCar) {
    StandBeside({9999, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 600, 300}, true);
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Used(), (std::array<int32_t, 3>{10, 0, 0}));
    ExpectEachEntryOnItsOwnCar();
    EXPECT_TRUE(StandsAt(scene->BlockingCar(0, scene->m_roadBlocks.activeCar[0]), Wp(10)));
}

// Three road blocks of group 0 on cars 0, 1 and 2. The first goes (its lap is no longer the player's): the
// group's last car, with its body and matrix, takes index 0, so the two left stand on cars 0 and 1.
TEST_F(RoadBlocksTest, WhenARoadBlockGoesTheGroupsLastCarTakesItsPlace) {
    UseRoadBlocks({OnSection(k_Group0, k_StartSection + 1, {0, 0}), OnSection(k_Group0, k_StartSection + 2, {0, 0}),
                   OnSection(k_Group0, k_StartSection + 3, {0, 0})});
    player->m_laps = 0;
    scene->UpdateBlockages();
    scene->UpdateBlockingCarsMatrices(0);
    ASSERT_EQ(Used()[0], 3);
    const CCar* lastCar = scene->BlockingCar(0, 2);
    const CarSceneObject* lastBody = scene->BlockingCarObject(0, 2);
    ASSERT_NE(lastBody, nullptr);
    const CCar* secondCar = scene->BlockingCar(0, 1);
    Vector3d lastPlace;
    scene->m_roadBlocks.matrices[2].GetTranslation(lastPlace);

    Wp(0)->params[0] = 1;
    scene->UpdateBlockages();
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Used()[0], 2);
    EXPECT_EQ(scene->BlockingCar(0, 0), lastCar);
    EXPECT_EQ(scene->BlockingCarObject(0, 0), lastBody);
    EXPECT_EQ(scene->BlockingCar(0, 1), secondCar);
    Vector3d moved;
    scene->m_roadBlocks.matrices[0].GetTranslation(moved);
    EXPECT_EQ(moved.x, lastPlace.x);
    EXPECT_EQ(moved.y, lastPlace.y);
    EXPECT_EQ(scene->m_roadBlocks.activeCar, (std::array<int32_t, 10>{1, 0}));
    EXPECT_TRUE(StandsAt(scene->BlockingCar(0, 1), Wp(1)));
    EXPECT_TRUE(StandsAt(scene->BlockingCar(0, 0), Wp(2)));
    ExpectEachEntryOnItsOwnCar();
}

// Group 2's collision mesh is read from a record past the car data's end, then no body can be loaded at all:
// a car that cannot be made is never placed, so it neither collides nor is drawn.
TEST_F(RoadBlocksTest, ACarWhoseBodyOrMeshDoesNotLoadNeverStands) {
    UseRoadBlocks({OnSection(k_Group0, k_StartSection + 2, {0, 0}), OnSection(k_Group2, k_StartSection + 3, {0, 0})});
    player->m_laps = 0;
    CarInfo_Generic& firstTraffic = game->m_tables.trafficCars.front();
    firstTraffic.recordIndex += static_cast<int32_t>(game->m_tables.trafficCars.size()) - 2;  // group 2: one past
    scene->InitBlockingCars();
    EXPECT_EQ(scene->m_roadBlocks.usableCounts, (std::array<int32_t, 3>{10, 10, 0}));
    scene->UpdateBlockages();
    EXPECT_EQ(ActiveWaypoints(), (std::vector<int>{0}));
    int colliding = 0;
    scene->ForEachCollidableBlockingCar([&](CCar&) { ++colliding; });
    EXPECT_EQ(colliding, 1);

    game->m_tables.policeCars.front().animObjectId = 30000;  // no such object
    scene->InitBlockingCars();
    EXPECT_EQ(scene->LoadBlockingCarMesh(0, 0), Scene::k_RoadBlockErrModel);
    EXPECT_EQ(scene->m_roadBlocks.usableCounts, (std::array<int32_t, 3>{0, 0, 0}));
    scene->UpdateBlockages();
    EXPECT_EQ(scene->m_roadBlocks.activeCount, 0);
    EXPECT_EQ(scene->BlockingCarObject(0, 0), nullptr);
}

// The player's car runs at about 280 km/h into a road block standing where it is: the two are pushed apart, the
// road block is the car the player touched, and nobody is wrecked.
TEST_F(RoadBlocksTest, ARoadBlockStopsThePlayersCarWithoutWreckingIt) {
    UseRoadBlocks({OnSection(k_Group1, k_StartSection, {0, 0})});
    player->m_laps = 0;
    scene->UpdateBlockages();
    CCar* block = scene->BlockingCar(1, 0);
    ASSERT_NE(block, nullptr);
    const Vector4s blockBefore = block->m_position;
    const Vector4s forward = player->GetCarForwardShifted12();
    player->m_prevPosition = player->m_position - Vector4s(forward.x * 200 / 4096, 0, forward.z * 200 / 4096);
    scene->UpdateCarCollisions();
    EXPECT_EQ(player->m_contact.collidingCar, block);
    EXPECT_FALSE(player->m_position == blockBefore && block->m_position == blockBefore) << "pushed apart";
    EXPECT_EQ(player->m_CrashFrame, -1);
    EXPECT_EQ(block->m_CrashFrame, -1);
    scene->UpdateBlockages();
    EXPECT_EQ(block->m_collisionFlags, 0) << "the road block's step clears its contacts";
}

// The city's own road blocks of the first lap around the player's car at the first of them: each stands where its
// place is, and two seconds of their physics steps neither push nor turn it (a body reaching into a road-side
// wall would be shoved away).
TEST_F(RoadBlocksTest, TheCitysRoadBlocksStandStill) {
    player->m_laps = 0;
    for (int i = 0; i < scene->m_pMission->GetWaypointCount(); ++i) {
        const WAYPOINT* w = Wp(i);
        if (w->type >= WAYPOINT_ROADBLOCK_0 && w->type <= WAYPOINT_ROADBLOCK_2 && w->Param(0) == 0) {
            player->m_position.x = static_cast<int32_t>(-w->position.x);
            player->m_position.z = static_cast<int32_t>(w->position.y);
            break;
        }
    }
    scene->UpdateBlockages();
    const Scene::SceneRoadBlocks& rb = scene->m_roadBlocks;
    ASSERT_GE(rb.activeCount, 5);
    std::vector<int32_t> yaws;
    for (int e = 0; e < rb.activeCount; ++e) {
        const WAYPOINT* w = rb.active[static_cast<size_t>(e)];
        const CCar* car = scene->BlockingCar(w->type - WAYPOINT_ROADBLOCK_0, rb.activeCar[static_cast<size_t>(e)]);
        EXPECT_TRUE(StandsAt(car, w)) << "entry " << e;
        yaws.push_back(car->m_rotation.y);
    }
    for (int step = 0; step < 50; ++step) scene->UpdateBlockages();
    for (int e = 0; e < rb.activeCount; ++e) {
        const WAYPOINT* w = rb.active[static_cast<size_t>(e)];
        const CCar* car = scene->BlockingCar(w->type - WAYPOINT_ROADBLOCK_0, rb.activeCar[static_cast<size_t>(e)]);
        EXPECT_TRUE(StandsAt(car, w)) << "entry " << e;
        EXPECT_EQ(car->m_rotation.y, yaws[static_cast<size_t>(e)]) << "entry " << e;
    }
}

// The city's own road blocks: the player's car three sections before the first place of the first lap, the road
// block standing ahead in the chase view.
TEST_F(RoadBlocksTest, AFrameOfARoadBlockAheadOfThePlayer) {
    const WAYPOINT* first = nullptr;
    for (int i = 0; i < scene->m_pMission->GetWaypointCount() && first == nullptr; ++i) {
        const WAYPOINT* w = Wp(i);
        if (w->type >= WAYPOINT_ROADBLOCK_0 && w->type <= WAYPOINT_ROADBLOCK_2 && w->Param(0) == 0) first = w;
    }
    ASSERT_NE(first, nullptr);
    const Vector4s place(static_cast<int32_t>(-first->position.x), static_cast<int32_t>(first->position.z),
                         static_cast<int32_t>(first->position.y));
    const int section = scene->m_pMap->GetRoadSectionForPosition(place, -1, 1);
    PutPlayerOn(std::max(section - 3, 0));
    player->m_laps = 0;
    player->m_renderPositionInt = player->m_position;
    player->m_renderPosition = {static_cast<float>(player->m_position.x), static_cast<float>(player->m_position.y),
                                static_cast<float>(player->m_position.z)};
    scene->UpdateBlockages();
    EXPECT_GE(scene->m_roadBlocks.activeCount, 1);
    scene->UpdateCarsMatrices(0);
    scene->UpdateBlockingCarsMatrices(0);
    game->ChangeState(std::make_unique<RaceViewState>(*scene));
    scene->m_cameraFrame.raceStarted = true;
    scene->m_pCamera->SetView(CAMERA_VIEW_CHASE_1);
    for (int i = 0; i < 40; ++i) {
        scene->UpdateBlockingCarsMatrices(1);
        Frame();
    }
    int seen = 0;
    for (int g = 0; g < Scene::k_RoadBlockGroups; ++g) {
        for (int i = 0; i < Used()[static_cast<size_t>(g)]; ++i) seen += scene->BlockingCarObject(g, i)->m_visible;
    }
    EXPECT_GE(seen, 1) << "a road block is in the picture";
    Surface::Read().SavePicture("race_road_block.png");
}
