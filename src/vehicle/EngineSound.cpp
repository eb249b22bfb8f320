// The engine sound model: the fade table, the rpm filter, the two banks and their cross-fade, the rumble, the
// one-shots and the turbo.
#include "vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float k_Pi = std::numbers::pi_v<float>;

// a / b, or `otherwise` when b is 0: every ratio of the model that a table could make 0/0 goes through here.
float RatioOr(float a, float b, float otherwise) { return b != 0.0f ? a / b : otherwise; }

// Gains of the shared fade table and its step count.
std::vector<float>& FadeGains() {
    // One table serves every fade. As a function-local static it is built on first use, whatever
    // the order in which other statics start up.
    static std::vector<float> gains;
    return gains;
}
int32_t g_fadeSteps = 0;

}  // namespace

// --- Fades ------------------------------------------------------------------------------------------------------

void SoundFade::InitFadeGains(int n) {
    // Fills n + 2 gains along half a sine wave, from 0 at index 0 to 1 at index n + 1. For n = 3
    // they are 0, 0.146, 0.5, 0.854 and 1. A negative n counts as 0, which leaves the two end
    // values and keeps the divisor n + 1 at 1 or more.
    n = std::max(n, 0);
    std::vector<float>& gains = FadeGains();
    gains.assign(static_cast<size_t>(n) + 2, 0.0f);
    for (int i = 0; i <= n + 1; ++i) {
        const float angle = -k_Pi / 2.0f + static_cast<float>(i) * k_Pi / static_cast<float>(n + 1);
        gains[static_cast<size_t>(i)] = (std::sin(angle) + 1.0f) / 2.0f;
    }
    g_fadeSteps = n;
}

void SoundFade::Clean() {
    FadeGains().clear();
    FadeGains().shrink_to_fit();
    g_fadeSteps = 0;
}

int SoundFade::FadeSteps() { return g_fadeSteps; }

// Without a table the fade jumps: 0 below the top, 1 at it.
float SoundFade::Gain(int i) {
    // The range check also covers indices outside a built table: below 0 gives silence, past the
    // end gives full gain.
    const std::vector<float>& gains = FadeGains();
    if (i < 0 || static_cast<size_t>(i) >= gains.size()) {
        return i > g_fadeSteps ? 1.0f : 0.0f;
    }
    return gains[static_cast<size_t>(i)];
}

// A fade still under way is not interrupted; the request is dropped. The first gain is already one
// step into the curve: with 3 steps a fade in starts at 0.146 and a fade out at 0.854. With 0
// steps they start at their end values, 1 and 0.
void SoundFade::StartFade(int state) {
    if (m_steps > 0) {
        return;
    }
    m_state = state;
    if (state == SOUND_FADE_IN) {
        m_gain = Gain(1);
        m_steps = g_fadeSteps;
    } else if (state == SOUND_FADE_OUT) {
        m_gain = Gain(g_fadeSteps);
        m_steps = g_fadeSteps;
    }
}

// With 3 steps, a fade in that started at 0.146 goes to 0.5, 0.854 and 1 over three updates, and a
// fourth makes it idle. The state thus outlives the last step by one update, with no steps
// remaining, and UpdateBank uses that moment to stop a bank that has faded out.
void SoundFade::Update() {
    const int k = m_steps - 1;
    m_steps = k;
    if (k < 0) {
        m_state = SOUND_FADE_IDLE;
        m_steps = 0;
        return;
    }
    if (m_state == SOUND_FADE_IN) {
        m_gain = Gain(g_fadeSteps - k + 1);
    } else if (m_state == SOUND_FADE_OUT) {
        m_gain = Gain(k);
    }
}

// --- Statics ------------------------------------------------------------------------------------------------------

std::unique_ptr<CarSoundCallbacks> CarSounds::s_pSoundCallbacks;
int32_t CarSounds::s_onOffCrossFadeDuration = k_DefaultOnOffCrossFadeSteps;
uint8_t CarSounds::s_onOffCrossFadeBuilt = 0;

