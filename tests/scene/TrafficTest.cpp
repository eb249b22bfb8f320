// Two-way traffic on a straight road laid out by hand: where a slot puts its vehicle, how the slots are spread
// around the player, and what bad car data and bad road data leave.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "config/CfgFile.h"
#include "core/LittleEndian.h"
#include "ids/CfgKeys.h"
#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/CarAnim.h"
#include "vehicle/RoadMap.h"

namespace {

using Slot = Scene::TRAFFIC_DISTRIB;

constexpr int k_Sections = 300;
constexpr int k_SectionGap = 512;  // world units between section centres
constexpr int k_PointGap = 160;    // between two neighbouring cross-section points
constexpr int k_PlayerSection = 150;

// A flat straight road along +z: the centre of section k at (0, 0, 512 k), point p of its cross-section
// 160 × (p − 4) units across.
void LayStraightRoad(CMap& map, int sections, const std::vector<int>& gapOf = {}) {
    RoadStruct& road = *map.GetRoad();
    road.m_sections.resize(static_cast<size_t>(sections));
    road.m_mainCount = sections;
    road.m_totalCount = sections;
    int z = 0;
    for (int k = 0; k < sections; ++k) {
        RoadSection& s = road.GetSectionRef(k);
        for (int p = 0; p < k_SectionPoints; ++p)
            s.points[static_cast<size_t>(p)] = Vector4s(k_PointGap * (p - 4), 0, z);
        s.length = k_SectionGap;
        s.halfWidth = 4 * k_PointGap;
        z += static_cast<size_t>(k) < gapOf.size() ? gapOf[static_cast<size_t>(k)] : k_SectionGap;
    }
    for (int k = 0; k < sections; ++k) {
        const int prev = k == 0 ? sections - 1 : k - 1;
        for (int strip = 0; strip < k_SectionStrips; ++strip)
            map.ComputeCollisionPlaneParams(k, prev, strip, strip + 1, strip);
    }
}

// One car record as the traffic reads it, laid out by hand: a gear count of 2, two gear rows and the 72 bytes of
// handling (passed over), the mass factor, the class, 16 menu bytes, the paint count, two menu ints, the paints
// (twelve floats each) and a four-vertex mesh.
std::vector<uint8_t> CarRecordBytes(int32_t mass, uint8_t vehicleClass, int32_t paints) {
    std::vector<uint8_t> r(1 + 2 * 10 + 72, 0);
    r[0] = 2;
    const auto i32 = [&r](int32_t v) {
        uint8_t b[4];
        le::StoreI32(b, v);
        r.insert(r.end(), b, b + 4);
    };
    const auto f32 = [&r](float v) {
        uint8_t b[4];
        le::StoreF32(b, v);
        r.insert(r.end(), b, b + 4);
    };
    i32(mass);
    r.push_back(vehicleClass);
    r.insert(r.end(), 16, 0);
    i32(paints);
    i32(1);
    i32(1);
    for (int c = 0; c < paints; ++c) {
        f32(static_cast<float>(10 + c));  // red
        f32(0.5f);                        // green and blue, scaled by 100 on load
        f32(1.0f);
        for (int k = 3; k < 12; ++k) f32(-1.0f);
    }
    const int16_t mesh[] = {4, -30, 0, -70, 30, 0, -70, -30, 25, 70, 30, 25, 70};
    for (int16_t v : mesh) {
        uint8_t b[2];
        le::StoreI16(b, v);
        r.insert(r.end(), b, b + 2);
    }
    return r;
}

// The library: the record count, an index of (offset from the end of the index, 2 unread bytes), the records.
std::vector<uint8_t> CarData(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(2 + 6 * records.size(), 0);
    le::StoreI16(out.data(), static_cast<int16_t>(records.size()));
    int32_t offset = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        le::StoreI32(out.data() + 2 + 6 * i, offset);
        offset += static_cast<int32_t>(records[i].size());
    }
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.m_pMap = std::make_unique<CMap>();
        scene.m_pMap->m_playerIndex = 0;
        LayStraightRoad(*scene.m_pMap, k_Sections);
        player = std::make_unique<CCar>(0);
        player->m_road = &Road();
        player->m_section = k_PlayerSection;
        scene.m_raceCars[0] = player.get();
        scene.m_race.startCountdown = 0;
        scene.m_race.raceEndState = 0;
    }
    void TearDown() override { g_carRace.traffic = nullptr; }

    const RoadStruct& Road() const { return *scene.m_pMap->GetRoad(); }

    // Vehicles as TraficInit leaves them with their records read: the first half with the road, the rest
    // oncoming, every one inactive, `paints` paint colours each.
    void AddVehicles(int count, int paints = 4) {
        Scene::SceneTraffic& t = scene.m_traffic;
        scene.m_trafficExists = true;
        t.count = count;
        t.cars.Resize(count);
        t.vehicles.assign(static_cast<size_t>(count), Scene::TrafficVehicle{});
        t.matrices.assign(static_cast<size_t>(count), CMatrix());
        t.advance = 1;
        t.withRoad.Resize(Road().m_mainCount);
        t.oncoming.Resize(Road().m_mainCount);
        const auto carData = CarData({CarRecordBytes(1500, 1, paints)});
        for (int i = 0; i < count; ++i) {
            CTrafficCar& v = t.cars[i];
            v.m_road = &Road();
            const bool oncoming = i >= count / 2;
            v.m_flags = (oncoming ? Scene::k_TrafficOncomingHeading | Scene::k_TrafficOncomingLane : 0) |
                        Scene::k_TrafficInactive;
            v.m_traffic.lanePosition = oncoming ? Scene::k_TrafficLaneOncoming : Scene::k_TrafficLaneWithRoad;
            t.vehicles[static_cast<size_t>(i)].loaded = Scene::LoadTrafficRecord(v, 0, carData);
        }
    }

    void Generate(int at = k_PlayerSection - Scene::k_TrafficPlayerLead) { scene.TraficGenerate(at, Road()); }

    ScopedGame game;
    std::unique_ptr<CCar> player;
    Scene scene;
};

