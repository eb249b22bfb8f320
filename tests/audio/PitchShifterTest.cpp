// The pitch shifter on its own: which sample frames it hands out at a ratio, how it wraps, and what it never
// reads. Frame i of a test sample carries the value i on both sides, so an output frame names its source.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "audio/PitchShifter.h"

namespace {

// A sample of exactly bytes bytes (a partial last frame when not a multiple of 4): whole frame i holds i twice,
// the bytes of a partial frame hold 0x7F.
class TestSample {
public:
    explicit TestSample(size_t bytes) : m_bytes(new uint8_t[bytes]) {
        std::memset(m_bytes.get(), 0x7F, bytes);
        for (size_t i = 0; i + 4 <= bytes; i += 4) {
            const auto value = static_cast<int16_t>(i / 4);
            std::memcpy(&m_bytes[i], &value, 2);
            std::memcpy(&m_bytes[i + 2], &value, 2);
        }
        chunk.abuf = m_bytes.get();
        chunk.alen = static_cast<Uint32>(bytes);
        chunk.volume = MIX_MAX_VOLUME;
    }
    Mix_Chunk chunk{};

private:
    std::unique_ptr<uint8_t[]> m_bytes;  // exactly the size, so a read past it shows under the sanitizers
};

// The source frame of each of count output frames (the left sample), −1 for a frame left as it was.
std::vector<int> Shift(pitch_shifter& shifter, int count) {
    std::vector<int> frames(static_cast<size_t>(count), -1);
    std::vector<int> out;
    shifter_mix_buffer(&shifter, frames.data(), count);
    for (int f : frames) {
        int16_t left = 0;
        std::memcpy(&left, &f, 2);
        out.push_back(f == -1 ? -1 : left);
    }
    return out;
}

TEST(PitchShifter, FrameSequenceAtRatios) {
    // Ten frames; the denominator is trunc(22050 / ratio), the whole step 22050 / denominator and the fraction
    // step the rest, so 1.5 reads 1 frame and every second time 2, 0.75 three new frames in four.
    const struct {
        float ratio;
        std::vector<int> frames;
    } cases[] = {
        {1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
        {2.0f, {0, 2, 4, 6, 8, 0, 2, 4, 6, 8, 0, 2}},
        {0.5f, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {1.5f, {0, 1, 3, 4, 6, 7, 9, 0, 2, 3, 5, 6}},
        {0.75f, {0, 0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8}},
        {16.0f, {0, 6, 2, 8, 4, 0, 6, 2, 8, 4, 0, 6}},  // 16 frames a step wrap by modulo, not once
    };
    for (const auto& c : cases) {
        TestSample sample(10 * 4);
        pitch_shifter shifter;
        shifter_init(&shifter, &sample.chunk);
        shifter_set_ratio(&shifter, c.ratio, k_ShifterRate);
        EXPECT_EQ(Shift(shifter, 12), c.frames) << "ratio " << c.ratio;
    }
}

TEST(PitchShifter, RatiosAreClampedToASaneRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float ratio;
        int32_t denominator;
        int32_t whole;
        int32_t fraction;
    } cases[] = {
        {1.0f, 22050, 1, 0},           {2.0f, 11025, 2, 0},      {0.5f, 44100, 0, 22050},   {1.5f, 14700, 1, 7350},
        {16.0f, 1378, 16, 2},          {1e6f, 1378, 16, 2},      {22050.0f, 1378, 16, 2},  // no denominator of 1
        {1.0f / 16, 352800, 0, 22050}, {0.0f, 352800, 0, 22050}, {-3.0f, 352800, 0, 22050}, {nan, 352800, 0, 22050},
    };
    for (const auto& c : cases) {
        pitch_shifter shifter;
        shifter_set_ratio(&shifter, c.ratio, k_ShifterRate);
        EXPECT_EQ(shifter.denominator, c.denominator) << c.ratio;
        EXPECT_EQ(shifter.wholeStep, c.whole) << c.ratio;
        EXPECT_EQ(shifter.fractionStep, c.fraction) << c.ratio;
    }
}

// Three frames at ratio 0.5 (frames 0, 0, 1: the remainder stands at 22050 of 44100), then 0.75: the remainder
// is kept, 22050 of 29400, so the next frames are 1, 2, 3, 4, 4 and not a restart.
TEST(PitchShifter, ARatioChangeGoesOnFromThePositionAndRemainder) {
    TestSample sample(10 * 4);
    pitch_shifter shifter;
    shifter_init(&shifter, &sample.chunk);
    shifter_set_ratio(&shifter, 0.5f, k_ShifterRate);
    EXPECT_EQ(Shift(shifter, 3), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(shifter.fraction, 22050);
    shifter_set_ratio(&shifter, 0.75f, k_ShifterRate);
    EXPECT_EQ(shifter.fraction, 22050);
    EXPECT_EQ(Shift(shifter, 5), (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(shifter.ratioChanges, 2);

    shifter_init(&shifter, &sample.chunk);  // a new voice starts at the sample's first frame
    EXPECT_EQ(shifter.position, 0);
    EXPECT_EQ(shifter.ratioChanges, 0);
}

TEST(PitchShifter, NeverReadsPastTheLastWholeFrame) {
    // 3 whole frames and 2 bytes: the trailing bytes (0x7F) never reach the output.
    TestSample odd(3 * 4 + 2);
    pitch_shifter shifter;
    shifter_init(&shifter, &odd.chunk);
    shifter_set_ratio(&shifter, 1.0f, k_ShifterRate);
    EXPECT_EQ(Shift(shifter, 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    shifter_set_ratio(&shifter, 2.0f, k_ShifterRate);  // on from frame 1, two frames a step
    EXPECT_EQ(Shift(shifter, 4), (std::vector<int>{1, 0, 2, 1}));

    // Less than one frame, or no sample at all: the channel's frames stay as they were.
    TestSample tiny(3);
    shifter_init(&shifter, &tiny.chunk);
    shifter_set_ratio(&shifter, 1.0f, k_ShifterRate);
    EXPECT_EQ(Shift(shifter, 2), (std::vector<int>{-1, -1}));
    shifter_init(&shifter, nullptr);
    shifter_set_ratio(&shifter, 1.0f, k_ShifterRate);
    EXPECT_EQ(Shift(shifter, 2), (std::vector<int>{-1, -1}));
}

TEST(PitchShifter, TheChannelEffectShiftsLengthOverFourFrames) {
    TestSample sample(10 * 4);
    pitch_shifter shifter;
    shifter_init(&shifter, &sample.chunk);
    shifter_set_ratio(&shifter, 2.0f, k_ShifterRate);
    std::vector<int> frames(4, -1);
    setPitchCallback(0, frames.data(), 3 * 4, &shifter);  // three frames; the fourth stays
    EXPECT_EQ(frames[3], -1);
    int16_t left = 0;
    std::memcpy(&left, &frames[2], 2);
    EXPECT_EQ(left, 4);
}

}  // namespace
