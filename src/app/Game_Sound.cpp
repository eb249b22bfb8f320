// Game's side of the sound: volumes clamped and kept, the current music track, and the sounds a race needs.
#include "app/Game.h"
#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "ids/SoundIds.h"
#include "ids/Vehicles.h"
#include "profile/CGameSettings.h"
#include "scene/Scene.h"

namespace {

constexpr int k_MinVolume = 0;
constexpr int k_MaxVolume = 100;
constexpr float k_Percent = 100.0f;

int ClampVolume(int v) { return v < k_MinVolume ? k_MinVolume : (v > k_MaxVolume ? k_MaxVolume : v); }

CGameSettings& Profile() { return *CSingleton<CGameSettings>::GetInstance(); }

void Mark(const SoundRange& range) {
    for (int id = range.first; id <= range.last; ++id) {
        SoundManager::MarkSoundForLoading(id, false, false, 0);
    }
}

template <size_t N>
void Mark(const SoundRange (&ranges)[N]) {
    for (const SoundRange& range : ranges) {
        Mark(range);
    }
}

// What every race plays: nitro, pick-ups, crashes and hits, and the traffic passing by.
constexpr SoundRange k_RaceEffects[] = {
    {SOUND_NITRO_REFUSED, SOUND_PICKUP_REPAIR},
    {SOUND_WRECK_A, SOUND_WOODEN_OBJECT},
    {SOUND_WRONG_WAY, SOUND_PASS_BY},
};

// The player's car and its surroundings: nitro levels and tail, ambient loops, impacts, kerbs, brakes and
// drifts, the siren, the landing, the finish and the launch.
constexpr SoundRange k_RaceCarEffects[] = {
    {SOUND_NITRO_LEVEL1, SOUND_NITRO_LEVEL3}, {SOUND_AMBIENT_FOUNTAIN, SOUND_AMBIENT_CRANE},
    {SOUND_NITRO_TAIL, SOUND_NITRO_TAIL},     {SOUND_WRECK_A, SOUND_IMPACT_C},
    {SOUND_KERB_COBBLES, SOUND_KERB_ASPHALT}, {SOUND_BRAKE_SCREECH, SOUND_DRIFT_START},
    {SOUND_SIREN_START, SOUND_SIREN_LOOP_B},  {SOUND_DRIFT_TYRES, SOUND_LANDING},
    {SOUND_FINISH_LINE, SOUND_FINISH_LINE},   {SOUND_LAUNCH_WHEELSPIN, SOUND_LAUNCH_WHEELSPIN},
};

// The race music, the countdown and end-of-race voices, and the race-won and summary tracks. Track 19 is not
// among them: CreateMusic loads whatever track the race draws.
constexpr SoundRange k_RaceMusicAndVoices[] = {
    {MUSIC_RACE_FIRST, MUSIC_RACE_LAST - 1},
    {SOUND_COUNT_ONE, SOUND_CROWD_CHEER},
    {MUSIC_RACE_WON, MUSIC_SUMMARY_A},
};

constexpr SoundRange k_OpponentEngines = {SOUND_OPPONENT_ENGINE_FIRST, SOUND_OPPONENT_ENGINE_LAST};

const SoundRange& EngineBank(int family) {
    const bool known = family >= 0 && family < k_EngineSoundBankCount;
    return k_EngineSoundBanks[known ? family : k_EngineSoundBankCount - 1];
}

}  // namespace

void Game::SetMasterVolume(int v) {
    m_volumes.master = static_cast<uint8_t>(ClampVolume(v));
    if (m_pSoundManager == nullptr) {
        return;
    }
    SoundManager::SetMasterVolume(static_cast<float>(m_volumes.master));
    SoundManager::SetSoundStatus(m_volumes.master != 0);
}

void Game::SetSfxVolume(int v) {
    m_volumes.effects = static_cast<uint8_t>(ClampVolume(v));
    if (m_pSoundManager != nullptr) {
        SoundManager::SetSfxVolume(static_cast<float>(m_volumes.effects));
    }
}

void Game::SetEngVolume(int v) {
    if (m_pSoundManager != nullptr) {
        SoundManager::SetEngineVolume(static_cast<float>(ClampVolume(v)));
    }
}

void Game::SetMusicVolume(int v) {
    const int volume = ClampVolume(v);
    Profile().m_nMusicVolume = volume;
    if (m_pSoundManager != nullptr) {
        SoundManager::SetMusicVolume(static_cast<float>(volume));
    }
}

// Switching on with no master kept takes the profile's effects volume, not its master volume.
void Game::SetSoundStatus(bool on) {
    if (!on) {
        m_volumes.master = 0;
        SetMasterVolume(0);
        return;
    }
    if (m_volumes.master == 0) {
        m_volumes.master = static_cast<uint8_t>(ClampVolume(Profile().m_nSfxVolume));
    }
    SetMasterVolume(m_volumes.master);
}

// The current track only prevents loading the same one twice; the previous track stays loaded.
void Game::CreateMusic(int id) {
    if (id == m_services.currentMusic) {
        return;
    }
    if (m_pSoundManager != nullptr) {
        SoundManager::stopAllMusic();
        SoundManager::LoadMusic(id);
    }
    m_services.currentMusic = id;
}

void Game::StopMusic(bool) {
    if (m_pSoundManager != nullptr) {
        SoundManager::stopAllMusic();
    }
}

void Game::StopAllAudio() {
    if (m_pSoundManager != nullptr) {
        SoundManager::stopAllSounds();
    }
}

void Game::CleanGameSounds() {
    if (m_pSoundManager != nullptr) {
        SoundManager::releaseBuffers(true);
    }
}

// Marks what the race plays and loads it; everything else, the menu sounds among them, is freed and comes back
// on first use.
void Game::RefreshGameSounds() {
    if (m_pSoundManager == nullptr) {
        return;
    }
    StopMusic(true);
    Mark(k_RaceEffects);
    // The model of the race's player car, or the car the player chose while no race is loaded.
    const size_t slot = m_pScene != nullptr && m_pScene->GetPlayerCar() != nullptr
                            ? static_cast<size_t>(m_grid.models[0])
                            : m_garage.carSlot;
    const CarInfo_Player* car = slot < m_tables.cars.size() ? &m_tables.cars[slot] : nullptr;
    if (m_pScene != nullptr) {
        Mark(k_OpponentEngines);
        Mark(EngineBank(car != nullptr ? car->engineFamily : -1));
    }
    Mark(k_RaceCarEffects);
    const bool bike = car != nullptr && car->carType == CAR_TYPE_BIKE;
    const int announcer = AnnouncerSound(m_params.sceneId, bike);
    Mark(SoundRange{announcer, announcer});
    Mark(k_RaceMusicAndVoices);
    SoundManager::loadNeededSounds();
}

void Game::PlaySound(int id, int volume, bool loop) {
    if (m_pSoundManager == nullptr) {
        return;
    }
    SoundManager::SampleStart(id, loop, 0, 0, k_EffectPriority);
    SampleSetVolume(id, volume, 0);
}

void Game::SampleSetVolume(int id, int volume, int) {
    if (m_pSoundManager != nullptr) {
        SoundManager::SampleSetVolume(id, 0, static_cast<float>(volume * m_volumes.effects) / k_Percent, 0);
    }
}
