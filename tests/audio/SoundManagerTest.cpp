// The sound manager on the silent driver: loading from library 4, channels and priorities, volumes, and what
// the mixer really hands to the device for effects, music and engine voices.
#include <string>

#include "SoundFixture.h"
#include "app/Shell.h"
#include "io/FileHeader.h"

namespace soundtest {
namespace {

constexpr int k_EffectVolume = 89;     // 128 × 1 × 0.7 at full master and effects
constexpr int k_EngineVolume = 76;     // 128 × 1 × 0.6 at full master and engine
constexpr float k_EngineLevel = 0.6f;  // the whole level of a voice that makes 76

// --- Loading ------------------------------------------------------------------------------------------------

TEST_F(SoundTest, EverySoundIdLoadsAndReleaseFreesThemAll) {
    for (int id = 0; id <= 193; ++id) {
        SoundManager::LoadSound(id);
        EXPECT_TRUE(SoundManager::IsLoaded(id)) << id;
    }
    EXPECT_EQ(SoundManager::LoadSound(25), 1);  // already loaded
    SoundManager::LoadSound(194);               // a slot with no sound
    EXPECT_FALSE(SoundManager::IsLoaded(194));
    SoundManager::releaseBuffers(true);
    for (int id = 0; id <= 193; ++id) {
        EXPECT_FALSE(SoundManager::IsLoaded(id)) << id;
    }
}

// Each case is a library 4 laid out by hand: a valid entry 0 (an eight-frame WAV of 76 bytes) and a damaged
// entry 1. Entry bounds are checked against the table and the library before anything is allocated: a size
// of nearly 2 GiB would end the program in the allocator, and an entry reaching into library 5 would decode the
// WAV that lies there.
TEST_F(SoundTest, DamagedEntriesAreRefusedAndTheirNeighboursStillLoad) {
    const std::vector<uint8_t> wav = Wav(Level(8, k_LevelLeft, k_LevelRight));
    const auto w = static_cast<int64_t>(wav.size());
    ASSERT_EQ(w, 76);
    const struct {
        const char* what;
        std::vector<int64_t> offsets;  // from the end of the table
        bool entry0Loads;
    } cases[] = {
        {"entry 1 lies in library 5", {0, w, w + w}, true},
        {"entry 1 claims almost 2 GiB", {0, w, 0x7FFFFF00}, true},
        {"entry 1 is empty", {0, w, w}, true},
        {"entry 0 starts inside the table", {-8, w, w}, false},
        {"offsets decrease: no table at all", {0, w, 10}, false},
    };
    for (const auto& c : cases) {
        Bytes library;
        library.I16(static_cast<int32_t>(c.offsets.size()));
        for (int64_t offset : c.offsets) {
            library.I32(offset);
        }
        library.Append(wav);
        CloseManager();
        WritePackage(library.data(), wav);
        OpenManager();
        SoundManager::LoadSound(0);  // sound ids are entry numbers: these are music, whose loader takes WAV too
        SoundManager::LoadSound(1);
        SoundManager::LoadSound(2);  // beyond the table
        EXPECT_EQ(SoundManager::IsLoaded(0), c.entry0Loads) << c.what;
        EXPECT_FALSE(SoundManager::IsLoaded(1)) << c.what;
        EXPECT_FALSE(SoundManager::IsLoaded(2)) << c.what;
    }
}

TEST_F(SoundTest, OnlyMarkedSoundsStayLoaded) {
    SoundManager::MarkSoundForLoading(1, false, false, 0);
    SoundManager::MarkSoundForLoading(25, false, false, 0);
    SoundManager::LoadSound(30);
    SoundManager::loadNeededSounds();
    EXPECT_TRUE(SoundManager::IsLoaded(1));
    EXPECT_TRUE(SoundManager::IsLoaded(25));
    EXPECT_FALSE(SoundManager::IsLoaded(30));
    EXPECT_FALSE(SoundManager::IsMarked(25));  // a pass consumes the marks ...
    SoundManager::loadNeededSounds();          // ... so the next one frees what was not marked again
    EXPECT_FALSE(SoundManager::IsLoaded(1));
    EXPECT_FALSE(SoundManager::IsLoaded(25));
}

// --- Effects and channels ---------------------------------------------------------------------------------

// The mixer adds a channel's samples at volume / 128, truncated: 12800 and −6400 at 89 give 8900 and −4450.
TEST_F(SoundTest, EffectsReachTheOutputAtMasterTimesEffects) {
    const struct {
        float master;
        float effects;
        int volume;
        int16_t left;
        int16_t right;
    } cases[] = {
        {100, 100, 89, 8900, -4450},  // 128 × 0.7
        {50, 100, 44, 4400, -2200},   // 128 × 0.5 × 0.7 = 44.8
        {80, 50, 35, 3500, -1750},    // 128 × 0.8 × 0.35 = 35.84
        {100, 1, 89, 8900, -4450},    // exactly 1 is full volume
        {100, 2, 1, 100, -50},        // 2 per cent: 128 × 0.014 = 1.79
    };
    for (const auto& c : cases) {
        SoundManager::SetMasterVolume(c.master);
        SoundManager::SetSfxVolume(c.effects);
        int channel = -1;
        const std::vector<Frame> frames = MixAfter([&] { channel = SoundManager::SampleStart(25, false, 0, 0, 4); });
        ASSERT_EQ(channel, 0) << c.master << "/" << c.effects;
        EXPECT_EQ(SoundManager::Channel(0).volume, c.volume);
        ASSERT_GE(frames.size(), static_cast<size_t>(k_BufferFrames));
        for (size_t i : {size_t{0}, size_t{k_BufferFrames - 1}}) {
            EXPECT_EQ(frames[i].left, c.left) << c.master << "/" << c.effects << " frame " << i;
            EXPECT_EQ(frames[i].right, c.right) << c.master << "/" << c.effects << " frame " << i;
        }
        SoundManager::SampleStop(25);
        EXPECT_EQ(SoundManager::Channel(0).id, -1);
        EXPECT_EQ(SoundManager::Channel(0).volume, c.volume);  // back to the effects volume
    }
}

// Eight effects at priority 4 fill the channels; a more important one takes channel 0, an equal or lesser one is
// refused. Engine voices take free channels, else only the first non-engine channel, and only as engines.
TEST_F(SoundTest, PrioritiesDecideWhoGetsAChannel) {
    for (int i = 0; i < k_SoundChannels; ++i) {
        EXPECT_EQ(SoundManager::SampleStart(25, true, 0, 0, 4), i);
    }
    EXPECT_EQ(SoundManager::SampleStart(27, false, 0, 0, 4), -1);
    EXPECT_EQ(SoundManager::SampleStart(27, false, 0, 0, 5), -1);
    EXPECT_EQ(SoundManager::SampleStart(27, false, 1), 0);
    EXPECT_EQ(SoundManager::Channel(0).id, 27);
    EXPECT_EQ(SoundManager::Channel(0).priority, 1);
    EXPECT_EQ(SoundManager::SamplePlaying(25), 1);

    EXPECT_EQ(SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, false), -1);
    EXPECT_EQ(SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, true), 0);
    EXPECT_EQ(SoundManager::SamplePlaying(27), -1);  // replaced
    EXPECT_EQ(SoundManager::playEx(1026, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, true),
              1);  // a second voice
    EXPECT_EQ(SoundManager::Channel(1).id, 1026);
    EXPECT_EQ(SoundManager::Channel(1).engine, 1);
    EXPECT_EQ(SoundManager::Channel(1).priority, 1);
    EXPECT_EQ(SoundManager::Channel(1).volume, k_EngineVolume);
    for (int i = 2; i < k_SoundChannels; ++i) {
        EXPECT_EQ(SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, true), i);
    }
    EXPECT_EQ(SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, true), -1);  // all engines
    EXPECT_EQ(SoundManager::SampleStart(27, false, 1), -1);
    EXPECT_EQ(SoundManager::SampleStart(27, false, 0), 0);  // more important than an engine

    SoundManager::stopAllSfx(0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // A voice played through playEx but not as an engine: free channel, the level it is given, priority 4.
    EXPECT_EQ(SoundManager::playEx(26, nullptr, true, 0.48f, 0, 0, 1.0f, nullptr, false), 0);
    EXPECT_EQ(SoundManager::Channel(0).engine, 0);
    EXPECT_EQ(SoundManager::Channel(0).priority, 4);
    EXPECT_EQ(SoundManager::Channel(0).volume, 61);  // 128 × 0.48 = 61.44
}

