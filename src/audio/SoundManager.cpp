// The sound manager over the mixer: the device, the slots of library 4, the channels and their priorities,
// engine voices and the volumes.
#include "audio/SoundManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "ids/SoundIds.h"
#include "io/DataFault.h"
#include "io/FileHeader.h"
#include "io/FileReader.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "platform/Pdl.h"
#include "platform/Platform.h"

namespace {

constexpr int k_MixerFrequency = 22050;
constexpr int k_MixerStereo = 2;
constexpr int k_MixerBufferFrames = 1024;
constexpr int k_MainPackage = 0;
constexpr int k_ExitNoAudio = 1;
constexpr int k_PlayForever = -1;  // the mixer's repeat count of a looping voice
constexpr int k_PlayOnce = 0;      // and of a one-shot (start-up, clutch, turbo release)
constexpr int k_NoTimeLimit = -1;
constexpr float k_PercentAbove = 1.0f;  // a volume above this is a percentage
constexpr float k_Percent = 100.0f;
constexpr int k_HeaderCountBytes = 2;
constexpr int k_HeaderOffsetBytes = 4;

struct MusicSlot {
    Mix_Music* music = nullptr;
    uint8_t loaded = 0;
    uint8_t needed = 0;
    std::unique_ptr<uint8_t[]> data;  // the entry's bytes: the track streams from them while it is loaded
    SDL_RWops* source = nullptr;      // memory stream over data
};

struct EffectSlot {
    Mix_Chunk* chunk = nullptr;
    uint8_t loaded = 0;
    uint8_t needed = 0;
    pitch_shifter shifter;  // read by the audio thread while an engine voice of this sample plays
};

// Everything the manager keeps, class-wide; one instance for the program's life.
struct SoundState {
    std::array<MusicSlot, k_MusicCount> music{};
    std::array<EffectSlot, k_EffectSlotCount> effects{};
    std::array<SoundChannel, k_SoundChannels> channels{};
    SoundVolumes volumes;
    bool deviceOpen = false;
    bool oggDecoder = false;  // the mixer decodes music; without it music stays silent and is not damaged
};

SoundState& State() {
    static SoundState state;
    return state;
}

// Holds the audio lock for a scope: the audio thread mixes only outside it.
class AudioLock {
public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

float Fraction(float v) { return v > k_PercentAbove ? v / k_Percent : v; }

EffectSlot* EffectSlotOf(int id) {
    if (id < k_FirstEffectSound || id >= k_FirstEffectSound + k_EffectSlotCount) {
        return nullptr;
    }
    return &State().effects[static_cast<size_t>(id - k_FirstEffectSound)];
}

// The sample an engine voice id plays: a second voice is started as 1000 + the sample.
int SampleOfVoice(int id) { return id > k_SecondVoiceOffset ? id - k_SecondVoiceOffset : id; }

// --- Reading library 4 -------------------------------------------------------------------------------------------

struct SoundEntry {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// The library's size in the package: up to the next library, or to the end of the file for the last one.
int64_t LibrarySize(CGamePackage& package, int library) {
    const CPackage* table = package.GetMainTable();
    if (table == nullptr) {
        return 0;
    }
    const int size = table->GetLibSize(library);
    if (size >= 0) {
        return size;
    }
    const int start = table->GetLibOffset(library);
    return table->GetFile() != nullptr && start >= 0 ? table->GetFile()->fileSize() - start : 0;
}

// Entry id of the table just read: its bounds are checked against the table's end and the library's size
// before a byte is allocated, so a damaged table can neither reach into the next library nor ask for more
// memory than the library holds.
bool ReadEntry(LZMAFile& file, const FileHeader& header, int64_t librarySize, int id, SoundEntry& out) {
    if (id < 0 || id + 1 > header.lastIndex) {
        return false;  // beyond the table: nothing to read
    }
    const int64_t tableEnd = k_HeaderCountBytes + int64_t{k_HeaderOffsetBytes} * (header.lastIndex + 1);
    const int64_t start = header.offsets[static_cast<size_t>(id)];
    const int64_t end = header.offsets[static_cast<size_t>(id) + 1];
    if (start < tableEnd || end <= start || end > librarySize) {
        datafault::ReportPackageLibrary(
            k_MainPackage, LIB_SOUNDS, "sound %d: entry [%lld, %lld) outside the %lld bytes", id,
            static_cast<long long>(start), static_cast<long long>(end), static_cast<long long>(librarySize));
        return false;
    }
    out.size = static_cast<uint32_t>(end - start);
    out.bytes.reset(new (std::nothrow) uint8_t[out.size]);
    if (!out.bytes) {
        return false;
    }
    file.skip(static_cast<int>(start - tableEnd));
    if (file.read(out.bytes.get(), out.size) != out.size) {
        datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "sound %d is cut short", id);
        return false;
    }
    return true;
}

// The library's table as the start-up checks it: the full count of offsets, each entry inside the library.
bool SoundTableFits(LZMAFile& file, int64_t librarySize) {
    FileHeader header;
    if (header.LoadHeader(&file, 0) != 0 || header.lastIndex + 1 != k_SoundLibraryOffsets) {
        datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "bad table of sounds");
        return false;
    }
    const int64_t tableEnd = k_HeaderCountBytes + int64_t{k_HeaderOffsetBytes} * k_SoundLibraryOffsets;
    for (int id = 0; id < k_SoundLibraryOffsets; ++id) {
        const int64_t at = header.offsets[static_cast<size_t>(id)];
        if (at < tableEnd || at > librarySize) {
            datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "sound %d starts outside the library", id);
            return false;
        }
    }
    return true;
}