// The table belongs to the class and is shared by all models. A new one replaces and destroys the
// old one, so voice numbers handed out by the old table mean nothing to the new one.
void CarSounds::RegisterCallbacks(std::unique_ptr<CarSoundCallbacks> table) { s_pSoundCallbacks = std::move(table); }

void CarSounds::UnRegisterCallbacks() { s_pSoundCallbacks.reset(); }

// The table is shared, so a new length applies to every model's fades. The clamp bounds the size
// of the table.
void CarSounds::InitOnOffCrossFadeGains(int steps) {
    s_onOffCrossFadeDuration = std::clamp(steps, 0, k_MaxOnOffCrossFadeSteps);
    s_onOffCrossFadeBuilt = 1;
    SoundFade::InitFadeGains(s_onOffCrossFadeDuration);
}

// The table is marked unbuilt with it, so that a model initialised after a release builds it again.
void CarSounds::Clean() {
    SoundFade::Clean();
    s_onOffCrossFadeBuilt = 0;
    // Models that outlive this stay usable: without callbacks Playing reports false and Update
    // returns before it touches a sound.
    UnRegisterCallbacks();
}

// --- Interpolation ------------------------------------------------------------------------------------------------

float CarSounds::InterpolateLinear(int a, int b, int c, float d, float e) {
    return InterpolateLinearf(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), d, e);
}

// The result is not clamped: c outside a to b extends the line. With a = 1000, b = 3000, c = 1500,
// d = 0 and e = 1 it is 0.25. An empty interval has no slope, so it acts as a step at a instead of
// dividing by 0.
float CarSounds::InterpolateLinearf(float a, float b, float c, float d, float e) {
    if (b == a) {
        return c < a ? d : e;
    }
    return d + (c - a) * (e - d) / (b - a);
}

// Eases from d to e along half a cosine, flat at both ends: a quarter of the way gives 0.146 of
// the rise, halfway 0.5. Beyond the interval the cosine would turn back, so c must lie between a
// and b; UpdateTurbo checks this before each call.
float CarSounds::InterpolateFlatEnded(int a, int b, int c, float d, float e) {
    if (e == d) {
        return d;
    }
    if (b == a) {
        return c < a ? d : e;
    }
    const float t = static_cast<float>(c - a) / static_cast<float>(b - a);
    return d + (e - d) * (1.0f - std::cos(t * k_Pi)) / 2.0f;
}

// --- Life -----------------------------------------------------------------------------------------------------------

CarSounds::~CarSounds() { StopAllSounds(); }

// Overwrites the voice numbers, so whatever the bank plays must be stopped first, as Init does.
// The bank starts inactive with an idle fade and stays silent until a fade in wakes it in
// UpdateBank.
void CarSounds::InitBank(Bank& bank, const EngineBankSettings& settings) {
    // A bank never reads past the shortest of its arrays.
    const size_t count = std::min({static_cast<size_t>(std::max(settings.count, 0)), settings.ids.size(),
                                   settings.referenceRpm.size(), settings.rangeStart.size(), settings.rangeEnd.size()});
    bank.count = static_cast<int32_t>(count);
    bank.volume = settings.volume;
    bank.ids.assign(settings.ids.begin(), settings.ids.begin() + static_cast<std::ptrdiff_t>(count));
    bank.referenceRpm.assign(settings.referenceRpm.begin(),
                             settings.referenceRpm.begin() + static_cast<std::ptrdiff_t>(count));
    bank.rangeStart.assign(settings.rangeStart.begin(),
                           settings.rangeStart.begin() + static_cast<std::ptrdiff_t>(count));
    bank.rangeEnd.assign(settings.rangeEnd.begin(), settings.rangeEnd.begin() + static_cast<std::ptrdiff_t>(count));
    bank.voices.assign(count, -1);
    bank.fade = std::make_unique<SoundFade>();
    bank.active = 0;
}