TEST_F(SoundTest, MutedEffectsAndIdsOutsideTheLibraryPlayNothing) {
    SoundManager::SetSfxVolume(0);
    EXPECT_EQ(SoundManager::SampleStart(25, false, 0, 0, 4), 1);
    EXPECT_EQ(SoundManager::SampleStartIfNotPlaying(25, false, 0, 0), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(SoundManager::isSoundPlaying(25, 0, 0));
    EXPECT_EQ(SoundManager::SampleStart(194, false, 0, 0, 4), 0);
    EXPECT_EQ(SoundManager::SampleStart(-1, false, 0, 0, 4), 0);
    EXPECT_EQ(SoundManager::SamplePlaying(194), -1);

    SoundManager::SetSfxVolume(100);
    EXPECT_EQ(SoundManager::SampleStartIfNotPlaying(25, false, 0, 0), 0);
    EXPECT_EQ(SoundManager::SampleStartIfNotPlaying(25, false, 0, 0), -1);  // it plays already
    EXPECT_TRUE(SoundManager::isSoundPlaying(25, 0, 0));
    EXPECT_FALSE(SoundManager::isSoundPlaying(27, 0, 0));
}

// --- Volumes ----------------------------------------------------------------------------------------------

// Master, then effects and engine: each setter re-applies its channels; the music factor follows the master.
TEST_F(SoundTest, MixerVolumesFollowMasterEffectsAndEngine) {
    const int effect = SoundManager::SampleStart(25, true, 0, 0, 4);
    const int engine = SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, true);
    ASSERT_EQ(effect, 0);
    ASSERT_EQ(engine, 1);
    const struct {
        float master, effects, engine;
        int effectVolume, engineVolume, musicVolume;
    } cases[] = {
        {100, 100, 100, 89, 76, 128},
        {50, 100, 50, 44, 19, 32},  // 128 × 0.5 × 0.3 = 19.2; music 128 × 0.5 × 0.5
        {80, 50, 100, 35, 61, 81},  // 35.84, 61.44, 81.92
        {0, 100, 100, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SoundManager::SetMasterVolume(c.master);
        SoundManager::SetSfxVolume(c.effects);
        SoundManager::SetEngineVolume(c.engine);
        EXPECT_EQ(Mix_Volume(effect, -1), c.effectVolume) << c.master;
        EXPECT_EQ(SoundManager::Channel(effect).volume, c.effectVolume) << c.master;
        EXPECT_EQ(Mix_Volume(engine, -1), c.engineVolume) << c.master;
        EXPECT_EQ(SoundManager::Channel(engine).volume, c.engineVolume) << c.master;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.musicVolume) << c.master;
    }

    SoundManager::SetMasterVolume(100);
    SoundManager::setVolumeSoundId(25, 0, 50);  // applied, not stored
    EXPECT_EQ(Mix_Volume(effect, -1), 64);
    EXPECT_EQ(SoundManager::Channel(effect).volume, 0);
    SoundManager::SampleSetVolume(25, 0, 0.25f, 0);  // applied and stored
    EXPECT_EQ(Mix_Volume(effect, -1), 32);
    EXPECT_EQ(SoundManager::Channel(effect).volume, 32);
    SoundManager::SampleSetVolume(26, 0, 0.25f, 0);  // not for engine channels
    EXPECT_EQ(Mix_Volume(engine, -1), 0);
}

