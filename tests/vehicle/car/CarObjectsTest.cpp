// The car objects: section lookups, the mesh and the box built from it, masses and thresholds, the traffic car's
// axes and the race clock.
#include <gtest/gtest.h>

#include "config/CfgFile.h"
#include "support/ScopedGame.h"
#include "vehicle/ByteSpanReader.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadFixture.h"
#include "vehicle/RoadMap.h"
#include "vehicle/car/CarRecordBytes.h"

namespace {

// Checks car and traffic car queries against numbers worked out by hand. SetUp loads the
// one-record library of CarRecordBytes into m_car, and the tests then overwrite single fields and
// read the results back. Rows that vary role or state build a fresh CCar, so nothing carries over
// from the row before. The race context is a global, so it is reset before and after each test.
// m_game is declared ahead of m_car and therefore outlives it.
class CarObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFG::ResetDefaults();
        g_carRace = RaceContext{};
        const std::vector<uint8_t> bytes = CarRecordBytes{}.Bytes();
        // A fatal failure here makes gtest skip the test body, so no test runs on a half-loaded
        // car.
        ASSERT_EQ(m_car.InitCarFromLibrary(bytes.data(), bytes.size(), TestCarSettings(), 0, false, false), 0);
    }
    void TearDown() override { g_carRace = RaceContext{}; }

    ScopedGame m_game;
    CCar m_car{0};
};

TEST_F(CarObjectsTest, SectionLookups) {
    CMap map;
    const std::vector<uint8_t> road = road_fixture::Version7(road_fixture::Straight(16));
    ASSERT_EQ(map.LoadFromLibrary(road.data(), road.size(), 0), 0);
    m_car.m_road = map.GetRoad();
    m_car.m_section = 5;
    m_car.m_prevSection = 4;
    m_car.m_nextSection = 6;
    // Zero steps are not symmetric: backwards gives index 0, forwards the current section 5. One
    // step matches the stored neighbours 4 and 6, and three steps count from 5 to 2 and 8.
    EXPECT_EQ(m_car.GetPrevSectionIndexCar(0), 0);
    EXPECT_EQ(m_car.GetNextSectionIndexCar(0), 5);
    EXPECT_EQ(m_car.GetPrevSectionIndexCar(1), 4);
    EXPECT_EQ(m_car.GetNextSectionIndexCar(1), 6);
    EXPECT_EQ(m_car.GetPrevSectionIndexCar(3), 2);
    EXPECT_EQ(m_car.GetNextSectionIndexCar(3), 8);
    EXPECT_EQ(m_car.GetNextSectionCar(3), map.GetRoad()->GetSection(8));
}

TEST_F(CarObjectsTest, MeshSizesAndTheBox) {
    // Every vertex behind the middle: the front length comes out negative.
    const uint8_t mesh[] = {2, 0, 0, 0, 0, 0, 10, 0, 4, 0, 3, 0, 30, 0};
    ByteSpanReader in(mesh, sizeof mesh);
    CCar car(1);
    ASSERT_EQ(car.LoadMesh(in), 0);
    EXPECT_EQ(car.GetLengthFront(), -20);
    EXPECT_EQ(car.GetLengthRear(), 60);
    EXPECT_EQ(car.GetHalfWidth(), 8);
    EXPECT_EQ(car.GetHeight(), 6);

    // The record's box: front 120, rear 100, half width 50, height 40. Facing −z at the origin its centre lies
    // (120 − 100) / 2 ahead; the extents lose the margin of 8.
    m_car.m_position = Vector4s();
    m_car.m_rotation = Vector4s();
    // Must follow the new rotation: yaw 0 gives the forward (0, 0, −4096), which puts the box's
    // centre at z = −10.
    m_car.UpdateDirectionVector();
    m_car.m_collisionBodyBuilt = 0;
    m_car.ComputeCollisionBody();
    EXPECT_EQ(m_car.m_collisionBody.m_centre, Vector4s(0, 0, -10));
    // Half the length is (120 + 100) / 2 = 110, less 8 gives 102; the half width gives 50 − 8 =
    // 42. The height is halved to 20 without a margin.
    EXPECT_EQ(m_car.m_collisionBody.m_extentA, 102);
    EXPECT_EQ(m_car.m_collisionBody.m_extentB, 42);
    EXPECT_EQ(m_car.m_collisionBody.m_height, 20);

    m_car.AddPlayerCarFeatures();
    // These extents are measured from the car's own origin and keep the full size: x is ± the half
    // width, y runs from 0 to the height, z from −front to rear.
    EXPECT_EQ(m_car.m_extentMin, Vector4s(-50, 0, -120));
    EXPECT_EQ(m_car.m_extentMax, Vector4s(50, 40, 100));
    for (const auto& hull : m_car.m_hulls) EXPECT_NE(hull, nullptr);
}