bool ReadSoundEntry(int id, SoundEntry& out) {
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(k_MainPackage);
    if (package == nullptr) {
        return false;
    }
    LZMAFile* file = package->GetLZMAFile(LIB_SOUNDS);
    bool read = false;
    if (file != nullptr) {
        FileHeader header;
        if (header.LoadHeader(file, 0) != 0) {
            datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "bad table of sounds");
        } else {
            read = ReadEntry(*file, header, LibrarySize(*package, LIB_SOUNDS), id, out);
        }
    }
    package->CloseLZMA(LIB_SOUNDS);
    return read;
}

// --- Slots -------------------------------------------------------------------------------------------------------

void LoadMusicSlot(int id) {
    MusicSlot& slot = State().music[static_cast<size_t>(id)];
    SoundEntry entry;
    if (ReadSoundEntry(id, entry)) {
        slot.source = SDL_RWFromMem(entry.bytes.get(), static_cast<int>(entry.size));
        slot.music = slot.source != nullptr ? Mix_LoadMUS_RW(slot.source) : nullptr;
    }
    if (slot.music == nullptr && entry.bytes && State().oggDecoder) {
        datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "music %d does not decode", id);
    }
    if (slot.music != nullptr) {
        slot.data = std::move(entry.bytes);
    } else if (slot.source != nullptr) {
        SDL_FreeRW(slot.source);
        slot.source = nullptr;
    }
    slot.loaded = slot.music != nullptr ? 1 : 0;
    slot.needed = 0;
}

void LoadEffectSlot(int id) {
    EffectSlot& slot = *EffectSlotOf(id);
    SoundEntry entry;
    if (State().deviceOpen && ReadSoundEntry(id, entry)) {
        SDL_RWops* source = SDL_RWFromMem(entry.bytes.get(), static_cast<int>(entry.size));
        slot.chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;  // the loader closes the stream
        if (slot.chunk == nullptr) {
            datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "sound %d does not decode", id);
        }
    }
    slot.loaded = slot.chunk != nullptr ? 1 : 0;
    slot.needed = 0;
}

void MarkStopped(SoundChannel& channel) {
    channel.id = -1;
    channel.engine = 0;
    channel.pitch = 1.0f;
    channel.volume = SoundManager::MixerVolume(State().volumes.effects);
}

void HaltChannel(int channel) {
    if (State().deviceOpen) {
        Mix_HaltChannel(channel);
    }
    MarkStopped(State().channels[static_cast<size_t>(channel)]);
}

void FreeMusicSlot(MusicSlot& slot) {
    if (slot.music != nullptr) {
        Mix_FreeMusic(slot.music);  // halts it first when it plays
    }
    if (slot.source != nullptr) {
        SDL_FreeRW(slot.source);
    }
    slot.music = nullptr;
    slot.source = nullptr;
    slot.data.reset();
    slot.loaded = 0;
}

