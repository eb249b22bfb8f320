// The race cars' bodies and atmosphere: the fog ramp, the colour choice of the grid, the lightmap tint and the car
// paint materials, the level of detail, the paint masks, the bodies a loaded race holds and how they look.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "RaceFixture.h"
#include "ids/RaceTypes.h"
#include "ids/ShaderIds.h"
#include "scene/CarSceneObject.h"
#include "support/ScopedGame.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

// A colour record of a car: the first paint group's hue, saturation change and value change; the rest zero.
std::array<float, k_CarColourFloats> Paint(float hue, float saturation, float value) {
    std::array<float, k_CarColourFloats> row{};
    row[0] = hue;
    row[1] = saturation;
    row[2] = value;
    return row;
}

Vector3d RenderPoint(const Vector4s& p) {
    return Vector3d(-static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(p.y));
}

}  // namespace

// --- The fog ramp: frames of build-up, without a renderer -----------------------------------------------------------

TEST(SceneFog, RampsUpHoldsAndFadesBackToTheDefault) {
    ScopedGame game;
    Scene scene;
    EXPECT_EQ(scene.m_lighting.fogCurrent, -1.0f);

    // StartFOG(50) from no fog: 2 % a step, full after 50 steps, and it holds.
    scene.StartFOG(50);
    for (int i = 0; i < 25; ++i) scene.UpdateFOG();
    EXPECT_EQ(scene.GetFOGPercentage(), 50);
    for (int i = 0; i < 25; ++i) scene.UpdateFOG();
    EXPECT_EQ(scene.GetFOGPercentage(), 100);
    for (int i = 0; i < 10; ++i) scene.UpdateFOG();
    EXPECT_EQ(scene.GetFOGPercentage(), 100);
    EXPECT_EQ(scene.m_lighting.fogCurrent, 50.0f);

    // StopFOG(10) from 50 frames: 5 a step, so 80 % after two updates.
    scene.StopFOG(10);
    scene.UpdateFOG();
    scene.UpdateFOG();
    EXPECT_EQ(scene.GetFOGPercentage(), 80);

    // StopFOG(0): 0 % at the next update, the default fog two updates after that.
    scene.StopFOG(0);
    scene.UpdateFOG();
    EXPECT_EQ(scene.GetFOGPercentage(), 0);
    EXPECT_EQ(scene.m_lighting.fogCurrent, 0.0f);
    scene.UpdateFOG();
    scene.UpdateFOG();
    EXPECT_EQ(scene.m_lighting.fogCurrent, -1.0f);
    EXPECT_EQ(scene.m_lighting.fogStart, -1.0f);
}

TEST(SceneFog, StartStepsTowardALowerTargetAndNothingDividesByZero) {
    ScopedGame game;
    Scene scene;
    scene.StartFOG(30);
    for (int i = 0; i < 40; ++i) scene.UpdateFOG();
    ASSERT_EQ(scene.m_lighting.fogCurrent, 30.0f);
    scene.StartFOG(20);  // thinner: one frame down a step
    for (int i = 0; i < 4; ++i) scene.UpdateFOG();
    EXPECT_EQ(scene.m_lighting.fogCurrent, 26.0f);
    for (int i = 0; i < 10; ++i) scene.UpdateFOG();
    EXPECT_EQ(scene.m_lighting.fogCurrent, 20.0f);

    // A ramp of no frames from no fog: start, target and current all 0.
    Scene empty;
    empty.StartFOG(0);
    EXPECT_EQ(empty.GetFOGPercentage(), 0);
    empty.UpdateFOG();
    EXPECT_EQ(empty.m_lighting.fogCurrent, -1.0f);  // the fog ends at once
}

// --- The grid's colours ---------------------------------------------------------------------------------------------

