// The texture formats the generator writes on its own: PVRTC blocks pinned on hand-laid pictures and read back
// through the game's decoder, and paint-mask records pinned byte by byte.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Lib3D/render/Pvrtc.h"
#include "LittleEndian.h"
#include "formats/PaintMaskWriter.h"
#include "formats/PvrtcEncoder.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// An opaque picture of w × h pixels, row 0 first, each pixel from `at`.
template <typename F>
std::vector<uint8_t> Picture(int w, int h, F at) {
    std::vector<uint8_t> p;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = at(x, y);
            p.insert(p.end(), {c[0], c[1], c[2], 255});
        }
    }
    return p;
}

std::vector<uint8_t> Block(uint32_t modulation, uint16_t a, uint16_t b) {
    std::vector<uint8_t> out(8);
    le::StoreU32(out.data(), modulation);
    le::StoreU16(out.data() + 4, a);
    le::StoreU16(out.data() + 6, b);
    return out;
}

}  // namespace

TEST(PvrtcEncoder, BlocksOfHandLaidPictures) {
    // Four flat 4 × 4 blocks: colour A = colour B = the block's colour (A with 4 bits of blue and bit 0 clear),
    // every weight alike, so modulation 0; blocks in Morton order, the row bit lowest: (0,0), (0,1), (1,0), (1,1).
    const std::vector<uint8_t> flat = Picture(8, 8, [](int x, int y) -> Rgb {
        if (y < 4) return x < 4 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
        return x < 4 ? Rgb{0, 0, 255} : Rgb{255, 255, 255};
    });
    std::vector<uint8_t> expected;
    for (const auto& b :
         {Block(0, 0xFC00, 0xFC00), Block(0, 0x801E, 0x801F), Block(0, 0x83E0, 0x83E0), Block(0, 0xFFFE, 0xFFFF)}) {
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(EncodePvrtcLevel(flat.data(), 8, 8, PvrtcBits::Four), expected);

    // Every block black on its left half, white on its right: A black, B white, and each row's two bits a pixel
    // 00 00 11 11 from pixel 0 up.
    const std::vector<uint8_t> halves = Picture(8, 8, [](int x, int) -> Rgb {
        return x % 4 < 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    });
    std::vector<uint8_t> stripes;
    for (int i = 0; i < 4; ++i) {
        const auto b = Block(0xF0F0F0F0, 0x8000, 0xFFFF);
        stripes.insert(stripes.end(), b.begin(), b.end());
    }
    EXPECT_EQ(EncodePvrtcLevel(halves.data(), 8, 8, PvrtcBits::Four), stripes);
}

TEST(PvrtcEncoder, GameDecoderGivesThePictureBack) {
    // Smooth colour with an edge through it at both bit rates; and a level smaller than the stored grid, which
    // the picture repeats over, in two colours as a block's pair can hold them.
    const auto smooth = [](int x, int y, int w, int h) -> Rgb {
        return {static_cast<uint8_t>(255 * x / w), static_cast<uint8_t>(255 * y / h),
                static_cast<uint8_t>(x + y < w / 2 ? 40 : 200)};
    };
    const auto twoColours = [](int x, int y, int, int) -> Rgb {
        return (x + y) % 3 == 0 ? Rgb{250, 200, 20} : Rgb{20, 40, 90};
    };
    // Mean error a channel in 8-bit steps: 5-bit colours alone cost about 3, a block order or bit layout that
    // the decoder reads otherwise costs tens.
    const struct {
        int w, h;
        PvrtcBits bits;
        Rgb (*at)(int, int, int, int);
        double maxMeanError;
    } cases[] = {
        {64, 32, PvrtcBits::Four, smooth, 8.0},
        {64, 32, PvrtcBits::Two, smooth, 12.0},
        {4, 4, PvrtcBits::Four, twoColours, 4.5},
        {8, 4, PvrtcBits::Two, twoColours, 4.5},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> picture = Picture(c.w, c.h, [&](int x, int y) { return c.at(x, y, c.w, c.h); });
        const bool two = c.bits == PvrtcBits::Two;
        const std::vector<uint8_t> blocks = EncodePvrtcLevel(picture.data(), c.w, c.h, c.bits);
        ASSERT_EQ(static_cast<int>(blocks.size()), pvrtc::LevelBytes(c.w, c.h, two ? 2 : 4, two)) << c.w;
        std::vector<uint8_t> decoded(picture.size());
        pvrtc::Decode(blocks.data(), c.w, c.h, two, decoded.data());
        double error = 0;
        for (size_t i = 0; i < picture.size(); ++i) error += std::abs(picture[i] - decoded[i]);
        EXPECT_LT(error / static_cast<double>(picture.size()), c.maxMeanError)
            << c.w << " × " << c.h << (two ? " 2 bpp" : " 4 bpp");
    }
}

TEST(PvrtcEncoder, PayloadHeaderAndMipChain) {
    const std::vector<uint8_t> picture = Picture(32, 16, [](int x, int y) -> Rgb {
        return {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 16), 90};
    });
    const std::vector<uint8_t> payload = EncodePvrtc(picture.data(), 32, 16, PvrtcBits::Two, true);
    EXPECT_EQ(I32At(payload, 0), 52);  // header size
    EXPECT_EQ(I32At(payload, 4), 16);  // height before width
    EXPECT_EQ(I32At(payload, 8), 32);
    EXPECT_EQ(I32At(payload, 12), 5);      // levels after the first: 16 × 8 … 1 × 1
    EXPECT_EQ(I32At(payload, 16), 0x118);  // 2 bpp with mipmaps
    EXPECT_EQ(I32At(payload, 24), 2);
    EXPECT_EQ(I32At(payload, 40), 0);  // opaque
    // Level bytes at 2 bpp: 32 × 16 → 128, then every smaller level is stored as 16 × 8 → 32 bytes.
    EXPECT_EQ(I32At(payload, 20), 128 + 5 * 32);
    EXPECT_EQ(payload.size(), 52u + 128 + 5 * 32);
}

