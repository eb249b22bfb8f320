// The intro movie, the menu loader and the logo state, and the Game operations around them: leaving and
// restarting a race and the car shown in the garage.
#include "app/StartUp_States.h"

#include <initializer_list>

#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/StringManager.h"
#include "app/GS_Run.h"
#include "app/Game.h"
#include "app/Shell.h"
#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/Movies.h"
#include "ids/SoundIds.h"
#include "ids/SpriteIds.h"
#include "ids/StateKinds.h"
#include "ids/TextureIds.h"
#include "io/GamePackageMgr.h"
#include "profile/CGameSettings.h"
#include "scene/PointSystem.h"
#include "scene/Scene.h"

// --- GS_TrailerMovie --------------------------------------------------------------------------------------

bool GS_TrailerMovie::isKindOf(int kind) { return kind == STATE_KIND_TRAILER_MOVIE; }

int GS_TrailerMovie::Create() {
    StartMovieOnMainThread();
    return 0;
}

void GS_TrailerMovie::Release() {}
void GS_TrailerMovie::Render() {}  // the movie shows through the cleared surface

void GS_TrailerMovie::Update() {
    Game* game = m_pGame;
    if (game == nullptr) {
        return;
    }
    if ((IsMoviePlaying() || IsMoviePaused()) && game->m_nTapMarker == 0) {
        return;
    }
    StopMovie();
    if (g_nCrtMovie != MOVIE_INTRO) {
        game->PopState(true);  // back to the menu that started the music video; this state is gone
        return;
    }
    if (!game->m_bStartupFinished) {
        return;  // a start-up load that did not finish keeps the intro on screen until the platform quits
    }
    // The sound manager starts afresh: the old one frees its sounds and closes the device before the new one
    // opens it again, so one manager and one open device exist at any time.
    game->m_pSoundManager.reset();
    game->m_pSoundManager = std::make_unique<SoundManager>();
    game->ChangeState(std::make_unique<GS_LoadMainMenu>(1));
    game->m_bStartupFinished = 0;
}

// --- GS_LoadMainMenu --------------------------------------------------------------------------------------

namespace {

// A sprite of package 0 the menus need; a font id goes through Game::GetLanguageFontIndex first.
struct SpriteNeed {
    int32_t id;
    bool font;
};

void NeedSprites(Game& game, std::initializer_list<SpriteNeed> needs) {
    for (const SpriteNeed& need : needs) {
        const int id = need.font ? game.GetLanguageFontIndex(need.id) : need.id;
        CSingleton<SpriteManager>::GetInstance()->SetSpriteNeeded(id, true, 0);
    }
}

void RefreshSprites() { CSingleton<SpriteManager>::GetInstance()->Refresh_GeneralPackage(true); }

// Every menu sprite becomes not needed but the splash picture and the fonts the splash screen draws with.
void ReleaseMenuSprites(Game& game) {
    SpriteManager* sprites = CSingleton<SpriteManager>::GetInstance();
    const int kept[] = {k_SpriteSplash, game.GetLanguageFontIndex(k_FontSecondary),
                        game.GetLanguageFontIndex(k_FontSplash)};
    for (int id = 0; id <= k_MenuSpriteLast; ++id) {
        bool keep = false;
        for (const int k : kept) keep = keep || k == id;
        if (!keep) sprites->SetSpriteNeeded(id, false, 0);
    }
}

}  // namespace

// One entry a step, in the order they run.
const GS_LoadMainMenu::Step GS_LoadMainMenu::k_Steps[k_MenuLoaderSteps] = {
    &GS_LoadMainMenu::StepKeepLoadingScreen,  // 0
    &GS_LoadMainMenu::StepFreeRace,           // 1
    &GS_LoadMainMenu::StepNothing,            // 2
    &GS_LoadMainMenu::StepNothing,            // 3
    &GS_LoadMainMenu::StepTextFont,           // 4
    &GS_LoadMainMenu::StepTitleFont,          // 5
    &GS_LoadMainMenu::StepLabelFont,          // 6
    &GS_LoadMainMenu::StepNothing,            // 7
    &GS_LoadMainMenu::StepMenuFlags,          // 8
    &GS_LoadMainMenu::StepMenuSprites,        // 9
    &GS_LoadMainMenu::StepButtonSprites,      // 10
    &GS_LoadMainMenu::StepProfile,            // 11
    &GS_LoadMainMenu::StepCitySprites,        // 12
    &GS_LoadMainMenu::StepNothing,            // 13
    &GS_LoadMainMenu::StepCarSprites,         // 14
    &GS_LoadMainMenu::StepMenuFonts,          // 15
    &GS_LoadMainMenu::StepNothing,            // 16
    &GS_LoadMainMenu::StepTextures,           // 17
    &GS_LoadMainMenu::StepSounds,             // 18
    &GS_LoadMainMenu::StepGarage,             // 19
    &GS_LoadMainMenu::StepEnterMenus,         // 20
};