// Hue 0 with no saturation change and value change 1 is pure red (255, 0, 0); hue 120 the same way pure green.
TEST(SceneCarColours, AnAiCarAvoidsThePaintOfTheSlotsBeforeIt) {
    ScopedGame game;
    Scene scene;
    CCar first(0);
    CCar second(1);
    scene.m_raceCars[0] = &first;
    scene.m_raceCars[1] = &second;
    game->m_garage.fixedCarSlots = 1;
    game->m_grid.aspects[0].m_look.colours[0] = {0.0f, 0.0f, 1.0f};  // the player's red

    second.m_colours.count = 2;
    second.m_colours.rows[0] = Paint(0.0f, 0.0f, 1.0f);    // red: distance 0, taken
    second.m_colours.rows[1] = Paint(120.0f, 0.0f, 1.0f);  // green: distance 510, free
    for (int i = 0; i < 8; ++i) EXPECT_EQ(scene.GetAvailableUnusedColor(1), 1);
    scene.InitCarColors();
    EXPECT_EQ(game->m_grid.aspects[1].m_look.colours[0].hue, 120.0f);
    EXPECT_EQ(game->m_grid.aspects[1].m_look.decal, k_NoDecal);
    EXPECT_EQ(game->m_grid.aspects[0].m_look.colours[0].hue, 0.0f);  // the human slot keeps its look

    // A red of value change 0.75 has value 0.9, about (229, 0, 0), within 50 of the player's: taken, so with only
    // that colour the choice falls among all of them.
    second.m_colours.count = 1;
    second.m_colours.rows[0] = Paint(0.0f, 0.0f, 0.75f);
    EXPECT_EQ(scene.GetAvailableUnusedColor(1), 0);

    // A car without colour records keeps the slot's look.
    second.m_colours.count = 0;
    game->m_grid.aspects[1].m_look.colours[0].hue = 200.0f;
    EXPECT_EQ(scene.GetAvailableUnusedColor(1), -1);
    testing::internal::CaptureStderr();
    scene.InitCarColors();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(game->m_grid.aspects[1].m_look.colours[0].hue, 200.0f);
    scene.m_raceCars.fill(nullptr);
}

TEST(SceneCarColours, RivalsDriveModelsOfThePlayersClass) {
    ScopedGame game;
    Scene scene;
    game->m_tables.cars.assign(6, CarInfo_Player{});
    for (const int i : {1, 3, 4}) game->m_tables.cars[static_cast<size_t>(i)].carClass = 2;
    game->m_garage.selectedCar = 3;
    game->m_garage.fixedCarSlots = 1;
    for (int round = 0; round < 5; ++round) {
        scene.InitCarModels();
        EXPECT_EQ(game->m_grid.models[0], 3);
        for (int slot = 1; slot < k_RaceCarSlots; ++slot) {
            const int model = game->m_grid.models[static_cast<size_t>(slot)];
            EXPECT_EQ(game->m_tables.cars[static_cast<size_t>(model)].carClass, 2) << slot;
        }
    }
}

// --- Lighting, materials and the level of detail, with a renderer ------------------------------------------------

// A started game with its shaders and tables, no race loaded.
using CarLightingTest = RaceTest;