// --- Music ------------------------------------------------------------------------------------------------

TEST_F(SoundTest, MusicPlaysAtMasterTimesMusicAndIsNeverReplaced) {
    EXPECT_EQ(SoundManager::SampleStart(1, false, 0, 0, 4), -1);  // not loaded
    SoundManager::LoadMusic(1);
    SoundManager::LoadMusic(3);
    std::vector<Frame> frames = MixAfter([] { EXPECT_EQ(SoundManager::SampleStart(1, true, 0, 0, 4), 0); });
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].left, k_LevelLeft);  // master 100 makes the music factor 1: volume 128
    EXPECT_EQ(frames[0].right, k_LevelRight);

    EXPECT_EQ(SoundManager::SampleStart(3, false, 0, 0, 4), -1);
    EXPECT_EQ(SoundManager::SamplePlaying(1), 1);
    EXPECT_EQ(SoundManager::SamplePlaying(19), 1);  // every music id asks about the music

    const struct {
        float music;
        int volume;
        int16_t left;
        int16_t right;
    } cases[] = {{50, 64, 6400, -3200}, {1, 128, 12800, -6400}, {2, 2, 200, -100}, {0.25f, 32, 3200, -1600}};
    for (const auto& c : cases) {
        frames = MixAfter([&] { SoundManager::SetMusicVolume(c.music); });
        EXPECT_EQ(Mix_VolumeMusic(-1), c.volume) << c.music;
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0].left, c.left) << c.music;
        EXPECT_EQ(frames[0].right, c.right) << c.music;
    }

    SoundManager::SampleStop(19);
    EXPECT_EQ(SoundManager::SamplePlaying(1), -1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

// --- Engine voices ----------------------------------------------------------------------------------------

// The ramp's frame i comes out as 76 × i on the left: at pitch 2 output frame j is sample frame 2j (mod 200);
// at 0.5 each frame twice, on from where the shifter stood.
TEST_F(SoundTest, EngineVoicesArePitchShiftedOnTheMixedOutput) {
    int channel = -1;
    std::vector<Frame> frames =
        MixAfter([&] { channel = SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 2.0f, nullptr, true); });
    ASSERT_EQ(channel, 0);
    EXPECT_EQ(SoundManager::Channel(0).volume, k_EngineVolume);
    EXPECT_EQ(SoundManager::Channel(0).pitch, 2.0f);
    ASSERT_GE(frames.size(), static_cast<size_t>(k_BufferFrames));
    for (int j = 0; j < k_BufferFrames; ++j) {
        const int source = (2 * j) % k_RampFrames;
        ASSERT_EQ(frames[static_cast<size_t>(j)].left, k_EngineVolume * source) << "frame " << j;
        ASSERT_EQ(frames[static_cast<size_t>(j)].right, -k_EngineVolume * source) << "frame " << j;
    }

    int from = 0;
    frames = MixAfter([&] {
        from = SoundManager::Shifter(26)->position / 4;
        SoundManager::setPitch(26, 0, 0.5f, 0);
    });
    EXPECT_EQ(SoundManager::Channel(0).pitch, 0.5f);
    EXPECT_EQ(SoundManager::Shifter(26)->ratioChanges, 2);
    ASSERT_GE(frames.size(), static_cast<size_t>(k_BufferFrames));
    for (int j = 0; j < k_BufferFrames; ++j) {
        const int source = (from + j / 2) % k_RampFrames;
        ASSERT_EQ(frames[static_cast<size_t>(j)].left, k_EngineVolume * source) << "frame " << j;
    }

    SoundManager::setPitch(27, 0, 3.0f, 0);  // no voice of 27: nothing changes
    EXPECT_EQ(SoundManager::Shifter(27)->ratioChanges, 0);
}

