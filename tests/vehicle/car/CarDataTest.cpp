// The car data record: units of the loaded car, the start state, tuning kits, and bad records failing with their
// code while the car stays as it was.
#include <gtest/gtest.h>

#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"
#include "support/ScopedGame.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"
#include "vehicle/car/CarRecordBytes.h"

namespace {

int Load(CCar& car, const CarRecordBytes& record, bool tuning = false, bool dataOnly = false,
         CCarSettings settings = TestCarSettings()) {
    const std::vector<uint8_t> bytes = record.Bytes();
    return car.InitCarFromLibrary(bytes.data(), bytes.size(), settings, 0, tuning, dataOnly);
}

class CarDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFG::ResetDefaults();
        g_carRace = RaceContext{};
    }
    ScopedGame m_game;
};

TEST_F(CarDataTest, RecordBecomesCarUnits) {
    CCar car(0);
    ASSERT_EQ(Load(car, CarRecordBytes{}), CAR_DATA_OK);
    // km/h × 160 / (9 × 25): 120 → 85, 240 → 170; percent × 4096 / 100; turn × 2048 / 720, × 3 / 2 for a human.
    const int end[] = {0, 85, 170}, length[] = {4096, 6144, 8192}, turn[] = {3072, 1536, 768};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(car.m_gears[g].endSpeed, end[g]) << g;
        EXPECT_EQ(car.m_gears[g].length, length[g]) << g;
        EXPECT_EQ(car.m_gears[g].turnRate, turn[g]) << g;
    }
    EXPECT_EQ(car.m_topGear, 2);
    EXPECT_EQ(car.m_topSpeed, 170);
    EXPECT_EQ(car.m_maxSpeed, 110);  // 65 % of 170
    EXPECT_EQ(car.m_maxRpm, 7000);
    EXPECT_EQ(car.m_speed120, 85);
    EXPECT_EQ(car.m_speed60, 42);
    EXPECT_EQ(car.m_engineBraking, 24);  // 60 % of 40
    EXPECT_EQ(car.m_maxSliding, 100);
    EXPECT_EQ(car.m_driftSideFactor, 600);
    EXPECT_EQ(car.m_steerRate, 2048);
    EXPECT_FLOAT_EQ(car.m_camera.shakeAngles[0], 256.0f);
    EXPECT_FLOAT_EQ(car.m_camera.shakeAngles[1], 56.888889f);
    EXPECT_FLOAT_EQ(car.m_launch.gravity, 3.0f);
    EXPECT_FLOAT_EQ(car.m_launch.gravityCopy, 3.0f);
    EXPECT_EQ(car.m_coolCamera[0], 100);  // the last four of the thirteen placement values
    EXPECT_EQ(car.m_coolCamera[3], 130);
    EXPECT_FLOAT_EQ(car.m_sound.rpmBase, 1000.0f);
    EXPECT_FLOAT_EQ(car.m_sound.rpmRange, 6000.0f);
    // The mesh doubles the file's coordinates; the nose points to −z.
    EXPECT_EQ(car.GetLengthFront(), 120);
    EXPECT_EQ(car.GetLengthRear(), 100);
    EXPECT_EQ(car.GetHalfWidth(), 50);
    EXPECT_EQ(car.GetHeight(), 40);
    // Start state: first gear, a quarter of the default 1000 nitro, full grip.
    EXPECT_EQ(car.m_gear, 1);
    EXPECT_EQ(car.m_rpm, 1000);
    EXPECT_FLOAT_EQ(car.m_nitro, 250.0f);
    EXPECT_EQ(car.m_grip, k_GripFull);
    EXPECT_EQ(car.m_collisionFlags, COLLISION_ON_ROAD);
    EXPECT_EQ(car.m_aiNitroRequest, -1);
}

