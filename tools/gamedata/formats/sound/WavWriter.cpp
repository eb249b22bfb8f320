/*
 * Builds a WAV file in memory: WriteWav checks the layout and the total size, then writes the
 * header fields in file order and the samples after them. `out` is assigned only on success.
 */
#include "formats/sound/WavWriter.h"

#include <cstdio>
#include <limits>

namespace {

constexpr uint16_t k_PcmFormat = 1;
constexpr uint16_t k_BitsPerSample = 16;
constexpr uint32_t k_FmtChunkBytes = 16;

// The array length of 5 counts the literal's closing zero, which is not written.
void Tag(ByteWriter& w, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) w.U8(static_cast<uint8_t>(tag[i]));
}

}  // namespace

bool WriteWav(const std::vector<int16_t>& samples, int channels, int sampleRate, Bytes& out) {
    if (channels <= 0 || sampleRate <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        std::fprintf(stderr, "wav: %zu samples do not make frames of %d channels\n", samples.size(), channels);
        return false;
    }
    const uint64_t dataBytes = uint64_t(samples.size()) * sizeof(int16_t);
    // Added up in 64 bits, so a total too large for the header is caught before the casts below
    // could cut it.
    if (dataBytes + k_WavHeaderBytes > std::numeric_limits<uint32_t>::max()) {
        std::fprintf(stderr, "wav: %llu bytes of samples, more than a file holds\n",
                     static_cast<unsigned long long>(dataBytes));
        return false;
    }
    const uint16_t frameBytes = static_cast<uint16_t>(channels * (k_BitsPerSample / 8));
    ByteWriter w;
    Tag(w, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 stereo frames make 400 data bytes,
    // so 436 is written.
    w.U32(static_cast<uint32_t>(k_WavHeaderBytes - 8 + dataBytes));
    Tag(w, "WAVE");
    Tag(w, "fmt ");
    w.U32(k_FmtChunkBytes);
    w.U16(k_PcmFormat);
    w.U16(static_cast<uint16_t>(channels));
    w.U32(static_cast<uint32_t>(sampleRate));
    w.U32(static_cast<uint32_t>(sampleRate) * frameBytes);
    w.U16(frameBytes);
    w.U16(k_BitsPerSample);
    Tag(w, "data");
    w.U32(static_cast<uint32_t>(dataBytes));
    for (int16_t s : samples) w.I16(s);
    out = w.Take();
    return true;
}
