// The race loader: Game::LoadGame runs one step of loading a race a frame (GS_LoadGame calls it). It frees what the
// menus held, loads the race's sprites, creates the scene and has it load the track, its scripts, visibility
// lists and cars, starts the race recording, and then loads the race's textures one a frame.
#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "app/Game.h"
#include "app/LoadGame.h"
#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "ids/SpriteIds.h"
#include "profile/CGameSettings.h"
#include "scene/PointSystem.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace {

// The fixed rows of the step table.
constexpr int k_StepStart = 0;
constexpr int k_StepClean = 1;
constexpr int k_StepSpritesFirst = 2;
constexpr int k_StepSpritesLast = 16;
constexpr int k_StepObjects = 32;
constexpr int k_StepCreateScene = 33;
constexpr int k_StepLoadScene = 34;
constexpr int k_StepCarsFirst = 35;
constexpr int k_StepCarsLast = 54;
constexpr int k_StepStartupScript = 55;
constexpr int k_StepSkybox = 56;
constexpr int k_StepFlagTextures = 59;
constexpr int k_StepFinalFrom = 58;  // the final step replaces the work of any row from here on
constexpr int k_StepTexturesFirst = 61;

// Failure codes of the steps.
constexpr int k_LoadErrStep = -1;
constexpr int k_LoadErrTexture = -201;
constexpr int k_LoadErrNoScene = -204;
constexpr int k_LoadErrScripts = -209;
constexpr int k_LoadErrTrack = -210;
constexpr int k_LoadErrCars = -211;
constexpr int k_LoadErrVisibility = -212;
constexpr int k_LoadErrStartupScript = -213;
constexpr int k_LoadErrSkybox = -214;

// The sprites of package 0 that step 1 keeps (fonts through the language) and those steps 2-16 load in turn.
struct LoaderSprite {
    int32_t id = 0;
    bool font = false;
};
constexpr std::array<LoaderSprite, 8> k_KeptSprites = {{
    {k_SpriteLoadingScreen, false},
    {15, false},
    {62, true},
    {k_FontSplash, true},
    {k_FontSmallText, true},
    {63, true},
    {k_FontHeading, true},
    {k_FontSecondary, true},
}};
constexpr int k_LanguageSpriteBase = 77;  // + the current language: the race's texts in that language
constexpr std::array<LoaderSprite, k_StepSpritesLast - k_StepSpritesFirst + 1> k_RaceSprites = {{
    {2, false},
    {60, true},
    {49, true},
    {47, true},
    {k_FontBanner, true},
    {3, false},
    {57, false},
    {6, false},
    {9, false},
    {45, false},
    {61, false},
    {64, false},
    {50, false},
    {71, false},
    {k_LanguageSpriteBase, false},
}};

// The objects every race asks the library for at step 32: the road effects, then 30800 again and an id that no
// pack holds (each request of it fails and changes nothing).
constexpr uint16_t k_RaceObjectsFirst = 30800;
constexpr uint16_t k_RaceObjectsLast = 30808;
constexpr uint16_t k_AbsentObject = 65535;
constexpr int k_AbsentObjectRequests = 3;

// Textures of package 0 the race flags as needed at step 59.
constexpr std::array<uint16_t, 11> k_RaceTextures = {30930, 30931, 30932, 30933, 30923, 30922,
                                                     30921, 20807, 20806, 20805, 20811};

int TexturePackCount(int package) {
    const TexturePack* pack = g_pTexLib != nullptr ? g_pTexLib->GetPack(package) : nullptr;
    return pack != nullptr ? pack->m_nCount : 0;
}

int ScenePackage(const Game& game) {
    const int index = Game::GetSceneIndex(game.m_params.sceneId);
    if (index < 0 || index >= static_cast<int>(game.m_tables.scenes.size())) {
        return 0;
    }
    return game.m_tables.scenes[static_cast<size_t>(index)].packageId;
}

void Fail(const char* trace, int step, const char* what, int code) {
    debug_out(trace, step);
    std::fprintf(stderr, "race load: %s (step %d, code %d)\n", what, step, code);
}

}  // namespace

int Game::GetTexturesCountToLoad() {
    const TexturePack* pack = g_pTexLib != nullptr ? g_pTexLib->GetPack(0) : nullptr;
    if (pack == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < pack->m_nCount; ++i) {
        count += g_pTexLib->NeedLoad(i, 0) != 0 ? 1 : 0;
    }
    return count;
}

int Game::RaceLoaderLastStep(bool reload) {
    if (reload) {
        return k_RaceLoaderSteps;
    }
    const int package = ScenePackage(*this);
    return k_RaceLoaderSteps + TexturePackCount(0) + (package != 0 ? TexturePackCount(package) : 0);
}

