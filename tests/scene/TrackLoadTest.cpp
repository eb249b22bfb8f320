// A generated city's track as the race loader reads it: what each placed object became (hidden, movable with its
// body at rest where the file put it, a static box), the sun first among the lights, a visibility list for every
// road section naming only objects that exist, the track's own emitter groups, and the lightmap under the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/render/Light.h"
#include "RaceFixture.h"
#include "ids/Cities.h"
#include "ids/ObjectIds.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/RoadMap.h"

TEST_F(RaceTest, AGeneratedTrackLoadsIntoItsObjects) {
    for (const int city : {CITY_HARBORLINE, CITY_NEON_BAY}) {
        SCOPED_TRACE(city);
        ASSERT_NE(LoadRace({.sceneId = city + 1, .city = city}), nullptr);
        Scene& scene = *game->m_pScene;
        const CMap& map = *scene.m_pMap;

        std::set<int> movable;
        bool marker = false;
        bool staticBox = false;
        for (const auto& o : scene.m_sceneObjects) {
            if (o->ObjectId() == k_ObjSurveyMarker) {
                marker = true;
                EXPECT_TRUE(o->m_hidden) << "the survey peg is always hidden";
            }
            if (o->m_hidden) {
                EXPECT_EQ(o->m_kind, PLACED_KIND_PLAIN) << "a hidden object never moves";
            }
            EXPECT_LE(o->m_kind, PLACED_KIND_MOVABLE) << "kinds 5 and 6 are gone once loaded";
            if (o->m_kind == PLACED_KIND_MOVABLE) movable.insert(o->m_index);
            staticBox |= o->m_collisionBody != nullptr && (o->m_flags & k_PlacedStaticCollision) != 0;
        }
        EXPECT_TRUE(marker);
        EXPECT_TRUE(staticBox);

        // One body a movable object, at rest on the object's place in car units, its axes the object's turned x
        // and y as unit vectors.
        std::set<int> bodies;
        for (int b = 0; b < map.m_movableCount; ++b) {
            const CCollidableBody& body = *map.m_movables[static_cast<size_t>(b)];
            bodies.insert(body.m_objectIndex);
            const StaticSceneObject& o = *scene.m_sceneObjects[static_cast<size_t>(body.m_objectIndex)];
            const Vector3d t = o.GetTranslation();
            EXPECT_EQ(body.m_centre.x, static_cast<int32_t>(-t.x));
            EXPECT_EQ(body.m_centre.y, static_cast<int32_t>(t.z));
            EXPECT_EQ(body.m_centre.z, static_cast<int32_t>(t.y));
            EXPECT_EQ(body.m_restPosition.x, body.m_centre.x);
            const auto length = [](const Vector4s& v) {
                return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
            };
            EXPECT_NEAR(length(body.m_axisA), 4096.0, 4.0);
            EXPECT_NEAR(length(body.m_axisB), 4096.0, 4.0);
            EXPECT_NEAR(double(body.m_axisA.x) * body.m_axisB.x + double(body.m_axisA.z) * body.m_axisB.z, 0.0,
                        4096.0 * 8.0);
        }
        EXPECT_EQ(bodies, movable);
        EXPECT_GT(map.m_movableCount, 20);

        ASSERT_FALSE(scene.m_lights.empty());
        EXPECT_EQ(scene.m_lights[0]->getType(), LIGHT_TYPE_OMNI);
        EXPECT_EQ(scene.m_lights.size() > 1, city == CITY_NEON_BAY) << "lamp spots and a highlight at night";

        const RoadStruct& road = *map.GetRoad();
        ASSERT_EQ(scene.m_visibility.sectionCount, road.m_totalCount);
        for (const auto& list : scene.m_visibility.lists) {
            EXPECT_FALSE(list.empty());
            for (int32_t i : list) EXPECT_LT(static_cast<size_t>(i), scene.m_sceneObjects.size());
        }

        EXPECT_FALSE(scene.m_trackEmitters.empty());
        EXPECT_GE(scene.m_pParticleManager->GroupCount(), static_cast<int>(scene.m_trackEmitters.size()));
        EXPECT_GT(scene.m_animatedObjects.Size(), 0);

        EXPECT_EQ(scene.m_lightmap.width, 128);
        EXPECT_EQ(scene.m_lightmap.height, 128);
        const int under = scene.GetLightmapColorUnderCar(road.m_sections[0].Centre());
        const GXColor tint = scene.GetLightmapPaletteColor(under);
        if (city == CITY_NEON_BAY) {
            EXPECT_LT(tint.r + tint.g + tint.b, 3 * 200) << "night";
        } else {
            EXPECT_GT(tint.r + tint.g + tint.b, 3 * 150) << "the start line in the sun";
        }
    }
}
