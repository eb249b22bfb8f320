// Reading back the sound files of library 4 in tests: WAV headers and samples, Ogg Vorbis decoded from memory,
// and the measures the checks use.
#pragma once

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "LittleEndian.h"

// An Ogg Vorbis file in memory, opened for decoding.
class OggReader {
public:
    // The reader keeps a reference to the caller's bytes, not a copy, so that vector must outlive
    // it and stay unchanged. The library gets this object as its data source and hands it back to
    // the callbacks as self.
    explicit OggReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {
        // The null slot is the close callback: there is no file to close, and ov_clear then frees
        // only the decoder's own state.
        const ov_callbacks callbacks = {Read, Seek, nullptr, Tell};
        m_open = ov_open_callbacks(this, &m_file, nullptr, 0, callbacks) == 0;
    }
    ~OggReader() {
        // ov_clear may only run on a stream that opened, which is why the result of the open is
        // kept.
        if (m_open) ov_clear(&m_file);
    }
    // A copy would share decoder state that both destructors then clear, and its callbacks would
    // still point at the first object.
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    bool Open() const { return m_open; }
    // The -1 asks for the current logical stream; call it only once Open() has returned true.
    vorbis_info* Info() { return ov_info(&m_file, -1); }

    // Every sample, interleaved.
    std::vector<int16_t> Decode() {
        // Decoding goes on from where the stream stands, so a second call finds the end and
        // returns an empty vector.
        std::vector<int16_t> out;
        char buffer[8192];
        int section = 0;
        long n = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The result is a
        // byte count, often less than the buffer; zero means the end and a negative value an
        // error, and both end the loop.
        while ((n = ov_read(&m_file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
            const size_t at = out.size();
            out.resize(at + size_t(n) / 2);
            std::memcpy(out.data() + at, buffer, size_t(n));
        }
        return out;
    }

private:
    static size_t Read(void* to, size_t size, size_t count, void* self) {
        OggReader& r = *static_cast<OggReader*>(self);
        // The subtraction can't wrap, because Seek keeps m_at within the data. With 10 bytes left
        // a request for 1 × 4096 gets 10, and at the end it gets 0, which the library takes as end
        // of file.
        const size_t n = std::min(size * count, r.m_bytes.size() - r.m_at);
        std::memcpy(to, r.m_bytes.data() + r.m_at, n);
        r.m_at += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        OggReader& r = *static_cast<OggReader*>(self);
        const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(r.m_at) : int64_t(r.m_bytes.size());
        // A seek to exactly the end is allowed, since the library goes there to learn the length;
        // a refused seek leaves the position as it was.
        if (base + offset < 0 || base + offset > int64_t(r.m_bytes.size())) return -1;
        r.m_at = size_t(base + offset);
        return 0;
    }
    static long Tell(void* self) { return long(static_cast<OggReader*>(self)->m_at); }

    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
    OggVorbis_File m_file{};
    bool m_open = false;
};

// A PCM WAV file as its 44-byte header says.
struct WavFile {
    bool valid = false;  // RIFF/WAVE with a 16-byte fmt chunk and a data chunk that runs to the end
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<int16_t> samples{};  // interleaved
};

inline bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

inline WavFile ReadWav(const std::vector<uint8_t>& b) {
    WavFile w;
    if (b.size() < 44 || !TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE") || !TagAt(b, 12, "fmt ") || !TagAt(b, 36, "data"))
        return w;
    // From here on the fields and samples are filled even when the sizes turn out wrong, so
    // callers check valid first.
    w.format = I16At(b, 20);
    w.channels = I16At(b, 22);
    w.sampleRate = I32At(b, 24);
    w.bits = I16At(b, 34);
    const size_t data = size_t(I32At(b, 40));
    // For 8 bytes of samples the file is 52 bytes long, the RIFF size 44 and the data size 8.
    w.valid = I32At(b, 4) == int32_t(b.size() - 8) && I32At(b, 16) == 16 && data == b.size() - 44;
    for (size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(I16At(b, i));
    return w;
}

inline std::vector<int16_t> Channel(const std::vector<int16_t>& interleaved, size_t channel, size_t channels = 2) {
    std::vector<int16_t> out;
    // Channel 1 of {L0, R0, L1, R1} starts at index 1 and steps by 2, giving {R0, R1}.
    for (size_t i = channel; i < interleaved.size(); i += channels) out.push_back(interleaved[i]);
    return out;
}

inline double Rms(const std::vector<int16_t>& s) {
    double sum = 0.0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

inline int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    // Widening to int first matters for -32768, whose magnitude 32768 doesn't fit in int16_t.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// The power-weighted mean frequency of a loop, in Hz: the spectrum of its first 8192 frames, read round the
// loop, under a Hann window.
inline double SpectralCentroid(const std::vector<int16_t>& mono, int sampleRate) {
    constexpr size_t k_N = 8192;
    constexpr double k_Pi = 3.14159265358979323846;
    if (mono.empty()) return 0.0;
    std::vector<double> re(k_N), im(k_N, 0.0);
    for (size_t i = 0; i < k_N; ++i)
        re[i] = mono[i % mono.size()] * (0.5 - 0.5 * std::cos(2.0 * k_Pi * double(i) / k_N));
    // First the samples are put in bit-reversed order, with j counting as a mirrored i: index 1
    // trades places with 4096. The test i < j swaps each pair once; without it the second visit
    // would undo the swap.
    for (size_t i = 1, j = 0; i < k_N; ++i) {  // an in-place radix-2 transform
        size_t bit = k_N >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(re[i], re[j]);
    }
    for (size_t len = 2; len <= k_N; len <<= 1) {
        const double angle = -2.0 * k_Pi / double(len);
        for (size_t i = 0; i < k_N; i += len) {
            for (size_t k = 0; k < len / 2; ++k) {
                const double wr = std::cos(angle * double(k)), wi = std::sin(angle * double(k));
                const size_t a = i + k, b = i + k + len / 2;
                const double xr = re[b] * wr - im[b] * wi, xi = re[b] * wi + im[b] * wr;
                // The b half is written first because it needs the old value at a, which the next
                // line overwrites.
                re[b] = re[a] - xr, im[b] = im[a] - xi;
                re[a] += xr, im[a] += xi;
            }
        }
    }
    double weighted = 0.0, total = 0.0;
    // Bin 0 is the constant offset and the bins above half mirror those below for real input, so
    // both stay out. At 22050 Hz one bin is about 2.69 Hz wide.
    for (size_t k = 1; k < k_N / 2; ++k) {
        const double power = re[k] * re[k] + im[k] * im[k];
        weighted += power * double(k) * sampleRate / double(k_N);
        total += power;
    }
    return total > 0.0 ? weighted / total : 0.0;
}