// Ranges and release thresholds are chosen separately, each either given or derived from m_maxRpm,
// which must already be set. Voices are reset to -1 here, so callers stop the old turbo sounds
// first.
void CarSounds::InitTurbo(const TurboSoundSettings& turbo, int idleRpm) {
    Turbo& t = m_turbo;
    m_turboRpmExplicit = turbo.explicitRanges;
    m_boostRpmExplicit = turbo.explicitThresholds;
    if (turbo.explicitRanges) {
        m_turboRpm = turbo.initialTurboRpm;
        t.fullRpm = turbo.fullRpm;
        t.startRpm = turbo.startRpm;
        t.pitchRpm = turbo.pitchRpm;
        if (turbo.blowOffOn) {
            t.blowOffFullRpm = turbo.blowOffFullRpm;
            t.blowOffStartRpm = turbo.blowOffStartRpm;
        }
    } else {
        constexpr float k_PitchShare = 0.3f, k_FullShare = 0.6f, k_StartShare = 0.08f;
        const float max = static_cast<float>(m_maxRpm);
        m_turboRpm = idleRpm;
        // For a maximum of 8000 the pitch reference is 2400 and the whistle is at full volume from
        // 4800. The derived blow-off range spans the whole rpm scale.
        t.pitchRpm = static_cast<int32_t>(k_PitchShare * max);
        t.fullRpm = static_cast<int32_t>(k_FullShare * max);
        t.startRpm = static_cast<int32_t>(k_StartShare * max);
        t.blowOffFullRpm = m_maxRpm;
        t.blowOffStartRpm = 0;
    }
    t.whistle = Voice{turbo.turboId, -1, turbo.volume};
    t.pitchBase = 1.0f - turbo.pitchFactor;
    t.blowOffOn = turbo.blowOffOn;
    t.blowOff = Voice{turbo.blowOffId, -1, turbo.blowOffVolume};
    const int32_t count = std::max(turbo.releaseCount, 0);
    // n release sounds need n ids and, when explicit, n + 1 thresholds, as each band has a lower
    // and an upper bound. If anything is short, releases are switched off altogether, so
    // UpdateReleases can index without checks.
    const bool complete = static_cast<int32_t>(turbo.releaseIds.size()) >= count &&
                          (!turbo.explicitThresholds || static_cast<int32_t>(turbo.releaseThresholds.size()) > count);
    t.releaseCount = complete ? count : 0;
    t.releaseIds.clear();
    t.releaseVoices.clear();
    t.releaseThresholds.clear();
    if (t.releaseCount > 0) {
        const auto n = static_cast<size_t>(t.releaseCount);
        t.releaseIds.assign(turbo.releaseIds.begin(), turbo.releaseIds.begin() + static_cast<std::ptrdiff_t>(n));
        t.releaseVoices.assign(n, -1);
        if (turbo.explicitThresholds) {
            m_boostRpm = turbo.initialBoostRpm;
            t.releaseThresholds.assign(turbo.releaseThresholds.begin(),
                                       turbo.releaseThresholds.begin() + static_cast<std::ptrdiff_t>(n) + 1);
        } else {
            m_boostRpm = idleRpm;
            t.releaseThresholds.assign(n + 1, 0);
            t.releaseThresholds[n] = m_maxRpm;
            // Equal bands are laid down from the top, and the rounding remainder falls to the
            // lowest one. With a maximum of 8000 and 3 sounds the bounds are 0, 2668, 5334 and
            // 8000. Stopping at i = 1 leaves bound 0 at 0 and keeps the unsigned index from
            // wrapping.
            for (size_t i = n - 1; i >= 1; --i) {
                t.releaseThresholds[i] = t.releaseThresholds[i + 1] - m_maxRpm / t.releaseCount;
            }
        }
    }
    t.releaseVolume = turbo.releaseVolume;
}