TEST_F(CarLightingTest, MaterialsAndLightsOfTheCarPaint) {
    Scene scene;
    Shader* paint = lib->m_pShaderMgr->GetShader(SHADER_CAR_PAINT);
    Shader* gloss = lib->m_pShaderMgr->GetShader(SHADER_CAR_PAINT_GLOSS);
    ASSERT_TRUE(paint != nullptr && paint->m_pMaterial && gloss != nullptr && gloss->m_pMaterial);
    const float alpha = paint->m_pMaterial->diffuse[3];
    scene.SetCarMaterial(1, 0.5f, 0.25f, 1.0f);
    for (const Shader* s : {paint, gloss}) {
        EXPECT_EQ(s->m_pMaterial->diffuse[0], 0.5f);
        EXPECT_EQ(s->m_pMaterial->diffuse[1], 0.25f);
        EXPECT_EQ(s->m_pMaterial->diffuse[2], 1.0f);
    }
    EXPECT_EQ(paint->m_pMaterial->diffuse[3], alpha);
    scene.SetCarMaterial(3, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(scene.m_lighting.carEmission, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    scene.SetCarMaterial(4, 1.0f, 1.0f, 1.0f);  // no such component: nothing changes
    EXPECT_EQ(scene.m_lighting.carEmission, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));

    scene.SetCarLight(GL_LIGHT0, 0, 0.4f, 0.5f, 0.6f);
    EXPECT_EQ(scene.m_lighting.carAmbient, (std::array<float, 3>{0.4f, 0.5f, 0.6f}));
    GLfloat sent[4] = {};
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, sent);
    EXPECT_FLOAT_EQ(sent[1], 0.5f);
    EXPECT_EQ(sent[3], 1.0f);
    scene.SetCarLight(GL_LIGHT0 + 1, 0, 0.9f, 0.9f, 0.9f);  // another light's ambient is not the car's
    EXPECT_EQ(scene.m_lighting.carAmbient[0], 0.4f);

    scene.SetShadowColor(10.0f, 20.0f, 30.0f, 140.0f);
    EXPECT_EQ(scene.m_presentation.shadowColour, (std::array<uint8_t, 4>{10, 20, 30, 140}));
}

// Palette entry 0 (44, 60, 80) is dark, entry 1 (210, 40, 40) lit by its red; the map is 2 × 1, one run each.
TEST_F(CarLightingTest, TheLightmapTintsEachCarAndCarLightsLightThePlayerInTheDark) {
    Scene scene;
    scene.m_sceneId = 1;
    game->m_tables.mapOffsets.assign(1, TMapOffsets{200.0f, 200.0f, 0.0f, 0.0f});
    TrackLightmap& map = scene.m_lightmap;
    map.width = 2;
    map.height = 1;
    map.palette.assign(256 * 4, 0);
    const uint8_t dark[4] = {80, 60, 44, 0};  // blue, green, red
    const uint8_t lit[4] = {40, 40, 210, 0};
    std::copy(dark, dark + 4, map.palette.begin());
    std::copy(lit, lit + 4, map.palette.begin() + 4);
    map.data = {0x01, 0x00, 0x01, 0x01};  // run of 1 of index 0, run of 1 of index 1
    map.rowStarts = {0};
    ASSERT_EQ(scene.GetLightmapColor(0, 0), 0);
    ASSERT_EQ(scene.GetLightmapColor(1, 0), 1);

    // Column u = trunc(2 × (−x / 200 + 0.5)): x = 50 gives column 0, x = −50 column 1.
    CCar player(0);
    CCar rival(1);
    player.m_position = Vector4s(50, 0, 0);
    rival.m_position = Vector4s(-50, 0, 0);
    scene.m_raceCars[0] = &player;
    scene.m_raceCars[1] = &rival;
    scene.m_cars = CMultiArray<CCar*>(scene.m_raceCars.data(), 2, nullptr, 0);
    scene.m_pMap = std::make_unique<CMap>();
    scene.m_pMap->m_playerIndex = 0;

    scene.UpdateCarColor(1);  // (210, 40, 40) / 255 + 0.2
    EXPECT_NEAR(Shader::staticForcedR, 210.0f / 255.0f + 0.2f, 1e-6f);
    EXPECT_NEAR(Shader::staticForcedG, 40.0f / 255.0f + 0.2f, 1e-6f);
    EXPECT_EQ(Shader::staticForcedA, 1.0f);

    Shader* paint = lib->m_pShaderMgr->GetShader(SHADER_CAR_PAINT);
    paint->m_bLightingSuppressed = 0;
    scene.UpdateCarColor(0);  // without car lights the player's car is tinted like the others, unlit
    EXPECT_NEAR(Shader::staticForcedR, 44.0f / 255.0f + 0.2f, 1e-6f);
    EXPECT_NEAR(Shader::staticForcedB, 80.0f / 255.0f + 0.2f, 1e-6f);
    EXPECT_EQ(paint->m_bLightingSuppressed, 1);

    scene.EnableCarLights(true);
    scene.SetCarLight(GL_LIGHT0, 0, 0.25f, 0.25f, 0.25f);
    scene.SetCarMaterial(3, 0.5f, 0.0f, 0.25f);
    scene.UpdateCarColor(0);  // dark under the player: lit, with ambient + emission as its colour
    EXPECT_EQ(paint->m_bLightingSuppressed, 0);
    EXPECT_EQ(Shader::staticForcedR, 0.75f);
    EXPECT_EQ(Shader::staticForcedG, 0.25f);
    EXPECT_EQ(Shader::staticForcedB, 0.5f);
    player.m_position = Vector4s(-50, 0, 0);
    scene.UpdateCarColor(0);  // a lit place (red 210): unlit under car lights
    EXPECT_EQ(paint->m_bLightingSuppressed, 1);

    // The night scenes take no boost.
    scene.m_sceneId = 3;
    game->m_tables.mapOffsets.assign(3, TMapOffsets{200.0f, 200.0f, 0.0f, 0.0f});
    scene.UpdateCarColor(1);
    EXPECT_NEAR(Shader::staticForcedR, 210.0f / 255.0f, 1e-6f);
    scene.m_raceCars.fill(nullptr);
    scene.m_cars = CMultiArray<CCar*>();
}

