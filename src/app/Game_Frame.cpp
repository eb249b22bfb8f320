// One frame of the game: input, the delayed menu actions, the state's update (in a race, fixed 40-ms logic
// steps from an accumulator of real time, with slow motion), then drawing. The update order of a race frame is
// written down here once; the race state's hooks rely on it.
#include <numbers>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "app/Shell.h"
#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/StateKinds.h"
#include "input/GamePad.h"
#include "input/KeyQueue.h"
#include "input/TouchScreen.h"
#include "scene/Scene.h"

namespace {

constexpr int k_ResumeReleasedFingers = 2;  // fingers 0 and 1 are lifted after a resume
constexpr int k_MsPerSecond = 1000;

bool IsOnStack(const Game& game, const gxGameState* state) {
    for (int i = 0; i <= game.m_stack.top; ++i) {
        if (game.m_stack.states[i] == state) {
            return true;
        }
    }
    return false;
}

void UpdateSound(Game& game, int32_t now) {
    if (game.m_pSoundManager != nullptr) {
        game.m_pSoundManager->update(static_cast<float>(now) / k_MsPerSecond);
    }
}

// Once after every suspension, but not while the intro or a music video is on the stack: the fingers held when
// the application left are lifted, and the menus forget their selection.
void HandleResume(Game& game) {
    if (!game.m_bWasSuspended || game.IsStateActive(STATE_KIND_TRAILER_MOVIE)) {
        return;
    }
    game.m_bWasSuspended = 0;
    for (int finger = 0; finger < k_ResumeReleasedFingers; ++finger) {
        CTouchScreen::PadUntouchEvent(-1, -1, finger);
    }
    // TODO: with the title menu (kind 2) on the stack and a menu on top, the top menu's ResetSelection()
    // TODO: with the pause menu (kind 6) on top, its ResetSelection(); when its menu state is 2 (leaving) it
    // goes back to 1 (interactive) and its end-animation counter is cleared
}

void BeginFrame(Game& game, int32_t now) {
    if (!(game.m_slowMotion.divisor >= 1 && game.m_slowMotion.countdown >= 1)) {
        ++game.m_clock.displayFrameCounter;  // in slow motion, once a cycle
    }
    game.m_clock.prevGameTime = game.m_clock.gameTime;
    game.m_clock.frameStart = now;
}

void DispatchInput(Game& game) {
    if (game.m_pGamePadManager != nullptr) {
        game.m_pGamePadManager->Update();
    }
    CTouchScreen::ProcessMouseEventQueue();
}

// The queued actions run newest first on the top state. They are copied out first, so an action that queues
// another leaves it for the next frame; the first action that changes the top drops the rest. The new top, or
// null when the stack emptied.
gxGameState* RunDelayedActions(Game& game) {
    gxGameState* state = game.CurrentState();
    const int32_t count = game.m_delayedActions.count;
    const std::array<DelayedAction, k_MaxDelayedActions> actions = game.m_delayedActions.entries;
    game.m_delayedActions.count = 0;
    if (state == nullptr) {
        return nullptr;  // a touch handler emptied the stack: the queued actions have no state to run on
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        state->DoAction(actions[i].id, actions[i].value);
        if (game.CurrentState() != state) {
            return game.CurrentState();
        }
    }
    return state;
}

void StartRaceClockIfNeeded(Game& game, int32_t now) {
    RaceClock& race = game.m_race;
    if (race.raceLast != -1) {
        return;
    }
    race.raceStart = now;
    race.raceLast = now;
    race.accumulator = k_StepMs;  // the first logic step runs in this very frame
    race.simulatedTime = 0;
}

bool IsSteppingFrame(const Game& game) { return game.m_slowMotion.divisor < 1 || game.m_slowMotion.countdown < 1; }

// Real time since the last race frame joins the accumulator; a gap over 800 ms (a stall, the background) and
// every gap in slow motion are dropped from the race clock instead.
void AdvanceRaceClock(Game& game, int32_t now) {
    RaceClock& race = game.m_race;
    const int32_t delta = now - race.raceLast;
    race.raceLast = now;
    if (delta <= k_MaxRaceGapMs && game.m_slowMotion.divisor == 0) {
        race.accumulator += delta;
    } else {
        race.raceStart += delta;
        debug_out("RESET TIMES!!!! delta: %d\n", delta);
    }
    race.raceTime = race.raceLast - race.raceStart;
}

// One logic step of the race state. False when the step took the state off the stack (it is deleted): it gets
// no further call.
bool RunLogicStep(Game& game, gxGameState* state) {
    game.InitFrame();
    state->updateReplay(false);
    state->Update();
    if (!IsOnStack(game, state)) {
        return false;
    }
    state->updateReplay(true);
    state->SavePositionConstFPS();
    return true;
}

// Between logic steps the cars are drawn interpolated (the scene's weight is accumulator / 40); in slow motion
// or during a cut-scene the camera follows them instead.
void FollowRaceCars(Game& game, gxGameState* state) {
    const bool cutScene =
        game.m_pScene != nullptr && game.m_pScene->m_pCamera != nullptr && game.m_pScene->m_pCamera->m_cutScene;
    if (game.m_slowMotion.divisor == 0 && !cutScene) {
        state->UpdateCarsConstFPS();
    } else if (game.m_pScene != nullptr) {
        game.m_pScene->UpdateCamera(true);
        if (g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr) g_pLib3D->GetCamera()->update();
    }
}

// How a race update leaves the frame.
enum class RaceUpdate {
    Drawn,      // the state is still on the stack: the frame goes on to drawing and its end
    StateLeft,  // in slow motion the state took itself off the stack: it is not drawn, the frame's end still runs
    EndFrame,   // the stack changed inside the normal-speed step loop: the frame ends at once
};

// The logic steps of a stepping frame: as many 40-ms steps as the accumulator holds, or exactly one in slow
// motion. Only the normal-speed loop ends the frame early when the stack changes; a slow-motion step that takes
// the state off the stack leaves the frame's end (frame rate, key release, tap marker) to run as on any frame.
// A state that left the stack has been deleted, so it gets no further call.
RaceUpdate RunRaceSteps(Game& game, gxGameState* state, int32_t now) {
    AdvanceRaceClock(game, now);
    if (game.m_slowMotion.divisor == 0) {
        while (game.m_race.accumulator >= k_StepMs) {
            game.m_clock.gameTime += k_StepMs;
            const bool stillStacked = RunLogicStep(game, state);
            ++game.m_clock.logicStepCounter;
            game.m_race.accumulator -= k_StepMs;
            game.m_race.simulatedTime += k_StepMs;
            if (!stillStacked || game.CurrentState() != state) {
                return RaceUpdate::EndFrame;
            }
        }
    } else {
        ++game.m_clock.logicStepCounter;
        game.m_clock.gameTime += k_StepMs / game.m_slowMotion.divisor;
        if (!RunLogicStep(game, state)) {
            return RaceUpdate::StateLeft;
        }
    }
    FollowRaceCars(game, state);
    if (!game.IsReplay()) {
        state->ResetSlowMotion();
    }
    return RaceUpdate::Drawn;
}

// An in-between frame of slow motion: the cars move a part of a step.
RaceUpdate RunSlowMotionFrame(Game& game, gxGameState* state) {
    game.m_clock.gameTime += k_StepMs / game.m_slowMotion.divisor;
    game.InitFrame();
    state->UpdateSlowMotion();
    if (!IsOnStack(game, state)) {
        return RaceUpdate::StateLeft;
    }
    state->updateReplay(true);
    state->SavePositionConstFPS();
    return RaceUpdate::Drawn;
}

void DrawState(gxGameState* state) {
    if (g_pLib3D != nullptr) {
        g_pLib3D->BeginRendering();
    }
    state->Render();
    if (g_pLib3D != nullptr) {
        g_pLib3D->EndRendering();
    }
}

// The state is drawn only if it is still on top: a state pushed or changed during the update is first drawn on
// the next frame. On device type 3 a new menu is updated and drawn at once. A null state is one that left the
// stack during the update.
void RenderFrame(Game& game, gxGameState* state) {
    game.StartRender();  // IsRenderActive() answers true while the state draws
    gxGameState* top = game.CurrentState();
    if (state != nullptr && top == state) {
        DrawState(state);
    } else if (game.m_nDeviceType == DEVICE_IPHONE_2_1 && top != nullptr && !game.IsStateActive(STATE_KIND_RUN)) {
        top->Update();
        if (game.CurrentState() == top) {
            DrawState(top);
        }
    }
    game.EndRender();
}

void FinishFrame(Game& game, int32_t now) {
    FrameClock& clock = game.m_clock;
    const int32_t elapsed = now - clock.prevFrameTime;
    clock.frameRate = elapsed == 0 ? 0 : k_MsPerSecond / elapsed;
    clock.prevFrameTime = now;
    CSingleton<CKeyQueue>::GetInstance()->UpdateKeys();  // keys of on-screen buttons last one more frame
    if (game.m_nTapMarker > 0) {
        --game.m_nTapMarker;
    }
}

}  // namespace