TEST(PaintMask, RecordLaidOutByHand) {
    // A 4 × 4 picture: level 0 is 2 × 2 = 4 bytes, four pixels a byte from the low bits; level 1 (2 × 2 pixels)
    // one byte, each pixel the zone most of its four have, the first of them on a tie.
    const PaintZones zones{4,
                           {1, 1, 2, 0,  //
                            0, 0, 0, 0,  //
                            2, 2, 2, 2,  //
                            1, 0, 0, 0}};
    std::vector<uint8_t> record;
    ASSERT_TRUE(PaintMaskRecord(zones, record));
    const std::vector<uint8_t> expected = {0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x25, 0x00, 0xAA, 0x01, 0xA1};
    EXPECT_EQ(record, expected);

    EXPECT_EQ(PaintMaskBytes(128), 21845);  // a 256-pixel body texture's mask, under the 87384-byte buffer

    std::vector<uint8_t> ignored;
    EXPECT_FALSE(PaintMaskRecord({3, std::vector<uint8_t>(9, 1)}, ignored));   // not a power of two
    EXPECT_FALSE(PaintMaskRecord({4, std::vector<uint8_t>(15, 1)}, ignored));  // short
    EXPECT_FALSE(PaintMaskRecord({2, {1, 4, 0, 0}}, ignored));                 // zone beyond two bits
}

TEST(PaintMask, LibraryHoldsRaceMasksThenMenuMasksThenAClosingEntry) {
    const PaintZones a{2, {1, 1, 1, 1}};
    const PaintZones b{2, {2, 0, 0, 0}};
    std::vector<uint8_t> library;
    ASSERT_TRUE(WritePaintMaskLibrary({a}, {b}, library));
    // n = 3; records of 9 bytes (size 1, count 1, one byte) at offsets 0 and 9; the closing entry at 18.
    const std::vector<uint8_t> expected = {3, 0,                                                      //
                                           0, 0, 0, 0, 0, 0, 9, 0, 0,    0, 0, 0, 18, 0, 0, 0, 0, 0,  //
                                           1, 0, 0, 0, 1, 0, 0, 0, 0x55,  // zone 1 four times
                                           1, 0, 0, 0, 1, 0, 0, 0, 0x02};
    EXPECT_EQ(library, expected);
    EXPECT_FALSE(WritePaintMaskLibrary({a}, {}, library));
}
