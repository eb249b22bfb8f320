// Loading a race through the loader's steps: every city, the grid and the police, a damaged track, a restart and
// two loads in a row.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "RaceFixture.h"
#include "app/GameServices.h"
#include "core/LittleEndian.h"
#include "core/Random.h"
#include "ids/PackageLibs.h"
#include "ids/RaceTypes.h"
#include "scene/GameResource.h"
#include "support/HeadlessDriver.h"
#include "support/PackageBytes.h"
#include "vehicle/Car.h"
#include "vehicle/RaceContext.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_Cities = 12;

// Every city loads through the loader with its grid of six cars and seven parked police cars, and says
// nothing on standard error on the way (the race objects asked for at step 32 include one that no pack holds).
TEST_F(RaceTest, EveryCityLoadsThroughTheLoader) {
    for (int city = 0; city < k_Cities; ++city) {
        testing::internal::CaptureStderr();
        GS_LoadGame* loader = LoadRace({.sceneId = city + 1, .city = city});
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(loader, nullptr) << "city " << city << ": " << err;
        EXPECT_EQ(loader->m_nStep, loader->m_nLastStep) << city;
        EXPECT_EQ(loader->m_nLoadError, 0) << city;
        EXPECT_EQ(err, "") << city;
        ASSERT_NE(game->m_pScene, nullptr);
        const Scene& scene = *game->m_pScene;
        EXPECT_EQ(scene.m_sceneId, city + 1);
        EXPECT_EQ(scene.m_cars.Size(), 6 + 7) << city;
        EXPECT_GE(scene.m_sceneObjects.size(), 150u) << city;
        EXPECT_EQ(game->m_clock.frameInterval, 40) << city;
        EXPECT_GT(scene.m_renderGroup.GetItemCount(), 0) << city;
    }
}

// The bar runs 0-59 one unit a step, then one unit a texture: after a whole load the progress is 60 plus the
// textures that were loaded, each of which took one frame; the unneeded ones cost none.
TEST_F(RaceTest, TexturesLoadOneAFrameAndTheUnneededCostNoFrame) {
    z5test::StartRace(*game, {});
    GS_LoadGame* loader = Loader();
    ASSERT_NE(loader, nullptr);
    const TexturePack* pack = g_pTexLib->GetPack(0);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(loader->m_nLastStep, 61 + pack->m_nCount);  // the scenes are in package 0
    while (loader->m_nStep < 61) Frame();
    const int needed = game->GetTexturesCountToLoad();
    EXPECT_EQ(loader->m_nProgress, 60);
    int frames = 0;
    while (loader->m_nStep != loader->m_nLastStep && frames < 5000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(loader->m_nProgress, 60 + needed);
    EXPECT_EQ(frames, needed + 1);  // the last texture's frame, then the skip to the final step in one call
    EXPECT_EQ(game->GetTexturesCountToLoad(), 0);

    // A reset before the start script puts the countdown at 2 × 25 + 2 + 50 / 3 steps at the normal rate.
    game->m_pScene->ResetScene();
    EXPECT_EQ(game->m_pScene->m_race.startCountdown, 68);

    // Steps outside 0..last are refused; the last step itself does nothing.
    int progress = 0;
    for (int outside : {-1, loader->m_nLastStep + 1}) {
        int step = outside;
        EXPECT_EQ(game->LoadGame(step, loader->m_nLastStep, progress, 0, 0), -1) << outside;
        EXPECT_EQ(step, outside);
    }
    int step = loader->m_nLastStep;
    EXPECT_EQ(game->LoadGame(step, loader->m_nLastStep, progress, 0, 0), 0);
    EXPECT_EQ(progress, 0);
}

// The bar (276 pixels of fill) runs to 60/61 of its width over the fixed steps, then its formula starts again at
// half the width for the textures: the drawn fill never moves back, and the bar is full by the last texture.
TEST_F(RaceTest, TheProgressBarNeverMovesBack) {
    z5test::StartRace(*game, {});
    GS_LoadGame* loader = Loader();
    ASSERT_NE(loader, nullptr);
    int drawn = 0;
    int atFixedEnd = 0;
    for (int frames = 0; loader->m_nStep != loader->m_nLastStep && frames < 5000; ++frames) {
        Frame();
        EXPECT_GE(loader->m_nBarFill, drawn) << "step " << loader->m_nStep;
        drawn = loader->m_nBarFill;
        if (loader->m_nStep == 60) atFixedEnd = drawn;
    }
    EXPECT_EQ(atFixedEnd, (59 * 276 + 276) / 61);  // drawn at step 59 with 59 units of 61
    EXPECT_GE(drawn, 276);  // the 60 units of the fixed steps count against 59: the fill may pass the clipped bar
}

// A reloading loader has 61 steps, its final step at 60, and keeps the loaded textures.
TEST_F(RaceTest, AReloadRunsTheFixedStepsOnly) {
    ASSERT_NE(LoadRace({}), nullptr);
    game->ClearStateStack(true);
    game->PushState(std::make_unique<GS_LoadGame>(1));
    GS_LoadGame* loader = Loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->m_nLastStep, 61);
    for (int i = 0; i < 61; ++i) Frame();
    EXPECT_EQ(loader->m_nStep, 61);
    EXPECT_EQ(game->m_clock.frameInterval, 40);  // the final step ran
    EXPECT_EQ(game->GetTexturesCountToLoad(), 0);
    ASSERT_NE(game->m_pScene, nullptr);
}

