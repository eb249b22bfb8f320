// The engine sound model: once a logic step an engine state (rpm, throttle on or off, gear, volume) becomes a set
// of looping samples whose pitches and volumes follow the rpm. Two banks, one recorded under load (throttle on)
// and one on the overrun (throttle off), cross-fade when the throttle changes; inside a bank neighbouring samples
// overlap in rpm and cross-fade linearly. An overrun rumble follows how fast the rpm changes; a start-up and a
// clutch one-shot and a turbo (whistle, blow-off, boost-release one-shots) are optional.
//
// The model knows nothing of cars or of the sound library: it plays through one table of five callbacks that the
// car glue installs, and a preset's CarSoundSettings configure it. Each car owns one model.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// --- Callbacks -------------------------------------------------------------------------------------------------

// How every model plays its samples. A voice names one playing instance of a sample id; −1 is none.
struct CarSoundCallbacks {
    using IsPlaying = int (*)(int id, int voice);  // non-zero while that instance plays
    using Play = int (*)(int id, bool loop, float volume, float pitch, bool priority);  // the voice, or −1
    using Stop = void (*)(int id, int voice);
    using SetPitch = void (*)(int id, int voice, float pitch);
    using SetVolume = void (*)(int id, int voice, float volume);

    IsPlaying isPlaying = nullptr;
    Play play = nullptr;
    Stop stop = nullptr;
    SetPitch setPitch = nullptr;
    SetVolume setVolume = nullptr;
};

// --- Per-step input -----------------------------------------------------------------------------------------------

enum eCAR_SOUND_COMMAND : int32_t {
    CAR_SOUND_IDLE = 0,  // anything but 1 and 2 is ignored
    CAR_SOUND_UPDATE = 1,
    CAR_SOUND_STOP = 2,  // silence every sound, then idle
};

struct CarSoundParameters {
    int32_t command = CAR_SOUND_IDLE;
    uint8_t ignition = 0;
    int32_t rpm = 0;
    int32_t throttle = 0;  // 1 on, 0 off
    int32_t gear = 0;
    float volume = 0.0f;  // 0-1, the master factor of every sample
    int32_t boostRpm = 0;
    int32_t turboRpm = 0;
};

// --- Configuration --------------------------------------------------------------------------------------------

// One bank of looping samples. Sample i plays at pitch 1.0 at referenceRpm[i] and is heard from rangeStart[i] to
// rangeEnd[i]; the four arrays hold `count` entries each.
struct EngineBankSettings {
    int32_t count = 0;
    std::vector<int32_t> ids{};
    float volume = 1.0f;
    std::vector<int32_t> referenceRpm{};
    std::vector<int32_t> rangeStart{};
    std::vector<int32_t> rangeEnd{};
};

// The turbo: a whistle looping with the turbo rpm, an optional blow-off loop and boost-release one-shots.
struct TurboSoundSettings {
    uint8_t explicitRanges = 0;  // else the rpm of the whistle and blow-off come from the maximum rpm
    int32_t initialTurboRpm = 0;
    uint8_t explicitThresholds = 0;  // else the release thresholds are spaced evenly up to the maximum rpm
    int32_t initialBoostRpm = 0;
    int32_t turboId = -1;  // the whistle
    float pitchFactor = 1.0f;
    int32_t pitchRpm = 0;  // turbo rpm of pitch 1.0
    float volume = 0.0f;
    int32_t fullRpm = 0;   // from here the whistle has its full volume
    int32_t startRpm = 0;  // below this it is silent
    uint8_t blowOffOn = 0;
    int32_t blowOffId = -1;
    float blowOffVolume = 0.0f;
    int32_t blowOffFullRpm = 0;
    int32_t blowOffStartRpm = 0;
    int32_t releaseCount = 0;
    std::vector<int32_t> releaseIds{};         // releaseCount one-shots
    std::vector<int32_t> releaseThresholds{};  // releaseCount + 1 boost rpm bounds
    float releaseVolume = 0.0f;
};

constexpr int32_t k_DefaultSoundMargin = 20;
constexpr float k_DefaultRpmChangeFactor = 0.8f;
constexpr float k_DefaultRumbleRateLow = 40.0f;
constexpr float k_DefaultRumbleRateHigh = 50.0f;
constexpr float k_DefaultRpmFilterValue = 0.1f;