void CarSounds::Init(const CarSoundSettings* settings) {
    if (settings == nullptr) {
        return;
    }
    // This has to come before any setting changes, since it finds the running voices through the
    // old ids, counts and switches.
    StopAllSounds();  // a model configured again lets go of what it plays
    const CarSoundSettings& s = *settings;
    m_throttle = s.initialThrottle;
    // No real throttle value matches -1, so the first Update sees a change and starts the
    // cross-fade that brings a bank to life.
    m_prevThrottle = -1;
    m_margin = s.margin;
    m_maxRpm = s.maxRpm;
    m_rpm = m_prevRpm = s.idleRpm;
    m_rpmChange = m_rpmChangeMagnitude = 0.0f;
    m_rpmChangeFactor = s.rpmChangeFactor;
    // The first model builds the shared table; later ones reuse it, so they do not disturb fades
    // that are running elsewhere.
    if (!s_onOffCrossFadeBuilt) {
        InitOnOffCrossFadeGains(s_onOffCrossFadeDuration);
    }

    m_gear = m_prevGear = s.initialGear;
    m_clutchExcludedGears[0] = s.clutchExcludedGears[0];
    m_clutchExcludedGears[1] = s.clutchExcludedGears[1];
    m_gearChanged = 0;
    m_filterOn = s.rpmFilterOn;
    m_filterValue = s.rpmFilterValue;
    if (m_filterOn) {
        SetRPMFilterCoefficients(m_filterValue);
    }

    InitBank(m_off, s.off);
    InitBank(m_on, s.on);

    m_rumbleOn = s.rumbleOn;
    if (m_rumbleOn) {
        m_rumble = Rumble{Voice{s.rumbleId, -1, s.rumbleVolume},
                          s.rumbleReferenceRpm,
                          s.rumbleFullRpm,
                          s.rumbleStartRpm,
                          s.rumbleEndRpm,
                          s.rumbleRateLow,
                          s.rumbleRateHigh,
                          s.rumbleOffThrottleOnly,
                          s.rumblePitchFollowsRpm};
    }
    m_startUpOn = s.startUpOn;
    if (m_startUpOn) {
        m_startUp = Voice{s.startUpId, -1, s.startUpVolume};
        m_ignition = 0;
    }
    m_clutchOn = s.clutchOn;
    if (m_clutchOn) {
        m_clutch = Voice{s.clutchId, -1, s.clutchVolume};
    }
    m_turboOn = s.turboOn;
    if (m_turboOn) {
        InitTurbo(s.turbo, s.idleRpm);
    }
    // Set last: until then Update, AddTurboSounds and StopAllSounds do nothing, as banks and
    // voices are not yet in place.
    m_initialised = 1;
}

// Needs a model that Init has set up, because derived ranges use m_maxRpm. The old turbo goes
// first, or its voices would be forgotten while still sounding. The last engine rpm stands in for
// the idle rpm as the starting value.
void CarSounds::AddTurboSounds(const TurboSoundSettings* turbo) {
    if (!m_initialised || turbo == nullptr) {
        return;
    }
    RemoveTurboSounds();
    InitTurbo(*turbo, m_prevRpm);
    m_turboOn = 1;
}

void CarSounds::RemoveTurboSounds() {
    if (!m_turboOn) {
        return;
    }
    StopVoice(m_turbo.whistle.id, m_turbo.whistle.voice);
    StopVoice(m_turbo.blowOff.id, m_turbo.blowOff.voice);
    for (int32_t i = 0; i < m_turbo.releaseCount; ++i) {
        StopVoice(m_turbo.releaseIds[static_cast<size_t>(i)], m_turbo.releaseVoices[static_cast<size_t>(i)]);
    }
    m_turboOn = 0;
}

// A bank with too few samples gives -1 instead of an index past its end.
int CarSounds::GetCarHighRPMSoundId() const {
    return m_on.count > k_HighRpmSampleIndex ? m_on.ids[k_HighRpmSampleIndex] : -1;
}

// --- The rpm filter -------------------------------------------------------------------------------------------