TEST_F(CarDataTest, ClassByteAndAiSetup) {
    const struct {
        uint8_t file;
        int carClass;
        bool bike;
    } cases[] = {{0, 0, true}, {1, 1, false}, {3, 3, false}, {7, 2, false}};
    for (const auto& c : cases) {
        CarRecordBytes record;
        record.carClass = c.file;
        CCar car(0);
        ASSERT_EQ(Load(car, record), CAR_DATA_OK);
        EXPECT_EQ(car.m_vehicleClass, c.carClass) << int(c.file);
        EXPECT_EQ(car.IsBike(), c.bike) << int(c.file);
    }
    // An AI car keeps the record's turn rate, waits for the start and drives its top gear 30 % faster.
    CCarSettings ai = TestCarSettings();
    ai.human = 0;
    ai.startPlace = 3;
    ai.aiSkill = 2;
    CCar car(1);
    ASSERT_EQ(Load(car, CarRecordBytes{}, false, false, ai), CAR_DATA_OK);
    EXPECT_EQ(car.m_gears[0].turnRate, 2048);
    EXPECT_EQ(car.m_gears[2].endSpeed, 221);  // 170 × 130 / 100
    EXPECT_EQ(car.m_aiState, -1);
    EXPECT_EQ(car.m_aiStartRank, 3);
    EXPECT_EQ(car.m_aiSkill, 2);
}

// The best place so far starts at the race's car count as the road map holds it (opponents + 1), not at the cars
// placed so far; an AI car starts from its grid place.
TEST_F(CarDataTest, BestPlaceStartsAtTheRoadMapsCarCount) {
    CMap map;
    map.SetupRace(1, 3, 5);
    g_carRace.map = &map;
    g_carRace.carCount = 2;
    CCar human(0);
    ASSERT_EQ(Load(human, CarRecordBytes{}), CAR_DATA_OK);
    EXPECT_EQ(human.m_skillPoints[k_SkillBestPlace], 6);
    CCarSettings ai = TestCarSettings();
    ai.human = 0;
    ai.startPlace = 4;
    CCar rival(1);
    ASSERT_EQ(Load(rival, CarRecordBytes{}, false, false, ai), CAR_DATA_OK);
    EXPECT_EQ(rival.m_skillPoints[k_SkillBestPlace], 4);
}

TEST_F(CarDataTest, GridBeyondSection100StartsAQuarterBehind) {
    const struct { int section, state, quarter; } cases[] = {{100, 0, 0}, {101, -1, 3}};
    for (const auto& c : cases) {
        CCarSettings s = TestCarSettings();
        s.startSection = c.section;
        CCar car(0);
        ASSERT_EQ(Load(car, CarRecordBytes{}, false, false, s), CAR_DATA_OK);
        EXPECT_EQ(car.m_lapQuarterState, c.state) << c.section;
        EXPECT_EQ(car.m_lapQuarter, c.quarter) << c.section;
    }
}

TEST_F(CarDataTest, DataOnlyLeavesTheDrivingModelAlone) {
    CCar car(0);
    ASSERT_EQ(Load(car, CarRecordBytes{}, false, true), CAR_DATA_OK);
    EXPECT_EQ(car.m_vehicleClass, 2);
    EXPECT_EQ(car.m_massFactor, 1200);
    EXPECT_EQ(car.m_gears[1].endSpeed, 0);
    EXPECT_EQ(car.m_topSpeed, 0);
    EXPECT_EQ(car.m_nitroCapacity, 0);
    EXPECT_EQ(car.m_mesh, nullptr);
}

TEST_F(CarDataTest, TuningKitsScaleTheRecord) {
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    profile.Init();
    m_game->m_tables.cars.assign(1, CarInfo_Player{});
    // Kit 0 shortens the gears by 150 % in all (the factor stops at 0), kits 1 and 2 hold efficiencies 20 and 30:
    // the larger counts, 30 × 0.05 = 1.5. Kit 3 gives +20 % handling and +10 % top speed.
    TUNING_KIT& a = m_game->m_gameCfg.kits[0];
    a.effects = {-150, 0, 0, 0, 0, 0};
    m_game->m_gameCfg.kits[1].effects = {0, 0, 0, 0, 1, 20};
    m_game->m_gameCfg.kits[2].effects = {0, 0, 0, 0, 0, 30};
    m_game->m_gameCfg.kits[3].effects = {0, 40, 20, 10, 0, 0};
    for (int i = 0; i < 4; ++i) profile.m_tuningKits[0][i].equipped = 1;

    TUNING_KIT sum;
    CCar car(0);
    EXPECT_TRUE(car.GetCumulatedTuningEffect(0, sum));
    EXPECT_EQ(sum.effects[0], -150);
    EXPECT_EQ(sum.effects[1], 40);
    EXPECT_EQ(sum.effects[5], 30);

    ASSERT_EQ(Load(car, CarRecordBytes{}, true), CAR_DATA_OK);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(car.m_gears[g].length, 0) << g;
    EXPECT_FLOAT_EQ(car.m_nitroEfficiency, 1.5f);
    EXPECT_EQ(car.m_nitroCapacity, 1500);     // 1000 + 500 × 1
    EXPECT_EQ(car.m_steerRate, 2457);         // 90 / 150 × 4096
    EXPECT_EQ(car.m_gears[2].endSpeed, 187);  // 264 km/h
    EXPECT_EQ(car.m_brakeDecel, 50);          // the brake column does nothing

    // The tuning menu's car takes no kits.
    CCar menuCar(k_TuningMenuCarIndex);
    ASSERT_EQ(Load(menuCar, CarRecordBytes{}, true), CAR_DATA_OK);
    EXPECT_EQ(menuCar.m_gears[1].length, 6144);
    EXPECT_EQ(menuCar.m_nitroCapacity, 1000);
    profile.Init();  // a new game again for the tests after this one
}

