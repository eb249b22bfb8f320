// The sample cities' jump ramps and breakable fences as a race loads them: the placed animated objects take their
// ramp and breakable fields from their attributes, and the player's car smashes a fence across a shortcut once.
#include <gtest/gtest.h>

#include <vector>

#include "Lib3D/objects/ObjectsLibrary.h"
#include "RaceFixture.h"
#include "ids/ObjectIds.h"
#include "ids/PointEvents.h"
#include "scene/SceneObject.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_CanyonRun = 3;
constexpr int k_OldQuarter = 1;
constexpr int k_SmashedAnim = 1;

// int(degrees × −0.017453292 × 2048 / 6.2831855), worked out by hand.
constexpr int32_t k_Angle15 = -85;
constexpr int32_t k_Angle45 = -256;

std::vector<StaticSceneObject*> PlacedOfId(Scene& scene, int id) {
    std::vector<StaticSceneObject*> out;
    for (int i = 0; i < scene.m_animatedObjects.Size(); ++i) {
        auto* o = static_cast<StaticSceneObject*>(scene.m_animatedObjects[i]);
        if (o != nullptr && o->ObjectId() == id) out.push_back(o);
    }
    return out;
}

}  // namespace

TEST_F(RaceTest, CanyonRunsRampsTakeTheirFieldsFromTheirAttributes) {
    ASSERT_NE(LoadRace({.sceneId = k_CanyonRun + 1, .city = k_CanyonRun, .opponents = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    const std::vector<StaticSceneObject*> ramps = PlacedOfId(scene, k_ObjJumpRamp);
    ASSERT_EQ(ramps.size(), 3u) << "one on the road a third of the way round, two across the rock step's foot";
    int steep = 0;
    for (const StaticSceneObject* r : ramps) {
        EXPECT_TRUE(r->m_attributes.jumpObject);
        EXPECT_TRUE(r->m_attributes.crashOnLanding);
        EXPECT_FALSE(r->m_attributes.destroyable);
        ASSERT_NE(r->m_pAniMgr, nullptr);
        EXPECT_GT(r->m_pAniMgr->GetBoundingRadius(), 300.0f);
        if (r->m_attributes.jumpAngle == k_Angle45)
            ++steep;
        else
            EXPECT_EQ(r->m_attributes.jumpAngle, k_Angle15);
    }
    EXPECT_EQ(steep, 2);
}

TEST_F(RaceTest, ThePlayersCarSmashesAShortcutFenceOnce) {
    ASSERT_NE(LoadRace({.sceneId = k_OldQuarter + 1, .city = k_OldQuarter, .opponents = 1}), nullptr);
    Scene& scene = *game->m_pScene;
    std::vector<StaticSceneObject*> fences;
    for (StaticSceneObject* f : PlacedOfId(scene, k_ObjMarketFence)) {
        if (f->m_attributes.destroyable && !f->m_hidden) fences.push_back(f);
    }
    ASSERT_GE(fences.size(), 2u);
    StaticSceneObject& fence = *fences[0];
    EXPECT_EQ(fence.m_attributes.sounds[0], Scene::k_ObjectHitSoundId);
    EXPECT_EQ(fence.m_attributes.sounds[1], -1) << "the smashed fence has no sound of its own";
    ASSERT_EQ(fence.GetNumAnims(), 2);

    const Vector3d at = fence.GetTranslation();
    CCar& player = *scene.GetPlayerCar();
    CCar* rival = nullptr;
    for (int i = 0; i < scene.m_cars.Size(); ++i) {
        if (scene.m_cars[i] != nullptr && scene.m_cars[i] != &player) rival = scene.m_cars[i];
    }
    ASSERT_NE(rival, nullptr);
    const Vector4s onFence(static_cast<int32_t>(-at.x), static_cast<int32_t>(at.z), static_cast<int32_t>(at.y));
    rival->m_position = onFence;
    scene.CollideCarsWithDynamicObjects();
    EXPECT_EQ(fence.GetCrtAnim(), 0) << "a rival drives through it";

    player.m_position = onFence;
    const int before = player.m_eventCounters[0][POINT_EVENT_OBJECT_SMASHED];
    for (int n = 0; n < 3; ++n) scene.CollideCarsWithDynamicObjects();
    EXPECT_EQ(fence.GetCrtAnim(), k_SmashedAnim);
    EXPECT_EQ(player.m_eventCounters[0][POINT_EVENT_OBJECT_SMASHED] - before, 1) << "smashed once, not each step";
    EXPECT_EQ(fences[1]->GetCrtAnim(), 0) << "the other fence still stands";
}
