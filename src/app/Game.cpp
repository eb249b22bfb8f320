// Game: construction, the start-up load, the start, pause and resume, and the release of everything it holds.
#include "app/Game.h"

#include <cstring>
#include <new>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/StringManager.h"
#include "app/GameStates.h"
#include "app/Shell.h"
#include "app/StartUp_States.h"
#include "audio/SoundManager.h"
#include "config/CProperty.h"
#include "config/CfgFile.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "ids/SpriteIds.h"
#include "ids/StateKinds.h"
#include "input/GamePad.h"
#include "io/DataFault.h"
#include "io/GamePackageMgr.h"
#include "profile/CGameSettings.h"
#include "scene/PointSystem.h"
#include "scene/Scene.h"
#include "vehicle/EngineSound.h"
#include "vehicle/RaceContext.h"

Game* g_pMainGameClass = nullptr;

int32_t Game::s_bufferGLSize = 0;
int32_t Game::s_bufferGLVertsNb = 0;
int32_t Game::s_bufferGLIndexSize = 0;
std::array<int32_t, 30> Game::s_used_shaders = {};
int32_t& Game::s_draw_elemenst_call = g_renderCounters.drawElementsCalls;
int32_t& Game::s_texture_size = g_renderCounters.textureBytesBound;

namespace {

// The device strings the game tells apart; anything else is DEVICE_UNKNOWN.
struct DeviceName {
    const char* name;
    eDEVICE_TYPE type;
};
constexpr DeviceName k_DeviceNames[] = {
    {"iPhone1,1", DEVICE_IPHONE_1_1}, {"iPhone1,2", DEVICE_IPHONE_1_2}, {"iPhone2,1", DEVICE_IPHONE_2_1},
    {"iPod1,1", DEVICE_IPOD_1_1},     {"iPod2,1", DEVICE_IPOD_2_1},
};

// Codes of InitAppData: the renderer and library steps are allocations; the package step is the main data
// package, whose loader has named the file on standard error.
constexpr int k_ErrRenderer = -1;
constexpr int k_ErrTextureLibrary = -2;
constexpr int k_ErrObjectLibrary = -3;
constexpr int k_ErrTrailManager = -7;
constexpr int k_ErrSoundManager = -10;
constexpr int k_ErrMainPackage = -11;

// Codes of the start-up load: a required step failed and the game cannot run.
constexpr int k_StartupAppDataFailed = -1;
constexpr int k_StartupStringsFailed = -2;
constexpr int k_StartupEnginesFailed = -3;
constexpr int k_StartupDamagedData = -4;  // a required library was named damaged on standard error
constexpr int k_MaxRenderRes = 8192;      // pixels; a read setting beyond is a damaged one

constexpr int k_RecorderFrames = 30000;  // frames the race recorder holds

// Focus changes of the shell: the application's own paused mark and the re-entry guards.
uint8_t s_bAppPaused = 0;
uint8_t s_bPauseExecuting = 0;
uint8_t s_bResumeExecuting = 0;

}  // namespace

// --- Construction and release ---------------------------------------------------------------------------------

Game::Game(const char* device) {
    InstallEngineHooks();
    m_math.Init();
    CMath::g_mathObject = &m_math;
    SetDeviceTypeString(device);
    const int32_t now = static_cast<int32_t>(GetTimeMS());
    m_clock.gameTime = now;
    m_clock.frameStart = now;
}

Game::~Game() {
    FreeAppData();
    CProperty::ReleaseMemory();
    if (CMath::g_mathObject == &m_math) {
        CMath::g_mathObject = nullptr;
    }
    m_math.Cleanup();
    // TODO: release the embedded race recorder and vertex buffer once they exist
}

void Game::SetDeviceTypeString(const char* device) {
    m_nDeviceType = DEVICE_UNKNOWN;
    if (device == nullptr) {
        return;
    }
    for (const DeviceName& d : k_DeviceNames) {
        if (std::strcmp(device, d.name) == 0) {
            m_nDeviceType = d.type;
            return;
        }
    }
}

// --- Start-up -----------------------------------------------------------------------------------------------