GS_LoadMainMenu::GS_LoadMainMenu(unsigned char firstRun) : GS_LoadGame(0), m_bFirstRun(firstRun) {
    m_bShowHint = firstRun ? 0 : 1;
}

bool GS_LoadMainMenu::isKindOf(int kind) { return kind == STATE_KIND_LOAD_MAIN_MENU; }

int GS_LoadMainMenu::Create() {
    m_nProfileResult = 0;
    m_nStep = 0;
    m_nProgress = 0;
    m_nLastStep = k_MenuLoaderSteps;
    m_nProgressTotal = k_MenuLoaderSteps;
    return 0;
}

void GS_LoadMainMenu::ForceTerminate() {}

// One step a frame. The last step hands over to the menus, which deletes this state, so the loader marks
// itself finished before it runs that step; until the menus exist it then stays at the end.
void GS_LoadMainMenu::Update() {
    if (m_pGame == nullptr || m_nStep < 0 || m_nStep >= m_nLastStep) {
        return;
    }
    const int step = m_nStep;
    if (step == k_MenuLoaderSteps - 1) {
        m_nStep = m_nLastStep;
        (this->*k_Steps[step])();
        return;
    }
    (this->*k_Steps[step])();
    ++m_nStep;
    ++m_nProgress;
}

// Keeps only what the loading screen draws: the background sprite and its fonts.
void GS_LoadMainMenu::StepKeepLoadingScreen() {
    m_pGame->CleanGameSounds();
    ReleaseMenuSprites(*m_pGame);
    NeedSprites(*m_pGame, {{66, true}, {13, true}, {59, false}});
    RefreshSprites();
    // The loading screen's atlases stay through every clean (pack index = sprite id).
    if (g_pTexLib != nullptr) {
        for (const int sprite : {59, m_pGame->GetLanguageFontIndex(13), m_pGame->GetLanguageFontIndex(66)}) {
            g_pTexLib->KeepTextureLoaded(sprite, 0, true);
        }
    }
}

void GS_LoadMainMenu::StepFreeRace() {
    if (m_bFirstRun) {
        m_pGame->m_clock.frameInterval = k_LoaderFrameIntervalMs;
    }
    m_pGame->m_pScene.reset();
    // TODO: delete the garage car object when there is one, with the garage car
    m_pGame->m_bigBuffer.Clean();
    if (g_pObjLib != nullptr) {
        g_pObjLib->Clean();
    }
    if (g_pTexLib != nullptr) {
        g_pTexLib->CleanRange(g_pTexLib->GetTexIdx(k_TexPlainWhite, 0), g_pTexLib->GetTexIdx(k_TexSmallPlain, 0), 0);
    }
}