// A one-pole low-pass: its pole b − s is about 0.73 for x = 0.1.
void CarSounds::SetRPMFilterCoefficients(float x) {
    // b is never below 1, so the root is real. m_filterK is 1 plus m_filterA, which gives the
    // filter unit gain: a steady rpm is finally reached unchanged. Clearing the state makes the
    // output climb from 0.
    const float b = 2.0f - std::cos(k_Pi * x);
    const float s = std::sqrt(b * b - 1.0f);
    m_filterA = s - b;
    m_filterK = m_filterA + 1.0f;
    m_filterState = 0.0f;
}

// For x = 0.1 a steady input of 1000 gives about 268, then 464, and goes on towards 1000. The
// state keeps its fraction; just the returned value is truncated, so rounding does not build up.
int CarSounds::FilterRPMValues(int v) {
    m_filterState = static_cast<float>(v) * m_filterK - m_filterA * m_filterState;
    return static_cast<int>(m_filterState);
}

// --- Voices -------------------------------------------------------------------------------------------------------

bool CarSounds::Playing(int id, int voice) const {
    // The tests run in this order so that neither a missing callback table nor a voice of -1
    // reaches the callback.
    return s_pSoundCallbacks && voice >= 0 && s_pSoundCallbacks->isPlaying(id, voice) != 0;
}

// Callers must have checked that callbacks are registered, since the table is used at once. A
// voice that has ended is started again under a new number. setPitch matters only for a running
// voice; a new one gets its pitch either way.
void CarSounds::PlayOrSet(int id, int32_t& voice, bool loop, float volume, float pitch, bool setPitch) {
    const CarSoundCallbacks& cb = *s_pSoundCallbacks;
    if (!Playing(id, voice)) {
        voice = cb.play(id, loop, volume, pitch, true);
        return;
    }
    cb.setVolume(id, voice, volume);
    if (setPitch) {
        cb.setPitch(id, voice, pitch);
    }
}

// Silenced, then stopped.
void CarSounds::StopVoice(int id, int32_t& voice) {
    if (Playing(id, voice)) {
        s_pSoundCallbacks->setVolume(id, voice, 0.0f);
        s_pSoundCallbacks->stop(id, voice);
    }
    // The number is dropped even when nothing was playing, so a stale voice cannot be addressed
    // later.
    voice = -1;
}

// Fades and the banks' active flags are left alone, so after a stop the next normal update starts
// an active bank's samples again.
void CarSounds::StopAllSounds() {
    if (!m_initialised || !s_pSoundCallbacks) {
        return;
    }
    for (Bank* bank : {&m_off, &m_on}) {
        for (int32_t i = 0; i < bank->count; ++i) {
            StopVoice(bank->ids[static_cast<size_t>(i)], bank->voices[static_cast<size_t>(i)]);
        }
    }
    if (m_startUpOn) {
        StopVoice(m_startUp.id, m_startUp.voice);
    }
    if (m_rumbleOn) {
        StopVoice(m_rumble.sound.id, m_rumble.sound.voice);
    }
    if (m_clutchOn) {
        StopVoice(m_clutch.id, m_clutch.voice);
    }
    if (m_turboOn) {
        StopVoice(m_turbo.whistle.id, m_turbo.whistle.voice);
        StopVoice(m_turbo.blowOff.id, m_turbo.blowOff.voice);
        for (int32_t i = 0; i < m_turbo.releaseCount; ++i) {
            StopVoice(m_turbo.releaseIds[static_cast<size_t>(i)], m_turbo.releaseVoices[static_cast<size_t>(i)]);
        }
    }
}

// --- One step -------------------------------------------------------------------------------------------------