namespace {

// Seeds the general and the in-race generators from the clock, so every start plays differently.
void SeedRandomGenerators() {
    const uint32_t now = GetTimeMS();
    setRand(now);
    setRandInGame(now);
}

// The tyre-mark trail manager lives from start-up to the end, as an array of one.
constexpr int k_TrailManagerCount = 1;

int CreateLibraries(Game& game) {
    // TODO: the renderer fallback (only when main made none; k_ErrRenderer)
    if (g_pTexLib == nullptr) {
        g_pTexLib = new (std::nothrow) TexturesLibrary();
        if (g_pTexLib == nullptr) {
            return k_ErrTextureLibrary;
        }
    }
    if (g_pObjLib == nullptr) {
        g_pObjLib = new (std::nothrow) ObjectsLibrary();
        if (g_pObjLib == nullptr) {
            return k_ErrObjectLibrary;
        }
    }
    if (!game.m_trailManagers) {
        game.m_trailManagers.reset(new (std::nothrow) CTrailManager[k_TrailManagerCount]);
        if (!game.m_trailManagers) {
            return k_ErrTrailManager;
        }
    }
    g_pTrailManager = game.m_trailManagers.get();
    return 0;
}

void InitPadManager(Game& game) {
    game.m_pGamePadManager.reset(GamePadManager::GetInstance());
    game.m_pGamePadManager->Init();
}

// The one error state, owned by the game; the stack starts empty at the normal pace.
void InitStateStack(Game& game) {
    if (game.m_stack.errorState == nullptr) {
        game.m_stack.errorState = std::make_unique<GS_Error>();
    }
    game.m_stack.errorState->SetGame(&game);
    game.m_stack.top = -1;
    game.m_clock.frameInterval = k_FrameIntervalMs;
}

int InitSoundAndRecorder(Game& game) {
    if (game.m_pSoundManager == nullptr) {
        game.m_pSoundManager = std::make_unique<SoundManager>();  // opens the audio device
    }
    if (game.m_pSoundManager == nullptr) {
        return k_ErrSoundManager;
    }
    game.m_services.recording = 0;
    game.m_services.replaying = 0;
    // TODO: RaceRecorder::Init(k_RecorderFrames, false, nullptr) on the embedded recorder
    return 0;
}

void InitOrientation(Game& game) {
    int orientation = k_StartOrientation;
    UpdatePhoneOrientation(nullptr, &orientation);
    game.m_nStartOrientation = orientation;
    game.m_nStartTicks = static_cast<int32_t>(GetTimeMS());
    game.SetOrientation(orientation);
}

void InitStartFlags(Game& game) {
    game.m_nVisualOption = 2;
    game.m_bWasSuspended = 0;
    game.m_bPauseOnResume = 0;
    game.m_bStartupFinished = 0;
    Sprite::InitFrCharMaps();
}

int InitPackages() {
    CSingleton<SpriteManager>::GetInstance();  // made before the packages, which register their sprite packs
    if (CSingleton<GamePackageMgr>::GetInstance()->Init() < 0) {
        return k_ErrMainPackage;
    }
    return 0;
}

// Each step is traced when it fails; a step whose failure leaves the game without text or tables ends the
// start-up with a negative code, so that main can stop with status 1.
int RunStartupSteps(Game& game) {
    game.m_pStringManager = std::make_unique<StringManager>(game.GetPhoneLanguage());
    if (game.m_pStringManager == nullptr) {
        debug_out("Failed to init game strings!\n");
    }
    if (game.InitAppData(nullptr) < 0) {
        debug_out("InitAppData() failed\n");
        return k_StartupAppDataFailed;
    }
    // Every library the start-up reads is required: one reported damaged ends it (the shell exits with 1).
    if (SoundManager::CheckLibrary() < 0 || datafault::Seen()) {
        return k_StartupDamagedData;
    }
    if (game.InitStrings() < 0) {
        debug_out("Error InitStrings()!!!!!!\n");
        return k_StartupStringsFailed;
    }
    SpriteManager* sprites = CSingleton<SpriteManager>::GetInstance();
    sprites->SetSpriteNeeded(k_SpriteStartupDecoration, true, 0);
    sprites->SetSpriteNeeded(k_SpriteLoadingScreen, true, 0);
    sprites->Refresh_GeneralPackage(true);
    if (datafault::Seen()) {
        return k_StartupDamagedData;
    }
    if (game.InitGame() < 0) {
        debug_out("Failed to init game engines!\n");
        return k_StartupEnginesFailed;
    }
    sprites->SetSpriteNeeded(game.GetLanguageFontIndex(k_FontSplash), true, 0);
    sprites->SetSpriteNeeded(game.GetLanguageFontIndex(k_FontWideSmall), true, 0);
    sprites->Refresh_GeneralPackage(true);
    if (datafault::Seen()) {
        return k_StartupDamagedData;
    }
    game.m_bStartupFinished = 1;
    return 0;
}

}  // namespace