// The generation point lies 10 sections behind the player, at 140. Sections 142-143 lie at z 72704 and 73216,
// 512 apart (L = 32 after the >> 4): a with-road slot of section 140 that has run 2¼ sections stands a quarter
// of the way from point 4 to point 3 (x −40), a quarter into section 142 (z 72832), facing +z; it then moves
// 196000 / (16 × 32) = 382 on. An oncoming slot of section 145 that has run 1¾ sections stands on section 144,
// a quarter from point 4 towards point 5 (x 40), three quarters of the way from section 145 back to 144
// (74240 − 384 = 73856), facing −z.
TEST_F(TrafficTest, ASlotPutsItsVehicleOnItsLane) {
    AddVehicles(2);
    Slot& withRoad = scene.m_traffic.withRoad[140];
    withRoad.vehicleId = 1;
    withRoad.position = 2 * 4096 + 1024;
    Slot& oncoming = scene.m_traffic.oncoming[145];
    oncoming.vehicleId = 2;
    oncoming.position = 4096 + 3072;
    Generate();

    const CTrafficCar& a = scene.m_traffic.cars[0];
    EXPECT_EQ(a.m_flags & Scene::k_TrafficInactive, 0);
    EXPECT_EQ(a.m_position.x, -40);
    EXPECT_EQ(a.m_position.y, 0);
    EXPECT_EQ(a.m_position.z, 72832);
    EXPECT_EQ(a.m_yaw, 1024);
    EXPECT_EQ(a.m_forwardXZ.x, 0);
    EXPECT_NEAR(a.m_forwardXZ.y, 4096, 1);
    EXPECT_EQ(a.m_traffic.homeSection, 140);
    EXPECT_EQ(a.m_traffic.direction, 0);
    EXPECT_EQ(withRoad.previousPosition, 2 * 4096 + 1024);
    EXPECT_EQ(withRoad.position, 2 * 4096 + 1024 + 382);

    const CTrafficCar& b = scene.m_traffic.cars[1];
    EXPECT_EQ(b.m_flags & Scene::k_TrafficInactive, 0);
    EXPECT_EQ(b.m_position.x, 40);
    EXPECT_EQ(b.m_position.z, 73856);
    EXPECT_EQ(b.m_yaw, 0);
    EXPECT_EQ(b.m_forwardXZ.y, -4096);
    EXPECT_EQ(b.m_traffic.direction, 1);

    // A slot 30 sections from the generation point only moves on, as it did in the step before without a
    // vehicle; before GO nothing is placed at all.
    Slot& far = scene.m_traffic.withRoad[200];
    far.vehicleId = 1;
    Generate();
    EXPECT_EQ(far.position, 2 * 382);
    // A far slot whose shove has not ended holds still.
    Slot& shoved = scene.m_traffic.oncoming[210];
    shoved.vehicleId = 2;
    shoved.flags = Scene::k_SlotPushed;
    shoved.position = 100;
    Generate();
    EXPECT_EQ(shoved.position, 100);
    EXPECT_EQ(far.position, 3 * 382);
    scene.m_race.startCountdown = 2;
    Generate();
    EXPECT_NE(scene.m_traffic.cars[0].m_flags & Scene::k_TrafficInactive, 0);
    EXPECT_NE(scene.m_traffic.cars[1].m_flags & Scene::k_TrafficInactive, 0);
}