void CarSounds::Update(const CarSoundParameters* params) {
    // A stop is handled before the other checks. Otherwise the order matters: rpm and throttle
    // first, then the fades, then the sounds that read them, and last the previous values for the
    // next step.
    if (params == nullptr) {
        return;
    }
    m_command = params->command;
    if (m_command == CAR_SOUND_STOP) {
        StopAllSounds();
        m_command = CAR_SOUND_IDLE;
        return;
    }
    if (m_command != CAR_SOUND_UPDATE || !s_pSoundCallbacks || !m_initialised) {
        return;
    }
    const auto excluded = [this](int gear) {
        return gear == m_clutchExcludedGears[0] || gear == m_clutchExcludedGears[1];
    };
    // A change into or out of an excluded gear does not count, which silences both the clutch and
    // the gear-triggered turbo releases for it.
    m_gearChanged = params->gear != m_prevGear && !excluded(params->gear) && !excluded(m_prevGear) ? 1 : 0;
    m_gear = params->gear;
    m_masterVolume = params->volume;

    // The filter runs before the clamp, so its state follows the raw input. The inner max keeps
    // the upper bound from dropping below 0, which std::clamp does not allow.
    m_rpm = std::clamp(m_filterOn ? FilterRPMValues(params->rpm) : params->rpm, 0, std::max(m_maxRpm, 0));
    // Each step adds the new rpm difference to the old value and scales the sum, so it smooths the
    // rate and decays for factors below 1. With a factor of 0.5 and a rise of 100 per step it goes
    // 50, 75, 87.5, towards 100.
    m_rpmChange = static_cast<float>(m_rpm + m_rpmChange - static_cast<float>(m_prevRpm)) * m_rpmChangeFactor;
    m_rpmChangeMagnitude = std::fabs(m_rpmChange);
    m_turboRpm = m_turboRpmExplicit ? params->turboRpm : m_rpm;
    m_boostRpm = m_boostRpmExplicit ? params->boostRpm : m_rpm;

    m_throttle = params->throttle;
    UpdateThrottleFades();

    UpdateBank(m_off);
    UpdateBank(m_on);
    if (m_rumbleOn) {
        UpdateRumble();
    }
    m_ignition = params->ignition;
    UpdateOneShots();
    m_turboRpm = params->turboRpm;
    if (m_turboOn) {
        UpdateTurbo();
    }
    // Saved after all sounds have run, because UpdateReleases compares the throttle with the
    // previous one. During a cross-fade m_throttle holds the old value, so a pending change is
    // still seen as new afterwards.
    m_prevThrottle = m_throttle;
    m_prevRpm = m_rpm;
    m_prevGear = params->gear;
}

// A change of throttle cross-fades the banks; one that comes while a cross-fade runs is held back until it ends.
void CarSounds::UpdateThrottleFades() {
    SoundFade& off = *m_off.fade;
    SoundFade& on = *m_on.fade;
    // Both fades start together and use the same table, so the state of one stands for the pair.
    if (off.GetState() == SOUND_FADE_IDLE) {
        if (m_throttle == m_prevThrottle) {
            return;
        }
        if (m_throttle >= 1) {
            off.StartFade(SOUND_FADE_OUT);
            on.StartFade(SOUND_FADE_IN);
        } else if (m_throttle == 0) {
            off.StartFade(SOUND_FADE_IN);
            on.StartFade(SOUND_FADE_OUT);
        }
        return;
    }
    off.Update();
    on.Update();
    // Putting the old value back hides the change from the rumble and the releases too. If the
    // throttle returns to its old position before the fade ends, no second cross-fade follows.
    m_throttle = m_prevThrottle;
}

// The volume of sample i of a bank at bank volume v: it rises over the overlap with the sample below and falls
// over the overlap with the one above, so that two neighbours always add up to v.
float CarSounds::SampleVolume(const Bank& bank, int i, float v) const {
    // Take a range of 2000 to 4000, a sample below ending at 2500, one above starting at 3500, and
    // v = 1: rpm 2250 gives 0.5, 3000 gives 1 and 3750 gives 0.5. Each division is reached only
    // when its overlap is wider than 0.
    const auto at = static_cast<size_t>(i);
    const int s = bank.rangeStart[at];
    const int e = bank.rangeEnd[at];
    const int p = i > 0 ? bank.rangeEnd[at - 1] : 0;
    const int q = i + 1 < bank.count ? bank.rangeStart[at + 1] : m_maxRpm;
    const int rpm = m_rpm;
    if (rpm < s) {
        return 0.0f;
    }
    if (rpm < p) {
        return v * static_cast<float>(rpm - s) / static_cast<float>(p - s);
    }
    if (rpm < q) {
        return v;
    }
    if (rpm > e) {
        return 0.0f;
    }
    // No overlap above (the last sample ends at the maximum, where the next start lies): it is heard in full.
    if (e <= q) {
        return v;
    }
    return v - v * static_cast<float>(rpm - q) / static_cast<float>(e - q);
}

