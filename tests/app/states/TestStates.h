// Small states for the state-stack and touch tests: each writes what is called on it into a shared log.
#pragma once

#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameStates.h"
#include "support/ScopedGame.h"

using CallLog = std::vector<std::string>;

class LoggingState : public gxGameState {
public:
    LoggingState(std::string name, CallLog& log, int kind = STATE_KIND_NONE, int createResult = 0)
        : m_name(std::move(name)), m_log(log), m_kind(kind), m_createResult(createResult) {}
    ~LoggingState() override { m_log.push_back(m_name + ".delete"); }

    bool isKindOf(int kind) override { return m_kind != STATE_KIND_NONE && kind == m_kind; }
    int Create() override {
        m_log.push_back(m_name + ".create");
        return m_createResult;
    }
    void Release() override { m_log.push_back(m_name + ".release"); }
    void Resume() override { m_log.push_back(m_name + ".resume"); }
    void Update() override {}
    void OnMouseEnter(int id, bool) override { m_log.push_back(m_name + ".enter " + std::to_string(id)); }
    void OnMouseAction(int id) override { m_log.push_back(m_name + ".action " + std::to_string(id)); }

private:
    std::string m_name;
    CallLog& m_log;
    int m_kind = STATE_KIND_NONE;
    int m_createResult = 0;
};

// An error state that counts its deletions: the stack must never delete it.
class CountingErrorState : public GS_Error {
public:
    explicit CountingErrorState(int& deaths) : m_deaths(deaths) {}
    ~CountingErrorState() override { ++m_deaths; }

private:
    int& m_deaths;
};

// A Game with an error state and an empty stack, published as g_pMainGameClass.
class GameFixtureBase {
protected:
    GameFixtureBase() { game.m_stack.errorState = std::make_unique<CountingErrorState>(errorDeaths); }
    ~GameFixtureBase() { game.ClearStateStack(false); }

    int errorDeaths = 0;  // before the game: the error state is deleted with the game
    ScopedGame scopedGame;
    Game& game = *scopedGame;
    CallLog log;
};
