// The race loader's state. Its steps, its screen and the change to the race come with the race itself.
#include "app/LoadGame.h"

#include "app/Game.h"
#include "ids/StateKinds.h"

GS_LoadGame::GS_LoadGame(unsigned char reload) : m_bReload(reload) {
    if (m_pGame != nullptr) {
        m_pGame->m_services.currentMusic = -1;
    }
}

bool GS_LoadGame::isKindOf(int kind) { return kind == STATE_KIND_LOAD_GAME; }

int GS_LoadGame::Create() {
    m_nProgress = 0;
    m_nProgressTotal = k_RaceLoaderSteps;
    m_nStep = 0;
    // TODO: last step = 61 + the main texture pack's entry count (+ the scene package's, when it is not 0), or
    // 61 when reloading; Game::SuspendMusic(); sprite 59 of package 0 needed and the sprites refreshed
    m_nLastStep = k_RaceLoaderSteps;
    return 0;
}

void GS_LoadGame::Update() {
    // TODO: one Game::LoadGame step a frame, the error state on a failure, and after the last step the blinking
    // prompt, the race music draw and the change to GS_Run on a tap (the race loader)
}

void GS_LoadGame::Render() {
    // TODO: the loading screen: background, hint panel, "loading" text with its dots and the progress bar
    // (sprite 59 of package 0), once sprites, fonts and strings exist
}

void GS_LoadGame::ForceTerminate() {}