// What a preset fills in; the model copies all of it.
struct CarSoundSettings {
    int32_t initialThrottle = 0;
    int32_t margin = k_DefaultSoundMargin;  // rpm beyond a sample's range before a playing sample stops
    int32_t maxRpm = 0;                     // the rpm is clamped to 0..max
    int32_t idleRpm = 0;                    // start value of the previous rpm
    float rpmChangeFactor = k_DefaultRpmChangeFactor;
    int32_t initialGear = 0;
    int32_t clutchExcludedGears[2] = {0, 0};  // a change from or to these plays no clutch
    EngineBankSettings on{};                  // throttle on
    EngineBankSettings off{};                 // throttle off
    uint8_t rumbleOn = 0;
    uint8_t rumbleOffThrottleOnly = 0;
    uint8_t rumblePitchFollowsRpm = 0;  // else pitch 1.0
    int32_t rumbleId = -1;
    float rumbleVolume = 0.0f;
    int32_t rumbleReferenceRpm = 0;
    int32_t rumbleFullRpm = 0;
    int32_t rumbleStartRpm = 0;
    int32_t rumbleEndRpm = 0;
    float rumbleRateLow = k_DefaultRumbleRateLow;    // rpm change per step below which the rumble is silent
    float rumbleRateHigh = k_DefaultRumbleRateHigh;  // from which it has its full volume
    uint8_t startUpOn = 1;
    int32_t startUpId = -1;
    float startUpVolume = 0.0f;
    uint8_t clutchOn = 0;
    int32_t clutchId = -1;
    float clutchVolume = 0.0f;
    uint8_t turboOn = 0;
    TurboSoundSettings turbo{};
    uint8_t rpmFilterOn = 0;
    float rpmFilterValue = k_DefaultRpmFilterValue;  // cut-off as a fraction of the step rate
};

// --- Fades ------------------------------------------------------------------------------------------------------

enum eSOUND_FADE : int32_t { SOUND_FADE_IDLE = 0, SOUND_FADE_IN = 1, SOUND_FADE_OUT = 2 };

// One fade between 0 and 1 over the steps of the shared gain table, a raised-sine curve.
class SoundFade {
public:
    // n fade steps: n + 2 gains, gain[0] = 0 ... gain[n + 1] = 1.
    static void InitFadeGains(int n);
    static void Clean();
    static int FadeSteps();

    void StartFade(int state);  // nothing while steps remain
    void Update();
    float GetVolume() const { return m_gain; }
    int GetState() const { return m_state; }
    int GetNbRemainingFades() const { return m_steps; }

private:
    static float Gain(int i);

    float m_gain = 0.0f;
    int32_t m_steps = 0;
    int32_t m_state = SOUND_FADE_IDLE;
};

// --- The model ------------------------------------------------------------------------------------------------

constexpr int32_t k_DefaultOnOffCrossFadeSteps = 10;
constexpr int32_t k_MaxOnOffCrossFadeSteps = 100;
constexpr int k_HighRpmSampleIndex = 4;  // of the throttle-on bank: the garage's engine preview

class CarSounds {
public:
    CarSounds() = default;
    ~CarSounds();  // stops every sound it holds
    CarSounds(const CarSounds&) = delete;
    CarSounds& operator=(const CarSounds&) = delete;

    void Init(const CarSoundSettings* settings);
    void Update(const CarSoundParameters* params);
    void StopAllSounds();
    int GetCarHighRPMSoundId() const;  // −1 when the bank is shorter

    void SetRPMFilterCoefficients(float x);
    int FilterRPMValues(int v);
    void AddTurboSounds(const TurboSoundSettings* turbo);
    void RemoveTurboSounds();

    // d at a to e at b, along a line or a raised-cosine step; with a = b the step comes at a.
    static float InterpolateLinear(int a, int b, int c, float d, float e);
    static float InterpolateLinearf(float a, float b, float c, float d, float e);
    static float InterpolateFlatEnded(int a, int b, int c, float d, float e);

    // The callback table shared by every model; a new one replaces and frees the previous one.
    static void RegisterCallbacks(std::unique_ptr<CarSoundCallbacks> table);
    static void UnRegisterCallbacks();
    static const CarSoundCallbacks* Callbacks() { return s_pSoundCallbacks.get(); }
    static void InitOnOffCrossFadeGains(int steps);
    static void Clean();  // the fade table and the callbacks, when the application releases its data

