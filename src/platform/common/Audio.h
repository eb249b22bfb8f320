// Starting SDL's audio so that a machine without a sound device runs on silently.
#pragma once

namespace platform {

constexpr int k_MixerFrequency = 22050;  // the mixer format the movie player opens when nobody else has
constexpr int k_MixerChannels = 2;
constexpr int k_MixerChunkSamples = 1024;

// Starts the audio subsystem; with probeDevice, a short open of the device checks that it really plays. When
// either fails, SDL's silent dummy driver takes over and one line goes to standard error. False only when even
// the dummy driver cannot start.
bool StartAudio(bool probeDevice);

// Makes SDL pick its silent dummy driver for the audio started after this call.
void UseSilentAudioDriver();

}  // namespace platform
