// GS_LoadGame: the race loader. It runs one Game::LoadGame step a frame behind a loading screen with a progress
// bar and a gameplay hint, and after the last step waits for a tap to start the race. The menu loader
// (GS_LoadMainMenu) is built on it and shares its screen.
#pragma once

#include <cstdint>

#include "app/GameStates.h"

constexpr int k_RaceLoaderSteps = 61;  // the fixed steps; the textures to load come on top
constexpr int k_LoaderNoHint = -1;

class GS_LoadGame : public gxGameState {
public:
    // reload: the race is loaded again with its scene kept (textures, car models and colours, sounds stay).
    // Forgets the game's current music, so that the race music loads.
    explicit GS_LoadGame(unsigned char reload);

    bool isKindOf(int kind) override;
    int Create() override;
    void Update() override;
    void Render() override;
    void ForceTerminate() override;

    int32_t m_nStep = 0;  // the next step
    int32_t m_nLastStep = k_RaceLoaderSteps;
    int32_t m_nProgress = 0;  // progress units done
    int32_t m_nProgressTotal = k_RaceLoaderSteps;
    uint8_t m_bReload = 0;
    uint8_t m_bFinishedBlink = 0;  // after the last step: on 7 frames of every 15
    uint8_t m_bShowHint = 1;
    int32_t m_nHintIndex = k_LoaderNoHint;  // 0-8
    int32_t m_nBarFill = 0;                 // the largest bar fill drawn so far: the bar never shrinks
    int32_t m_nLoadError = 0;               // the negative code of a failed step; 0 while loading goes well

private:
    // --- the loading screen ---------------------------------------------------------------------------------
    void DrawHintPanel();
    void DrawProgress();
    void ChooseHint();
    void applyLoadingHintRules(int& hint) const;

    uint8_t m_bHintPhase = 0;  // the half of the 1200-frame hint period the current hint was drawn in
};