void CarSounds::UpdateBank(Bank& bank) {
    const SoundFade& fade = *bank.fade;
    if (fade.GetState() == SOUND_FADE_OUT && fade.GetNbRemainingFades() == 0) {
        bool any = false;
        for (int32_t i = 0; i < bank.count; ++i) {
            int32_t& voice = bank.voices[static_cast<size_t>(i)];
            if (Playing(bank.ids[static_cast<size_t>(i)], voice)) {
                s_pSoundCallbacks->stop(bank.ids[static_cast<size_t>(i)], voice);
                any = true;
            }
            voice = -1;
        }
        if (any) {
            bank.active = 0;
        }
    } else if (fade.GetState() == SOUND_FADE_IN && fade.GetNbRemainingFades() == SoundFade::FadeSteps()) {
        bank.active = 1;
    }
    if (!bank.active) {
        return;
    }
    float v = bank.volume * m_masterVolume;
    if (fade.GetState() != SOUND_FADE_IDLE) {
        v *= fade.GetVolume();
    }
    for (int32_t i = 0; i < bank.count; ++i) {
        const auto at = static_cast<size_t>(i);
        const int id = bank.ids[at];
        int32_t& voice = bank.voices[at];
        const bool playing = Playing(id, voice);
        // A running sample may leave its range by m_margin before it is stopped, while a silent
        // one must be inside to start. With a range from 2000 and a margin of 100 it starts at
        // 2000 and stops below 1900, so a wavering rpm does not keep restarting it.
        if (playing && (m_rpm < bank.rangeStart[at] - m_margin || m_rpm > bank.rangeEnd[at] + m_margin)) {
            s_pSoundCallbacks->stop(id, voice);
            voice = -1;
            continue;
        }
        if (!playing && (m_rpm < bank.rangeStart[at] || m_rpm > bank.rangeEnd[at])) {
            continue;
        }
        // The sample is resampled to the current rpm: at 3000 with a reference of 2500 it plays at
        // 1.2 times its speed. A reference of 0 leaves the pitch at 1.
        const float pitch = RatioOr(static_cast<float>(m_rpm), static_cast<float>(bank.referenceRpm[at]), 1.0f);
        PlayOrSet(id, voice, true, SampleVolume(bank, i, v), pitch, true);
    }
}

void CarSounds::UpdateRumble() {
    Rumble& r = m_rumble;
    // True only for a rumble limited to a closed throttle; otherwise the throttle has no say. As
    // in the banks, the margin applies to stopping but not to starting.
    const bool throttleOn = r.offThrottleOnly && m_throttle > 0;
    if (!Playing(r.sound.id, r.sound.voice)) {
        if (throttleOn || m_rpm < r.startRpm || m_rpm > r.endRpm) {
            return;
        }
    } else if (throttleOn || m_rpm < r.startRpm - m_margin || m_rpm > r.endRpm + m_margin) {
        StopVoice(r.sound.id, r.sound.voice);
        return;
    }
    float volume = m_masterVolume * r.sound.volume;
    if (m_rpm <= r.fullRpm) {
        volume *= RatioOr(static_cast<float>(m_rpm - r.startRpm), static_cast<float>(r.fullRpm - r.startRpm), 1.0f);
    }
    const float rate = m_rpmChangeMagnitude;
    // The rumble follows how fast the rpm changes, up or down. With limits 20 and 60 a rate of 30
    // gives a quarter of the volume. Below the lower limit the loop keeps running silently, ready
    // to swell again.
    if (rate < r.rateLow) {
        volume = 0.0f;
    } else if (rate < r.rateHigh) {
        volume *= (rate - r.rateLow) / (r.rateHigh - r.rateLow);
    }
    const float pitch =
        r.pitchFollowsRpm ? RatioOr(static_cast<float>(m_rpm), static_cast<float>(r.referenceRpm), 1.0f) : 1.0f;
    PlayOrSet(r.sound.id, r.sound.voice, true, volume, pitch, true);
}