// Race types that run without rivals or with a set number of them.
TEST_F(RaceTest, RaceTypesSetTheirFlags) {
    struct Case {
        int raceType;
        int opponents;
        int carsInList;
        bool noTraffic;
    };
    const Case cases[] = {
        {RACE_TYPE_NORMAL, 12, 8 + 7, false},     // at most seven rivals
        {RACE_TYPE_TIME_TRIAL, 5, 1 + 7, false},  // no rivals at all
        {RACE_TYPE_ESCAPE, 5, 6 + 7, true},       // rivals' slots stay empty
        {RACE_TYPE_VIGILANTE, 3, 4 + 7, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(LoadRace({.raceType = c.raceType, .opponents = c.opponents}), nullptr) << c.raceType;
        const Scene& scene = *game->m_pScene;
        EXPECT_EQ(scene.m_cars.Size(), c.carsInList) << c.raceType;
        EXPECT_EQ(game->m_params.noTraffic != 0, c.noTraffic) << c.raceType;
        EXPECT_EQ(game->m_params.vigilante != 0, c.raceType == RACE_TYPE_VIGILANTE) << c.raceType;
        const bool rivals = game->m_params.noOpponents == 0;
        EXPECT_EQ(rivals, c.raceType != RACE_TYPE_TIME_TRIAL && c.raceType != RACE_TYPE_ESCAPE) << c.raceType;
        for (int i = 1; i < scene.m_race.raceCarCount; ++i) {
            EXPECT_EQ(scene.m_raceCars[static_cast<size_t>(i)] != nullptr, rivals) << c.raceType << " slot " << i;
        }
    }
}

// --- The grid -------------------------------------------------------------------------------------------------

// A track's spawn waypoint in car units: (−x, z, y) of its render position, truncated.
Vector4s CarUnits(const WAYPOINT& w) {
    return Vector4s(static_cast<int32_t>(-w.position.x), static_cast<int32_t>(w.position.z),
                    static_cast<int32_t>(w.position.y));
}

TEST_F(RaceTest, GridFollowsTheSixSpawnsOrTheRoad) {
    game->m_garage.fixedCarSlots = 8;  // every slot keeps the chosen car, whose start pose is the spawn itself
    ASSERT_NE(LoadRace({.opponents = 7}), nullptr);
    Scene& scene = *game->m_pScene;
    ASSERT_EQ(scene.m_grid.spawnCount, 6);
    // Slots 0-5 on their spawns, on the ground plane; slots 6 and 7 fall back to their road sections.
    const RoadStruct& road = *scene.m_pMap->GetRoad();
    for (int slot = 0; slot < 8; ++slot) {
        const CCar& car = *scene.m_raceCars[static_cast<size_t>(slot)];
        const Vector4s want =
            slot < 6 ? CarUnits(*scene.m_grid.spawns[static_cast<size_t>(slot)]) : road.GetSectionRef(slot).Centre();
        EXPECT_EQ(car.m_position.x, want.x) << slot;
        EXPECT_EQ(car.m_position.z, want.z) << slot;
    }
    // With a spawn missing the whole grid lines up one car a section, the player on section 0.
    scene.m_grid.spawns[4] = nullptr;
    scene.InitCarPhysiscs();
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(scene.m_raceCars[static_cast<size_t>(slot)]->m_position.x, road.GetSectionRef(slot).Centre().x)
            << slot;
        EXPECT_EQ(scene.m_raceCars[static_cast<size_t>(slot)]->m_position.z, road.GetSectionRef(slot).Centre().z)
            << slot;
    }
}