TEST_F(CarLightingTest, ReflectionsFadeInAndStopAtTheirTarget) {
    Scene scene;
    lib->m_settings.reflectionAlpha = {0.3f, 0.3f};
    scene.UpdateReflectionAlpha();
    EXPECT_FLOAT_EQ(lib->m_settings.reflectionAlpha[0], 0.305f);    // 0.3 + 0.5 × 0.01
    EXPECT_FLOAT_EQ(lib->m_settings.reflectionAlpha[1], 0.30995f);  // 0.305 + 0.495 × 0.01
    EXPECT_FLOAT_EQ(lib->m_pShaderMgr->GetShader(SHADER_REFLECTION_ADD)->m_color[3], 0.305f);
    EXPECT_FLOAT_EQ(lib->m_pShaderMgr->GetShader(SHADER_REFLECTION_BLEND)->m_color[3], 0.30995f);
    for (int i = 0; i < 2000; ++i) scene.UpdateReflectionAlpha();
    EXPECT_EQ(lib->m_settings.reflectionAlpha[0], 0.8f);
    EXPECT_EQ(lib->m_settings.reflectionAlpha[1], 0.8f);
}

// The fog colour moves from the base toward the fog colour with the percentage, in whole steps.
TEST_F(CarLightingTest, TheFrameFogFollowsTheScriptedRamp) {
    Scene scene;
    scene.m_presentation.sceneColourA = {200, 100, 50};
    scene.m_presentation.sceneColourB = {80, 80, 80};
    scene.ApplyFrameFog();
    EXPECT_EQ(lib->m_fog.type, GX_FOG_LINEAR);
    EXPECT_EQ(lib->m_fog.r, 200);
    EXPECT_FLOAT_EQ(lib->m_fog.end, 0.98f);
    scene.StartFOG(4);
    for (int i = 0; i < 3; ++i) scene.UpdateFOG();  // 75 %
    scene.m_mission.fogDensity = 2.0f;
    scene.ApplyFrameFog();
    EXPECT_EQ(lib->m_fog.type, GX_FOG_EXP);
    EXPECT_EQ(lib->m_fog.r, 110);  // 200 − 120 × 75 / 100
    EXPECT_EQ(lib->m_fog.g, 85);   // 100 − 20 × 75 / 100
    EXPECT_EQ(lib->m_fog.b, 72);   // 50 + 30 × 75 / 100, truncated toward the base
    GLfloat density = 0.0f;
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_FLOAT_EQ(density, 2e-5f * 75.0f / 10.0f + 2e-5f);
}

