// Audio start-up and the fall-back to silence.
#include "platform/common/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"

namespace platform {

namespace {

constexpr const char* k_SilentDriver = "dummy";

void FillSilence(void* /*user*/, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

// Opens the device for a moment in the mixer's own format: a driver can start and still have no device.
bool ProbeDevice() {
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = k_MixerFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = k_MixerChannels;
    wanted.samples = k_MixerChunkSamples;
    wanted.callback = FillSilence;
    if (SDL_OpenAudio(&wanted, nullptr) < 0) return false;
    SDL_CloseAudio();
    return true;
}

bool RestartSilent() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    UseSilentAudioDriver();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

void UseSilentAudioDriver() { setenv("SDL_AUDIODRIVER", k_SilentDriver, 1); }

bool StartAudio(bool probeDevice) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && (!probeDevice || ProbeDevice())) return true;
    std::fprintf(stderr, "No sound device; running silent\n");
    return RestartSilent();
}

bool FallBackToSilentAudio() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    while (Mix_QuerySpec(&frequency, &format, &channels) != 0) Mix_CloseAudio();
    SDL_CloseAudio();
    std::fprintf(stderr, "No sound device; running silent\n");
    return RestartSilent();
}

}  // namespace platform