// --- The frame ----------------------------------------------------------------------------------------------

void Game::TimerCallback() {
    if (CurrentState() == nullptr) {
        return;
    }
    const int32_t now = static_cast<int32_t>(GetTimeMS());
    UpdateSound(*this, now);
    HandleResume(*this);
    BeginFrame(*this, now);
    DispatchInput(*this);
    m_nOrientation = k_StartOrientation;

    gxGameState* state = RunDelayedActions(*this);
    if (state == nullptr) {
        return;  // an action emptied the stack: nothing to update or draw
    }
    if (m_slowMotion.divisor > 0) {
        UpdateSlowMotion();
    }
    const bool race = state->isKindOf(STATE_KIND_RUN);
    if (race) {
        if (m_pScene != nullptr) {
            m_pScene->UpdateLogicalFPS();  // the scene may change the slow-motion divisor here
        }
        StartRaceClockIfNeeded(*this, now);
    }
    RaceUpdate update = RaceUpdate::Drawn;
    if (!race) {
        state->Update();
    } else if (IsSteppingFrame(*this)) {
        update = RunRaceSteps(*this, state, now);
    } else {
        update = RunSlowMotionFrame(*this, state);
    }
    if (update == RaceUpdate::EndFrame) {
        return;
    }
    RenderFrame(*this, update == RaceUpdate::Drawn ? state : nullptr);
    FinishFrame(*this, now);
}

