// The sound formats pinned by bytes laid out by hand: the WAV header, the table of library 4, and an Ogg Vorbis
// stream that decodes back to what went in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "LittleEndian.h"
#include "SoundFiles.h"
#include "formats/sound/OggWriter.h"
#include "formats/sound/SoundLibraryWriter.h"
#include "formats/sound/WavWriter.h"

TEST(WavWriter, WritesTheFortyFourByteHeaderAndTheSamples) {
    Bytes wav;
    ASSERT_TRUE(WriteWav({1, -2, 0x1234, -32768}, 2, 22050, wav));
    const Bytes expected = {
        'R',  'I',  'F', 'F', 44,   0,    0,    0, 'W',  'A',  'V',  'E',  // size: 36 + 8 data bytes
        'f',  'm',  't', ' ', 16,   0,    0,    0, 1,    0,    2,    0,    // PCM, two channels
        0x22, 0x56, 0,   0,   0x88, 0x58, 0x01, 0,                         // 22050 Hz, 88200 bytes a second
        4,    0,    16,  0,                                                // four bytes a frame, 16 bits
        'd',  'a',  't', 'a', 8,    0,    0,    0, 0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80,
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
    EXPECT_NEAR(20.0 * std::log10(Rms(Channel(decoded, 0)) / (16000.0 / std::sqrt(2.0))), 0.0, 1.0);
    EXPECT_NEAR(20.0 * std::log10(Rms(Channel(decoded, 1)) / (8000.0 / std::sqrt(2.0))), 0.0, 1.0);

    EXPECT_FALSE(WriteOggVorbis({1, 2, 3}, 2, 22050, OggVorbisOptions{}, ogg));
}