// A voice started without loop is a one-shot: the 200-frame ramp plays once, silence follows and the channel
// is free again; with loop it comes round (the test above).
TEST_F(SoundTest, AnEngineVoiceLoopsOnlyWhenAsked) {
    int channel = -1;
    const std::vector<Frame> frames =
        MixAfter([&] { channel = SoundManager::playEx(26, nullptr, false, k_EngineLevel, 0, 0, 1.0f, nullptr, true); });
    ASSERT_EQ(channel, 0);
    ASSERT_GE(frames.size(), static_cast<size_t>(k_BufferFrames));
    for (int j : {0, 1, k_RampFrames - 1}) EXPECT_EQ(frames[static_cast<size_t>(j)].left, k_EngineVolume * j) << j;
    for (int j : {k_RampFrames, k_RampFrames + 1, k_BufferFrames - 1})
        EXPECT_EQ(frames[static_cast<size_t>(j)].left, 0) << j;
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(SoundManager::SamplePlaying(26), -1);
}

// --- The device -------------------------------------------------------------------------------------------

TEST_F(SoundTest, AClosedDeviceRefusesEverything) {
    SoundManager::LoadSound(25);
    CloseManager();
    EXPECT_FALSE(SoundManager::IsDeviceOpen());
    EXPECT_FALSE(SoundManager::IsLoaded(25));  // the manager freed its sounds
    EXPECT_EQ(SoundManager::SampleStart(25, false, 0, 0, 4), -1);
    EXPECT_EQ(SoundManager::playEx(26, nullptr, true, k_EngineLevel, 0, 0, 1.0f, nullptr, true), -1);
    EXPECT_EQ(SoundManager::SamplePlaying(25), -1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);

    OpenManager();
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);  // opened once
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(Mix_AllocateChannels(-1), k_SoundChannels);
}

// --- The game's own library 4 -----------------------------------------------------------------------------

TEST(GeneratedSounds, EverySoundIdOfTheGameLoads) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dir = Z5_GAME_DIR;
    char* saved = _thePath;
    _thePath = dir.data();
    GamePackageMgr& packages = *CSingleton<GamePackageMgr>::GetInstance();
    packages.FreeAllData();
    const bool registered = packages.Init() == 0;
    CGamePackage* package = registered ? packages.GetPackage(0) : nullptr;
    const int library4 = package != nullptr ? package->GetMainTable()->GetLibSize(LIB_SOUNDS) : -1;
    if (library4 <= 0) {
        packages.FreeAllData();
        _thePath = saved;
        GTEST_SKIP() << "the generated package holds no sounds yet";
    }
    {
        SoundManager manager;
        for (int id = 0; id <= 193; ++id) {
            SoundManager::LoadSound(id);
            EXPECT_TRUE(SoundManager::IsLoaded(id)) << id;
        }
    }
    packages.FreeAllData();
    _thePath = saved;
}

}  // namespace
}  // namespace soundtest