int Game::LoadGame(int& step, int lastStep, int& progress, int, unsigned char reload) {
    if (step < 0 || step > lastStep) {
        return k_LoadErrStep;
    }
    if (step == lastStep) {
        return 0;
    }
    if (step >= k_StepFinalFrom && step == lastStep - 1) {
        LoadRaceFinalStep();
        return 0;
    }
    if (step == k_StepStart) {
        LoadRaceStart();
    } else if (step == k_StepClean) {
        LoadRaceClean(reload != 0);
    } else if (step >= k_StepSpritesFirst && step <= k_StepSpritesLast) {
        LoadRaceSprite(step - k_StepSpritesFirst);
    } else if (step == k_StepObjects) {
        LoadRaceObjects();
    } else if (step == k_StepCreateScene) {
        return LoadRaceCreateScene(step, reload != 0);
    } else if (step == k_StepLoadScene) {
        return LoadRaceTrack(step, reload != 0);
    } else if (step >= k_StepCarsFirst && step <= k_StepCarsLast) {
        return LoadRaceCar(step);
    } else if (step == k_StepStartupScript) {
        if (const int r = m_pScene != nullptr ? m_pScene->RunStartupSceneScript() : -1; r < 0) {
            Fail("7 error step %d\n", step, "the start-up script of the scene did not run", r);
            return k_LoadErrStartupScript;
        }
        StartRecordRace();
    } else if (step == k_StepSkybox) {
        if (const int r = m_pScene != nullptr ? m_pScene->InitSkyboxAndRoadReflection() : -1; r < 0) {
            Fail("7 error step %d\n", step, "the sky or the road reflection did not load", r);
            return k_LoadErrSkybox;
        }
        if (m_pPointSystem) {
            m_pPointSystem->ClearEvents();
        }
        if (reload == 0) {
            RefreshGameSounds();
        }
        CParticleEmitterPool::GetInstance();
    } else if (step == k_StepFlagTextures) {
        if (reload == 0 && g_pTexLib != nullptr) {
            for (const uint16_t id : k_RaceTextures) g_pTexLib->SetTexFlags(id, 1, 0);
        }
    } else if (step >= k_StepTexturesFirst && reload == 0) {
        return LoadRaceTextures(step, lastStep, progress);
    }
    return 0;
}

// Step 0: the race flags of the race type, the previous race and the garage car gone.
void Game::LoadRaceStart() {
    startGame(1);
    startCheckpoint(m_params.sceneId, -1);
    m_params.noOpponents = 0;
    m_params.noTraffic = 0;
    m_params.vigilante = 0;
    if (m_params.career == 1) {
        InitCareerProps();
    }
    const int type = m_params.raceType;
    if (type == RACE_TYPE_ESCAPE || type == RACE_TYPE_TIME_TRIAL || type == RACE_TYPE_ACADEMY) {
        m_params.noOpponents = 1;
    }
    if (type == RACE_TYPE_ESCAPE || type == RACE_TYPE_ACADEMY) {
        m_params.noTraffic = 1;
    }
    if (type == RACE_TYPE_VIGILANTE) {
        m_params.vigilante = 1;
    }
    if (type == RACE_TYPE_TIME_TRIAL) {
        m_params.opponents = 0;
    }
    m_pScene.reset();
    SoundManager::stopAllMusic();
    CleanLoadedCar();
    m_garage.carLoading = 0;
}

// Step 1: the loader paces at 1 ms; the menus' objects, vertex buffer, sprites and (unless reloading) textures go.
void Game::LoadRaceClean(bool reload) {
    m_clock.frameInterval = k_LoaderFrameIntervalMs;
    if (g_pObjLib != nullptr) {
        g_pObjLib->Clean();
    }
    m_bigBuffer.Clean();
    SpriteManager* sprites = CSingleton<SpriteManager>::GetInstance();
    const int spriteCount = sprites->Package_GetSpritesNum(0);
    for (int id = 0; id < spriteCount; ++id) {
        bool keep = false;
        for (const LoaderSprite& s : k_KeptSprites) keep = keep || id == (s.font ? GetLanguageFontIndex(s.id) : s.id);
        if (!keep) sprites->SetSpriteNeeded(id, false, 0);
    }
    if (!reload) {
        if (g_pTexLib != nullptr) {
            g_pTexLib->Clean();
        }
        sprites->Refresh_GeneralPackage(false);
    }
}