// A racer's wreck, as the contacts leave it in the vehicle's record, passes to the slot that placed it: the
// crash clip runs frame by frame, the wrecked slot stops, and every far slot holds still for as long as the wreck
// stays near. Once the player has left it 30 sections behind, the slot is repaired and the road moves again.
TEST_F(TrafficTest, ANearWreckHoldsTheFarSlotsUntilItIsLeftBehind) {
    AddVehicles(2);
    Slot& wrecked = scene.m_traffic.withRoad[140];
    wrecked.vehicleId = 1;
    wrecked.position = 1024;
    Slot& far = scene.m_traffic.withRoad[200];
    Generate();
    CTrafficCar& v = scene.m_traffic.cars[0];
    const Vector4s before = v.m_position;
    v.CrashBegin(nullptr);
    v.m_traffic.animRecord[k_TrafficAnimFlags] = k_TrafficAnimWrecked | k_TrafficAnimForward;
    v.m_traffic.animRecord[k_TrafficAnimByte3] = 0;
    v.m_traffic.animRecord[k_TrafficAnimWreck] = 0;

    Generate();
    EXPECT_NE(wrecked.flags & Scene::k_SlotWrecked, 0);
    EXPECT_EQ(wrecked.clipFrame, 1);
    EXPECT_EQ(v.m_CrashFrame, 1);
    EXPECT_LT((v.m_position - before).SafeLength(), 1000);  // on its clip, where it was hit
    EXPECT_EQ(far.position, 2 * 382);                       // the step the wreck began still moved
    const int held = wrecked.position;
    const int frames = CCarAnim::GetAnim(0)->m_frameCount;
    for (int i = 0; i < frames; ++i) Generate();
    EXPECT_EQ(v.m_CrashFrame, -1);
    EXPECT_EQ(v.m_flags & Scene::k_TrafficInactive, 0);  // standing where it stopped
    EXPECT_EQ(wrecked.position, held);
    EXPECT_EQ(far.position, 2 * 382);

    Generate(10);
    EXPECT_EQ(wrecked.flags & Scene::k_SlotBusy, 0);
    EXPECT_EQ(wrecked.clipFrame, 0);
    EXPECT_EQ(scene.m_traffic.advance, 1);
    Generate(10);
    EXPECT_EQ(far.position, 3 * 382);
}

// Over a whole build: no vehicle within 20 sections of the player, each direction's vehicles taking turns, a
// vehicle's slots at least 30 sections apart, and the same seed giving the same slots.
TEST_F(TrafficTest, TheDistributionKeepsClearOfThePlayerAndSpacesEachVehicle) {
    AddVehicles(6);
    scene.m_traffic.seed = 12345;
    scene.InitializeTrafficState();
    const auto check = [&](const StaticArray<Slot>& slots, int firstId) {
        std::vector<int> last(7, -1);
        std::vector<int> ids;
        for (int s = 0; s < k_Sections; ++s) {
            const int id = slots[s].vehicleId;
            if (id == 0) continue;
            EXPECT_GT(std::abs(s - k_PlayerSection), 20) << s;
            EXPECT_LT(slots[s].colourIndex, 4);
            if (last[static_cast<size_t>(id)] != -1) {
                EXPECT_GE(s - last[static_cast<size_t>(id)], 30) << s;
            }
            last[static_cast<size_t>(id)] = s;
            ids.push_back(id);
        }
        ASSERT_GE(ids.size(), 3u);
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], firstId + static_cast<int>(i % 3));
    };
    check(scene.m_traffic.withRoad, 1);
    check(scene.m_traffic.oncoming, 4);

    std::vector<int> first;
    for (int s = 0; s < k_Sections; ++s) first.push_back(scene.m_traffic.withRoad[s].vehicleId);
    scene.m_traffic.withRoad.Resize(k_Sections);
    scene.m_traffic.oncoming.Resize(k_Sections);
    scene.InitializeTrafficState();
    for (int s = 0; s < k_Sections; ++s)
        EXPECT_EQ(scene.m_traffic.withRoad[s].vehicleId, first[static_cast<size_t>(s)]);
}