// A sample is freed only once no channel plays it and no channel effect can reach its shifter.
void FreeEffectSlot(EffectSlot& slot) {
    if (slot.chunk != nullptr) {
        if (State().deviceOpen) {
            for (int channel = 0; channel < k_SoundChannels; ++channel) {
                if (Mix_GetChunk(channel) == slot.chunk) {
                    HaltChannel(channel);
                    Mix_UnregisterAllEffects(channel);
                }
            }
        }
        {
            AudioLock lock;
            slot.shifter.chunk = nullptr;
        }
        Mix_FreeChunk(slot.chunk);
    }
    slot.chunk = nullptr;
    slot.loaded = 0;
}

// --- Channels ----------------------------------------------------------------------------------------------------

int FirstFreeChannel() {
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        if (!Mix_Playing(channel)) {
            return channel;
        }
    }
    return -1;
}

// The first channel whose sound matters less than priority (a greater number).
int FirstLessImportantChannel(int priority) {
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        if (State().channels[static_cast<size_t>(channel)].priority > priority) {
            return channel;
        }
    }
    return -1;
}

int FirstNonEngineChannel() {
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        if (!State().channels[static_cast<size_t>(channel)].engine) {
            return channel;
        }
    }
    return -1;
}

// Stops every channel holding id (−1: every channel).
void StopEffects(int id) {
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        if (id == -1 || State().channels[static_cast<size_t>(channel)].id == id) {
            HaltChannel(channel);
        }
    }
}

void StopMusic() {
    if (!State().deviceOpen) {
        return;
    }
    Mix_VolumeMusic(0);
    Mix_HaltMusic();
}

int PlayMusic(int id, bool loop) {
    const MusicSlot& slot = State().music[static_cast<size_t>(id)];
    if (!slot.loaded || Mix_PlayingMusic()) {
        return -1;  // a new track never replaces the one that plays
    }
    Mix_VolumeMusic(SoundManager::MixerVolume(State().volumes.music));
    return Mix_PlayMusic(slot.music, loop ? 1 : 0) == 0 ? 0 : -1;
}

int PlayEffect(int id, bool loop, int priority) {
    EffectSlot& slot = *EffectSlotOf(id);
    if (!slot.loaded) {
        LoadEffectSlot(id);
    }
    if (State().volumes.effects <= 0.0f) {
        return 1;  // muted: reported as played
    }
    int channel = FirstFreeChannel();
    if (channel < 0) {
        channel = FirstLessImportantChannel(priority);
        if (channel < 0) {
            return -1;
        }
        HaltChannel(channel);
    }
    const int volume = SoundManager::MixerVolume(State().volumes.effects);
    Mix_Volume(channel, volume);
    Mix_UnregisterAllEffects(channel);  // a plain effect plays its own frames
    const int played = Mix_PlayChannelTimed(channel, slot.chunk, loop ? 1 : 0, k_NoTimeLimit);
    if (played < 0) {
        return -1;
    }
    State().channels[static_cast<size_t>(played)] = SoundChannel{id, volume, 0, 1.0f, priority};
    return played;
}

// A voice's whole level 0-1 (or a percentage) as a mixer volume: negative levels are silence, since the mixer
// reads a negative volume as a question and would leave the voice as loud as it was.
int VoiceMixerVolume(float v) {
    const float volume = static_cast<float>(k_MixerMaxVolume) * Fraction(v);
    if (!(volume > 0.0f)) {
        return 0;
    }
    return volume >= static_cast<float>(k_MixerMaxVolume) ? k_MixerMaxVolume : static_cast<int>(volume);
}

// Applies a volume to every channel that pick accepts, storing it when asked to.
template <typename Pick>
void ApplyChannelVolume(int volume, bool store, Pick&& pick) {
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        SoundChannel& record = State().channels[static_cast<size_t>(channel)];
        if (!pick(channel, record)) {
            continue;
        }
        if (State().deviceOpen) {
            Mix_Volume(channel, volume);
        }
        if (store) {
            record.volume = volume;
        }
    }
}

}  // namespace

// --- Life --------------------------------------------------------------------------------------------------------

