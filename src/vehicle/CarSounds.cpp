// The car's side of its engine sound: the seven engine presets that configure the model, the callbacks through
// which every model plays on the game's sound manager, the per-step engine state sent to the model, and the
// rolling noise of the player's car.
#include <algorithm>
#include <iterator>
#include <memory>

#include "audio/SoundManager.h"
#include "ids/EngineBanks.h"
#include "profile/CGameSettings.h"
#include "vehicle/Car.h"
#include "vehicle/CarServices.h"
#include "vehicle/EngineSound.h"

namespace {

constexpr float k_PresetRpmChangeFactor = 0.3f;  // every preset but the four-cylinder, which keeps the default
constexpr float k_RumbleRateLow = 40.0f;
constexpr float k_RumbleRateHigh = 50.0f;
constexpr float k_RpmFilter = 0.1f;
constexpr int32_t k_ClutchExcluded[2] = {-1, 0};
constexpr float k_WhistlePitchFactor = 0.5f;
constexpr float k_WhistleVolume = 0.5f;
constexpr int32_t k_SampleNitroFirst = 117;
constexpr int32_t k_SampleNitroLast = 119;
constexpr int32_t k_SampleRollingCity = 127;  // the rolling noise of scene 2
constexpr int32_t k_SampleRolling = 128;
constexpr int32_t k_RollingNoiseScene = 2;
constexpr int32_t k_RollingPriority = 4;
constexpr int32_t k_InnerLaneA = 3;
constexpr int32_t k_InnerLaneB = 4;
constexpr float k_Percent = 100.0f;

// What a preset sets beside its banks (ids/EngineBanks.h).
struct EnginePreset {
    int32_t family = ENGINE_FOUR;
    float rpmChangeFactor = k_PresetRpmChangeFactor;
    float rumbleVolume = 0.0f;  // 0: no rumble
    int32_t rumbleStartRpm = 0;
    int32_t rumbleFullRpm = 0;
    int32_t rumbleEndRpm = 0;
    float startUpVolume = 0.0f;
    uint8_t turbo = 0;
    uint8_t resetsThrottle = 0;  // the preset also clears the last throttle sent
};

// clang-format off
constexpr EnginePreset k_FourPreset      = {ENGINE_FOUR,       k_DefaultRpmChangeFactor, 0.0f, 0,    0,    0,     1.0f, 0, 1};
constexpr EnginePreset k_FourTurboPreset = {ENGINE_FOUR_TURBO, k_PresetRpmChangeFactor,  0.5f, 4299, 5123, 7500,  0.0f, 0, 1};
constexpr EnginePreset k_BikePreset      = {ENGINE_BIKE,       k_PresetRpmChangeFactor,  0.5f, 3009, 4422, 13000, 0.0f, 0, 1};
constexpr EnginePreset k_V6Preset        = {ENGINE_V6,         k_PresetRpmChangeFactor,  0.5f, 3003, 3829, 6881,  1.0f, 0, 0};
constexpr EnginePreset k_V6TurboPreset   = {ENGINE_V6_TURBO,   k_PresetRpmChangeFactor,  1.0f, 2775, 4353, 7300,  0.0f, 1, 0};
constexpr EnginePreset k_V8Preset        = {ENGINE_V8,         k_PresetRpmChangeFactor,  0.5f, 3003, 3700, 7015,  1.0f, 0, 0};
constexpr EnginePreset k_V12Preset       = {ENGINE_V12,        k_PresetRpmChangeFactor,  0.5f, 2985, 4514, 8000,  1.0f, 0, 1};
// clang-format on
constexpr const EnginePreset* k_EnginePresets[] = {&k_FourPreset,    &k_FourTurboPreset, &k_BikePreset, &k_V6Preset,
                                                   &k_V6TurboPreset, &k_V8Preset,        &k_V12Preset};
static_assert(std::size(k_EnginePresets) == ENGINE_V12 + 1);

EngineBankSettings BankSettings(std::span<const EngineSampleRow> rows) {
    EngineBankSettings bank;
    bank.count = static_cast<int32_t>(rows.size());
    bank.volume = 1.0f;
    for (const EngineSampleRow& row : rows) {
        bank.ids.push_back(row.id);
        bank.referenceRpm.push_back(row.referenceRpm);
        bank.rangeStart.push_back(row.rangeStart);
        bank.rangeEnd.push_back(row.rangeEnd);
    }
    return bank;
}

CarSoundSettings PresetSettings(const EnginePreset& preset, int gear) {
    const EngineBankTable& table = EngineBanksOf(preset.family);
    CarSoundSettings s;
    s.initialThrottle = 0;
    s.margin = k_DefaultSoundMargin;
    s.maxRpm = table.maxRpm;
    s.idleRpm = table.idleRpm;
    s.rpmChangeFactor = preset.rpmChangeFactor;
    s.initialGear = gear;
    s.clutchExcludedGears[0] = k_ClutchExcluded[0];
    s.clutchExcludedGears[1] = k_ClutchExcluded[1];
    s.on = BankSettings(table.on);
    s.off = BankSettings(table.off);
    s.rumbleOn = table.rumbleId >= 0 ? 1 : 0;
    s.rumbleOffThrottleOnly = 1;
    s.rumblePitchFollowsRpm = table.rumbleReferenceRpm > 0 ? 1 : 0;
    s.rumbleId = table.rumbleId;
    s.rumbleVolume = preset.rumbleVolume;
    s.rumbleReferenceRpm = table.rumbleReferenceRpm;
    s.rumbleStartRpm = preset.rumbleStartRpm;
    s.rumbleFullRpm = preset.rumbleFullRpm;
    s.rumbleEndRpm = preset.rumbleEndRpm;
    s.rumbleRateLow = k_RumbleRateLow;
    s.rumbleRateHigh = k_RumbleRateHigh;
    s.startUpOn = 1;
    s.startUpId = table.startUpId;
    s.startUpVolume = preset.startUpVolume;
    s.clutchOn = 0;
    s.turboOn = preset.turbo;
    if (preset.turbo) {
        s.turbo.turboId = table.whistleId;
        s.turbo.pitchFactor = k_WhistlePitchFactor;
        s.turbo.volume = k_WhistleVolume;
    }
    s.rpmFilterOn = 1;
    s.rpmFilterValue = k_RpmFilter;
    return s;
}

int ProfilePercent(int value) { return std::clamp(value, 0, 100); }

}  // namespace

