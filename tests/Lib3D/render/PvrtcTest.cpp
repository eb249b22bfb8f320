// The PVRTC decoder on blocks laid out by hand: block order, modulation weights in both bit rates, the
// punch-through alpha and the level sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Lib3D/render/Pvrtc.h"
#include "core/LittleEndian.h"

namespace {

// Opaque colours: A red 0xFC00 (R 31), B blue 0x801F (B 31); both widen to 255.
constexpr uint16_t k_Red = 0xFC00;
constexpr uint16_t k_Blue = 0x801F;

void PutBlock(std::vector<uint8_t>& data, int index, uint32_t modulation, uint16_t a, uint16_t b) {
    uint8_t* p = &data[static_cast<size_t>(index) * 8];
    le::StoreU32(p, modulation);
    le::StoreU16(p + 4, a);
    le::StoreU16(p + 6, b);
}

// Every block alike, so the interpolation between block centres gives the block's own colours everywhere.
std::vector<uint8_t> Uniform(int blocks, uint32_t modulation, uint16_t a, uint16_t b) {
    std::vector<uint8_t> data(static_cast<size_t>(blocks) * 8);
    for (int i = 0; i < blocks; ++i) PutBlock(data, i, modulation, a, b);
    return data;
}

std::array<int, 4> Texel(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    const uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Pvrtc, FourBitWeightsMixColoursAAndBInEighths) {
    // Row 0 holds the values 0, 1, 2, 3 (two bits a pixel from bit 0): weights 0, 3/8, 5/8, 8/8 of colour B.
    // 255 × 5 / 8 = 159.4 and 255 × 3 / 8 = 95.6 truncate to 159 and 95.
    std::vector<uint8_t> rgba(8 * 8 * 4);
    pvrtc::Decode(Uniform(4, 0xE4, k_Red, k_Blue).data(), 8, 8, false, rgba.data());
    const std::array<int, 4> expected[] = {{255, 0, 0, 255}, {159, 0, 95, 255}, {95, 0, 159, 255}, {0, 0, 255, 255}};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Texel(rgba, 8, x, 0), expected[x]) << x;
        EXPECT_EQ(Texel(rgba, 8, x + 4, 4), expected[x]) << x;  // the same in the other blocks
    }
    EXPECT_EQ(Texel(rgba, 8, 0, 1), expected[0]);

    // Mode bit set on colour A: value 1 is half and half, value 2 half and half with alpha 0.
    pvrtc::Decode(Uniform(4, 0xE4, k_Red | 1, k_Blue).data(), 8, 8, false, rgba.data());
    EXPECT_EQ(Texel(rgba, 8, 1, 0), (std::array<int, 4>{127, 0, 127, 255}));
    EXPECT_EQ(Texel(rgba, 8, 2, 0), (std::array<int, 4>{127, 0, 127, 0}));
    EXPECT_EQ(Texel(rgba, 8, 3, 0), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(Pvrtc, TranslucentColoursWidenTheirBitsAndAlpha) {
    // A translucent 0x3F0E: alpha 3 → 6 of 15 → 102; R 15 → 255; G 0; B 7 (3 bits) → 31 → 255.
    std::vector<uint8_t> rgba(8 * 8 * 4);
    pvrtc::Decode(Uniform(4, 0, 0x3F0E, k_Blue).data(), 8, 8, false, rgba.data());
    EXPECT_EQ(Texel(rgba, 8, 5, 6), (std::array<int, 4>{255, 0, 255, 102}));
}

TEST(Pvrtc, BlocksFollowMortonOrderWithTheRowBitLowest) {
    // Stored order (0,0), (0,1), (1,0), (1,1); pixel (2, 2) of a block sits on its centre and takes its colour A.
    std::vector<uint8_t> data(4 * 8);
    PutBlock(data, 0, 0, 0xFC00, 0);  // red
    PutBlock(data, 1, 0, 0x83E0, 0);  // green, block (0, 1)
    PutBlock(data, 2, 0, 0x801E, 0);  // blue, block (1, 0)
    PutBlock(data, 3, 0, 0xFFFE, 0);  // white
    std::vector<uint8_t> rgba(8 * 8 * 4);
    pvrtc::Decode(data.data(), 8, 8, false, rgba.data());
    EXPECT_EQ(Texel(rgba, 8, 2, 2), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Texel(rgba, 8, 2, 6), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Texel(rgba, 8, 6, 2), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Texel(rgba, 8, 6, 6), (std::array<int, 4>{255, 255, 255, 255}));
    // Halfway between the red and blue centres (x 4 of 2 .. 6): each channel half of 31 in 5 bits, 15.5 × 33 / 4.
    EXPECT_EQ(Texel(rgba, 8, 4, 2), (std::array<int, 4>{127, 0, 127, 255}));

    // A wide grid: the shared bits interleave, the rest of the column follows above.
    EXPECT_EQ(pvrtc::BlockIndex(1, 1, 4, 2), 3);
    EXPECT_EQ(pvrtc::BlockIndex(2, 0, 4, 2), 4);
    EXPECT_EQ(pvrtc::BlockIndex(3, 1, 4, 2), 7);
    EXPECT_EQ(pvrtc::BlockIndex(0, 3, 1, 4), 3);
}

TEST(Pvrtc, TwoBitBlocksAreEightPixelsWide) {
    // Direct mode: one bit a pixel; bits 4-7 of row 0 are colour B.
    std::vector<uint8_t> rgba(16 * 8 * 4);
    pvrtc::Decode(Uniform(4, 0xF0, k_Red, k_Blue).data(), 16, 8, true, rgba.data());
    for (int x = 0; x < 8; ++x) {
        const int blue = x >= 4 ? 255 : 0;
        EXPECT_EQ(Texel(rgba, 16, x, 0), (std::array<int, 4>{255 - blue, 0, blue, 255})) << x;
        EXPECT_EQ(Texel(rgba, 16, x + 8, 4), (std::array<int, 4>{255 - blue, 0, blue, 255})) << x;
    }
    EXPECT_EQ(Texel(rgba, 16, 5, 1), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(Pvrtc, TwoBitInterpolatedPixelsTakeTheirNeighbours) {
    // Mode 1 with every bit set: pixel 0's low bit asks for a fill from one direction, the centre stored pixel's
    // low bit picks above and below, and both take their high bit twice (3). All stored weights are 8, the
    // pixels between them (8 + 8 + 1) / 2 = 8: the whole block is colour B.
    std::vector<uint8_t> rgba(16 * 8 * 4);
    pvrtc::Decode(Uniform(4, 0xFFFFFFFF, k_Red | 1, k_Blue).data(), 16, 8, true, rgba.data());
    EXPECT_EQ(Texel(rgba, 16, 1, 0), (std::array<int, 4>{0, 0, 255, 255}));
    // Pixel 0's pair 00 (a four-way fill, weight 0), every other stored pair 01 (weight 3). Pixel (1, 0) sits
    // between pixel 0 (0), pixel 2 (3), the pixel above it across the wrap (row 7, x 1: 3) and (1, 1) (3):
    // (0 + 3 + 3 + 3 + 2) / 4 = 2, so 255 × 6 / 8 = 191 red and 255 × 2 / 8 = 63 blue.
    pvrtc::Decode(Uniform(4, 0x55555554, k_Red | 1, k_Blue).data(), 16, 8, true, rgba.data());
    EXPECT_EQ(Texel(rgba, 16, 1, 0), (std::array<int, 4>{191, 0, 63, 255}));
    EXPECT_EQ(Texel(rgba, 16, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(Pvrtc, LevelSizesCoverTheSmallestStoredGrid) {
    EXPECT_EQ(pvrtc::LevelBytes(8, 8, 2, true), 32);   // (16 × 8 × 2 + 7) / 8
    EXPECT_EQ(pvrtc::LevelBytes(1, 1, 4, false), 32);  // 8 × 8 × 4 / 8
    EXPECT_EQ(pvrtc::LevelBytes(64, 32, 4, false), 1024);
    EXPECT_EQ(pvrtc::LevelBytes(64, 32, 2, true), 512);
}
