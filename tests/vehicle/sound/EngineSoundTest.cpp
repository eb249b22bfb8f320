// The engine sound model against a recording callback table: cross-fades of the two banks, the linear overlap of
// neighbouring samples, the margin that keeps a sample playing, the rumble's rate gate; the presets; and the
// model's volumes as the mixer really receives them through the car's callbacks.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "audio/SoundFixture.h"
#include "vehicle/Car.h"
#include "vehicle/EngineSound.h"

namespace {

// Every voice the model has played, by voice number, as the callbacks last left it.
struct RecordedVoice {
    int id = 0;
    float volume = 0.0f;
    float pitch = 0.0f;
    bool playing = false;
};
std::map<int, RecordedVoice> g_voices;
int g_nextVoice = 0;

int RecIsPlaying(int, int voice) { return g_voices.count(voice) != 0 && g_voices[voice].playing ? 1 : 0; }
int RecPlay(int id, bool, float volume, float pitch, bool) {
    g_voices[g_nextVoice] = {id, volume, pitch, true};
    return g_nextVoice++;
}
void RecStop(int, int voice) { g_voices[voice].playing = false; }
void RecPitch(int, int voice, float pitch) { g_voices[voice].pitch = pitch; }
void RecVolume(int, int voice, float volume) { g_voices[voice].volume = volume; }

class EngineSoundModel : public ::testing::Test {
protected:
    void SetUp() override {
        g_voices.clear();
        g_nextVoice = 0;
        auto table = std::make_unique<CarSoundCallbacks>();
        *table = {RecIsPlaying, RecPlay, RecStop, RecPitch, RecVolume};
        CarSounds::RegisterCallbacks(std::move(table));
        CarSounds::InitOnOffCrossFadeGains(0);  // instant cross-fades unless a test asks for more
    }
    void TearDown() override {
        model.reset();
        CarSounds::Clean();
        CarSounds::InitOnOffCrossFadeGains(k_DefaultOnOffCrossFadeSteps);
    }

    struct EngineSampleRowView {
        int id, reference, start, end;
    };
    static EngineBankSettings Bank(std::initializer_list<EngineSampleRowView> rows) {
        EngineBankSettings bank;
        for (const auto& r : rows) {
            bank.ids.push_back(r.id);
            bank.referenceRpm.push_back(r.reference);
            bank.rangeStart.push_back(r.start);
            bank.rangeEnd.push_back(r.end);
        }
        bank.count = static_cast<int32_t>(bank.ids.size());
        bank.volume = 1.0f;
        return bank;
    }

    void Make(const CarSoundSettings& s) {
        model = std::make_unique<CarSounds>();
        model->Init(&s);
    }
    void Step(int rpm, int throttle, float volume = 1.0f, int command = CAR_SOUND_UPDATE) {
        CarSoundParameters p;
        p.command = command;
        p.rpm = rpm;
        p.throttle = throttle;
        p.volume = volume;
        model->Update(&p);
    }
    // The voice the model holds for sample i of a bank, or nullptr.
    const RecordedVoice* Voice(const CarSounds::Bank& bank, int i) const {
        const int v = bank.voices[static_cast<size_t>(i)];
        return v >= 0 ? &g_voices.at(v) : nullptr;
    }

