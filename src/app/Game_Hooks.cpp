// Game: what the engine rooms ask of the game, filled in when a game is made. Each hook reads the game that is
// current through g_pMainGameClass, so a hook called while no game exists answers as the room's own default.
#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/ParticleSystem.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/TextHooks.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "app/GameStates.h"
#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "ids/StateKinds.h"
#include "input/TouchScreen.h"
#include "io/FileReader.h"
#include "io/GamePackageMgr.h"
#include "profile/CGameSettings.h"
#include "profile/ProfileHost.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"

namespace {

constexpr float k_MsPerSecond = 1000.0f;

// Title menu, menu loader and splash screen: the states under which many sprites and textures load in a row.
constexpr int k_LargeCacheStates[] = {STATE_KIND_MAIN_MENU, STATE_KIND_LOAD_MAIN_MENU, STATE_KIND_SPLASH};

int ScreenOrientation() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetOrientation() : 0; }

void TurnForScreen(CMatrix& m, bool withScreenOffset) {
    if (g_pMainGameClass != nullptr) g_pMainGameClass->ApplyOrientationRot(m, withScreenOffset);
}

// Loaders keep the music streaming through long loads.
void PumpSound() {
    if (g_pMainGameClass == nullptr || g_pMainGameClass->m_pSoundManager == nullptr) return;
    SoundManager::update(static_cast<float>(GetCurrentTimeMiliseconds()) / k_MsPerSecond);
}

// At least two states stacked and one of them loads many files in a row.
bool MenusLoading() {
    const Game* game = g_pMainGameClass;
    if (game == nullptr || game->m_stack.top < 1) return false;
    for (int kind : k_LargeCacheStates) {
        if (game->IsStateActive(kind)) return true;
    }
    return false;
}

// A registered package hands its id to every library that keeps per-package data, then its configuration
// tables (library 0) are read into the game.
// What the effects ask of the game: the pause menu on the stack stops the particles; spark debris runs on the
// game clock.
bool PauseMenuStacked() {
    return g_pMainGameClass != nullptr && g_pMainGameClass->IsStateActive(STATE_KIND_INGAME_MENU);
}
int32_t GameClockMs() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_clock.gameTime : 0; }

bool PlayerCarAirborne() {
    const Scene* scene = CurrentScene();
    const CCar* car = scene != nullptr ? scene->GetPlayerCar() : nullptr;
    return car != nullptr && (car->m_stateFlags & CAR_STATE_AIRBORNE) != 0;
}

void HookEffects() {
    g_effectsHooks.pauseMenuActive = PauseMenuStacked;
    g_effectsHooks.gameTimeMs = GameClockMs;
    g_effectsHooks.playerCarAirborne = PlayerCarAirborne;
    g_effectsHooks.makeSparkMesh = MakeSparkSceneObject;
}

int RegisterPackage(int id) {
    CSingleton<SpriteManager>::GetInstance()->Package_Register(id);
    if (g_pTexLib != nullptr) g_pTexLib->Package_Register(id);
    if (g_pObjLib != nullptr) g_pObjLib->Package_Register(id);
    return g_pMainGameClass != nullptr ? g_pMainGameClass->Package_LoadConfig(id) : 0;
}

// The objects' animation clock and slow motion.
int32_t ObjectsClock() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_clock.gameTime : 0; }
int32_t ObjectsSlowMotion() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_slowMotion.divisor : 0; }

void HookObjects() {
    g_objectsHooks.gameTimeMs = ObjectsClock;
    g_objectsHooks.slowMotionDivisor = ObjectsSlowMotion;
    g_objectsHooks.bufferGLSize = &Game::s_bufferGLSize;
    g_objectsHooks.bufferGLVertsNb = &Game::s_bufferGLVertsNb;
    g_objectsHooks.bufferGLIndexSize = &Game::s_bufferGLIndexSize;
    g_objectsHooks.usedShaders = Game::s_used_shaders.data();
    g_objectsHooks.makeParticleSystem = &MakeParticleSystem;
}

int ProfileLanguage() { return CSingleton<CGameSettings>::GetInstance()->m_nLanguage; }

int ShownLanguage() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetOwnerLanguage() : 0; }

const StringManager* GameStrings() {
    return g_pMainGameClass != nullptr ? g_pMainGameClass->m_pStringManager.get() : nullptr;
}

