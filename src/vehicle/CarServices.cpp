#include "vehicle/CarServices.h"

#include "app/Game.h"
#include "app/GameServices.h"
#include "audio/SoundManager.h"
#include "config/CfgFile.h"
#include "core/Singleton.h"
#include "profile/CGameSettings.h"

namespace carsvc {

namespace {
constexpr float k_Percent = 100.0f;
bool HasSound() { return g_pMainGameClass != nullptr && g_pMainGameClass->m_pSoundManager != nullptr; }
}  // namespace

int Fps() {
    const Game* game = g_pMainGameClass;
    return game != nullptr && game->m_clock.logicalRate > 0 ? game->m_clock.logicalRate : k_LogicalRate;
}

CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

int CfgInt(int key) { return static_cast<int>(CFG::Get(key)); }
float Cfg(int key) { return CFG::Get(key); }

uint32_t NowMs() { return static_cast<uint32_t>(GetCurrentTimeMiliseconds()); }

uint32_t MsSince(uint32_t stampMs) { return stampMs == 0 ? UINT32_MAX : NowMs() - stampMs; }

int32_t FrameStartMs() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_clock.frameStart : 0; }
int32_t LogicStep() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_clock.logicStepCounter : 0; }

int EffectVolume() { return Profile().m_nSfxVolume; }

int AiParam(int index) {
    const Game* game = g_pMainGameClass;
    if (game == nullptr || index < 0 || index >= k_AiParams) return 0;
    return game->m_gameCfg.aiParams[static_cast<size_t>(index)];
}

int PenaltyValue(int kind) {
    constexpr int k_FirstPenaltyEntry = 13;
    const Game* game = g_pMainGameClass;
    if (game == nullptr || game->m_ai.firstRecord == nullptr || kind < 0 || kind > 5) return 0;
    return (*game->m_ai.firstRecord)[static_cast<size_t>(k_FirstPenaltyEntry) + static_cast<size_t>(kind)];
}

int32_t CarConstant(int index) {
    constexpr int32_t k_Defaults[] = {70, 70, 90, 60, 55};
    constexpr int k_Count = static_cast<int>(sizeof k_Defaults / sizeof k_Defaults[0]);
    if (index < 0 || index >= k_Count) return 0;
    const Game* game = g_pMainGameClass;
    return game != nullptr ? game->m_ai.carConstants[static_cast<size_t>(index)] : k_Defaults[index];
}

void PlaySample(int id, int priority, int volumePercent, bool loop) {
    if (!HasSound()) return;
    SoundManager::SampleStart(id, loop, 0, 0, priority);
    const float volume = static_cast<float>(EffectVolume()) / k_Percent * static_cast<float>(volumePercent) / k_Percent;
    SoundManager::SampleSetVolume(id, 0, volume, 0);
}

void StopSample(int id) {
    if (HasSound()) SoundManager::SampleStop(id);
}

bool IsSamplePlaying(int id) { return HasSound() && SoundManager::SamplePlaying(id) == 1; }

void IncAchievement(int id) {
    if (g_pMainGameClass != nullptr) g_pMainGameClass->IncAchievementCrtStatus(id);
}

bool IsReplay() { return g_pMainGameClass != nullptr && g_pMainGameClass->IsReplay(); }

int SlowMotionDivisor() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_slowMotion.divisor : 0; }

float SlowMotionFramePerc() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetSlowMotionFramePerc() : 0.0f; }

void SetSceneBestTime(int ms) {
    if (g_pMainGameClass != nullptr) g_pMainGameClass->SetCrtScene_BestTime(ms);
}

int CurrentSceneId() { return g_pMainGameClass != nullptr ? g_pMainGameClass->m_params.sceneId : 0; }

bool IsRecordingRace() { return g_pMainGameClass != nullptr && g_pMainGameClass->IsRecordingRace(); }

int CompletionPercent() { return g_pMainGameClass != nullptr ? g_pMainGameClass->GetCompletionPercent() : 0; }

bool ShortcutUnlocked(int shortcut) {
    return g_pMainGameClass != nullptr && g_pMainGameClass->GetCrtScene_ShortcutUnlocked(shortcut);
}

void SetShortcutUnlocked(int shortcut) {
    if (g_pMainGameClass != nullptr) g_pMainGameClass->SetCrtScene_ShortcutUnlocked(shortcut, true);
}

}  // namespace carsvc