void GS_LoadMainMenu::StepTextFont() {
    NeedSprites(*m_pGame, {{13, true}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepTitleFont() {
    NeedSprites(*m_pGame, {{62, true}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepLabelFont() {
    NeedSprites(*m_pGame, {{63, true}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepMenuFlags() {
    m_pGame->m_bMusicBox = 0;
    m_pGame->m_garage.fixedCarSlots = 1;
    NeedSprites(*m_pGame, {{0, false}});  // refreshed with the next step's
}

void GS_LoadMainMenu::StepMenuSprites() {
    NeedSprites(*m_pGame, {{69, true}, {70, false}, {21, false}, {68, false}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepButtonSprites() {
    NeedSprites(*m_pGame, {{15, false}, {17, false}, {8, false}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepProfile() {
    if (m_bFirstRun) {
        CSingleton<GamePackageMgr>::GetInstance()->SearchAndResgisterDLCPackages();
        CSingleton<CGameSettings>::GetInstance()->Init();  // a new game, unless the profile reads
        m_nProfileResult = LoadProfile();
        // The unlock trees open what the profile's completion level and events won have reached.
        const CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
        m_pGame->UnlockItemsForCompletionLevel(profile.m_nCompletionLevel, false);
        m_pGame->UnlockItemsForEventsWon();
    }
    if (m_pGame->m_pStringManager != nullptr) {
        m_pGame->m_pStringManager->RefreshPacks(1);
    }
}

void GS_LoadMainMenu::StepCitySprites() {
    NeedSprites(*m_pGame, {{56, false}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepCarSprites() {
    NeedSprites(*m_pGame, {{27, false}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepMenuFonts() {
    NeedSprites(*m_pGame, {{66, true}, {67, true}});
    RefreshSprites();
}

void GS_LoadMainMenu::StepTextures() {
    if (g_pTexLib != nullptr) {
        g_pTexLib->Refresh();
    }
}

void GS_LoadMainMenu::StepSounds() {
    if (m_pGame->m_pSoundManager != nullptr) {
        SoundManager::loadNeededSounds();
    }
}

void GS_LoadMainMenu::StepGarage() {
    Game& game = *m_pGame;
    game.m_garage.carSlot = static_cast<uint8_t>(CSingleton<CGameSettings>::GetInstance()->m_nCarSlot);
    game.m_garage.selectedCar = game.m_garage.carSlot;
    game.LoadGarage();
    game.RefreshLoadedCar(game.m_garage.carSlot);
}

// Back at the normal pace, the menus take over; whatever state comes next replaces this one.
void GS_LoadMainMenu::StepEnterMenus() {
    m_pGame->m_clock.frameInterval = k_FrameIntervalMs;
    if (m_bFirstRun && GetCommandLineRace().asked) {
        const CommandLineRace& race = GetCommandLineRace();
        RaceParameters& params = m_pGame->m_params;
        params.sceneId = race.sceneId;
        params.city = race.sceneId - 1;
        params.eventSlot = 0;
        params.raceType = race.raceType;
        params.laps = race.laps;
        params.opponents = race.opponents;
        params.career = 0;
        m_pGame->ChangeState(std::make_unique<GS_LoadGame>(0));
        return;
    }
    if (m_bFirstRun) {
        EnterMenusFirstRun();
    } else {
        ReturnToMenusAfterRace();
    }
}

void GS_LoadMainMenu::EnterMenusFirstRun() {
    Game& game = *m_pGame;
    if (m_nProfileResult == k_NoProfile) {
        uint8_t& soundAsked = CSingleton<CGameSettings>::GetInstance()->m_flags[PROFILE_FLAG_SOUND_ASKED];
        game.m_bSoundAskedCopy = soundAsked;
        soundAsked = 1;
        (void)game.GetPhoneLanguage();  // −1 on this platform: the player chooses the language
        // TODO: ChangeState(new GS_SelectLanguageMenu(false, false)) once the menus exist
        return;
    }
    // A master volume never set starts at full volume; one that was set switches the sound as it was left.
    CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    const bool volumeNeverSet = profile.m_nMasterVolume == k_MasterVolumeNeverSet;
    if (volumeNeverSet) {
        profile.m_nMasterVolume = k_DefaultVolume;
    }
    if (profile.m_nLanguage == k_NoLanguage) {
        if (game.m_pStringManager != nullptr) {
            game.m_pStringManager->SetLanguage(0);
        }
        // TODO: ChangeState(new GS_Splash) once the menus exist
        return;
    }
    if (!volumeNeverSet) {
        if (profile.m_nMasterVolume < 1) {
            game.SetSoundStatus(false);
        } else {
            game.SetSoundStatus(true);
            game.SetMusicVolume(profile.m_nMusicVolume);
        }
    }
    // TODO: ChangeState(new GS_Splash) once the menus exist
}

void GS_LoadMainMenu::ReturnToMenusAfterRace() {
    Game& game = *m_pGame;
    const CGameSettings& profile = *CSingleton<CGameSettings>::GetInstance();
    if (profile.m_nMasterVolume >= 1) {
        game.CreateMusic(MUSIC_MENU);
        game.PlayMusic(true, true);
        game.SetMusicVolume(profile.m_nMusicVolume);
    }
    game.SaveData(false);  // the profile and the per-package records
    // TODO: ChangeState(new GS_MainMenu()) once the menus exist
    if (game.m_bReturnToCareer) {
        // TODO: PushState(new GS_CareerMenu(false)) over the title menu
        game.m_bReturnToCareer = 0;
    }
}

// --- GS_KSLogo --------------------------------------------------------------------------------------------

int GS_KSLogo::Create() { return 0; }
void GS_KSLogo::Release() {}
void GS_KSLogo::Update() {}
void GS_KSLogo::Render() {}

// --- The profile ------------------------------------------------------------------------------------------

int LoadProfile() { return g_pMainGameClass->LoadData(true, false) == -1 ? k_NoProfile : 0; }

// --- Leaving and restarting a race ------------------------------------------------------------------------

namespace {
constexpr int k_ReloadErrStartupScript = -213;
constexpr int k_AutoloadTexturesFirst = 1000;  // the race's textures of package 0, freed before the next track
constexpr int k_AutoloadTexturesLast = 30000;
}  // namespace

int Game::quitToMainMenu(bool restart, bool startReplay, bool stopSounds) {
    EndReplay();
    if (startReplay) {
        StartReplay();
    }
    // TODO: m_pScene->MuteEngineSound(m_garage.carSlot) once the scene exists
    if (stopSounds) {
        StopAllAudio();
    }
    if (restart) {
        ReloadGame();
        ClearStateStack(true);
        PushState(std::make_unique<GS_Run>(true));  // the race starts again on its scene
        return 0;
    }
    ClearStateStack(true);
    PushState(std::make_unique<GS_LoadMainMenu>(0));  // its step 1 deletes the scene
    return 0;
}

int Game::ReloadGame() {
    StartRecordRace();
    if (m_pPointSystem) {
        m_pPointSystem->ClearEvents();
    }
    if (m_pScene == nullptr) {
        return 0;
    }
    m_pScene->ResetScene();
    if (m_pScene->RunStartupSceneScript() < 0) {
        debug_out("RunStartupSceneScript FAILED!!!\n");
        return k_ReloadErrStartupScript;
    }
    return 0;
}

int Game::AutoloadNextTrack() {
    EndReplay();
    // TODO: mute the player's engine, once the scene's engine sounds exist
    StopAllAudio();
    m_pScene.reset();
    m_bigBuffer.Clean();
    if (g_pTexLib != nullptr) {
        g_pTexLib->CleanRange(g_pTexLib->GetTexIdx(k_AutoloadTexturesFirst, 0),
                              g_pTexLib->GetTexIdx(k_AutoloadTexturesLast, 0), 0);
    }
    if (g_pObjLib != nullptr) {
        g_pObjLib->Clean();
    }
    ClearStateStack(true);
    PushState(std::make_unique<GS_LoadGame>(0));
    return 0;
}

// --- The garage car ---------------------------------------------------------------------------------------

void Game::RefreshLoadedCar(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_tables.cars.size())) {
        return;  // a car index outside the car table shows nothing new
    }
    // TODO: the garage car (cars, car scene objects, car aspects, textures): nothing when the same object id is
    // shown; else car loading flag 1; the old car's textures freed, its look saved to the profile
    // (CCarAspect::SaveTo), the object deleted and its animation released unless a race car uses the model;
    // the reset-aspects request honoured; a new CarSceneObject(0, 0) and a CCar from the car settings record;
    // the saved look or the car's default colours (also into the aspect slot record under the title menu or
    // the menu loader); LoadCar(object id, 6, slot, copy, package) and textures 20000 to 20999; car loading 0,
    // aspect valid 1, the copy applied; the sound manager updated between the heavy steps
}

void Game::CleanLoadedCar() {
    // TODO: delete the garage car object (CleanAni of its object, textures 20000 to 22999 of its package) and
    // the garage car; delete the garage scene object (CleanAni(300, 0), textures 22000 to 23000 of package 0).
    // Nothing creates them yet: the pointers stay null.
}

void Game::LoadGarage() {
    // TODO: a StaticSceneObject for object 300 of package 0, textures 22000 to 23000 of package 0
    // (RefreshRange) and its animation 0 started (SetAnim(0, true, 100))
}

void Game::Load3DTuningBtns() {
    // TODO: a StaticSceneObject for object 600 of package 0 and textures 22090 to 22110 of package 0
}

void Game::Clean3DTuningBtns() {
    // TODO: when the tuning buttons object exists, delete it and free textures 22090 to 22110
}