// The game's side of the profile: its fields in "data.sav" and what a new game or a load resets in it.
class GameProfileHost final : public ProfileHost {
public:
    ProfileGameFields SavedFields() override {
        Game& g = Current();
        return {g.m_nVisualOption, g.m_save.optionBytes, g.m_progress.cityEventLocks, g.m_save.keptInts,
                g.m_achievements};
    }

    void ResetGameRecords() override {
        Game& g = Current();
        for (SceneInfo& scene : g.m_tables.scenes) {
            scene.bestTime = k_NoBestTime;
            scene.bestScore = 0;
            scene.shortcutFlags = {};
        }
        g.ResetAchievements();
        g.ResetCityEventLocks();  // slot 0 of cities 0 and 1 open
        g.RelockTuningKits();
    }

    void ApplyUnlocks(int completionLevel) override {
        Game& g = Current();
        g.UnlockItemsForCompletionLevel(completionLevel, false);  // also marks the starting cars owned
        g.UnlockItemsForEventsWon();
    }

    void ResetGarage() override {
        Game& g = Current();
        // The next garage car refresh stores this look into the car's profile slot before it resets both looks;
        // empty, it keeps the old career's look out of the new game's slots.
        g.m_garage.aspect.m_look.MakeEmpty();
        g.m_garage.carSlot = 0;
        g.m_garage.resetAspects = 1;  // the next garage car refresh resets both looks
        // TODO: reset both garage aspects and apply them to the garage's display car (the first car of the car
        // table, CarSceneObject::SetAspect) once the scene's garage car exists.
    }

    void ResetVisualOption() override { Current().m_nVisualOption = k_ProfileDefaultVisualOption; }

    void ApplyVolumes(int music, int sfx) override {
        Current().SetMusicVolume(music);
        Current().SetSfxVolume(sfx);
    }

    int CarCount() const override { return Current().GetCarCount(); }
    void SetGarageCarSlot(int slot) override { Current().m_garage.carSlot = static_cast<uint8_t>(slot); }
    int CompletionPercent() override { return Current().GetCompletionPercent(); }
    void ResetAchievements() override { Current().ResetAchievements(); }

private:
    static Game& Current() { return *g_pMainGameClass; }  // the query hands out the host only while there is one
};

// Fingers reach the state on top of the stack when the event is handled.
class GameTouchReceiver final : public TouchReceiver {
public:
    void ButtonDown() override {
        if (gxGameState* state = Top()) state->ProcessOnMouseButtonDown();
    }
    void Drag() override {
        if (gxGameState* state = Top()) state->ProcessOnMouseDrag();
    }
    void Pinch() override {
        if (gxGameState* state = Top()) state->ProcessOnMousePinch();
    }
    void Released(int x, int y) override {
        g_pMainGameClass->m_nLastReleaseX = x;
        g_pMainGameClass->m_nLastReleaseY = y;
        g_pMainGameClass->m_nTapMarker = 2;  // non-zero through the end of this frame and the next
    }
    void ButtonUp() override {
        if (gxGameState* state = Top()) state->ProcessOnMouseButtonUp();
    }

private:
    static gxGameState* Top() { return g_pMainGameClass != nullptr ? g_pMainGameClass->CurrentState() : nullptr; }
};

TouchReceiver* GameAsTouchReceiver() {
    static GameTouchReceiver s_receiver;
    return g_pMainGameClass != nullptr ? &s_receiver : nullptr;
}

ProfileHost* GameAsProfileHost() {
    static GameProfileHost s_host;
    return g_pMainGameClass != nullptr ? &s_host : nullptr;
}

}  // namespace

void Game::InstallEngineHooks() {
    Lib3D::SetOrientationHooks(ScreenOrientation, TurnForScreen);
    SetTexturesSoundPump(PumpSound);
    IFileReadI::SetLargeCacheQuery(MenusLoading);
    GamePackageMgr::SetRegisteredHook(RegisterPackage);
    text::SetFormatLanguageQuery(ProfileLanguage);
    text::SetWrapLanguageQuery(ShownLanguage);
    text::SetStringsQuery(GameStrings);
    SetProfileHostQuery(GameAsProfileHost);
    SetTouchReceiverQuery(GameAsTouchReceiver);
    HookObjects();
    HookEffects();
}