// Another car keeps its level at the boundary, goes to 3 beyond 1650 and back to 2 only below 1350.
TEST_F(CarLightingTest, TheLevelOfDetailHoldsWithinItsMargin) {
    LookFrom(Vector3d(0.0f, 0.0f, 0.0f), Vector3d(0.0f, 1.0f, 0.0f));
    CarSceneObject car(0, 0);
    const struct {
        float distance;
        int level;
    } steps[] = {{1000.0f, 2}, {1650.0f, 2}, {1651.0f, 3}, {1400.0f, 3},  {1349.0f, 2},
                 {200.0f, 1},  {600.0f, 1},  {951.0f, 2},  {10150.0f, 3}, {10151.0f, 4}};
    for (const auto& s : steps) {
        car.m_visible = true;
        car.m_worldMatrix.LoadIdentity();
        car.m_worldMatrix.SetTranslation(0.0f, s.distance, 0.0f);
        car.UpdateLOD();
        EXPECT_EQ(car.m_lod, s.level) << s.distance;
        EXPECT_EQ(car.m_visible, s.level <= 3) << s.distance;
    }
    car.m_stateFlags = k_CarObjectPlayer;
    car.UpdateLOD();
    EXPECT_EQ(car.m_lod, 0);
}

// --- A loaded race's bodies -----------------------------------------------------------------------------------------

TEST_F(RaceTest, EveryRacedSlotAndPoliceCarHasItsBody) {
    ASSERT_NE(LoadRace({.opponents = 5}), nullptr);
    Scene& scene = *game->m_pScene;
    EXPECT_EQ(scene.m_carBodies.all.Size(), 6 + 7);
    const int playerClass = game->m_tables.cars[static_cast<size_t>(game->m_grid.models[0])].carClass;
    for (int i = 0; i < scene.m_carBodies.all.Size(); ++i) {
        CarSceneObject* body = scene.GetCarBody(i);
        ASSERT_NE(body, nullptr) << i;
        ASSERT_NE(body->m_pAniMgr, nullptr) << i;
        if (i < 6) {
            EXPECT_EQ(game->m_tables.cars[static_cast<size_t>(body->m_model)].carClass, playerClass) << i;
            EXPECT_EQ(body->m_textureSlot, i);
        }
    }
    EXPECT_EQ(scene.m_carBodies.player, scene.GetCarBody(scene.m_pMap->m_playerIndex));
    EXPECT_EQ(scene.m_carBodies.ghost, nullptr);  // race type 1 has no ghost
    EXPECT_EQ(scene.GetCarBody(13), nullptr);
    // The body of a spawn waypoint's car is found for the scripts.
    const CCar* rival = scene.m_raceCars[1];
    EXPECT_EQ(scene.GetCarSceneObjectBySpawnWaypoint(rival->m_scene.spawnWaypoint), scene.GetCarBody(1));
}

TEST_F(RaceTest, AGhostRaceLoadsTheGhostBody) {
    ASSERT_NE(LoadRace({.raceType = RACE_TYPE_GHOST, .opponents = 0}), nullptr);
    const Scene& scene = *game->m_pScene;
    ASSERT_NE(scene.m_carBodies.ghost, nullptr);
    EXPECT_EQ(scene.m_carBodies.ghost->m_stateFlags & k_CarObjectPlayer, k_CarObjectPlayer);
    EXPECT_FALSE(scene.m_carBodies.ghostRunStarted);
}