int StartupLoadRoutine(void*) {
    if (g_pMainGameClass == nullptr) {
        return k_StartupAppDataFailed;
    }
    datafault::Clear();
    return RunStartupSteps(*g_pMainGameClass);
}

int Game::InitAppData(char*) {
    m_bigBuffer.Init();
    SeedRandomGenerators();
    CFG::Parse();
    m_nRenderResX = CFG::GetInt(CFG_VIEW_RES_X, 1, k_MaxRenderRes);
    m_nRenderResY = CFG::GetInt(CFG_VIEW_RES_Y, 1, k_MaxRenderRes);
    if (const int r = CreateLibraries(*this); r < 0) {
        return r;
    }
    InitPadManager(*this);
    InitStateStack(*this);
    if (const int r = InitSoundAndRecorder(*this); r < 0) {
        return r;
    }
    InitOrientation(*this);
    InitStartFlags(*this);
    return InitPackages();
}

int Game::InitStrings() {
    if (m_pStringManager == nullptr) {
        return -1;
    }
    for (int pack = 0; pack < k_StringPackCount; ++pack) {
        m_pStringManager->SetPackNeeded(pack, true);
    }
    return m_pStringManager->RefreshPacks(1) < 0 ? -1 : 0;
}

int Game::StartGame() {
    m_stack.top = -1;  // nothing is on the stack yet
    PushState(std::make_unique<GS_TrailerMovie>());
    return 0;
}

// --- Pause and resume -------------------------------------------------------------------------------------

void Game::Suspend() { m_bWasSuspended = 1; }

// In a running race the race state's next logic step opens the pause menu.
void Game::Resume() {
    gxGameState* top = CurrentState();
    if (top == nullptr || !top->isKindOf(STATE_KIND_RUN)) {
        return;
    }
    const bool racing = m_pScene != nullptr && m_pScene->m_race.raceEndState == 0;
    if (racing) {
        m_bPauseOnResume = 1;
    }
}

void GamePause() {
    if (g_pMainGameClass == nullptr || s_bPauseExecuting) {
        return;
    }
    s_bPauseExecuting = 1;
    if (!s_bAppPaused) {
        s_bAppPaused = 1;
        g_pMainGameClass->Suspend();
    }
    s_bPauseExecuting = 0;
}

void GameResume() {
    if (g_pMainGameClass == nullptr || s_bResumeExecuting) {
        return;
    }
    s_bResumeExecuting = 1;
    if (s_bAppPaused) {
        g_pMainGameClass->Resume();
        s_bAppPaused = 0;
    }
    s_bResumeExecuting = 0;
}

// --- Release --------------------------------------------------------------------------------------------

// Release in the order the owners depend on each other: sounds before the cars that hold channels, the states
// before the objects they draw, the libraries before the renderer, the profile and the registries last. Every
// pointer is nulled, so a second call releases nothing twice.
void Game::FreeAppData() {
    m_pSoundManager.reset();
    CleanLoadedCar();
    CarSounds::Clean();
    m_bigBuffer.Clean();
    ClearStateStack(true);
    m_stack.errorState.reset();
    m_pScene.reset();  // its objects play objects of the library and use the trail manager: before both
    m_gameCfg.completionTree.clear();
    m_gameCfg.eventsWonTree.clear();
    delete g_pObjLib;
    g_pObjLib = nullptr;
    g_pTrailManager = nullptr;
    m_trailManagers.reset();
    delete g_pTexLib;
    g_pTexLib = nullptr;
    delete g_pLib3D;
    g_pLib3D = nullptr;
    m_pGamePadManager.reset();
    m_pStringManager.reset();
    if (g_carRace.events == m_pPointSystem.get()) {
        g_carRace.events = nullptr;
    }
    m_pPointSystem.reset();
    CSingleton<CGameSettings>::GetInstance()->Release();
    CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
    CSingleton<SpriteManager>::GetInstance()->FreeAllData();
}
