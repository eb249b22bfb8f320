// The states between the process start and the menus: the full-screen movie (the intro trailer, and the music
// videos the menus unlock), the menu loader that leads to the language choice, the splash screen or the title
// menu, and an empty logo state that no flow uses.
#pragma once

#include <cstdint>

#include "app/GameStates.h"
#include "app/LoadGame.h"

// Plays movie g_nCrtMovie until it ends or the player taps. The intro then hands over to the menu loader once
// the start-up load has finished; a music video pops itself, back to the menu that started it.
class GS_TrailerMovie : public gxGameState {
public:
    bool isKindOf(int kind) override;
    int Create() override;
    void Release() override;
    void Update() override;
    void Render() override;
};

constexpr int k_MenuLoaderSteps = 21;  // steps 0-20; step 21 is the end
constexpr int k_NoProfile = -1;        // LoadProfile could read no profile: the first-start path

// Loads the menus' sprites, strings, textures and sounds over 21 frames, then shows the menus. On the first start
// (firstRun) it also reads the profile and paces at 1 ms; after a race it frees the race first.
class GS_LoadMainMenu : public GS_LoadGame {
public:
    explicit GS_LoadMainMenu(unsigned char firstRun);

    bool isKindOf(int kind) override;
    int Create() override;
    void Update() override;
    void ForceTerminate() override;

    int32_t m_nProfileResult = 0;  // LoadProfile's answer; k_NoProfile when none could be read
    uint8_t m_bFirstRun = 0;

private:
    using Step = void (GS_LoadMainMenu::*)();
    static const Step k_Steps[k_MenuLoaderSteps];

    void StepNothing() {}
    void StepKeepLoadingScreen();
    void StepFreeRace();
    void StepTextFont();
    void StepTitleFont();
    void StepLabelFont();
    void StepMenuFlags();
    void StepMenuSprites();
    void StepButtonSprites();
    void StepProfile();
    void StepCitySprites();
    void StepCarSprites();
    void StepMenuFonts();
    void StepTextures();
    void StepSounds();
    void StepGarage();
    void StepEnterMenus();

    void EnterMenusFirstRun();
    void ReturnToMenusAfterRace();
};

// An empty state: creates, updates and draws nothing.
class GS_KSLogo : public gxGameState {
public:
    int Create() override;
    void Release() override;
    void Update() override;
    void Render() override;
};

// Reads the profile (Game::LoadData(true, false)): k_NoProfile when there is none to read, else 0.
int LoadProfile();
