// The pitch shifter of an engine voice: a channel effect that replaces the mixer's frames of a channel with frames
// of the voice's sample read at a ratio of the output rate. No interpolation: at ratio 2 it plays every second
// frame, at 0.5 each frame twice. It runs on the mixer's audio thread, so it is a plain integer loop that never
// allocates; whoever changes a shifter that a playing channel reads holds the audio lock.
#pragma once

#include <cstdint>

struct Mix_Chunk;

constexpr int k_ShifterRate = 22050;    // Hz, the mixer's rate
constexpr int k_ShifterFrameBytes = 4;  // one 16-bit stereo frame
// Ratios outside this range are clamped: far beyond what an engine needs, and the denominator stays ≥ 1.
constexpr float k_MinPitchRatio = 1.0f / 16.0f;
constexpr float k_MaxPitchRatio = 16.0f;

struct pitch_shifter {
    int32_t fractionStep = 0;    // rate mod denominator
    int32_t denominator = 0;     // rate / ratio, truncated
    int32_t fraction = 0;        // running remainder, 0 ≤ fraction < denominator
    int32_t wholeStep = 0;       // whole frames advanced per output frame
    Mix_Chunk* chunk = nullptr;  // borrowed: the sample read from
    int32_t position = 0;        // byte offset of the next frame in the sample, a multiple of 4
    int32_t ratioChanges = 0;    // count of shifter_set_ratio calls
};

// Zeroes the shifter and points it at chunk (null: the shifter leaves buffers alone).
void shifter_init(pitch_shifter* shifter, Mix_Chunk* chunk);
// Reads the sample at ratio × rate frames a second from now on. The running remainder is kept, reduced modulo
// the new denominator, so a change of pitch does not jump. A ratio outside the sane range (or not a number) is
// clamped first.
void shifter_set_ratio(pitch_shifter* shifter, float ratio, int rate);
// Overwrites count frames with frames of the sample, wrapping at its last whole frame; bytes after that (a
// sample whose length is not a multiple of 4) are never read. With no chunk or no whole frame nothing changes.
void shifter_mix_buffer(pitch_shifter* shifter, int* frames, int count);
// The channel effect: length bytes of stream are length / 4 frames of the shifter passed as data.
void setPitchCallback(int channel, void* stream, int length, void* shifter);

// The ratio shifter_set_ratio uses for a requested one.
float ClampPitchRatio(float ratio);