TEST_F(RaceTest, AGhostRaceStartsEveryCarAtSpawnFive) {
    ASSERT_NE(LoadRace({.raceType = RACE_TYPE_GHOST, .opponents = 3}), nullptr);
    const Scene& scene = *game->m_pScene;
    const Vector4s five = CarUnits(*scene.m_grid.spawns[5]);
    for (int slot = 0; slot < scene.m_race.raceCarCount; ++slot) {
        EXPECT_EQ(scene.m_raceCars[static_cast<size_t>(slot)]->m_position.x, five.x) << slot;
        EXPECT_EQ(scene.m_raceCars[static_cast<size_t>(slot)]->m_position.z, five.z) << slot;
    }
}

// Rivals: slots 1-3 take skill classes 0, 1, 2; later slots are drawn under the quotas 2, 3 and 4; names and
// places by slot. Police: seven parked cars of types 1, 2, 3 in turn, out of the list without police.
TEST_F(RaceTest, RivalsAndPoliceTakeTheirRoles) {
    ASSERT_NE(LoadRace({.opponents = 7}), nullptr);
    Scene& scene = *game->m_pScene;
    for (int round = 0; round < 20; ++round) {  // the draws differ from round to round
        scene.InitCarPhysiscs();
        std::array<int, 3> later{};
        for (int slot = 1; slot < 8; ++slot) {
            const CCar& car = *scene.m_raceCars[static_cast<size_t>(slot)];
            if (slot <= 3) {
                EXPECT_EQ(car.m_aiSkill, slot - 1);
            } else {
                ++later[static_cast<size_t>(car.m_aiSkill)];
            }
            EXPECT_EQ(car.m_aiPersonality, slot % 5);
            EXPECT_EQ(car.m_driverName, 58 + slot);
            EXPECT_EQ(car.m_aiStartRank, 8 - slot);
        }
        EXPECT_LE(later[0], 2);
        EXPECT_LE(later[1], 3);
        EXPECT_LE(later[2], 4);
    }
    const CCar& player = *scene.GetPlayerCar();
    EXPECT_EQ(player.m_stateFlags & CAR_STATE_LOCAL, static_cast<uint32_t>(CAR_STATE_LOCAL));
    EXPECT_EQ(player.m_driverName, 74);
    const RoadStruct& road = *scene.m_pMap->GetRoad();
    const Vector4s parking = road.GetSection(0)->Centre();
    for (int k = 0; k < 7; ++k) {
        const CCar& cop = *scene.m_cops[static_cast<size_t>(k)];
        EXPECT_EQ(cop.m_copType, k % 3 + 1) << k;
        // Parked on section 0's centre, facing section 1, named by type: standard, SUV, hatchback.
        EXPECT_EQ(cop.m_position.x, parking.x) << k;
        EXPECT_EQ(cop.m_position.z, parking.z) << k;
        EXPECT_EQ(cop.m_driverName, 66 + k % 3) << k;
        int length = 0;
        EXPECT_NE(GetStringFromGame(cop.m_driverName, length), nullptr) << k;
        EXPECT_GT(length, 0) << k;
        EXPECT_NE(cop.m_stateFlags & CAR_STATE_OUT_OF_RACE, 0u) << k;
        EXPECT_EQ(scene.m_cars[8 + k], &cop) << k;
    }
    EXPECT_EQ(scene.GetActiveCopsByType(POLICE_STANDARD), 0);
    scene.m_cops[3]->m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_OUT_OF_RACE);
    EXPECT_EQ(scene.GetActiveCopsByType(POLICE_STANDARD), 1);
    WithdrawScenePolice();  // what a busted or respawned player does
    EXPECT_EQ(scene.GetActiveCopsByType(POLICE_STANDARD), 0);

    game->m_params.noPolice = 1;
    scene.InitCarPhysiscs();
    EXPECT_EQ(scene.m_cars.Size(), 8);
    EXPECT_NE(scene.m_cops[0], nullptr);  // still made, only left out of the list
    game->m_params.noPolice = 0;
}

