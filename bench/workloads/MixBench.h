// The audio thread's work for one buffer, without a device, for the benchmark's mix_us_per_buffer: eight busy
// channels, two of them engine voices read through their pitch shifters, each added to a 1024-frame buffer at its
// channel volume the way the mixer adds its channels (a shifted channel's frames are copied first and replaced
// by the shifter, a plain channel mixes straight from its sample).
#pragma once

#include <cstdint>
#include <memory>

struct MixBenchState;

class MixBench {
public:
    static constexpr int k_Frames = 1024;
    static constexpr int k_ShiftedVoices = 2;

    MixBench();  // synthesises the eight looping samples
    ~MixBench();
    MixBench(const MixBench&) = delete;
    MixBench& operator=(const MixBench&) = delete;

    // Mixes the next buffer; a checksum of it, so that the work cannot be left out.
    uint32_t MixOneBuffer();

private:
    std::unique_ptr<MixBenchState> m_state;
};

// Microseconds of wall time per buffer, the mean over buffers buffers (at least 1).
double MeasureMixMicrosPerBuffer(int buffers);
