// Game: what the engine rooms ask of the game, filled in when a game is made. Each hook reads the game that is
// current through g_pMainGameClass, so a hook called while no game exists answers as the room's own default.
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "Lib3D/text/TextHooks.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "ids/StateKinds.h"
#include "io/FileReader.h"
#include "io/GamePackageMgr.h"
#include "profile/CGameSettings.h"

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
int RegisterPackage(int id) {
    CSingleton<SpriteManager>::GetInstance()->Package_Register(id);
    if (g_pTexLib != nullptr) g_pTexLib->Package_Register(id);
    // TODO: g_pObjLib->Package_Register(id) once the object library exists.
    return g_pMainGameClass != nullptr ? g_pMainGameClass->Package_LoadConfig(id) : 0;
}

int ProfileLanguage() { return CSingleton<CGameSettings>::GetInstance()->m_nLanguage; }

int ShownLanguage() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetOwnerLanguage() : 0; }

const StringManager* GameStrings() {
    return g_pMainGameClass != nullptr ? g_pMainGameClass->m_pStringManager : nullptr;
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
}