// --- Presets ----------------------------------------------------------------------------------------------------

void CCar::ApplyEnginePreset(int family) {
    const EnginePreset& preset =
        *k_EnginePresets[static_cast<size_t>(std::clamp(family, 0, static_cast<int>(ENGINE_V12)))];
    const EngineBankTable& table = EngineBanksOf(preset.family);
    m_sound.idleRpm = table.idleRpm;
    m_sound.maxRpm = table.maxRpm;
    m_sound.rangeRpm = table.maxRpm - table.idleRpm;
    if (preset.resetsThrottle) m_sound.lastThrottle = 0;
    if (!m_carSounds) return;
    const CarSoundSettings settings = PresetSettings(preset, m_gear);
    m_carSounds->Init(&settings);
}

void CCar::Init4CylNaSounds() { ApplyEnginePreset(ENGINE_FOUR); }
void CCar::Init4CylTurboSounds() { ApplyEnginePreset(ENGINE_FOUR_TURBO); }
void CCar::InitSuperbikeSounds() { ApplyEnginePreset(ENGINE_BIKE); }
void CCar::InitV6naSounds() { ApplyEnginePreset(ENGINE_V6); }
void CCar::InitV6TurboSounds() { ApplyEnginePreset(ENGINE_V6_TURBO); }
void CCar::InitV8Z06Sounds() { ApplyEnginePreset(ENGINE_V8); }
void CCar::InitV12LamborghiniSounds() { ApplyEnginePreset(ENGINE_V12); }

// --- Callbacks --------------------------------------------------------------------------------------------------

void CCar::RegisterCarSoundsCallbacks() {
    auto table = std::make_unique<CarSoundCallbacks>();
    table->isPlaying = &isSoundPlayingCallback;
    table->play = &playSoundCallback;
    table->stop = &stopSoundCallback;
    table->setPitch = &setPitchCallback;
    table->setVolume = &setVolumeCallback;
    CarSounds::RegisterCallbacks(std::move(table));
}

void CCar::UnRegisterCarSoundsCallbacks() { CarSounds::UnRegisterCallbacks(); }

int CCar::isSoundPlayingCallback(int id, int voice) {
    if (voice < 0) return 0;
    return SoundManager::isSoundPlaying(id, voice, 0) ? 1 : 0;
}

// The model's volume is the voice's whole level: the master and engine volumes are in it already.
int CCar::playSoundCallback(int id, bool loop, float volume, float pitch, bool priority) {
    return SoundManager::playEx(id, nullptr, loop, volume, 0, 0, pitch, nullptr, priority);
}