namespace {

bool OpenMixer() { return Mix_OpenAudio(k_MixerFrequency, AUDIO_S16LSB, k_MixerStereo, k_MixerBufferFrames) == 0; }

}  // namespace

SoundManager::SoundManager() {
    State().oggDecoder = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    if (!State().oggDecoder) {
        debug_out("Mixer without Ogg Vorbis: %s\n", Mix_GetError());  // music then stays silent, not damaged
    }
    if (!OpenMixer() && !(platform::FallBackToSilentAudio() && OpenMixer())) {
        std::printf("Unable to open audio!\n");
        std::exit(k_ExitNoAudio);
    }
    Mix_AllocateChannels(k_SoundChannels);
    State().deviceOpen = true;
    PDL_NotifyMusicPlaying(1);
}

// The decoders stay loaded for the next manager: this mixer's Mix_Quit leaves a freed sound-font path behind
// that the next Mix_OpenAudio reads, and the intro replaces the manager.
SoundManager::~SoundManager() {
    releaseBuffers(true);
    CloseAudio();
}

void SoundManager::CloseAudio() {
    if (!State().deviceOpen) {
        return;
    }
    Mix_CloseAudio();
    State().deviceOpen = false;
    for (SoundChannel& channel : State().channels) {
        MarkStopped(channel);
    }
}

// --- Playback ----------------------------------------------------------------------------------------------------

int SoundManager::SampleStart(int id, bool loop, int, int, int priority) {
    if (id < 0 || id > k_LastSound) {
        return 0;
    }
    if (!State().deviceOpen) {
        return -1;
    }
    return IsMusicSound(id) ? PlayMusic(id, loop) : PlayEffect(id, loop, priority);
}

int SoundManager::SampleStart(int id, bool loop, int priority) { return SampleStart(id, loop, 0, 0, priority); }

int SoundManager::SampleStartIfNotPlaying(int id, bool loop, int, int) {
    if (SamplePlaying(id) == 1) {
        return -1;
    }
    return SampleStart(id, loop, 0, 0, k_EffectPriority);
}

int SoundManager::SamplePlaying(int id, int, int) {
    if (!State().deviceOpen || id < 0) {
        return -1;
    }
    if (IsMusicSound(id)) {
        return Mix_PlayingMusic() ? 1 : -1;
    }
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        if (State().channels[static_cast<size_t>(channel)].id == id && Mix_Playing(channel)) {
            return 1;
        }
    }
    return -1;
}

bool SoundManager::isSoundPlaying(int id, int, int) { return SamplePlaying(id) == 1; }

void SoundManager::SampleStop(int id) {
    if (IsMusicSound(id)) {
        StopMusic();
    } else {
        StopEffects(id);
    }
}

void SoundManager::stop(int id, int, int, int) { SampleStop(id); }

int SoundManager::playEx(int id, const float*, bool loop, float volume, int, int, float pitch, void (*)(),
                         bool engine) {
    return playEx2(id, pitch, engine, volume, loop);
}

int SoundManager::playEx2(int id, float pitch, bool engine, float volume, bool loop) {
    const int sample = SampleOfVoice(id);
    EffectSlot* slot = IsEffectSound(sample) ? EffectSlotOf(sample) : nullptr;
    if (slot == nullptr || !State().deviceOpen) {
        return -1;
    }
    if (!slot->loaded) {
        LoadEffectSlot(sample);
    }
    if (slot->chunk == nullptr) {
        return -1;
    }
    int channel = FirstFreeChannel();
    if (channel < 0) {
        if (!engine) {
            return -1;
        }
        channel = FirstNonEngineChannel();  // the mixer replaces what plays on it
        if (channel < 0) {
            return -1;
        }
    }
    const int mixerVolume = VoiceMixerVolume(volume);
    int played = -1;
    {
        // The voice's first buffer already goes through the shifter: reset, play and hook it in one lock.
        AudioLock lock;
        shifter_init(&slot->shifter, slot->chunk);
        shifter_set_ratio(&slot->shifter, pitch, k_ShifterRate);
        Mix_Volume(channel, mixerVolume);
        Mix_UnregisterAllEffects(channel);
        played = Mix_PlayChannelTimed(channel, slot->chunk, loop ? k_PlayForever : k_PlayOnce, k_NoTimeLimit);
        if (played >= 0 && !Mix_RegisterEffect(played, setPitchCallback, nullptr, &slot->shifter)) {
            std::printf("Mix_RegisterDataReplacementEffect: %s\n", Mix_GetError());
        }
    }
    if (played < 0) {
        return -1;
    }
    const int priority = engine ? k_EnginePriority : k_EffectPriority;
    State().channels[static_cast<size_t>(played)] =
        SoundChannel{id, mixerVolume, static_cast<uint8_t>(engine ? 1 : 0), pitch, priority};
    return played;
}