// Calling the police: the last parked car of the type, else a parked standard one, else the request waits.
TEST_F(RaceTest, PoliceComeOutByTypeOrWait) {
    ASSERT_NE(LoadRace({}), nullptr);
    Scene& scene = *game->m_pScene;
    CCar* player = scene.GetPlayerCar();
    EXPECT_TRUE(scene.BringCopBehind(player, 1, 2048, POLICE_SUV));
    EXPECT_EQ(scene.m_cops[4]->m_aiState, 7);  // SUVs are police cars 1 and 4
    scene.m_cops[4]->m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_OUT_OF_RACE);
    scene.m_cops[1]->m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_OUT_OF_RACE);
    EXPECT_TRUE(scene.BringCopBehind(player, 1, 2048, POLICE_SUV));
    EXPECT_EQ(scene.m_cops[6]->m_aiState, 7);  // no SUV parked: the last standard one
    for (CCar* cop : scene.m_cops) cop->m_stateFlags &= ~static_cast<uint32_t>(CAR_STATE_OUT_OF_RACE);
    EXPECT_FALSE(scene.BringCopBehind(player, 1, 2048, POLICE_HATCHBACK));
    EXPECT_EQ(player->m_scene.pendingCopType, POLICE_HATCHBACK);
    EXPECT_FALSE(scene.BringCopBehind(scene.m_raceCars[1], 1, 2048, POLICE_STANDARD));  // only the player calls
}

// A library 1 whose data after its directory is garbage fails the load at step 34 into the error state, with
// the loader's code and one line naming what failed.
class DamagedTrackTest : public RaceTest {
protected:
    std::string GameFolder() const override { return m_copy.Path(); }

    static std::string DamagedPackage() {
        std::ifstream in(std::string(Z5_GAME_DIR) + "/" + k_MainPackageFile, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string package = bytes.str();
        const auto [start, end] = z5test::LibraryBytes(package, 1);
        if (end <= start + 2) return package;
        const int scenes = le::LoadI16(reinterpret_cast<const uint8_t*>(package.data() + start));
        for (size_t i = start + 2 + 6 * static_cast<size_t>(scenes); i < end; ++i) package[i] = '\xff';
        return package;
    }

    z5test::GameFolderCopy m_copy{{{k_MainPackageFile, DamagedPackage()}}};
};

TEST_F(DamagedTrackTest, FailsIntoTheErrorStateWithItsLine) {
    testing::internal::CaptureStderr();
    GS_LoadGame* loader = LoadRace({});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loader, nullptr);
    EXPECT_TRUE(ErrorOnTop());
    EXPECT_NE(err.find("race load: the track of the scene did not load (step 34"), std::string::npos) << err;
    // Frames after the failure do nothing more.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(ErrorOnTop());
}

