// The race frame's own state: the screen fade's frames on hand-worked values, the draw-order pass over
// visibility lists that name objects past the track's or miss the camera's section, and the speed strips.
#include <gtest/gtest.h>

#include "Lib3D/render/Light.h"
#include "RaceFixture.h"
#include "ids/RaceTypes.h"
#include "scene/GameCamera.h"
#include "scene/Scene.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"

// A fade request with no fade running starts a five-frame fade at once; black holds until the next request.
TEST(SceneFade, RequestsFadeToBlackAndBackOverFiveFrames) {
    ScopedGame game;
    Scene scene;
    EXPECT_EQ(scene.m_render.fadeRequest, 2) << "no request after a reset";
    scene.m_render.fadeRequest = 1;
    scene.RenderScreenFade();  // the request starts 0 → 255 over 5 frames and takes its first step
    EXPECT_FLOAT_EQ(scene.m_render.fadeAlpha, 51.0f);
    EXPECT_EQ(scene.m_render.fadeFrames, 4);
    EXPECT_EQ(scene.m_render.fadeRequest, 2);
    for (int i = 0; i < 6; ++i) scene.RenderScreenFade();
    EXPECT_FLOAT_EQ(scene.m_render.fadeAlpha, 255.0f) << "black stays";
    scene.m_render.fadeRequest = 0;
    scene.RenderScreenFade();
    EXPECT_FLOAT_EQ(scene.m_render.fadeAlpha, 204.0f);
    for (int i = 0; i < 4; ++i) scene.RenderScreenFade();
    EXPECT_NEAR(scene.m_render.fadeAlpha, 0.0f, 1e-3f);

    scene.SetFade(100.0f, 0.0f, 4);  // from a given alpha: 25 a frame
    EXPECT_FLOAT_EQ(scene.m_render.fadeStep, -25.0f);
    scene.SetFade(-1.0f, 0.0f, 0);  // no frames: at once
    EXPECT_FLOAT_EQ(scene.m_render.fadeAlpha, 0.0f);
}

class RenderPassesTest : public RaceTest {};

TEST_F(RenderPassesTest, VisibilityListsOutsideTheTrackAreIgnored) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    ASSERT_FALSE(scene.m_sceneObjects.empty());
    const int section = scene.GetCurrentVisibilitySection();
    ASSERT_GE(section, 0);
    ASSERT_LT(section, static_cast<int>(scene.m_visibility.lists.size()));
    const int count = static_cast<int>(scene.m_sceneObjects.size());

    // Indices past the objects (and below 0) mark nothing; the one real index is the only object that may show.
    scene.m_visibility.lists[static_cast<size_t>(section)] = {count, count + 1000, -3, 0};
    scene.SortObjectsDrawOrder();
    int marked = 0;
    for (auto& o : scene.m_sceneObjects) marked += o->m_potentiallyVisible ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(scene.m_sceneObjects[0]->m_potentiallyVisible);

    // A camera section past the lists has none: every object may be seen.
    scene.m_visibility.lists.resize(static_cast<size_t>(section));
    scene.SortObjectsDrawOrder();
    for (auto& o : scene.m_sceneObjects) EXPECT_TRUE(o->m_potentiallyVisible);
}

TEST_F(RenderPassesTest, ASceneWithoutLightsIsLitByTheDefaultSun) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    const Vector3d own = scene.SunPosition();
    scene.m_lights.clear();
    const Vector3d sun = scene.SunPosition();
    EXPECT_GT(sun.z, 0.0f) << "above the track";
    EXPECT_FALSE(sun.x == own.x && sun.y == own.y && sun.z == own.z);
    lib->BeginRendering();
    scene.Render();
    lib->EndRendering();
    EXPECT_FLOAT_EQ(scene.m_render.lightPosition.z, sun.z * 3.0f);
}

// A ghost of one recorded sample stands at that sample: it is posed before it is drawn.
TEST_F(RenderPassesTest, AGhostOfOneSampleStandsAtIt) {
    ASSERT_NE(LoadRace({.raceType = RACE_TYPE_GHOST, .opponents = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    ASSERT_NE(scene.m_carBodies.ghost, nullptr);
    scene.m_ghost.playbackPositions[0] = Vector3d(120.0f, -40.0f, 8.0f);
    scene.m_render.ghostTimesMs.assign(scene.m_render.ghostTimesMs.size(), 0);
    scene.m_render.ghostSamples = 1;
    lib->BeginRendering();
    scene.PreRenderCars();
    lib->EndRendering();
    Vector3d at;
    scene.m_carBodies.ghost->m_worldMatrix.GetTranslation(at);
    EXPECT_FLOAT_EQ(at.x, 120.0f);
    EXPECT_FLOAT_EQ(at.y, -40.0f);
    EXPECT_FLOAT_EQ(at.z, 8.0f);
}

// The speed strips over the same picture: a strip still at ring −1, just inside the first ring, draws nothing;
// one on a ring draws its streak.
TEST_F(RenderPassesTest, ASpeedStripBeforeTheFirstRingIsNotDrawn) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0}), nullptr);
    Scene& scene = *game->m_pScene;
    scene.m_pCamera->m_view = CAMERA_VIEW_CHASE_1;  // the intro view draws no strips
    scene.GetPlayerCar()->m_nitroLevel = 3;         // the third level draws them opaque
    const auto drawn = [&](int ring) {
        scene.m_speedStrips.ring.fill(Scene::k_SpeedStripFree);
        scene.m_speedStrips.ring[0] = ring;
        scene.m_speedStrips.active = ring == Scene::k_SpeedStripFree ? 0 : 1;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lib->BeginRendering();
        lib->Begin2DRendering();
        scene.RenderHighSpeedEffect();
        lib->End2DRendering();
        lib->EndRendering();
        return Surface::Read().bytes;
    };
    const auto none = drawn(Scene::k_SpeedStripFree);
    EXPECT_EQ(drawn(-1), none);
    EXPECT_NE(drawn(5), none);
}
