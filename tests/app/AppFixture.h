// A Game made as main makes it, without the start-up load, and a state that records what the frame loop asks
// of it. The headless clock is virtual: platform::Delay(ms) moves it on by exactly ms.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "app/GameStates.h"
#include "input/TouchScreen.h"
#include "platform/Platform.h"
#include "support/ScopedGame.h"

// What a probe state saw, kept by the test so that it outlives the state the stack deletes.
struct Probe {
    int updates = 0;
    int renders = 0;
    int slowMotionUpdates = 0;
    bool drewWhileRenderActive = false;
    std::vector<std::string> calls;            // hook names in call order
    std::vector<std::pair<int, int>> actions;  // DoAction arguments in call order
};

class ProbeState : public gxGameState {
public:
    ProbeState(Probe& probe, int kind) : m_probe(probe), m_kind(kind) {}

    bool isKindOf(int kind) override { return kind == m_kind; }
    void Update() override {
        ++m_probe.updates;
        Log("update");
        if (onUpdate) {
            onUpdate(m_probe.updates);
        }
    }
    void Render() override {
        ++m_probe.renders;
        m_probe.drewWhileRenderActive = m_pGame != nullptr && m_pGame->IsRenderActive();
        Log("render");
    }
    void UpdateSlowMotion() override {
        ++m_probe.slowMotionUpdates;
        Log("slow");
        if (onSlowMotion) {
            onSlowMotion();
        }
    }
    void ResetSlowMotion() override { Log("resetSlow"); }
    void UpdateCarsConstFPS() override { Log("cars"); }
    void SavePositionConstFPS() override { Log("save"); }
    void updateReplay(bool after) override { Log(after ? "replay1" : "replay0"); }
    void DoAction(int action, int value) override {
        m_probe.actions.emplace_back(action, value);
        if (onAction) {
            onAction(action);
        }
    }

    std::function<void(int)> onUpdate;  // called with the update count
    std::function<void(int)> onAction;  // called with the action id
    std::function<void()> onSlowMotion;

private:
    void Log(const char* name) { m_probe.calls.emplace_back(name); }

    Probe& m_probe;
    int m_kind = 0;
};

class AppTest : public ::testing::Test {
protected:
    ProbeState* Push(Probe& probe, int kind) {
        auto* state = new ProbeState(probe, kind);
        game->PushState(std::unique_ptr<gxGameState>(state));
        return state;
    }

    // One paced frame: the clock moves on by ms, then the game runs its frame.
    void Frame(uint32_t ms) {
        platform::Delay(ms);
        game->TimerCallback();
    }

    ScopedGame game;
};