// What a restart must give back: the cars on their grid places, the power-ups, the track's effects, the
// start countdown and the race-start sound still to play.
struct SceneSnapshot {
    std::vector<std::array<int32_t, 4>> cars;  // x, y, z, yaw
    int powerupsAvailable = 0;
    int emitterGroups = 0;
    int spawned = 0;
    int countdown = 0;
    int startSoundPending = 0;

    static SceneSnapshot Of(const Scene& scene) {
        SceneSnapshot s;
        for (int i = 0; i < scene.m_cars.Size(); ++i) {
            const CCar* car = scene.m_cars[i];
            s.cars.push_back({car->m_position.x, car->m_position.y, car->m_position.z, car->m_rotation.y});
        }
        for (const auto& p : scene.m_powerups) s.powerupsAvailable += p->m_available ? 1 : 0;
        s.emitterGroups = scene.m_pParticleManager->GroupCount();
        s.spawned = scene.m_spawnedObjects.Count();
        s.countdown = scene.m_race.startCountdown;
        s.startSoundPending = scene.m_frameUpdate.raceStartSoundPending;
        return s;
    }
    bool operator==(const SceneSnapshot&) const = default;
};

TEST_F(RaceTest, ARestartGivesTheSceneOfAFreshLoad) {
    ASSERT_NE(LoadRace({.sceneId = 3, .city = 2}), nullptr);
    Scene& scene = *game->m_pScene;
    const SceneSnapshot fresh = SceneSnapshot::Of(scene);
    ASSERT_GT(fresh.emitterGroups, 0);
    ASSERT_FALSE(scene.m_powerups.empty());

    scene.m_cars[0]->m_position.x += 5000;
    scene.m_powerups[0]->m_available = false;
    scene.m_pParticleManager->RemoveAllEmitters();
    scene.m_race.startCountdown = 3;
    scene.m_frameUpdate.raceStartSoundPending = 0;  // the first step played it
    scene.m_frameUpdate.wheelEmitters[0] = scene.m_pParticleManager->AddEmitter(k_EffectRoadDust, Vector3d{});
    EXPECT_EQ(game->ReloadGame(), 0);
    EXPECT_EQ(SceneSnapshot::Of(*game->m_pScene), fresh);
    EXPECT_EQ(scene.m_frameUpdate.wheelEmitters[0], nullptr) << "the wheel's dust went with every other emitter";
}

// The next race deletes the previous scene at its step 0 and builds its own.
TEST_F(RaceTest, TwoLoadsInARow) {
    // The rivals' models come from the in-race generator: both loads start it alike.
    setRandInGame(7);
    ASSERT_NE(LoadRace({.sceneId = 2, .city = 1}), nullptr);
    const SceneSnapshot first = SceneSnapshot::Of(*game->m_pScene);
    setRandInGame(7);
    ASSERT_NE(LoadRace({.sceneId = 2, .city = 1}), nullptr);
    EXPECT_EQ(SceneSnapshot::Of(*game->m_pScene), first);
    ASSERT_NE(LoadRace({.sceneId = 5, .city = 4}), nullptr);
    EXPECT_EQ(game->m_pScene->m_sceneId, 5);
}

}  // namespace

// The sections the player's car was tracked into in an earlier race (on another road) are forgotten when a race
// is set up: before its first step no section is marked; the knocked objects count from 0 again.
TEST_F(RaceTest, ARaceForgetsTheSectionsThePlayerDroveInTheRaceBefore) {
    g_carRace.sectionMarks.assign(600, 1);
    g_carRace.knockedObjects = 4;
    ASSERT_NE(LoadRace({.sceneId = 7, .city = 6}), nullptr);
    EXPECT_EQ(std::count(g_carRace.sectionMarks.begin(), g_carRace.sectionMarks.end(), 1), 0);
    EXPECT_EQ(g_carRace.knockedObjects, 0);
}
