// Resampling of engine voices by whole frames, on the audio thread.
#include "audio/PitchShifter.h"

#include <SDL_mixer.h>

#include <cstring>

namespace {

// The sample's bytes that form whole frames; a trailing partial frame is left out.
int32_t WholeFrameBytes(const Mix_Chunk* chunk) {
    const auto length = static_cast<int64_t>(chunk->alen);
    return static_cast<int32_t>(length - length % k_ShifterFrameBytes);
}

}  // namespace

float ClampPitchRatio(float ratio) {
    if (!(ratio >= k_MinPitchRatio)) {  // also a ratio that is not a number
        return ratio > k_MaxPitchRatio ? k_MaxPitchRatio : k_MinPitchRatio;
    }
    return ratio > k_MaxPitchRatio ? k_MaxPitchRatio : ratio;
}

void shifter_init(pitch_shifter* shifter, Mix_Chunk* chunk) {
    *shifter = pitch_shifter{};
    shifter->chunk = chunk;
}

void shifter_set_ratio(pitch_shifter* shifter, float ratio, int rate) {
    const float clamped = ClampPitchRatio(ratio);
    const int32_t denominator = static_cast<int32_t>(static_cast<float>(rate) / clamped);
    shifter->denominator = denominator > 0 ? denominator : 1;
    shifter->wholeStep = rate / shifter->denominator;
    shifter->fractionStep = rate % shifter->denominator;
    shifter->fraction %= shifter->denominator;
    ++shifter->ratioChanges;
}

void shifter_mix_buffer(pitch_shifter* shifter, int* frames, int count) {
    if (shifter->chunk == nullptr || shifter->chunk->abuf == nullptr || shifter->denominator <= 0) {
        return;
    }
    const int32_t usable = WholeFrameBytes(shifter->chunk);
    if (usable <= 0) {
        return;
    }
    const uint8_t* sample = shifter->chunk->abuf;
    const int32_t wholeBytes = shifter->wholeStep * k_ShifterFrameBytes;
    int32_t position = shifter->position;
    int32_t fraction = shifter->fraction;
    for (int i = 0; i < count; ++i) {
        if (position >= usable) {
            position %= usable;  // a step longer than the sample wraps as often as it needs
        }
        std::memcpy(&frames[i], sample + position, k_ShifterFrameBytes);
        fraction += shifter->fractionStep;
        position += wholeBytes;
        if (fraction >= shifter->denominator) {
            fraction -= shifter->denominator;
            position += k_ShifterFrameBytes;
        }
    }
    shifter->position = position % usable;
    shifter->fraction = fraction;
}

void setPitchCallback(int, void* stream, int length, void* shifter) {
    shifter_mix_buffer(static_cast<pitch_shifter*>(shifter), static_cast<int*>(stream), length / k_ShifterFrameBytes);
}
