// The one test fixture that owns a Game: made as main makes it (without the start-up load), published through
// g_pMainGameClass for as long as the fixture holds it, and taken down again with the globals and singletons it
// changed (the package registry, the profile, the debug properties the game's release takes with it, the fingers),
// so that tests pass in any order.
#pragma once

#include <memory>
#include <utility>

#include "app/Game.h"
#include "config/CProperty.h"
#include "core/Singleton.h"
#include "input/TouchScreen.h"
#include "io/GamePackageMgr.h"
#include "profile/CGameSettings.h"

class ScopedGame {
public:
    explicit ScopedGame(const char* device = "iPhone1,1") : m_previous(g_pMainGameClass) { Start(device); }
    ~ScopedGame() { Reset(); }
    ScopedGame(const ScopedGame&) = delete;
    ScopedGame& operator=(const ScopedGame&) = delete;

    Game& operator*() const { return *m_game; }
    Game* operator->() const { return m_game.get(); }
    Game* get() const { return m_game.get(); }

    // Ends the game now (a test that must release it before its own objects go) and puts the globals back.
    void Reset() {
        if (m_game == nullptr) return;
        m_game.reset();
        g_pMainGameClass = m_previous;
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        *CSingleton<CGameSettings>::GetInstance() = CGameSettings{};
        CProperty::RegisterAll();
        CTouchScreen::ClearEvents();
    }

    // A fresh game in place of this one, from fresh globals.
    void Restart(const char* device = "iPhone1,1") {
        Reset();
        Start(device);
    }

    // Runs step while no game is published: what the engine does on its own (a package registered without the
    // game reads no configuration library).
    template <typename Step>
    auto WithoutGame(Step&& step) {
        Game* const published = g_pMainGameClass;
        g_pMainGameClass = nullptr;
        struct Republish {
            Game* game;
            ~Republish() { g_pMainGameClass = game; }
        } republish{published};
        return std::forward<Step>(step)();
    }

private:
    void Start(const char* device) {
        CTouchScreen::ClearEvents();
        m_game = std::make_unique<Game>(device);
        g_pMainGameClass = m_game.get();
    }

    Game* m_previous = nullptr;
    std::unique_ptr<Game> m_game{};
};