// A one-shot that is still sounding is not started over. An ignition flag that stays set plays the
// start-up sound again once it has ended.
void CarSounds::UpdateOneShots() {
    const CarSoundCallbacks& cb = *s_pSoundCallbacks;
    if (m_startUpOn && m_ignition && !Playing(m_startUp.id, m_startUp.voice)) {
        m_startUp.voice = cb.play(m_startUp.id, false, m_masterVolume * m_startUp.volume, 1.0f, true);
    }
    if (m_clutchOn && m_gearChanged && !Playing(m_clutch.id, m_clutch.voice)) {
        m_clutch.voice = cb.play(m_clutch.id, false, m_masterVolume * m_clutch.volume, 1.0f, true);
    }
}

void CarSounds::UpdateTurbo() {
    Turbo& t = m_turbo;
    const int rpm = m_turboRpm;
    float volume = m_masterVolume * t.whistle.volume;
    if (rpm <= t.fullRpm) {
        // The whistle loops even at volume 0, so it can rise without a restart. The test on
        // startRpm keeps the eased curve inside its interval.
        volume = rpm > t.startRpm ? InterpolateFlatEnded(t.startRpm, t.fullRpm, rpm, 0.0f, volume) : 0.0f;
    }
    const float share = RatioOr(static_cast<float>(rpm), static_cast<float>(t.pitchRpm), 1.0f);
    // Pitch runs in a line from pitchBase at 0 rpm to 1 at pitchRpm and on above it. With a base
    // of 0.6, half of pitchRpm gives 0.5 + 0.5 * 0.6 = 0.8.
    PlayOrSet(t.whistle.id, t.whistle.voice, true, volume, share + (1.0f - share) * t.pitchBase, true);

    if (t.blowOffOn) {
        float blowOff = m_masterVolume * t.blowOff.volume;
        if (rpm <= t.blowOffFullRpm) {
            blowOff = rpm > t.blowOffStartRpm
                          ? InterpolateFlatEnded(t.blowOffStartRpm, t.blowOffFullRpm, rpm, 0.0f, blowOff)
                          : 0.0f;
        }
        PlayOrSet(t.blowOff.id, t.blowOff.voice, true, blowOff, 1.0f, false);
    }
    if (t.releaseCount > 0) {
        UpdateReleases();
    }
}

// On a gear change or a throttle lift, the release one-shot of the boost band the boost rpm lies in.
void CarSounds::UpdateReleases() {
    Turbo& t = m_turbo;
    const bool lifted = m_throttle == 0 && m_prevThrottle != 0;
    if (!m_gearChanged && !lifted) {
        return;
    }
    const std::vector<int32_t>& bound = t.releaseThresholds;
    const int b = m_boostRpm;
    // Both outer bounds are exclusive: a boost rpm exactly at the lowest or highest threshold
    // plays nothing.
    if (!(bound[0] < b && b < bound[static_cast<size_t>(t.releaseCount)])) {
        return;
    }
    size_t j = 1;
    // Finds the first band whose upper bound is not below b. With bounds 0, 2668, 5334 and 8000, a
    // boost of 3000 ends at j = 2 and plays sound 1, while exactly 2668 still belongs to sound 0.
    while (j < static_cast<size_t>(t.releaseCount) && bound[j] < b) {
        ++j;
    }
    int32_t& voice = t.releaseVoices[j - 1];
    if (!Playing(t.releaseIds[j - 1], voice)) {
        voice = s_pSoundCallbacks->play(t.releaseIds[j - 1], false, m_masterVolume * t.releaseVolume, 1.0f, true);
    }
}