    // --- State, for the car and the tests ---------------------------------------------------------------------
    struct Bank {
        int32_t count = 0;
        std::vector<int32_t> ids{};
        std::vector<int32_t> voices{};
        float volume = 0.0f;
        std::vector<int32_t> referenceRpm{};
        std::vector<int32_t> rangeStart{};
        std::vector<int32_t> rangeEnd{};
        std::unique_ptr<SoundFade> fade{};
        uint8_t active = 0;
    };
    // One looping or one-shot sample that is not part of a bank.
    struct Voice {
        int32_t id = -1;
        int32_t voice = -1;
        float volume = 0.0f;
    };
    struct Rumble {
        Voice sound{};
        int32_t referenceRpm = 0;
        int32_t fullRpm = 0;
        int32_t startRpm = 0;
        int32_t endRpm = 0;
        float rateLow = k_DefaultRumbleRateLow;
        float rateHigh = k_DefaultRumbleRateHigh;
        uint8_t offThrottleOnly = 0;
        uint8_t pitchFollowsRpm = 0;
    };
    struct Turbo {
        Voice whistle{};
        float pitchBase = 0.0f;  // 1 − pitch factor
        int32_t pitchRpm = 0;
        int32_t fullRpm = 0;
        int32_t startRpm = 0;
        uint8_t blowOffOn = 0;
        Voice blowOff{};
        int32_t blowOffFullRpm = 0;
        int32_t blowOffStartRpm = 0;
        int32_t releaseCount = 0;
        std::vector<int32_t> releaseIds{};
        std::vector<int32_t> releaseVoices{};
        std::vector<int32_t> releaseThresholds{};
        float releaseVolume = 0.0f;
    };

    int32_t m_command = CAR_SOUND_IDLE;
    uint8_t m_initialised = 0;
    int32_t m_throttle = 0;
    int32_t m_prevThrottle = -1;
    int32_t m_margin = k_DefaultSoundMargin;
    float m_masterVolume = 0.0f;
    int32_t m_maxRpm = 0;
    int32_t m_rpm = 0;
    int32_t m_prevRpm = 0;
    float m_rpmChangeMagnitude = 0.0f;
    float m_rpmChange = 0.0f;  // signed, smoothed
    float m_rpmChangeFactor = k_DefaultRpmChangeFactor;
    uint8_t m_filterOn = 0;
    float m_filterValue = k_DefaultRpmFilterValue;
    float m_filterState = 0.0f;
    float m_filterA = 0.0f;  // y = rpm × k − a × y
    float m_filterK = 0.0f;
    int32_t m_gear = 0;
    int32_t m_prevGear = 0;
    int32_t m_clutchExcludedGears[2] = {0, 0};
    uint8_t m_gearChanged = 0;
    Bank m_off{};
    Bank m_on{};
    uint8_t m_rumbleOn = 0;
    Rumble m_rumble{};
    uint8_t m_startUpOn = 0;
    Voice m_startUp{};
    uint8_t m_ignition = 0;
    uint8_t m_clutchOn = 0;
    Voice m_clutch{};
    uint8_t m_turboOn = 0;
    Turbo m_turbo{};
    int32_t m_turboRpm = 0;
    int32_t m_boostRpm = 0;
    uint8_t m_turboRpmExplicit = 0;  // the turbo rpm comes from the parameters, not the filtered rpm
    uint8_t m_boostRpmExplicit = 0;

    static int32_t s_onOffCrossFadeDuration;
    static uint8_t s_onOffCrossFadeBuilt;

private:
    static std::unique_ptr<CarSoundCallbacks> s_pSoundCallbacks;

    void InitBank(Bank& bank, const EngineBankSettings& settings);
    void InitTurbo(const TurboSoundSettings& turbo, int idleRpm);
    void UpdateThrottleFades();
    void UpdateBank(Bank& bank);
    float SampleVolume(const Bank& bank, int i, float v) const;
    void UpdateRumble();
    void UpdateOneShots();
    void UpdateTurbo();
    void UpdateReleases();
    bool Playing(int id, int voice) const;
    // Starts a silent voice or sets the volume and, when asked, the pitch of a playing one.
    void PlayOrSet(int id, int32_t& voice, bool loop, float volume, float pitch, bool setPitch);
    void StopVoice(int id, int32_t& voice);
};
