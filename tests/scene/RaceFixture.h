// A started game in this process, as the shell starts it (renderer, shaders, the start-up load from a game
// folder), on the headless platform's real surface, with races started the way the menus will start them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Lib3D/text/SpriteManager.h"
#include "app/GameStates.h"
#include "app/LoadGame.h"
#include "core/Singleton.h"
#include "ids/StateKinds.h"
#include "platform/AppFolder.h"
#include "scene/Scene.h"
#include "support/HeadlessGl.h"
#include "support/RaceStarter.h"

// The loaded race on top of the stack, run by the game's frames as the in-race state will run it: the camera
// each frame, then the race frame.
class RaceViewState : public gxGameState {
public:
    explicit RaceViewState(Scene& scene) : m_scene(scene) {}
    void Update() override { m_scene.UpdateCamera(false); }
    void Render() override { m_scene.Render(); }

private:
    Scene& m_scene;
};

class RaceTest : public HeadlessGlTest {
protected:
    // The game folder the start-up load reads; the built sample game unless a test names a copy.
    virtual std::string GameFolder() const { return Z5_GAME_DIR; }

    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        m_folder = GameFolder();
        m_savedPath = _thePath;
        _thePath = m_folder.data();
        ASSERT_EQ(lib->Init3DShaders(), 0);
        ASSERT_EQ(StartupLoadRoutine(nullptr), 0);
    }
    void TearDown() override {
        (void)lib.release();  // the game deletes the renderer it was given
        game.Reset();
        CSingleton<SpriteManager>::GetInstance()->FreeAllData();
        _thePath = m_savedPath;
        HeadlessGlTest::TearDown();
    }

    // One paced frame: the clock moves on by the frame interval, then the game runs its frame.
    void Frame() {
        platform::Delay(static_cast<uint32_t>(game->m_clock.frameInterval));
        game->TimerCallback();
    }

    GS_LoadGame* Loader() const {
        gxGameState* top = game->CurrentState();
        return top != nullptr && top->isKindOf(STATE_KIND_LOAD_GAME) ? static_cast<GS_LoadGame*>(top) : nullptr;
    }
    bool ErrorOnTop() const {
        return game->CurrentState() != nullptr && game->CurrentState() == game->m_stack.errorState.get();
    }

    // Starts the race and runs frames until the loader has run its last step or the load failed; the loader's
    // state is then returned (null once the error state is on top).
    GS_LoadGame* LoadRace(const z5test::RaceStart& race, int maxFrames = 4000) {
        z5test::StartRace(*game, race);
        GS_LoadGame* loader = Loader();
        for (int i = 0; i < maxFrames && loader != nullptr && loader->m_nStep != loader->m_nLastStep; ++i) {
            Frame();
            loader = Loader();
        }
        return loader;
    }

    std::string m_folder;
    char* m_savedPath = nullptr;
};
