// The sound formats pinned by bytes laid out by hand: the WAV header, the table of library 4, and an Ogg Vorbis
// stream that decodes back to what went in.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include "LittleEndian.h"
#include "formats/sound/OggWriter.h"
#include "formats/sound/SoundLibraryWriter.h"
#include "formats/sound/WavWriter.h"

namespace {

// An Ogg Vorbis file in memory, opened for decoding.
class OggReader {
public:
    explicit OggReader(const Bytes& bytes) : m_bytes(bytes) {
        const ov_callbacks callbacks = {Read, Seek, nullptr, Tell};
        m_open = ov_open_callbacks(this, &m_file, nullptr, 0, callbacks) == 0;
    }
    ~OggReader() {
        if (m_open) ov_clear(&m_file);
    }
    bool Open() const { return m_open; }
    vorbis_info* Info() { return ov_info(&m_file, -1); }

    // Every sample, interleaved.
    std::vector<int16_t> Decode() {
        std::vector<int16_t> out;
        char buffer[8192];
        int section = 0;
        long n = 0;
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
        const size_t n = std::min(size * count, r.m_bytes.size() - r.m_at);
        std::memcpy(to, r.m_bytes.data() + r.m_at, n);
        r.m_at += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        OggReader& r = *static_cast<OggReader*>(self);
        const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(r.m_at) : int64_t(r.m_bytes.size());
        if (base + offset < 0 || base + offset > int64_t(r.m_bytes.size())) return -1;
        r.m_at = size_t(base + offset);
        return 0;
    }
    static long Tell(void* self) { return long(static_cast<OggReader*>(self)->m_at); }

    const Bytes& m_bytes;
    size_t m_at = 0;
    OggVorbis_File m_file{};
    bool m_open = false;
};

double Rms(const std::vector<int16_t>& s) {
    double sum = 0.0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

}  // namespace

TEST(WavWriter, WritesTheFortyFourByteHeaderAndTheSamples) {
    Bytes wav;
    ASSERT_TRUE(WriteWav({1, -2, 0x1234, -32768}, 2, 22050, wav));
    const Bytes expected = {
        'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E',   // size: 36 + 8 data bytes
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,           // PCM, two channels
        0x22, 0x56, 0, 0, 0x88, 0x58, 0x01, 0,                 // 22050 Hz, 88200 bytes a second
        4, 0, 16, 0,                                           // four bytes a frame, 16 bits
        'd', 'a', 't', 'a', 8, 0, 0, 0,
        0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80,
    };
    EXPECT_EQ(wav, expected);
    EXPECT_FALSE(WriteWav({1, 2, 3}, 2, 22050, wav));  // not whole frames
}

TEST(SoundLibraryWriter, CountsOneOffsetMoreThanSounds) {
    Bytes lib;
    ASSERT_TRUE(WriteSoundLibrary({{0xAA, 0xBB, 0xCC}, {0xDD}}, lib));
    // int16 3, offsets 0, 3, 4 from the end of the table, then the sounds back to back.
    EXPECT_EQ(lib, (Bytes{0x03, 0x00, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
}

// A second of a 440 Hz tone, louder on the left, comes back from the decoder at its length and level, from a
// stream that carries the serial number asked for and the same bytes every time.
TEST(OggWriter, EncodesAStreamThatDecodesBack) {
    constexpr int k_Frames = 22050;
    std::vector<int16_t> tone(2 * k_Frames);
    for (int i = 0; i < k_Frames; ++i) {
        const double v = std::sin(2.0 * 3.14159265358979 * 440.0 * i / 22050.0);
        tone[2 * size_t(i)] = int16_t(std::lround(16000.0 * v));
        tone[2 * size_t(i) + 1] = int16_t(std::lround(8000.0 * v));
    }
    Bytes ogg, again;
    ASSERT_TRUE(WriteOggVorbis(tone, 2, 22050, OggVorbisOptions{0.0f, 0x5a350007u}, ogg));
    ASSERT_TRUE(WriteOggVorbis(tone, 2, 22050, OggVorbisOptions{0.0f, 0x5a350007u}, again));
    EXPECT_EQ(ogg, again);
    ASSERT_GT(ogg.size(), 27u);
    EXPECT_EQ(std::memcmp(ogg.data(), "OggS", 4), 0);
    EXPECT_EQ(uint32_t(I32At(ogg, 14)), 0x5a350007u);  // the first page's serial number
    EXPECT_LT(ogg.size(), tone.size() * 2 / 8);        // well under an eighth of the PCM

    OggReader reader(ogg);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.Info()->channels, 2);
    EXPECT_EQ(reader.Info()->rate, 22050);
    const std::vector<int16_t> decoded = reader.Decode();
    ASSERT_EQ(decoded.size(), tone.size());
    std::vector<int16_t> left, right;
    for (size_t i = 0; i < decoded.size(); i += 2) left.push_back(decoded[i]), right.push_back(decoded[i + 1]);
    EXPECT_NEAR(20.0 * std::log10(Rms(left) / (16000.0 / std::sqrt(2.0))), 0.0, 1.0);
    EXPECT_NEAR(20.0 * std::log10(Rms(right) / (8000.0 / std::sqrt(2.0))), 0.0, 1.0);

    EXPECT_FALSE(WriteOggVorbis({1, 2, 3}, 2, 22050, OggVorbisOptions{}, ogg));
}