TEST_F(CarDataTest, BadRecordsFailWithTheirCode) {
    const size_t full = CarRecordBytes{}.Bytes().size();
    struct Case {
        const char* what;
        CarRecordBytes record;
        size_t cut;  // bytes kept; 0 keeps all
        int result;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change, size_t cut, int result) {
        CarRecordBytes r;
        change(r);
        cases.push_back({what, r, cut, result});
    };
    const auto same = [](CarRecordBytes&) {};
    add("empty library", same, 1, CAR_DATA_TRUNCATED);
    add("cut inside the gears", same, 20, CAR_DATA_TRUNCATED);
    add("cut inside the colours", same, full - 60, CAR_DATA_TRUNCATED);
    add("cut inside the mesh", same, full - 1, CAR_DATA_TRUNCATED);
    add(
        "record count 0", [](CarRecordBytes& r) { r.recordCount = 0; }, 0, CAR_DATA_BAD_INDEX);
    add(
        "huge record count", [](CarRecordBytes& r) { r.recordCount = 30000; }, 0, CAR_DATA_TRUNCATED);
    add(
        "negative offset", [](CarRecordBytes& r) { r.offset = -8; }, 0, CAR_DATA_BAD_OFFSET);
    add(
        "offset past the end", [](CarRecordBytes& r) { r.offset = 100000; }, 0, CAR_DATA_BAD_OFFSET);
    add(
        "one gear row", [](CarRecordBytes& r) { r.gearCount = 1; }, 0, CAR_DATA_BAD_GEARS);
    add(
        "nine gear rows", [](CarRecordBytes& r) { r.gearCount = 9; }, 0, CAR_DATA_BAD_GEARS);
    add(
        "17 colour rows", [](CarRecordBytes& r) { r.colourRows = 17; }, 0, CAR_DATA_BAD_COLOURS);
    add(
        "negative colour rows", [](CarRecordBytes& r) { r.colourRows = -1; }, 0, CAR_DATA_BAD_COLOURS);
    add(
        "empty mesh",
        [](CarRecordBytes& r) {
            r.vertexCount = 0;
            r.vertices.clear();
        },
        0, CAR_DATA_BAD_MESH);
    add(
        "huge mesh", [](CarRecordBytes& r) { r.vertexCount = 60000; }, 0, CAR_DATA_BAD_MESH);
    add(
        "more vertices than bytes", [](CarRecordBytes& r) { r.vertexCount = 9; }, 0, CAR_DATA_TRUNCATED);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.record.Bytes();
        if (c.cut != 0) bytes.resize(c.cut);
        CCar car(0);
        car.m_massFactor = 77;
        const int result = car.InitCarFromLibrary(bytes.data(), bytes.size(), TestCarSettings(), 0, false, false);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(car.m_massFactor, 77) << c.what;  // a bad record changes nothing
        EXPECT_EQ(car.m_mesh, nullptr) << c.what;
    }
    CCarSettings past = TestCarSettings();
    past.recordIndex = 1;
    CCar car(0);
    EXPECT_EQ(Load(car, CarRecordBytes{}, false, false, past), CAR_DATA_BAD_INDEX);
}

}  // namespace