void Game::InitFrame() {
    // TODO: with a scene whose start countdown is over (counter < 1), RaceRecorder::InitFrame() of the recorder
}

// --- Delayed actions and slow motion ----------------------------------------------------------------------

void Game::PushDelayedAction(int id, int value) {
    if (m_delayedActions.count >= k_MaxDelayedActions) {
        return;  // a 51st action is dropped
    }
    m_delayedActions.entries[m_delayedActions.count] = DelayedAction{id, value};
    ++m_delayedActions.count;
}

bool Game::SlowMotionSkipUpdate() const { return m_slowMotion.divisor >= 1 && m_slowMotion.countdown > 0; }

float Game::GetSlowMotionFramePerc() const {
    if (m_slowMotion.divisor == 0 || m_slowMotion.countdown == 0) {
        return 0.0f;
    }
    return static_cast<float>(m_slowMotion.divisor - m_slowMotion.countdown + 1) /
           static_cast<float>(m_slowMotion.divisor);
}

void Game::StartSlowMotion() { m_slowMotion.active = 1; }

// A cycle starts with the countdown at the divisor; each frame after that counts it down.
void Game::UpdateSlowMotion() {
    if (m_slowMotion.countdown < 1) {
        m_slowMotion.countdown = m_slowMotion.divisor;
    } else {
        --m_slowMotion.countdown;
    }
}

void Game::EndSlowMotion() {
    m_slowMotion.active = 0;
    m_slowMotion.divisor = 0;
    m_slowMotion.countdown = 0;
}

// --- Orientation ------------------------------------------------------------------------------------------

namespace {

// One turn about z or one shift, applied to the matrix in the order of the table.
struct OrientationOp {
    bool rotate;
    float angle;  // radians
    float x;
    float y;
};

struct OrientationRule {
    int orientation;
    bool withScreenOffset;
    OrientationOp ops[2];
    int count;
};

constexpr float k_Pi = std::numbers::pi_v<float>;
constexpr float k_HalfPi = k_Pi / 2.0f;
constexpr float k_SurfaceW = 320.0f;
constexpr float k_SurfaceH = 480.0f;

// 3D matrices turn with the device; the 2D matrix turns the other way and is shifted back onto the surface.
constexpr OrientationRule k_OrientationRules[] = {
    {1, false, {{true, k_HalfPi, 0, 0}, {}}, 1},
    {2, false, {{true, k_Pi, 0, 0}, {}}, 1},
    {3, false, {{true, -k_HalfPi, 0, 0}, {}}, 1},
    {1, true, {{false, 0, 0, k_SurfaceH}, {true, -k_HalfPi, 0, 0}}, 2},
    {2, true, {{true, k_Pi, 0, 0}, {false, 0, -k_SurfaceW, -k_SurfaceH}}, 2},
    {3, true, {{true, k_HalfPi, 0, 0}, {false, 0, 0, -k_SurfaceW}}, 2},
};

}  // namespace

void Game::ApplyOrientationRot(CMatrix& m, bool withScreenOffset) {
    for (const OrientationRule& rule : k_OrientationRules) {
        if (rule.orientation != m_nOrientation || rule.withScreenOffset != withScreenOffset) {
            continue;
        }
        for (int i = 0; i < rule.count; ++i) {
            const OrientationOp& op = rule.ops[i];
            if (op.rotate) {
                m.RotateZ(op.angle);
            } else {
                m.Translate(op.x, op.y, 0.0f);
            }
        }
        return;
    }
}
