// The sound manager: every piece of music and every sound effect of the game, by sound id (ids/SoundIds.h), over
// the mixer. The sounds are the entries of library 4 of package 0, decoded from memory when first needed.
// Effects play on eight channels with priorities (a smaller number is more important); engine voices loop on a
// channel whose frames a pitch shifter replaces on the audio thread. Volumes are factors 0-1: a channel's mixer
// volume is 128 × master × its factor, truncated.
//
// One manager exists while the game runs; Game owns it, and its construction opens the audio device and its
// destruction closes it. The manager itself holds no data: the slots, channels and factors are class-wide, so
// every operation is static and callers reach it as SoundManager::X or through Game's pointer alike. With the
// device closed every operation does nothing and answers as for a refused sound.
//
// Volume arguments are fractions 0-1 or percentages: a value above 1 is divided by 100, so 50 and 0.5 are the
// same and exactly 1 is full volume. SetMasterVolume alone always takes a percentage.
#pragma once

#include <cstdint>

#include "audio/PitchShifter.h"

constexpr int k_SoundChannels = 8;
constexpr int k_EffectPriority = 4;  // what the menus, the scene and replays use
constexpr int k_EnginePriority = 1;  // an engine voice started as one
constexpr int k_MixerMaxVolume = 128;
constexpr float k_EffectsShare = 0.7f;     // of the effects setting
constexpr float k_EngineShare = 0.6f;      // of the engine setting
constexpr float k_OtherVoiceShare = 0.8f;  // a voice played through playEx but not as an engine

// What one mixer channel holds, as the manager last set it.
struct SoundChannel {
    int32_t id = 0;        // as given when started (an engine voice's second voice keeps 1000 + id); −1 stopped
    int32_t volume = 0;    // 0-128, the last value given to the mixer
    uint8_t engine = 0;    // 1 for a voice started as an engine
    float pitch = 0.0f;    // 1.0 for plain effects
    int32_t priority = 0;  // smaller = more important
};

// The four volume factors, 0-1, all 0 until first set.
struct SoundVolumes {
    float global = 0.0f;  // the master volume
    float engine = 0.0f;
    float effects = 0.0f;
    float music = 0.0f;
};

class SoundManager {
public:
    // Opens the device: 22050 Hz, signed 16-bit stereo, 1024-frame buffers, eight channels. When the mixer
    // cannot open, SDL's silent driver takes over; when even that fails, "Unable to open audio!" and exit 1.
    SoundManager();
    virtual ~SoundManager();  // frees every sound and closes the device
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // --- Playback ---------------------------------------------------------------------------------------------
    // A music id (0-19) plays the loaded track unless music plays already: 0, or −1 refused. An effect id
    // (20-193) is loaded when needed and plays once (or once more with loop: the flag is the repeat count) on a
    // free channel or on the first channel of a less important sound: its channel, 1 when effects are muted,
    // −1 when refused. Any other id: 0. The third and fourth arguments are not used.
    static int SampleStart(int id, bool loop, int, int, int priority);
    static int SampleStart(int id, bool loop, int priority);
    static int SampleStartIfNotPlaying(int id, bool loop, int, int);  // priority 4; −1 when it plays already
    // Music id: 1 when any music plays; effect id: 1 when a channel holding it plays; else −1.
    static int SamplePlaying(int id, int = 0, int = 0);
    static bool isSoundPlaying(int id, int, int);
    // Music id: stops the music; effect id: every channel holding it; −1: every channel.
    static void SampleStop(int id);
    static void stop(int id, int, int, int);
    // An engine voice: the sample (id − 1000 for a second voice) plays through its pitch shifter at
    // pitch × 22050 Hz, at mixer volume 128 × volume: the caller's volume is the voice's whole level, the master
    // and engine volumes included. It loops forever when loop is set and plays once otherwise (the engine model's
    // start-up, clutch and turbo-release one-shots). Position, the ints and the function are not used. The
    // channel, or −1.
    static int playEx(int id, const float* position, bool loop, float volume, int, int, float pitch, void (*)(),
                      bool engine);
    static int playEx2(int id, float pitch, bool engine, float volume, bool loop = true);
    // The engine voice on channel voice, while it still holds id, plays at mixer volume 128 × v (stored); v is
    // its whole level as for playEx. Nothing for another channel's sound.
    static void setEngineVoiceVolume(int id, int voice, float v);
    // Every channel holding id whose pitch differs gets the new pitch, under the audio lock.
    static void setPitch(int id, int, float pitch, int);
    // Mixer volume 128 × master × v on every channel holding id, not stored.
    static void setVolumeSoundId(int id, int, float v);
    // The same for the non-engine, unpaused channels holding id, stored.
    static void SampleSetVolume(int id, int, float v, int);
    static void setVolume(int id, int, float v, int);
    static void stopAllSfx(int);
    static void stopAllMusic();
    static void stopAllMusics(int);
    static void stopAllSounds();
    static void SamplePause(int id);
    static void SampleResume(int id);
    static void CloseAudio();

    // --- Volumes ----------------------------------------------------------------------------------------------
    static void SetMasterVolume(float percent);  // master = percent / 100, and the music factor the same
    static void SetMusicVolume(float v);         // music = v, applied to the music
    static void SetSfxVolume(float v);           // effects = 0.7 v, applied to every non-engine channel
    static void SetEngineVolume(float v);        // engine = 0.6 v, applied to every engine channel

    // --- Loading ----------------------------------------------------------------------------------------------
    // 1 when the id was loaded already, else 0 after the attempt (IsLoaded tells how it went).
    static int LoadSound(int id);
    static int LoadMusic(int id);
    static void LoadSFX();  // every effect 20-193
    static void MarkSoundForLoading(int id, bool, bool, int);
    // Loads every marked sound and frees every loaded one that is not marked; the marks are consumed.
    static void loadNeededSounds();
    static void releaseBuffers(bool);  // frees everything
    // The table of library 4: 0, or −1 after the line that names what is wrong with it.
    static int CheckLibrary();

    // --- Kept for their callers; they do nothing --------------------------------------------------------------
    static int init(int v) { return v; }
    static int initialize(int v) { return v; }
    static void update(float) {}
    static void SetSoundStatus(bool) {}
    static int SampleFrequencySet(int v, int = 0) { return v; }
    static int SetSndUsed(int v, bool = false) { return v; }
    static int MarkCacheSoundData(int v, bool = false) { return v; }
    static void setSourcePos(int, int, const float*, int) {}
    static void setSourceVelocity(int, int, float*, int) {}
    static void updatePosition() {}
    static int playInPosition(int, const float*, bool, float, int, int) { return -1; }

    // --- State, for the race code and the tests ----------------------------------------------------------------
    static bool IsDeviceOpen();
    static bool IsLoaded(int id);
    static bool IsMarked(int id);
    static const SoundChannel& Channel(int channel);
    static const SoundVolumes& Volumes();
    // The shifter of effect sample id (null outside 20-194). Read it under the audio lock while a voice plays.
    static const pitch_shifter* Shifter(int id);
    // 128 × master × factor, truncated: the mixer volume of that factor now.
    static int MixerVolume(float factor);
};

void musicDone();  // the music's end hook; nothing happens
