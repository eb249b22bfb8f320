// Cars and roads for the contact, crash and pose tests: a box-shaped car facing +z, two cross-sections of a
// straight road along +z (point 0 at the lowest x, as the road maps lay them out), and a loaded straight road.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../RoadFixture.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace contact_test {

// A car whose mesh reaches `front` ahead, `rear` behind, `half` to each side and is `height` tall, at position
// p facing +z and still.
inline void ShapeCar(CCarBase& car, int front, int rear, int half, int height, const Vector4s& p) {
    car.m_mesh = std::make_unique<CMesh>();
    car.m_mesh->m_lengthFront = front;
    car.m_mesh->m_lengthRear = rear;
    car.m_mesh->m_halfWidth = half;
    car.m_mesh->m_height = height;
    car.m_forward = Vector4s(0, 0, k_FixedOne);
    car.m_right = Vector4s(k_FixedOne, 0, 0);
    car.m_position = p;
    car.m_prevPosition = p;
    car.m_collisionBodyBuilt = 0;
}

// A cross-section at depth z: nine points from x = −1024 to 1024, 256 apart, at height 64.
inline RoadSection Section(int z) {
    RoadSection s;
    for (int k = 0; k < k_SectionPoints; ++k) s.points[static_cast<size_t>(k)] = Vector4s(-1024 + 256 * k, 64, z);
    return s;
}

// Puts the race back as a fresh one after each test.
class RaceTest : public ::testing::Test {
protected:
    void TearDown() override { g_carRace = RaceContext{}; }
};

// A race on the fixture's straight loop of n sections 512 apart.
class RoadTest : public RaceTest {
protected:
    void Load(const std::vector<road_fixture::Section>& sections) {
        const std::vector<uint8_t> lib = road_fixture::Version7(sections);
        ASSERT_EQ(map.LoadFromLibrary(lib.data(), lib.size(), 0), ROADMAP_OK);
        g_carRace.map = &map;
    }
    const RoadStruct* road() const { return map.GetRoad(); }

    CMap map;
};

}  // namespace contact_test