// A police car's roof lights step each time the car is drawn: a series of 30 ms toggles lights the lamp on the
// first and third; while the game freezes the lights they stay as they are.
TEST_F(RaceTest, PoliceRoofLightsFlashAsTheCopIsDrawnUnlessFrozen) {
    ASSERT_NE(LoadRace({.opponents = 5}), nullptr);
    Scene& scene = *game->m_pScene;
    CCar* cop = scene.m_cops[0];
    CarSceneObject* body = scene.GetCarBody(6);
    ASSERT_NE(cop, nullptr);
    ASSERT_NE(body, nullptr);
    cop->m_stateFlags &= ~static_cast<uint32_t>(0x40);  // not crashed this frame
    const auto lamp = [&](bool frozen) {
        game->m_grid.lightsFrozen = frozen ? 1 : 0;
        cop->m_strobes[0].Start(4, 30, 800, 0);
        std::vector<int> on;
        lib->BeginRendering();
        for (int i = 0; i < 4; ++i) {
            platform::Delay(30);
            body->RenderCop(0, cop);
            on.push_back(cop->m_strobes[0].m_on);
        }
        lib->EndRendering();
        return on;
    };
    EXPECT_EQ(lamp(false), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(lamp(true), (std::vector<int>{0, 0, 0, 0}));
}

// Every car of the table loads its body with its paint mask fitting its first body texture, and says nothing.
TEST_F(RaceTest, EveryCarModelLoadsWithItsPaintMask) {
    ASSERT_NE(LoadRace({}), nullptr);
    for (size_t model = 0; model < game->m_tables.cars.size(); ++model) {
        CarSceneObject body(0, 0);
        CCarAspect look;
        testing::internal::CaptureStderr();
        const int r = body.LoadCar(game->m_tables.cars[model].animObjectId, 7, static_cast<int>(model), &look, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << model;
        EXPECT_EQ(r, 0) << model;
    }
}

// A model object beyond library 14's entries loads with its paint as drawn, and says why.
TEST_F(RaceTest, ABodyWithoutAPaintMaskEntryStillLoads) {
    ASSERT_NE(LoadRace({}), nullptr);
    CarSceneObject body(0, 0);
    CCarAspect look;
    const int traffic = game->m_tables.trafficCars.at(0).animObjectId;
    testing::internal::CaptureStderr();
    EXPECT_EQ(body.LoadCar(traffic, 7, 0, &look, 0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no paint mask"), std::string::npos);
    EXPECT_EQ(look.m_changeBits, 0);  // every change applied

    // A look without a decal loads no decal texture; a decal loads its own.
    const int noDecalFlags = g_pTexLib->GetTexFlags(k_TexNoDecal, k_TexFlagNeeded, 0);
    look.m_look.decal = k_NoDecal;
    look.m_changeBits = k_AspectDecalChanged;
    body.SetAspect(&look, false);
    EXPECT_EQ(g_pTexLib->GetTexFlags(k_TexNoDecal, k_TexFlagNeeded, 0), noDecalFlags);
    look.m_look.decal = 3;
    look.m_changeBits = k_AspectDecalChanged;
    body.SetAspect(&look, false);
    EXPECT_NE(g_pTexLib->GetTexFlags(k_TexDecalFirst + 3, k_TexFlagNeeded, 0), 0);
    EXPECT_EQ(body.m_aspect.m_look.decal, 3);
}

// A look with only its trim changed recolours the trim zone of the first body texture and leaves the cabin's.
TEST_F(RaceTest, AChangedTrimRecoloursOnlyTheFirstBodyTexture) {
    ASSERT_NE(LoadRace({}), nullptr);
    CarSceneObject body(0, 0);
    CCarAspect look;
    ASSERT_EQ(body.LoadCar(game->m_tables.cars.at(0).animObjectId, 7, 0, &look, 0), 0);
    const auto copy = [](int part) {
        const CTextureInfo* info = g_pTexLib->GetTexture(static_cast<uint16_t>(k_TexSwapTargetFirst + 21 + part), 0);
        const Texture& t = *info->m_pOwned;
        return std::vector<uint8_t>(t.GetData(), t.GetData() + t.m_nDataBytes);
    };
    const std::vector<uint8_t> first = copy(0);
    const std::vector<uint8_t> cabin = copy(2);
    ASSERT_FALSE(first.empty());
    look.m_look.colours[1] = {100.0f, 0.0f, 0.0f};
    look.m_changeBits = 0x02;
    body.SetAspect(&look, false);
    EXPECT_NE(copy(0), first);
    EXPECT_EQ(copy(2), cabin);
    EXPECT_EQ(look.m_changeBits, 0);
}

// A body whose model is not in the object library fails the race load at its car step, never a crash.
TEST_F(RaceTest, ABodyThatDoesNotLoadFailsTheRace) {
    for (CarInfo_Player& car : game->m_tables.cars) car.animObjectId = 64999;
    testing::internal::CaptureStderr();
    LoadRace({});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ErrorOnTop());
    EXPECT_NE(err.find("car-loading step 0 failed"), std::string::npos) << err;
}

// The grid from behind, drawn with the cars' own bodies: their paint, their wheels and their place on the road.
TEST_F(RaceTest, TheGridShowsEachCarInItsOwnColours) {
    ASSERT_NE(LoadRace({.sceneId = 1, .city = 0, .opponents = 5}), nullptr);
    Scene& scene = *game->m_pScene;
    const CCar* first = scene.m_raceCars[0];
    const CCar* last = scene.m_raceCars[5];
    const Vector3d a = RenderPoint(first->m_position);
    const Vector3d b = RenderPoint(last->m_position);
    Vector3d back = b - a;
    back.z = 0.0f;
    const float length = back.Length();
    ASSERT_GT(length, 0.0f);
    back = back / length;
    const Vector3d eye = b + back * 700.0f + Vector3d(0.0f, 0.0f, 260.0f);
    LookFrom(eye, (a + b) * 0.5f);
    glClearColor(0.35f, 0.4f, 0.45f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lib->BeginRendering();
    lib->InvaliadateRenderState();
    scene.SetLights();
    const CMatrix& view = lib->GetCamera()->m_viewMtx;
    for (int i = 0; i < 6; ++i) {
        CarSceneObject& body = *scene.GetCarBody(i);
        // Placed where the grid put the car, turned to its heading (2048 a turn).
        const CCar& car = *scene.m_raceCars[static_cast<size_t>(i)];
        const Vector3d at = RenderPoint(car.m_position);
        body.m_worldMatrix.LoadIdentity();
        body.m_worldMatrix.SetTranslation(at.x, at.y, at.z);
        body.m_worldMatrix.RotateZ(static_cast<float>(car.m_rotation.y) * 3.1415927f / 1024.0f + 3.1415927f);
        body.m_bodyViewMatrix.SetMult(&view, &body.m_worldMatrix);
        ASSERT_TRUE(body.IsVisible()) << i;
        scene.UpdateCarColor(i);
        body.RenderCar(Vector3d(), 4, 0.0f, 0.0f, 1.5707964f, 0);
        Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = Shader::staticForcedA = 1.0f;
    }
    lib->EndRendering();
    const Surface s = Surface::Read();
    s.SavePicture("grid_cars.png");
    // The cars stand out of the clear colour, in more than one paint.
    std::set<int> hues;
    int drawn = 0;
    for (int y = 0; y < platform::k_PictureHeight; ++y) {
        for (int x = 0; x < platform::k_PictureWidth; ++x) {
            const uint8_t* p = s.Picture(x, y);
            if (std::abs(p[0] - 89) + std::abs(p[1] - 102) + std::abs(p[2] - 115) < 12) continue;
            ++drawn;
            const int top = std::max({p[0], p[1], p[2]});
            const int bottom = std::min({p[0], p[1], p[2]});
            if (top - bottom > 60) hues.insert((p[0] > p[1] ? 1 : 0) + (p[1] > p[2] ? 2 : 0) + (p[0] > p[2] ? 4 : 0));
        }
    }
    EXPECT_GT(drawn, 3000);
    EXPECT_GE(hues.size(), 2u);
}