void Game::LoadRaceSprite(int index) {
    const LoaderSprite& s = k_RaceSprites[static_cast<size_t>(index)];
    int id = s.font ? GetLanguageFontIndex(s.id) : s.id;
    if (s.id == k_LanguageSpriteBase) {
        id += GetOwnerLanguage();
    }
    SpriteManager* sprites = CSingleton<SpriteManager>::GetInstance();
    sprites->SetSpriteNeeded(id, true, 0);
    sprites->Refresh_GeneralPackage(true);
}

void Game::LoadRaceObjects() {
    if (g_pObjLib == nullptr) {
        return;
    }
    for (uint32_t id = k_RaceObjectsFirst; id <= k_RaceObjectsLast; ++id) {
        g_pObjLib->LoadObject(static_cast<uint16_t>(id), 0);
    }
    g_pObjLib->LoadObject(k_RaceObjectsFirst, 0);
    for (int i = 0; i < k_AbsentObjectRequests; ++i) {
        g_pObjLib->LoadObject(k_AbsentObject, 0);
    }
}

// Step 33: the scene and its mission data.
int Game::LoadRaceCreateScene(int step, bool reload) {
    m_pScene.reset(new (std::nothrow) Scene());
    if (m_pScene == nullptr) {
        Fail("3 error step %d\n", step, "the scene could not be made", k_LoadErrNoScene);
        return k_LoadErrNoScene;
    }
    if (!reload && !IsReplay()) {
        m_pScene->InitCarModels();
    }
    if (const int r = m_pScene->LoadSceneScripts(m_params.sceneId); r < 0) {
        Fail("4 error step %d\n", step, "the mission data of the scene did not load", r);
        return k_LoadErrScripts;
    }
    return 0;
}

// Step 34: the track, the cars' colours and the visibility lists.
int Game::LoadRaceTrack(int step, bool reload) {
    if (m_pScene == nullptr) {
        return k_LoadErrNoScene;
    }
    if (const int r = m_pScene->LoadScene(m_params.sceneId); r < 0) {
        Fail("5 error step %d\n", step, "the track of the scene did not load", r);
        return k_LoadErrTrack;
    }
    if (!reload && !IsReplay()) {
        m_pScene->InitCarColors();
    }
    if (const int r = m_pScene->LoadVisibility(m_params.sceneId); r < 0) {
        Fail("6 error step %d\n", step, "the visibility lists of the scene did not load", r);
        return k_LoadErrVisibility;
    }
    return 0;
}

// Steps 35-54: one car-loading step each.
int Game::LoadRaceCar(int step) {
    const int carStep = step - k_StepCarsFirst;
    const int r = m_pScene != nullptr ? m_pScene->LoadCars(carStep) : k_CarsErrLoad;
    if (r != 0) {
        debug_out("Cars error! %d\n", carStep);
        std::fprintf(stderr, "race load: car-loading step %d failed (code %d)\n", carStep, r);
        return k_LoadErrCars;
    }
    return 0;
}

// Steps 61 on: one needed texture a frame, the main package's first, then the scene package's; textures not
// needed are skipped within the call, and a skip that reaches the final step runs it.
int Game::LoadRaceTextures(int& step, int lastStep, int& progress) {
    const int mainCount = TexturePackCount(0);
    const int package = ScenePackage(*this);
    const int sceneCount = package != 0 ? TexturePackCount(package) : 0;
    while (step < lastStep - 1) {
        int texture = step - k_StepTexturesFirst;
        int texturePackage = 0;
        if (texture >= mainCount - 1) {
            texture = step - mainCount - k_StepTexturesFirst;
            texturePackage = package;
            if (package == 0 || texture < 0 || texture >= sceneCount - 1) {
                ++step;
                continue;
            }
        }
        if (g_pTexLib == nullptr || g_pTexLib->NeedLoad(texture, texturePackage) == 0) {
            ++step;
            continue;
        }
        if (g_pTexLib->LoadTexture(texture, texturePackage, false) < 0) {
            std::fprintf(stderr, "race load: texture %d of package %d did not load\n", texture, texturePackage);
            return k_LoadErrTexture;
        }
        ++progress;
        return 0;
    }
    if (step == lastStep - 1) {
        LoadRaceFinalStep();
    }
    return 0;
}

// The last step: race pacing, the static world batched, the camera placed, the cars' sounds registered.
void Game::LoadRaceFinalStep() {
    CSingleton<CGameSettings>::GetInstance()->ApplyPerformanceSettings();
    m_clock.frameInterval = k_FrameIntervalMs;
    if (m_pScene != nullptr) {
        m_pScene->BuildStaticWorld();
        m_pScene->UpdateCamera(false);
    }
    if (g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr) {
        g_pLib3D->GetCamera()->update();
    }
    CCar::RegisterCarSoundsCallbacks();
}
