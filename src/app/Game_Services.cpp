// Game's small services: the clock, the utilities every room may call, and the answers that are fixed on this
// platform (render locks, orientation, device checks).
#include <cstdint>
#include <cstring>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/text/String16.h"
#include "Lib3D/text/StringManager.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "app/GameStates.h"
#include "app/Shell.h"

// --- Free services ---------------------------------------------------------------------------------------------

namespace {
constexpr int64_t k_MicrosecondsPerMs = 1000;
}  // namespace

int32_t GetCurrentTimeMiliseconds() { return static_cast<int32_t>(GetTimeMS()); }

// Widened before multiplying: 3,000,000 ms gives 3,000,000,000, which no longer fits in 32 bits.
// The result still advances in whole milliseconds.
int64_t GetCurrentTimeMicroseconds() { return static_cast<int64_t>(GetCurrentTimeMiliseconds()) * k_MicrosecondsPerMs; }

float Clamp(float v, float lo, float hi) {
    // A NaN fails both comparisons and is returned unchanged.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

void* MYMEMSET(void* dst, int value, size_t n) { return std::memset(dst, value, n); }

// Null means only that there is no manager array; the index is not checked, so the caller must
// keep it in range.
CTrailManager* libTrails(int i) { return g_pTrailManager != nullptr ? &g_pTrailManager[i] : nullptr; }

int GetPlatform() { return k_PlatformId; }
int IsGameKitAvailable() { return 0; }
void autoStartGame() {}
void enterLeaderBoard() {}

const char* DEBUG_GetAIState(int state) {
    struct AiStateName {
        int state;
        const char* name;
    };
    static constexpr AiStateName k_Names[] = {
        {-1, "AI_WAIT_FOR_START"}, {0, "AI_STATE_WAIT_FOR_PLAYER"}, {1, "AI_STATE_CATCHUP_WITH_PLAYER"},
        {2, "AI_STATE_NEUTRAL"},   {3, "AI_STATE_FOLLOW"},          {5, "AI_STATE_RACE_BEGINING"},
    };
    // Matched by number, not by position, because the table starts at -1 and has no entry for 4,
    // which therefore gives "NOT KNOWN".
    for (const AiStateName& n : k_Names)
        if (n.state == state) return n.name;
    return "NOT KNOWN";
}

const unsigned short* GetStringFromGame(int id, int& length) {
    const unsigned short* text = GetStringShort(id, 0);
    // The length is written on both paths, so a caller can rely on 0 when the text is null.
    length = text != nullptr ? static_cast<int>(str16::strlen(text)) : 0;
    return text;
}

const unsigned short* GetTwitterMessage(int i, int& length) {
    return GetStringFromGame(k_TwitterMessageFirstString + i, length);
}

// --- Game: other services --------------------------------------------------------------------------------------

int Game::increaseNr(int from, int to, int frames) {
    // Steps a counter from one number to another, one step per call. With 0, 100 and 4 frames,
    // successive calls return 0, 25, 50, 75 and then 100 from there on. Game holds a single tween,
    // so two pairs called in turn would restart each other every time.
    ServiceState& s = m_services;
    // The pair -1, -1 is reserved as the reset; after it, a pair that has already finished can run
    // again.
    if (from == -1 && to == -1) {
        s.increaseFrom = s.increaseTo = s.increaseLeft = -1;
        return 0;
    }
    // Leaves before the division by frames and does not disturb a tween in progress.
    if (frames == 0) return to;
    if (from != s.increaseFrom || to != s.increaseTo) {
        s.increaseFrom = from;
        s.increaseTo = to;
        s.increaseLeft = frames;
    }
    if (s.increaseLeft <= 0) return to;
    // In floating point, truncated: a falling tween rounds toward zero as a rising one does.
    const double done = static_cast<double>(frames - s.increaseLeft);
    --s.increaseLeft;
    return static_cast<int>(from + (static_cast<double>(to) - from) * done / frames);
}

float Game::CurveAccel(float x) {
    constexpr float k_Gain = 1.5f;
    constexpr float k_Falloff = 8192.0f;
    // A parabola that returns 0 at 0, 4096 at 4096 and its peak of 4608 at 6144, then falls back
    // to 0 at 12288. Inputs between 0 and 4096 are raised, larger ones lowered.
    return k_Gain * x - x * x / k_Falloff;
}

int Game::ResetPackages() { return 0; }

bool Game::ActivateBloomEffect() const {
    switch (m_nDeviceType) {
        case DEVICE_IPHONE_1_1:
        case DEVICE_IPHONE_1_2:
        case DEVICE_IPOD_1_1:
        case DEVICE_IPOD_2_1:
            return false;
        default:
            return true;
    }
}

bool Game::IsIphone3GS() const { return m_nDeviceType == DEVICE_IPHONE_2_1; }

// A plain flag, not a count: one EndRender clears it however many StartRender calls came before.
// Both buffer locks and IsRenderActive read this same flag.
void Game::StartRender() { m_services.renderFlag = 1; }
void Game::EndRender() { m_services.renderFlag = 0; }
bool Game::IsRenderBuffer1Locked() const { return m_services.renderFlag != 0; }
bool Game::IsRenderBuffer2Locked() const { return m_services.renderFlag != 0; }
bool Game::IsRenderActive() const { return m_services.renderFlag != 0; }

void Game::SetOrientation(int orientation) {
    if (m_services.orientationLock) return;
    // Stored before the state is told, so GetOrientation already gives the new value inside
    // SwitchOrientation and Resume.
    m_nOrientation = orientation;
    if (gxGameState* state = CurrentState()) {
        state->SwitchOrientation();
        state->Resume();
    }
}

int Game::GetOrientation() const { return m_nOrientation; }

bool Game::IsPortrait() const {
    if (m_nOrientation == 0 || m_nOrientation == 2) return true;
    // While the lock is set, every orientation counts as portrait.
    return m_services.orientationLock != 0;
}

void Game::UpdateCheatKeys() {}
void Game::MultiplayerSuspend() {}
void Game::RenderProgressBar() {}
void Game::CheckGeneralTrophiesStatus() {}
