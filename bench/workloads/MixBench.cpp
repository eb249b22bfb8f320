// One audio buffer mixed as the audio thread mixes it, for timing.
#include "workloads/MixBench.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "audio/PitchShifter.h"
#include "audio/SoundManager.h"

namespace {

constexpr int k_BufferBytes = MixBench::k_Frames * k_ShifterFrameBytes;
constexpr int k_SampleFrames = 22050;     // one second, plus a little more for each voice
constexpr int k_SampleFramesStep = 1009;  // so that no two voices wrap on the same buffer
constexpr int k_TriangleHalfPeriod = 50;  // frames; an audible tone, not silence the mixer could skip
constexpr int k_TriangleStep = 300;       // per frame: peaks at 15000
constexpr int k_PlainVolume = 89;         // full master and effects
constexpr int k_EngineVolume = 76;        // full master and engine
constexpr float k_ShiftRatios[MixBench::k_ShiftedVoices] = {1.37f, 0.83f};

struct Voice {
    std::vector<uint8_t> data;
    Mix_Chunk chunk{};
    pitch_shifter shifter;
    uint32_t position = 0;  // bytes: where a plain voice goes on in its sample
    int volume = 0;
    bool shifted = false;
};

std::vector<uint8_t> TriangleSample(int frames) {
    std::vector<uint8_t> bytes(static_cast<size_t>(frames) * k_ShifterFrameBytes);
    for (int i = 0; i < frames; ++i) {
        const int phase = i % (2 * k_TriangleHalfPeriod);
        const int rise = phase < k_TriangleHalfPeriod ? phase : 2 * k_TriangleHalfPeriod - phase;
        const auto value = static_cast<int16_t>((rise - k_TriangleHalfPeriod / 2) * k_TriangleStep);
        std::memcpy(&bytes[static_cast<size_t>(i) * k_ShifterFrameBytes], &value, sizeof(value));
        std::memcpy(&bytes[static_cast<size_t>(i) * k_ShifterFrameBytes + sizeof(value)], &value, sizeof(value));
    }
    return bytes;
}

}  // namespace

struct MixBenchState {
    std::array<Voice, k_SoundChannels> voices;
    std::array<uint8_t, k_BufferBytes> out{};
    std::array<uint8_t, k_BufferBytes> scratch{};  // the copy a channel effect works on
};

MixBench::MixBench() : m_state(std::make_unique<MixBenchState>()) {
    for (int v = 0; v < k_SoundChannels; ++v) {
        Voice& voice = m_state->voices[static_cast<size_t>(v)];
        voice.data = TriangleSample(k_SampleFrames + v * k_SampleFramesStep);
        voice.chunk.allocated = 0;
        voice.chunk.abuf = voice.data.data();
        voice.chunk.alen = static_cast<Uint32>(voice.data.size());
        voice.chunk.volume = MIX_MAX_VOLUME;
        voice.shifted = v < k_ShiftedVoices;
        voice.volume = voice.shifted ? k_EngineVolume : k_PlainVolume;
        if (voice.shifted) {
            shifter_init(&voice.shifter, &voice.chunk);
            shifter_set_ratio(&voice.shifter, k_ShiftRatios[v], k_ShifterRate);
        }
    }
}

MixBench::~MixBench() = default;

uint32_t MixBench::MixOneBuffer() {
    MixBenchState& s = *m_state;
    s.out.fill(0);
    for (Voice& voice : s.voices) {
        // A looping channel mixes up to the end of its sample, then on from the start, as many times as needed.
        int done = 0;
        while (done < k_BufferBytes) {
            const uint32_t left = voice.chunk.alen - voice.position;
            const int piece =
                left < static_cast<uint32_t>(k_BufferBytes - done) ? static_cast<int>(left) : k_BufferBytes - done;
            const uint8_t* source = voice.chunk.abuf + voice.position;
            if (voice.shifted) {
                std::memcpy(s.scratch.data(), source, static_cast<size_t>(piece));
                setPitchCallback(0, s.scratch.data(), piece, &voice.shifter);
                source = s.scratch.data();
            }
            SDL_MixAudio(s.out.data() + done, source, static_cast<Uint32>(piece), voice.volume);
            done += piece;
            voice.position = (voice.position + static_cast<uint32_t>(piece)) % voice.chunk.alen;
        }
    }
    uint32_t sum = 0;
    for (size_t i = 0; i < s.out.size(); i += sizeof(uint32_t)) {
        uint32_t word = 0;
        std::memcpy(&word, &s.out[i], sizeof(word));
        sum = sum * 31u + word;
    }
    return sum;
}

double MeasureMixMicrosPerBuffer(int buffers) {
    const int count = buffers < 1 ? 1 : buffers;
    MixBench bench;
    volatile uint32_t sink = bench.MixOneBuffer();  // the first buffer warms the caches
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        sink = sink + bench.MixOneBuffer();
    }
    const auto end = std::chrono::steady_clock::now();
    (void)sink;
    return std::chrono::duration<double, std::micro>(end - start).count() / count;
}