TEST_F(CarObjectsTest, MassByRoleAndNitro) {
    const struct {
        const char* what;
        bool local, bike, police, crashing;
        int nitro;
        bool forCollision;
        int mass;
    } cases[] = {
        {"other car", false, false, false, false, 0, false, 1000},
        {"local car", true, false, false, false, 0, false, 2500},
        {"local car at nitro 1", true, false, false, false, 1, false, 2664},  // 1000 × 298 >> 8 + 1500
        {"local bike", true, true, false, false, 0, false, 1750},
        {"local car at nitro 3", true, false, false, false, 3, true, k_Never},
        {"police car", false, false, true, false, 0, false, 2500},
        {"crashing car", false, false, false, true, 0, false, 500},
    };
    for (const auto& c : cases) {
        CCar car(1);
        car.m_massFactor = 1000;
        car.m_stateFlags = (c.local ? static_cast<uint32_t>(CAR_STATE_LOCAL) : 0u) |
                           (c.bike ? static_cast<uint32_t>(CAR_STATE_BIKE) : 0u);
        car.m_isPolice = c.police ? 1 : 0;
        // −1 stands for no crash; a frame number marks a crash in progress.
        car.m_CrashFrame = c.crashing ? 4 : -1;
        car.m_nitroLevel = c.nitro;
        EXPECT_EQ(car.GetCarMass(c.forCollision), c.mass) << c.what;
        EXPECT_EQ(car.GetCarBounceFactor(), c.bike ? 512 : 1024) << c.what;
    }
    m_car.m_stateFlags |= CAR_STATE_LOCAL;
    m_car.m_nitroLevel = 3;
    // The record's class is 2; at nitro 3 the local car counts as class 3 only when the argument
    // is true.
    EXPECT_EQ(m_car.GetCarClass(true), 3);
    EXPECT_EQ(m_car.GetCarClass(false), 2);
}

TEST_F(CarObjectsTest, BorderThresholdsAndCaps) {
    // The hard threshold lies below the soft one in each row, and for police cars the soft one is
    // k_Never.
    const struct {
        bool local;
        uint8_t police;
        CCar::CopType cop;
        int hard, soft;
    } cases[] = {{true, 0, CCar::COP_NONE, 100, 160},
                 {false, 1, CCar::COP_HATCHBACK, 250, k_Never},
                 {false, 1, CCar::COP_SUV, 200, k_Never},
                 {false, 1, CCar::COP_STANDARD, 150, k_Never},
                 {false, 0, CCar::COP_NONE, 20, 100}};
    for (const auto& c : cases) {
        CCar car(1);
        car.m_stateFlags = c.local ? static_cast<uint32_t>(CAR_STATE_LOCAL) : 0u;
        car.m_isPolice = c.police;
        car.m_copType = c.cop;
        EXPECT_EQ(car.GetBorderCrashThreshold(true), c.hard);
        EXPECT_EQ(car.GetBorderCrashThreshold(false), c.soft);
    }
    EXPECT_EQ(m_car.GetTopSpeedIncludingNitros(), 110);
    m_car.m_stateFlags |= CAR_STATE_NITRO;
    EXPECT_EQ(m_car.GetTopSpeedIncludingNitros(), 120);  // 110 × 4505 >> 12
    // Collidable on the ground, not 70 units above it or out of the race.
    EXPECT_TRUE(m_car.IsCarCollidable());
    // Measured from m_groundY, so the result does not depend on the ground's height.
    m_car.m_position.y = m_car.m_groundY + 70;
    EXPECT_FALSE(m_car.IsCarCollidable());
}

TEST_F(CarObjectsTest, TrafficCarAxesAndMass) {
    CTrafficCar traffic;
    EXPECT_EQ(traffic.m_vehicleKind, 1);
    traffic.m_yaw = 512;
    Vector4s f, r;
    traffic.GetCarForwardAndRight3dShifted12(f, r);
    EXPECT_EQ(traffic.GetCarRotation3d(), Vector4s(0, 512, 0));
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(r.y, 0);
    // Summing the absolute values accepts either direction along either axis; 4096 is 1.0 with 12
    // fraction bits.
    EXPECT_EQ(std::abs(f.x) + std::abs(f.z), 4096);  // a quarter turn lies on an axis
    traffic.m_forwardXZ = Vector2s(100, 200);
    // The right vector is (−z, 0, x) of the forward, so (100, 200) becomes (−200, 0, 100).
    EXPECT_EQ(traffic.GetCarRightShifted12(), Vector4s(-200, 0, 100));
    traffic.m_massFactor = 1400;
    const struct { int kind, mass; } masses[] = {{0, 1400}, {1, 5000}, {3, 10000}};
    for (const auto& m : masses) {
        traffic.m_trafficState->kind = m.kind;
        EXPECT_EQ(traffic.GetCarMass(false), m.mass) << m.kind;
    }
    // A takedown needs the 0x100 flag and a driven car of a lower class.
    m_car.m_vehicleClass = 1;
    traffic.m_vehicleClass = 3;
    EXPECT_EQ(traffic.ImpactNeededToTakeDown(m_car, 0x100), 60);
    EXPECT_EQ(traffic.ImpactNeededToTakeDown(m_car, 0), k_Never);
    // The traffic car passed to itself is neither driven nor of a lower class, so even the flag
    // does not help.
    EXPECT_EQ(traffic.ImpactNeededToTakeDown(traffic, 0x100), k_Never);
    traffic.m_flags = k_TrafficNotCollidable;
    EXPECT_FALSE(traffic.IsCarCollidable());
}

// One frame lasts 40 ms: 50 × 40 = 2000 and 1000 / 40 = 25.
TEST(CarTiming, FramesAndMilliseconds) {
    CCarTiming t;
    t.m_frames = 50;
    EXPECT_EQ(t.GetTimeInMilliSeconds(), 2000);
    t.SetFramesFromMilliSeconds(1000);
    EXPECT_EQ(t.m_frames, 25);
}

}  // namespace
