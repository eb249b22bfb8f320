// The one test fixture that owns a Game: made as main makes it (without the start-up load), published through
// g_pMainGameClass for as long as the fixture lives, and taken down again with the globals it changed, so that
// tests pass in any order.
#pragma once

#include <memory>

#include "app/Game.h"
#include "input/TouchScreen.h"

class ScopedGame {
public:
    explicit ScopedGame(const char* device = "iPhone1,1") : m_previous(g_pMainGameClass) {
        CTouchScreen::ClearEvents();
        m_game = std::make_unique<Game>(device);
        g_pMainGameClass = m_game.get();
    }
    ~ScopedGame() {
        m_game.reset();
        g_pMainGameClass = m_previous;
        CTouchScreen::ClearEvents();
    }
    ScopedGame(const ScopedGame&) = delete;
    ScopedGame& operator=(const ScopedGame&) = delete;

    Game& operator*() const { return *m_game; }
    Game* operator->() const { return m_game.get(); }
    Game* get() const { return m_game.get(); }

private:
    Game* m_previous = nullptr;
    std::unique_ptr<Game> m_game{};
};
