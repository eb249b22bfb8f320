// Tyre-mark trails, worked by hand: a ribbon's vertices, sides and texture coordinates as points are laid, the
// minimum distance, ageing, the full ribbon, taking and stealing trails, and the airborne player's car.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "Lib3D/effects/CTrail.h"

namespace {

using Trails = EffectsTest;

const Vector3d k_Up(0.0f, 0.0f, 1.0f);

void ExpectVertex(const TrailVertex& v, float x, float y, float u, float vv, const char* what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, vv) << what;
}

// Along +x with the road's up along +z the side is d × up = (0, −1, 0): the v = 0 edge lies at +10 on y, the v = 1
// edge at −10. u is distance / 100 added up toward the head.
TEST_F(Trails, VerticesAndTextureCoordinatesAlongTheRibbon) {
    CTrail trail;
    ASSERT_TRUE(trail.Init(60, 23, -1, 450, 20.0f, -1, 15));
    EXPECT_EQ(trail.m_nMinDistanceSq, 225);
    const uint16_t firstSix[] = {0, 1, 2, 3, 2, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(trail.m_indices[static_cast<size_t>(k)], firstSix[k]);
    EXPECT_EQ(trail.m_indices[6], 2);

    EXPECT_TRUE(trail.Update(Vector3d(0, 0, 0), k_Up, false));
    EXPECT_TRUE(trail.Update(Vector3d(100, 0, 0), k_Up, false));  // fewer than two live: always added
    ASSERT_EQ(trail.m_nLiveCount, 2);
    ExpectVertex(trail.m_vertices[0], 100, 10, 1.0f, 0, "head, v 0");
    ExpectVertex(trail.m_vertices[1], 100, -10, 1.0f, 1, "head, v 1");
    ExpectVertex(trail.m_vertices[2], 0, 10, 0, 0, "tail, v 0");
    ExpectVertex(trail.m_vertices[3], 0, -10, 0, 1, "tail, v 1");
    EXPECT_EQ(trail.m_vertices[0].colour, 0x80808080u);

    EXPECT_TRUE(trail.Update(Vector3d(250, 0, 0), k_Up, false));
    ExpectVertex(trail.m_vertices[0], 250, 10, 2.5f, 0, "third head");
    ExpectVertex(trail.m_vertices[2], 100, 10, 1.0f, 0, "the old head moved back a slot");

    // 10 from the last point added: the head moves (u from its new distance) and nothing is added.
    EXPECT_FALSE(trail.Update(Vector3d(260, 0, 0), k_Up, false));
    EXPECT_EQ(trail.m_nLiveCount, 3);
    ExpectVertex(trail.m_vertices[0], 260, 10, 2.6f, 0, "moved head");
    // 16 from the last point added (250, not 260): a new point.
    EXPECT_TRUE(trail.Update(Vector3d(266, 0, 0), k_Up, false));
    EXPECT_EQ(trail.m_nLiveCount, 4);
    // Forced: added however near.
    EXPECT_TRUE(trail.Update(Vector3d(267, 0, 0), k_Up, true));
    EXPECT_EQ(trail.m_nLiveCount, 5);
}

TEST_F(Trails, SixtyOnePointsKeepTheLastSixty) {
    CTrail trail;
    ASSERT_TRUE(trail.Init(60, 23, -1, 450, 20.0f, -1, 15));
    for (int k = 0; k <= 60; ++k) trail.Update(Vector3d(20.0f * static_cast<float>(k), 0, 0), k_Up, false);
    EXPECT_EQ(trail.m_nLiveCount, 60);
    EXPECT_FLOAT_EQ(trail.m_points[0].position.x, 1200.0f);
    EXPECT_FLOAT_EQ(trail.m_points[59].position.x, 20.0f);  // the first point laid is gone
}

TEST_F(Trails, AgeingStopsAtTheFirstPointThatDies) {
    CTrail trail;
    ASSERT_TRUE(trail.Init(4, 23, -1, 450, 20.0f, -1, 15));
    const int lives[] = {3, 2, 1, 5};
    for (int i = 0; i < 4; ++i) trail.m_points[static_cast<size_t>(i)].life = lives[i];
    trail.Update();
    const int aged[] = {2, 1, 0, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(trail.m_points[static_cast<size_t>(i)].life, aged[i]) << i;
    EXPECT_EQ(trail.m_nLiveCount, 2);
    trail.Reset();
    EXPECT_EQ(trail.HeadLife(), 0);
    EXPECT_EQ(trail.m_nLiveCount, 0);
}

TEST_F(Trails, WhileThePlayersCarIsAirborneNoTrailGetsPoints) {
    CTrail trail;
    ASSERT_TRUE(trail.Init(60, 23, -1, 450, 20.0f, -1, 15));
    g_effectsHooks.playerCarAirborne = [] { return true; };
    EXPECT_FALSE(trail.Update(Vector3d(0, 0, 0), k_Up, true));
    EXPECT_EQ(trail.m_nLiveCount, 0);
}

TEST_F(Trails, TakingFreeTrailsThenStealingTheOldestHead) {
    CTrailManager trails;
    ASSERT_TRUE(trails.Init(3, 60, 23, -1, 450, 20.0f, -1, 15));
    CTrail* taken[3] = {};
    for (int i = 0; i < 3; ++i) {
        taken[i] = trails.AllocTrail(false);
        ASSERT_EQ(taken[i], trails.Trail(i));
        taken[i]->Update(Vector3d(0, 0, 0), k_Up, false);
        taken[i]->m_points[0].life = 300 - 100 * i;  // trail 2 has the oldest head
    }
    EXPECT_EQ(trails.AllocTrail(false), nullptr);
    CTrail* stolen = trails.AllocTrail(true);
    EXPECT_EQ(stolen, taken[2]);
    EXPECT_EQ(stolen->HeadLife(), 0);
    EXPECT_TRUE(trails.IsOwned(2));  // the old holder keeps it too

    // Given back, a trail is free again only once its head has died.
    trails.FreeTrail(taken[0]);
    EXPECT_EQ(trails.AllocTrail(false), nullptr);
    taken[0]->Reset();
    EXPECT_EQ(trails.AllocTrail(false), taken[0]);

    CTrail* two[2] = {};
    EXPECT_FALSE(trails.AllocTrailList(two, 2));  // none free: the marks it made are cleared again
    trails.FreeTrail(taken[1]);
    taken[1]->Reset();
    EXPECT_FALSE(trails.AllocTrailList(two, 2));
    EXPECT_FALSE(trails.IsOwned(1));
}

TEST_F(Trails, ARibbonNeedsTwoPoints) {
    CTrailManager trails;
    EXPECT_FALSE(trails.Init(2, 1, 23, -1, 450, 20.0f, -1, 15));
    EXPECT_TRUE(trails.Init(32, 60, 23, 30921, 450, 20.0f, -1, 15));
    EXPECT_EQ(trails.TrailCount(), 32);
}

}  // namespace