void SoundManager::setEngineVoiceVolume(int id, int voice, float v) {
    if (voice < 0 || voice >= k_SoundChannels) {
        return;
    }
    SoundChannel& channel = State().channels[static_cast<size_t>(voice)];
    if (channel.id != id || !channel.engine) {
        return;
    }
    channel.volume = VoiceMixerVolume(v);
    if (State().deviceOpen) {
        Mix_Volume(voice, channel.volume);
    }
}

void SoundManager::setPitch(int id, int, float pitch, int) {
    EffectSlot* slot = EffectSlotOf(SampleOfVoice(id));
    for (SoundChannel& channel : State().channels) {
        if (channel.id != id || channel.pitch == pitch) {
            continue;
        }
        AudioLock lock;
        channel.pitch = pitch;
        if (slot != nullptr) {
            shifter_set_ratio(&slot->shifter, pitch, k_ShifterRate);
        }
    }
}

void SoundManager::setVolumeSoundId(int id, int, float v) {
    ApplyChannelVolume(MixerVolume(Fraction(v)), false, [id](int, const SoundChannel& c) { return c.id == id; });
}

void SoundManager::SampleSetVolume(int id, int, float v, int) {
    const bool open = State().deviceOpen;
    ApplyChannelVolume(MixerVolume(Fraction(v)), true, [id, open](int channel, const SoundChannel& c) {
        return c.id == id && !c.engine && !(open && Mix_Paused(channel));
    });
}

void SoundManager::setVolume(int id, int, float v, int) { SampleSetVolume(id, 0, v, 0); }

void SoundManager::stopAllSfx(int) { StopEffects(-1); }
void SoundManager::stopAllMusic() { StopMusic(); }
void SoundManager::stopAllMusics(int) { StopMusic(); }

void SoundManager::stopAllSounds() {
    StopMusic();
    StopEffects(-1);
}

void SoundManager::SamplePause(int id) {
    for (int channel = 0; channel < k_SoundChannels && State().deviceOpen; ++channel) {
        if (State().channels[static_cast<size_t>(channel)].id == id) {
            Mix_Pause(channel);
        }
    }
}

void SoundManager::SampleResume(int id) {
    for (int channel = 0; channel < k_SoundChannels && State().deviceOpen; ++channel) {
        if (State().channels[static_cast<size_t>(channel)].id == id) {
            Mix_Resume(channel);
        }
    }
}

// --- Volumes -----------------------------------------------------------------------------------------------------

int SoundManager::MixerVolume(float factor) {
    const float volume = static_cast<float>(k_MixerMaxVolume) * State().volumes.global * factor;
    if (!(volume > 0.0f)) {
        return 0;
    }
    return volume >= static_cast<float>(k_MixerMaxVolume) ? k_MixerMaxVolume : static_cast<int>(volume);
}

void SoundManager::SetMasterVolume(float percent) {
    State().volumes.global = percent / k_Percent;
    SetMusicVolume(percent / k_Percent);
}

void SoundManager::SetMusicVolume(float v) {
    State().volumes.music = Fraction(v);
    if (State().deviceOpen) {
        Mix_VolumeMusic(MixerVolume(State().volumes.music));
    }
}

void SoundManager::SetSfxVolume(float v) {
    State().volumes.effects = k_EffectsShare * Fraction(v);
    ApplyChannelVolume(MixerVolume(State().volumes.effects), true,
                       [](int, const SoundChannel& c) { return c.engine == 0; });
}