    std::unique_ptr<CarSounds> model;
};

CarSoundSettings TwoBanks() {
    CarSoundSettings s;
    s.maxRpm = 6000;
    s.idleRpm = 1000;
    return s;
}

TEST_F(EngineSoundModel, AThrottleChangeDuringACrossFadeWaitsForItsEnd) {
    CarSounds::InitOnOffCrossFadeGains(k_DefaultOnOffCrossFadeSteps);  // 10 steps
    CarSoundSettings s = TwoBanks();
    s.on = Bank({{1, 4000, 0, 6000}});
    s.off = Bank({{2, 4000, 0, 6000}});
    Make(s);

    Step(3000, 1);  // throttle on: the on bank fades in from gain[1] = (1 − cos(π/11)) / 2
    ASSERT_NE(Voice(model->m_on, 0), nullptr);
    EXPECT_NEAR(Voice(model->m_on, 0)->volume, 0.020254f, 1e-5f);
    EXPECT_FLOAT_EQ(Voice(model->m_on, 0)->pitch, 0.75f);
    EXPECT_EQ(Voice(model->m_off, 0), nullptr);
    for (int step = 2; step <= 12; ++step) Step(3000, 0);  // held back: the fade runs to its end
    EXPECT_FLOAT_EQ(Voice(model->m_on, 0)->volume, 1.0f);
    EXPECT_EQ(model->m_throttle, 1);
    EXPECT_EQ(Voice(model->m_off, 0), nullptr);
    Step(3000, 0);  // now the off bank fades in
    ASSERT_NE(Voice(model->m_off, 0), nullptr);
    EXPECT_NEAR(Voice(model->m_off, 0)->volume, 0.020254f, 1e-5f);
}

TEST_F(EngineSoundModel, NeighbouringSamplesShareTheBankVolumeAcrossTheirOverlap) {
    CarSoundSettings s = TwoBanks();
    s.on = Bank({{1, 2000, 0, 3000}, {2, 4000, 2000, 6000}});
    s.off = Bank({{3, 2000, 0, 6000}});
    Make(s);
    const struct {
        int rpm;
        float low, high;  // volumes of the two samples; −1 = not playing
        float highPitch;
    } cases[] = {
        {1500, 0.8f, -1.0f, 0.0f},   // below the upper sample's range: only the lower one, at full bank volume
        {2500, 0.4f, 0.4f, 0.625f},  // halfway through the overlap 2000..3000
        {2750, 0.2f, 0.6f, 0.6875f},
        {6000, 0.0f, 0.8f, 1.5f},  // the last sample at the maximum rpm: whole, not 0 / 0
    };
    for (const auto& c : cases) {
        Step(c.rpm, 1, 0.8f);
        const RecordedVoice* low = Voice(model->m_on, 0);
        const RecordedVoice* high = Voice(model->m_on, 1);
        if (c.low >= 0.0f && low != nullptr && low->playing) {
            EXPECT_NEAR(low->volume, c.low, 1e-5f) << c.rpm;
        }
        if (c.high < 0.0f) {
            EXPECT_EQ(high, nullptr) << c.rpm;
        } else {
            ASSERT_NE(high, nullptr) << c.rpm;
            EXPECT_NEAR(high->volume, c.high, 1e-5f) << c.rpm;
            EXPECT_FLOAT_EQ(high->pitch, c.highPitch) << c.rpm;
        }
    }
}

TEST_F(EngineSoundModel, APlayingSampleStopsOnlyBeyondTheMargin) {
    CarSoundSettings s = TwoBanks();
    s.on = Bank({{1, 2000, 0, 3000}, {2, 4000, 2500, 6000}});
    s.off = Bank({{3, 2000, 0, 6000}});
    Make(s);
    Step(2900, 1);
    const int voice = model->m_on.voices[0];
    ASSERT_GE(voice, 0);
    Step(3020, 1);  // 20 past the range end: still held, silent
    EXPECT_EQ(model->m_on.voices[0], voice);
    EXPECT_TRUE(g_voices[voice].playing);
    EXPECT_FLOAT_EQ(g_voices[voice].volume, 0.0f);
    Step(3021, 1);
    EXPECT_EQ(model->m_on.voices[0], -1);
    EXPECT_FALSE(g_voices[voice].playing);
}

TEST_F(EngineSoundModel, CommandsOtherThanUpdateAndStopAndAMissingTableDoNothing) {
    CarSoundSettings s = TwoBanks();
    s.on = Bank({{1, 2000, 0, 6000}});
    s.off = Bank({{3, 2000, 0, 6000}});
    Make(s);
    Step(2000, 1, 1.0f, CAR_SOUND_IDLE);
    Step(2000, 1, 1.0f, 3);
    EXPECT_TRUE(g_voices.empty());
    Step(2000, 1);
    ASSERT_EQ(g_voices.size(), 1u);
    Step(2000, 1, 1.0f, CAR_SOUND_STOP);  // silenced and stopped, then idle
    EXPECT_FALSE(g_voices[0].playing);
    EXPECT_FLOAT_EQ(g_voices[0].volume, 0.0f);
    EXPECT_EQ(model->m_command, CAR_SOUND_IDLE);
    CarSounds::UnRegisterCallbacks();
    Step(2000, 1);
    EXPECT_EQ(g_voices.size(), 1u);
}

TEST_F(EngineSoundModel, TheRumbleNeedsTheRpmToChangeFastEnough) {
    CarSoundSettings s = TwoBanks();
    s.idleRpm = 3000;
    s.rpmChangeFactor = 0.5f;
    s.on = Bank({{1, 2000, 0, 6000}});
    s.off = Bank({{3, 2000, 0, 6000}});
    s.rumbleOn = 1;
    s.rumbleOffThrottleOnly = 1;
    s.rumbleId = 9;
    s.rumbleVolume = 1.0f;
    s.rumbleStartRpm = 1000;
    s.rumbleFullRpm = 2000;
    s.rumbleEndRpm = 6000;
    Make(s);
    Step(3090, 0);  // change (3090 − 3000) × 0.5 = 45: halfway between the rates 40 and 50
    const int voice = model->m_rumble.sound.voice;
    ASSERT_GE(voice, 0);
    EXPECT_FLOAT_EQ(g_voices[voice].volume, 0.5f);
    Step(3090, 0);  // 22.5: below the low rate
    EXPECT_FLOAT_EQ(g_voices[voice].volume, 0.0f);
    Step(3090, 1);  // throttle on: off-throttle only
    EXPECT_EQ(model->m_rumble.sound.voice, -1);
}

TEST(EngineSoundCurves, InterpolatorsStepAtAnEmptyRange) {
    EXPECT_FLOAT_EQ(CarSounds::InterpolateLinear(1000, 2000, 1250, 0.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(CarSounds::InterpolateFlatEnded(1000, 2000, 1500, 0.0f, 1.0f), 0.5f);  // (1 − cos(π / 2)) / 2
    EXPECT_FLOAT_EQ(CarSounds::InterpolateFlatEnded(1000, 2000, 1250, 0.3f, 0.3f), 0.3f);
    // a = b: the whole step comes at a, never 0 / 0
    EXPECT_FLOAT_EQ(CarSounds::InterpolateLinear(1000, 1000, 999, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(CarSounds::InterpolateLinear(1000, 1000, 1000, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CarSounds::InterpolateFlatEnded(1000, 1000, 1001, 0.0f, 1.0f), 1.0f);
}

// --- Presets --------------------------------------------------------------------------------------------------

TEST(EngineSoundPresets, EachFamilyConfiguresItsRpmBanksAndExtras) {
    CarSounds::Clean();
    const struct {
        void (CCar::*preset)();
        int idle, max, onCount, offCount, highRpmId;
        bool rumble, turbo;
    } cases[] = {
        {&CCar::Init4CylNaSounds, 1000, 8725, 6, 6, 26, false, false},
        {&CCar::Init4CylTurboSounds, 1000, 7500, 7, 6, 43, true, false},
        {&CCar::InitSuperbikeSounds, 1250, 13000, 6, 7, 53, true, false},
        {&CCar::InitV6naSounds, 900, 7210, 6, 6, 65, true, false},
        {&CCar::InitV6TurboSounds, 800, 7300, 6, 6, 92, true, true},
        {&CCar::InitV8Z06Sounds, 780, 7100, 7, 7, 110, true, false},
        {&CCar::InitV12LamborghiniSounds, 1000, 8000, 6, 7, 79, true, false},
    };
    for (const auto& c : cases) {
        CCar car(0);
        car.m_carSounds = std::make_unique<CarSounds>();
        (car.*c.preset)();
        EXPECT_EQ(car.m_sound.idleRpm, c.idle);
        EXPECT_EQ(car.m_sound.maxRpm, c.max);
        EXPECT_EQ(car.m_sound.rangeRpm, c.max - c.idle);
        const CarSounds& m = *car.m_carSounds;
        EXPECT_EQ(m.m_on.count, c.onCount) << c.idle;
        EXPECT_EQ(m.m_off.count, c.offCount) << c.idle;
        EXPECT_EQ(car.GetCarHighRPMSoundId(), c.highRpmId);
        EXPECT_EQ(m.m_rumbleOn != 0, c.rumble) << c.max;
        EXPECT_EQ(m.m_turboOn != 0, c.turbo) << c.max;
        EXPECT_EQ(m.m_rpmChangeFactor, c.max == 8725 ? 0.8f : 0.3f);
    }
    // The V6 turbo's whistle derives its rpm from the maximum: pitch 0.3, full 0.6, start 0.08 of 7300.
    CCar car(0);
    car.m_carSounds = std::make_unique<CarSounds>();
    car.InitV6TurboSounds();
    EXPECT_EQ(car.m_carSounds->m_turbo.pitchRpm, 2190);
    EXPECT_EQ(car.m_carSounds->m_turbo.fullRpm, 4380);
    EXPECT_EQ(car.m_carSounds->m_turbo.startRpm, 584);
    EXPECT_EQ(car.m_carSounds->m_turbo.whistle.id, 97);
    EXPECT_FLOAT_EQ(car.m_carSounds->m_turbo.pitchBase, 0.5f);
}

// The car's rpm mapped into the preset's range: (rpm − base) / range × 6310 + 900 for the V6. A throttle change
// holds for 8 steps, so the fall of the rpm right after a rise is sent as throttle on until the hold runs out.
TEST(EngineSoundGlue, AThrottleChangeHoldsForEightSteps) {
    CarSounds::Clean();
    CCar car(0);
    car.m_carSounds = std::make_unique<CarSounds>();
    car.m_soundParams = std::make_unique<CarSoundParameters>();
    car.InitV6naSounds();
    car.m_sound.rpmBase = 1000.0f;
    car.m_sound.rpmRange = 7000.0f;
    car.m_gear = car.m_prevGear = 2;
    car.StartEngineSounds();
    car.m_rpm = 2000;
    car.UpdateCarSounds();
    EXPECT_EQ(car.m_soundParams->rpm, 1801);  // int(1000 / 7000 × 6310) + 900
    EXPECT_EQ(car.m_soundParams->throttle, 1);
    for (int step = 2; step <= 9; ++step) {
        car.m_rpm -= 100;
        car.UpdateCarSounds();
        EXPECT_EQ(car.m_soundParams->throttle, step <= 8 ? 1 : 0) << step;
    }
    car.m_gear = car.m_prevGear = 1;  // standing in first gear: gear 0; reversing: −1
    car.UpdateCarSounds();
    EXPECT_EQ(car.m_soundParams->gear, 0);
    car.m_stateFlags = CAR_STATE_REVERSING;
    car.m_speedMagnitude = 5;
    car.UpdateCarSounds();
    EXPECT_EQ(car.m_soundParams->gear, -1);
    car.StopEngineSounds();
    car.UpdateCarSounds();
    EXPECT_EQ(car.m_soundParams->command, CAR_SOUND_STOP);
    EXPECT_EQ(car.GetEngineSoundsState(), 0);
}

// --- The mixer ----------------------------------------------------------------------------------------------------

// The model's volume carries the master and engine volumes; the mixer must get it once, at the start and at
// every change.
class EngineSoundMixer : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        CCar::RegisterCarSoundsCallbacks();
        CarSounds::InitOnOffCrossFadeGains(0);
    }
    void TearDown() override {
        model.reset();
        CarSounds::Clean();
        CarSounds::InitOnOffCrossFadeGains(k_DefaultOnOffCrossFadeSteps);
        SoundTest::TearDown();
    }
    std::unique_ptr<CarSounds> model;
};

TEST_F(EngineSoundMixer, TheEngineVoicePlaysAtTheModelsVolume) {
    CarSoundSettings s;
    s.maxRpm = 6000;
    s.on.count = 1;
    s.on.ids = {26};
    s.on.volume = 1.0f;
    s.on.referenceRpm = {3000};
    s.on.rangeStart = {0};
    s.on.rangeEnd = {6000};
    s.off = s.on;
    s.off.ids = {27};
    model = std::make_unique<CarSounds>();
    model->Init(&s);
    CarSoundParameters p;
    p.command = CAR_SOUND_UPDATE;
    p.rpm = 3000;
    p.throttle = 1;
    p.volume = 0.5f;  // master 100 % × engine 50 %, as the car sends it
    model->Update(&p);
    const int voice = model->m_on.voices[0];
    ASSERT_GE(voice, 0);
    EXPECT_EQ(SoundManager::Channel(voice).engine, 1);
    EXPECT_EQ(Mix_Volume(voice, -1), 64);  // 128 × 0.5, not 128 × 0.5 × the engine volume again
    p.volume = 0.25f;
    model->Update(&p);
    EXPECT_EQ(Mix_Volume(voice, -1), 32);
    EXPECT_EQ(SoundManager::Channel(voice).volume, 32);
    p.command = CAR_SOUND_STOP;
    model->Update(&p);
    EXPECT_EQ(model->m_on.voices[0], -1);
    EXPECT_EQ(Mix_Playing(voice), 0);
}

}  // namespace
