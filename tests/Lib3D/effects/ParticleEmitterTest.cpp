// Particle emitters, with values worked out by hand: the spawn quota at a rate, the budget and the restart 100
// updates later, a particle's alpha over its life (with the middle frame at the lifetime), the first quad an
// emitter writes, and what an emitter out of sight does.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "Lib3D/effects/ParticleEmitter.h"

namespace {

using Emitters = EffectsTest;

const Vector3d k_InFront(0.0f, 0.0f, -1000.0f);  // the camera looks down −z from the origin

int AliveCount(const ParticleEmitter& e) {
    int n = 0;
    for (int i = 0; i < k_EmitterParticles; ++i) n += e.m_particles[i]->isAlive() ? 1 : 0;
    return n;
}

// Rate 5 a 10 frames: floor(5k / 10) + 1 spawned after visible step k.
TEST_F(Emitters, RateFiveSpawnsOneTwoTwoThree) {
    ParticleParameters block = StillBlock();
    block.SetInt(PW_RATE, 5);
    block.SetInt(PW_SPREAD, 80);
    ParticleEmitter e;
    e.startSystem(&block, k_InFront);
    const int expected[] = {1, 2, 2, 3, 3, 4};
    for (int k = 0; k < 6; ++k) {
        e.updateSystem(1, nullptr);
        EXPECT_EQ(e.m_nSpawned, expected[k]) << "step " << k + 1;
    }
    EXPECT_EQ(e.m_nFrameCounter, 6);
    EXPECT_EQ(e.m_params.Int(PW_SPREAD), k_SpawnSpread);  // every spawn writes 30 into the emitter's copy
    EXPECT_EQ(block.Int(PW_SPREAD), 80);                  // the block itself is untouched
}

TEST_F(Emitters, StartDelayCountsVisibleStepsOnly) {
    ParticleParameters block = StillBlock();
    block.SetInt(PW_START_DELAY, 3);
    ParticleEmitter e;
    e.startSystem(&block, k_InFront);
    for (int k = 0; k < 2; ++k) e.updateSystem(1, nullptr);
    EXPECT_EQ(e.m_nSpawned, 0);
    EXPECT_TRUE(e.isSystemActive());
    e.updateSystem(1, nullptr);  // frame 3 − delay 3: quota 0, one spawn
    EXPECT_EQ(e.m_nSpawned, 1);
}

// Budget 3, lifetime 2, rate 100: three spawn in step 1, are drawn in steps 2 and 3 and die in step 4 (they were
// alive when the step began, so it still counts as active); step 5 has nothing alive and nothing to spawn and the
// emitter goes inactive; the 100th update after that starts it again with both counters cleared.
TEST_F(Emitters, BudgetEndsTheRunAndTheRestartFollowsAHundredUpdatesLater) {
    ParticleParameters block = StillBlock();
    block.SetInt(PW_BUDGET, 3);
    block.SetInt(PW_LIFE_MIN, 2);
    block.SetInt(PW_LIFE_MAX, 3);
    block.SetInt(PW_RATE, 100);
    ParticleEmitter e;
    e.startSystem(&block, k_InFront);
    const struct {
        int vertices;
        int alive;
        bool active;
    } steps[] = {{0, 3, true}, {12, 3, true}, {12, 3, true}, {0, 0, true}, {0, 0, false}};
    for (const auto& s : steps) {
        e.updateSystem(1, nullptr);
        EXPECT_EQ(e.getVerticesCount(), s.vertices);
        EXPECT_EQ(AliveCount(e), s.alive);
        EXPECT_EQ(e.isSystemActive(), s.active);
    }
    EXPECT_EQ(e.m_nSpawned, 3);
    for (int k = 1; k < 100; ++k) e.updateSystem(1, nullptr);
    EXPECT_FALSE(e.isSystemActive());
    e.updateSystem(1, nullptr);
    EXPECT_TRUE(e.isSystemActive());
    EXPECT_EQ(e.m_nSpawned, 0);
    EXPECT_EQ(e.m_nFrameCounter, 0);
    EXPECT_EQ(e.m_nRestartCountdown, 100);  // uniform in [100, 100)

    // Without a texture id a finished emitter never restarts.
    block.SetInt(PW_TEXTURE, 0);
    ParticleEmitter dark;
    dark.startSystem(&block, k_InFront);
    for (int k = 0; k < 110; ++k) dark.updateSystem(1, nullptr);
    EXPECT_FALSE(dark.isSystemActive());
}

// Start alpha 255, middle 128 at frame 5, end 0, lifetime 10: 255 + (−127 × age) / 5 before the middle,
// 128 + (−128 × (age − 5)) / 5 after it, divisions toward zero. With the middle frame at the lifetime the last
// frame takes the end alpha (no division by a zero span).
TEST_F(Emitters, AlphaOverALifeThroughItsMiddleFrame) {
    const struct {
        int middleFrame;
        int alphas[10];  // ages 1 to 10
    } cases[] = {
        {5, {230, 205, 179, 154, 128, 103, 77, 52, 26, 0}},
        {10, {243, 230, 217, 205, 192, 179, 167, 154, 141, 0}},  // 255 + (−127 × age) / 10
        {0, {230, 204, 179, 153, 128, 102, 77, 51, 26, 0}},      // straight: 255 − 255 × age / 10
    };
    for (const auto& c : cases) {
        ParticleParameters block = StillBlock();
        block.SetInt(PW_LIFE_MIN, 10);
        block.SetInt(PW_LIFE_MAX, 10);
        block.SetInt(PW_BUDGET, 1);
        block.SetInt(PW_ALPHA_START, 255);
        block.SetInt(PW_ALPHA_MID_MIN, 128);
        block.SetInt(PW_ALPHA_MID_MAX, 128);
        block.SetInt(PW_ALPHA_END, 0);
        block.SetInt(PW_ALPHA_MID_FRAME, c.middleFrame);
        block.SetInt(PW_COLOR_MID_FRAME, c.middleFrame);  // the colour's middle frame takes the same guard
        block.SetInt(PW_COLOR_END, 100);
        ParticleEmitter e;
        e.startSystem(&block, k_InFront);
        e.updateSystem(1, nullptr);  // the spawn
        const ParticleOptimized& p = *e.m_particles[0];
        for (int age = 1; age <= 10; ++age) {
            e.updateSystem(1, nullptr);
            ASSERT_TRUE(p.isAlive());
            EXPECT_EQ(p.m_nAlpha, c.alphas[age - 1]) << "middle " << c.middleFrame << " age " << age;
            EXPECT_EQ(e.m_vertices[0].a, c.alphas[age - 1]);
        }
        EXPECT_EQ(p.m_colour[0], 100);  // the end colour on the last frame
        e.updateSystem(1, nullptr);
        EXPECT_FALSE(p.isAlive());
        EXPECT_EQ(e.getVerticesCount(), 0);
    }
}

// One particle of speed 5 along heading 0, size 10, colour (200, 100, 50) at alpha 180, quad offset z 12. The
// camera's world matrix is the identity, so the orientation is a quarter turn about x: corner (s, 0, −s) goes to
// (s, s, 0). The centre is the emitter plus the step's motion plus the offset (the follow offset takes the spawn
// spread back out).
TEST_F(Emitters, FirstQuadFacesTheCameraWithItsColourAndIndices) {
    ParticleParameters block = StillBlock();
    block.SetInt(PW_BUDGET, 1);
    block.SetInt(PW_SPEED_MIN, 5);
    block.SetInt(PW_SPEED_MAX, 5);
    block.SetInt(PW_SIZE_START_MIN, 10);
    block.SetInt(PW_SIZE_START_MAX, 10);
    block.SetInt(PW_SIZE_END_MIN, 10);
    block.SetInt(PW_SIZE_END_MAX, 10);
    for (int c = 0; c < 3; ++c) {
        const int rgb[] = {200, 100, 50};
        block.SetInt(PW_COLOR_START + c, rgb[c]);
        block.SetInt(PW_COLOR_END + c, rgb[c]);
    }
    block.SetInt(PW_ALPHA_START, 180);
    block.SetInt(PW_ALPHA_END, 180);
    block.SetFloat(PW_QUAD_OFFSET + 2, 12.0f);
    const Vector3d at(100.0f, 50.0f, -1000.0f);
    ParticleEmitter e;
    e.startSystem(&block, at);
    e.updateSystem(1, nullptr);
    EXPECT_EQ(e.getVerticesCount(), 0);  // spawned now, drawn from the next step
    e.updateSystem(1, nullptr);
    ASSERT_EQ(e.getVerticesCount(), 4);

    const struct {
        float x, y, z, u, v;
    } corners[] = {{115, 60, -988, 1, 0}, {115, 40, -988, 1, 1}, {95, 40, -988, 0, 1}, {95, 60, -988, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        const ParticleVertex& v = e.m_vertices[static_cast<size_t>(k)];
        EXPECT_NEAR(v.x, corners[k].x, 1e-3) << k;
        EXPECT_NEAR(v.y, corners[k].y, 1e-3) << k;
        EXPECT_NEAR(v.z, corners[k].z, 1e-3) << k;
        EXPECT_EQ(v.u, corners[k].u);
        EXPECT_EQ(v.v, corners[k].v);
        EXPECT_EQ(v.r, 200);
        EXPECT_EQ(v.g, 100);
        EXPECT_EQ(v.b, 50);
        EXPECT_EQ(v.a, 180);
    }
    const uint16_t indices[] = {0, 1, 2, 3, 0, 2};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(e.m_indices[static_cast<size_t>(k)], indices[k]);
}

// 500 units behind the camera: seen through a radius of 10 × 80 before the first spawn, not through 10 × 30
// after it. Out of sight an emitter neither counts, spawns nor ages its particles.
TEST_F(Emitters, OutOfSightNothingAgesAndTheSpreadSetsTheRadius) {
    ParticleParameters block = StillBlock();
    block.SetInt(PW_SPREAD, 80);
    block.SetInt(PW_RATE, 5);
    ParticleEmitter e;
    e.startSystem(&block, Vector3d(0.0f, 0.0f, 500.0f));
    EXPECT_TRUE(e.isVisible());
    e.updateSystem(1, nullptr);
    EXPECT_EQ(e.m_nSpawned, 1);
    const ParticleOptimized& p = *e.m_particles[0];
    EXPECT_GE(p.m_spawnPosition.y, -80.0f);  // spread by the block's own radius
    EXPECT_LT(p.m_spawnPosition.y, 80.0f);
    EXPECT_FALSE(e.isVisible());
    for (int k = 0; k < 5; ++k) e.updateSystem(1, nullptr);
    EXPECT_EQ(e.m_nFrameCounter, 1);
    EXPECT_EQ(e.m_nSpawned, 1);
    EXPECT_EQ(p.m_nAge, 0);
    EXPECT_TRUE(e.isSystemActive());
}

}  // namespace