void CCar::stopSoundCallback(int id, int voice) {
    if (voice < 0) return;
    SoundManager::setEngineVoiceVolume(id, voice, 0.0f);
    SoundManager::stop(id, voice, 0, 0);
}

void CCar::setPitchCallback(int id, int voice, float pitch) {
    if (voice >= 0) SoundManager::setPitch(id, voice, pitch, 0);
}

// Straight to the engine voice: the general volume setter leaves engine channels alone.
void CCar::setVolumeCallback(int id, int voice, float volume) {
    if (voice >= 0) SoundManager::setEngineVoiceVolume(id, voice, volume);
}

// --- Per step ---------------------------------------------------------------------------------------------------

void CCar::UpdateCarSounds() {
    if (!m_carSounds || !m_soundParams) return;
    CarSoundParameters& params = *m_soundParams;
    params.command = m_engineSoundState;
    if (m_engineSoundState == 2) {
        m_carSounds->Update(&params);
        m_engineSoundState = 0;
    }
    if (m_engineSoundState != 1) return;

    const float range = m_sound.rpmRange != 0.0f ? m_sound.rpmRange : 1.0f;
    const float r = (static_cast<float>(m_rpm) - m_sound.rpmBase) / range * static_cast<float>(m_sound.rangeRpm);
    // TODO: the race recorder stores the rpm and gear (replay parameters 4 and 3) and a replay plays them back.
    params.ignition = m_sound.ignition;
    params.rpm = static_cast<int32_t>(r) + m_sound.idleRpm;
    params.gear = m_gear;
    if (m_gear == 1 && m_speedMagnitude == 0) params.gear = 0;
    if (m_gear == 1 && (m_stateFlags & CAR_STATE_REVERSING) != 0) params.gear = -1;

    int32_t throttle = m_sound.lastThrottle;
    if (m_sound.holdCounter <= 0) {
        if (m_gear == m_prevGear) {
            if (params.rpm < m_sound.lastRpm || params.rpm == 0) {
                throttle = 0;
            } else if (params.rpm > m_sound.lastRpm) {
                throttle = 1;
            }
        } else {
            throttle = 0;
        }
    }
    if (throttle != m_sound.lastThrottle) m_sound.holdCounter = m_sound.holdLength;
    m_sound.holdCounter = std::max(m_sound.holdCounter - 1, 0);
    params.throttle = throttle;

    const CGameSettings& profile = carsvc::Profile();
    params.volume = static_cast<float>(ProfilePercent(profile.m_nMasterVolume)) / k_Percent *
                    static_cast<float>(ProfilePercent(profile.m_nEngineVolume)) / k_Percent;
    params.boostRpm = params.rpm;
    params.turboRpm = params.rpm;
    m_carSounds->Update(&params);
    m_sound.lastRpm = params.rpm;
    m_sound.lastThrottle = params.throttle;
    m_sound.ignition = 0;
}

void CCar::UpdateCarPositionSounds() {
    if (!IsLocalCar()) return;
    const int id = carsvc::CurrentSceneId() == k_RollingNoiseScene ? k_SampleRollingCity : k_SampleRolling;
    if (m_fSpeed == 0.0f) {
        for (int sample : {k_SampleRollingCity, k_SampleRolling}) {
            if (SoundManager::SamplePlaying(sample) != -1) SoundManager::SampleStop(sample);
        }
        return;
    }
    if (IsDrifting()) return;
    const int outer = static_cast<int>(std::count_if(m_wheels.lanes.begin(), m_wheels.lanes.end(), [](uint8_t lane) {
        return lane != k_InnerLaneA && lane != k_InnerLaneB;
    }));
    if (outer > 1) {
        if (SoundManager::SamplePlaying(id) == -1) SoundManager::SampleStart(id, true, k_RollingPriority);
        SoundManager::setVolumeSoundId(id, 0, static_cast<float>(carsvc::EffectVolume() / 2));
    } else if (SoundManager::SamplePlaying(id) != -1) {
        SoundManager::SampleStop(id);
    }
}

bool CCar::IsNitroSoundPlaying() const {
    for (int id = k_SampleNitroFirst; id <= k_SampleNitroLast; ++id) {
        if (SoundManager::SamplePlaying(id) != -1) return true;
    }
    return false;
}

int CCar::GetCarHighRPMSoundId() const { return m_carSounds ? m_carSounds->GetCarHighRPMSoundId() : -1; }