void SoundManager::SetEngineVolume(float v) {
    State().volumes.engine = k_EngineShare * Fraction(v);
    ApplyChannelVolume(MixerVolume(State().volumes.engine), true,
                       [](int, const SoundChannel& c) { return c.engine != 0; });
}

// --- Loading -----------------------------------------------------------------------------------------------------

int SoundManager::LoadSound(int id) {
    if (IsMusicSound(id)) {
        if (State().music[static_cast<size_t>(id)].loaded) {
            return 1;
        }
        LoadMusicSlot(id);
        return 0;
    }
    if (!IsEffectSound(id)) {
        return 0;  // 194 has a slot but no sound
    }
    if (EffectSlotOf(id)->loaded) {
        return 1;
    }
    LoadEffectSlot(id);
    return 0;
}

// The sounds load menu by menu, long after the start; their table is checked at the start so that a damaged
// library stops it rather than leaving the game silent.
int SoundManager::CheckLibrary() {
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(k_MainPackage);
    LZMAFile* file = package != nullptr ? package->GetLZMAFile(LIB_SOUNDS) : nullptr;
    if (file == nullptr) {
        datafault::ReportPackageLibrary(k_MainPackage, LIB_SOUNDS, "the library cannot be read");
        return -1;
    }
    const bool fits = SoundTableFits(*file, LibrarySize(*package, LIB_SOUNDS));
    package->CloseLZMA(LIB_SOUNDS);
    return fits ? 0 : -1;
}

int SoundManager::LoadMusic(int id) { return IsMusicSound(id) ? LoadSound(id) : 0; }

void SoundManager::LoadSFX() {
    for (int id = k_FirstEffectSound; id <= k_LastSound; ++id) {
        LoadSound(id);
    }
}

void SoundManager::MarkSoundForLoading(int id, bool, bool, int) {
    if (IsMusicSound(id)) {
        State().music[static_cast<size_t>(id)].needed = 1;
    } else if (EffectSlot* slot = EffectSlotOf(id)) {
        slot->needed = 1;
    }
}

void SoundManager::loadNeededSounds() {
    for (int id = 0; id < k_MusicCount; ++id) {
        MusicSlot& slot = State().music[static_cast<size_t>(id)];
        if (slot.needed) {
            LoadSound(id);
            slot.needed = 0;
        } else if (slot.loaded) {
            FreeMusicSlot(slot);
        }
    }
    for (int id = k_FirstEffectSound; id < k_FirstEffectSound + k_EffectSlotCount; ++id) {
        EffectSlot& slot = *EffectSlotOf(id);
        if (slot.needed) {
            LoadSound(id);
            slot.needed = 0;
        } else if (slot.loaded) {
            FreeEffectSlot(slot);
        }
    }
}

void SoundManager::releaseBuffers(bool) {
    for (MusicSlot& slot : State().music) {
        FreeMusicSlot(slot);
        slot.needed = 0;
    }
    for (int channel = 0; channel < k_SoundChannels; ++channel) {
        HaltChannel(channel);
    }
    for (EffectSlot& slot : State().effects) {
        FreeEffectSlot(slot);
        slot.needed = 0;
    }
}

// --- State -------------------------------------------------------------------------------------------------------

bool SoundManager::IsDeviceOpen() { return State().deviceOpen; }

bool SoundManager::IsLoaded(int id) {
    if (IsMusicSound(id)) {
        return State().music[static_cast<size_t>(id)].loaded != 0;
    }
    const EffectSlot* slot = EffectSlotOf(id);
    return slot != nullptr && slot->loaded != 0;
}

bool SoundManager::IsMarked(int id) {
    if (IsMusicSound(id)) {
        return State().music[static_cast<size_t>(id)].needed != 0;
    }
    const EffectSlot* slot = EffectSlotOf(id);
    return slot != nullptr && slot->needed != 0;
}

const SoundChannel& SoundManager::Channel(int channel) {
    return State().channels[static_cast<size_t>(channel < 0 || channel >= k_SoundChannels ? 0 : channel)];
}

const SoundVolumes& SoundManager::Volumes() { return State().volumes; }

const pitch_shifter* SoundManager::Shifter(int id) {
    const EffectSlot* slot = EffectSlotOf(id);
    return slot != nullptr ? &slot->shifter : nullptr;
}

void musicDone() {}