// The traffic's view of a car record: the mass factor, the class (2 in place of anything but 0, 1 and 3), the
// first three floats of each paint with the second and third × 100, at most 16 paints, the mesh after them all.
TEST_F(TrafficTest, ACarRecordGivesItsMassClassPaintsAndMesh) {
    const struct {
        uint8_t vehicleClass;
        int32_t paints;
        int32_t classKept;
        int32_t paintsKept;
    } cases[] = {{3, 2, 3, 2}, {7, 20, 2, 16}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        const auto data = CarData({CarRecordBytes(9000, 1, 1), CarRecordBytes(2600, c.vehicleClass, c.paints)});
        CTrafficCar v;
        ASSERT_TRUE(Scene::LoadTrafficRecord(v, 1, data)) << c.paints;
        EXPECT_EQ(v.m_massFactor, 2600);
        EXPECT_EQ(v.m_vehicleClass, c.classKept);
        EXPECT_EQ(v.m_traffic.colourCount, c.paintsKept);
        if (c.paintsKept > 1) {
            EXPECT_EQ(v.m_traffic.colours[1][0], 11.0f);
            EXPECT_EQ(v.m_traffic.colours[1][1], 50.0f);
            EXPECT_EQ(v.m_traffic.colours[1][2], 100.0f);
        }
        ASSERT_NE(v.m_mesh, nullptr);
        EXPECT_EQ(v.m_mesh->m_lengthFront, 140);
        EXPECT_EQ(v.m_mesh->m_halfWidth, 60);
    }
    // A record past the library, or one cut inside its mesh, leaves the vehicle off the road.
    CTrafficCar v;
    auto data = CarData({CarRecordBytes(1500, 1, 4)});
    EXPECT_FALSE(Scene::LoadTrafficRecord(v, 1, data));
    data.resize(data.size() - 3);
    EXPECT_FALSE(Scene::LoadTrafficRecord(v, 0, data));
}

// Bad data gives less traffic, never a fault: a TRAFFIC_CAR_MAX above the recorder's 20, an empty traffic table,
// vehicles without paints (colour 0), a vehicle whose record is missing (its slots stay empty).
TEST_F(TrafficTest, BadDataGivesLessTraffic) {
    game->m_tables.trafficCars = {CarInfo_Generic{0, 33, 84}};
    ASSERT_TRUE(CFG::ParseLine("TRAFFIC_CAR_MAX 24"));
    scene.TraficInit(true);
    EXPECT_EQ(scene.m_traffic.count, 20);
    EXPECT_EQ(scene.m_traffic.cars.Size(), 20);
    EXPECT_EQ(scene.m_carBodies.traffic.size(), 20u);
    EXPECT_TRUE(scene.m_trafficExists);
    EXPECT_FALSE(scene.m_traffic.vehicles[0].loaded);  // no car data in this game
    game->m_tables.trafficCars.clear();
    scene.TraficInit(false);
    EXPECT_FALSE(scene.m_trafficExists);
    EXPECT_EQ(scene.m_traffic.cars.Size(), 0);
    CFG::ResetDefaults();

    AddVehicles(4, 0);
    scene.m_traffic.seed = 7;
    scene.InitializeTrafficState();
    int placed = 0;
    for (int s = 0; s < k_Sections; ++s) {
        if (scene.m_traffic.withRoad[s].vehicleId == 0) continue;
        ++placed;
        EXPECT_EQ(scene.m_traffic.withRoad[s].colourIndex, 0);
    }
    EXPECT_GT(placed, 0);

    scene.m_traffic.vehicles[0].loaded = false;
    Slot& slot = scene.m_traffic.withRoad[140];
    slot = Slot{};
    slot.vehicleId = 1;
    Generate();
    EXPECT_NE(scene.m_traffic.cars[0].m_flags & Scene::k_TrafficInactive, 0);
    EXPECT_EQ(slot.position, 382);  // an empty slot still moves on
}

// Two sections with one centre still divide: the step counts them 1 unit apart (196000 / 16), and a point 120
// units before the first lies 120 / 1 × 4096 into it rather than infinitely far.
TEST_F(TrafficTest, ARoadWithCoincidentSectionsStillDivides) {
    std::vector<int> gaps(k_Sections, k_SectionGap);
    gaps[10] = 0;  // sections 10 and 11 share their centre
    LayStraightRoad(*scene.m_pMap, k_Sections, gaps);
    AddVehicles(2);
    Slot& slot = scene.m_traffic.withRoad[10];
    slot.vehicleId = 1;
    Generate();
    EXPECT_EQ(Scene::TrafficSectionLength(Road(), 10, 11), 1);
    EXPECT_EQ(slot.position, 196000 / 16);

    CTrafficCar& v = scene.m_traffic.cars[0];
    v.m_section = 10;
    v.m_prevSection = 9;
    v.m_nextSection = 11;
    int section = -1;
    EXPECT_EQ(scene.GetSectionOffsetByPosition(&v, Vector4s(0, 0, 10 * k_SectionGap - 120), section, true), 120 * 4096);
    EXPECT_EQ(section, 10);
}

}  // namespace
