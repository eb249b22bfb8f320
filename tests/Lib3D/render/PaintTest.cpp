// Car paint on kept colours: masked RGBA pixels and PVRTC block colours, worked out by hand. Every call starts
// from the loaded colours, so repeating one changes nothing more.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Lib3D/render/AlterHSV.h"
#include "core/LittleEndian.h"

namespace {

uint16_t WordAt(const std::vector<uint8_t>& blocks, int block, bool isA) {
    const size_t at = static_cast<size_t>(block) * 8 + (isA ? 4 : 6);
    return le::LoadU16(blocks.data() + at);
}

std::vector<uint8_t> Blocks(const std::vector<std::array<uint16_t, 2>>& colours) {
    std::vector<uint8_t> out;
    for (const auto& c : colours) {
        out.insert(out.end(), {0x12, 0x34, 0x56, 0x78});  // modulation, never touched
        out.resize(out.size() + 4);
        le::StoreU16(out.data() + out.size() - 4, c[0]);
        le::StoreU16(out.data() + out.size() - 2, c[1]);
    }
    return out;
}

std::array<int, 4> Pixel(const std::vector<uint8_t>& p, int i) {
    return {p[static_cast<size_t>(i * 4)], p[static_cast<size_t>(i * 4 + 1)], p[static_cast<size_t>(i * 4 + 2)],
            p[static_cast<size_t>(i * 4 + 3)]};
}

}  // namespace

TEST(Paint, ConversionsBetweenRgbAndHsv) {
    const struct {
        CAlterHSV::TRgba rgb;
        float h, s, v;
    } toHsv[] = {
        {{255, 0, 255, 0}, 300.0f, 1.0f, 1.0f},
        {{0, 0, 255, 0}, 240.0f, 1.0f, 1.0f},
        {{0, 0, 0, 0}, -1.0f, 0.0f, 0.0f},
        {{51, 51, 51, 0}, -1.0f, 0.0f, 0.2f},
    };
    for (const auto& c : toHsv) {
        CAlterHSV::THsv hsv;
        CAlterHSV::RGBAtoHSV(&c.rgb, &hsv);
        EXPECT_FLOAT_EQ(hsv.h, c.h) << int{c.rgb.r};
        EXPECT_FLOAT_EQ(hsv.s, c.s);
        EXPECT_FLOAT_EQ(hsv.v, c.v);
    }
    // Channels truncate; the alpha byte stays. 240 / 60 lands a hair above sector 4: t and p are 127.5.
    const struct {
        CAlterHSV::THsv hsv;
        std::array<int, 4> rgba;
    } toRgb[] = {
        {{0.0f, 1.0f, 1.0f}, {255, 0, 0, 9}},
        {{120.0f, 1.0f, 1.0f}, {0, 255, 0, 9}},
        {{240.0f, 0.5f, 1.0f}, {127, 127, 255, 9}},
        {{-1.0f, 0.0f, 0.5f}, {127, 127, 127, 9}},
    };
    for (const auto& c : toRgb) {
        CAlterHSV::TRgba rgba{1, 2, 3, 9};
        CAlterHSV::HSVtoRGBA(&c.hsv, &rgba);
        EXPECT_EQ((std::array<int, 4>{rgba.r, rgba.g, rgba.b, rgba.a}), c.rgba) << c.hsv.h;
    }
}

TEST(Paint, MaskedPixelsTakeTheNewHueOfTheirZone) {
    // Blue (hue 240), magenta (300), grey, and a translucent magenta in zone 2; mask 01 01 01 10 from pixel 0 up.
    const std::vector<uint8_t> loaded = {0, 0, 255, 255, 255, 0, 255, 255, 128, 128, 128, 255, 255, 0, 255, 77};
    const uint8_t mask[] = {0x95};
    const struct {
        float h, s, v;
        std::array<int, 4> p0, p1, p2;
    } cases[] = {
        // Hue 120 for zone 300: 240 → 60 (yellow), 300 → 120 (green); a grey keeps its value.
        {120, 0, 1, {255, 255, 0, 255}, {0, 255, 0, 255}, {128, 128, 128, 255}},
        // Value 0 takes 0.4 off: 0.6 × 255 = 153, and the grey 128 − 102 = 26.
        {120, 0, 0, {153, 153, 0, 255}, {0, 153, 0, 255}, {26, 26, 26, 255}},
        // Saturation −1 leaves greys of the same value.
        {120, -1, 1, {255, 255, 255, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> pixels = loaded;
        CAlterHSV paint(4, 1, pixels.data(), true);
        paint.SetMask(mask);
        EXPECT_EQ(paint.MaskBytes(), 1);
        for (int repeat = 0; repeat < 2; ++repeat) {
            paint.AlterRGBA(c.h, c.s, c.v, 300);
            EXPECT_EQ(Pixel(pixels, 0), c.p0) << c.v << " " << repeat;
            EXPECT_EQ(Pixel(pixels, 1), c.p1) << c.v;
            EXPECT_EQ(Pixel(pixels, 2), c.p2) << c.v;
            EXPECT_EQ(Pixel(pixels, 3), (std::array<int, 4>{255, 0, 255, 77}));  // zone 2
        }
    }
    // No zone of that hue, or no mask: nothing changes.
    std::vector<uint8_t> pixels = loaded;
    CAlterHSV paint(4, 1, pixels.data(), true);
    paint.AlterRGBA(120, 0, 1, 300);
    paint.SetMask(mask);
    paint.AlterRGBA(120, 0, 1, 250);
    EXPECT_EQ(pixels, loaded);
}

namespace {

// Block 0: A opaque (248, 0, 240), hue 301.9, with its mode bit; B translucent green (hue 120).
// Block 1: A opaque (32, 0, 32), hue 300 but value 0.125; B opaque (80, 0, 192), hue 265.
// Block 2: A translucent (240, 0, 224) with alpha 160, hue 304; B opaque (32, 0, 32).
const std::vector<std::array<uint16_t, 2>> k_Colours = {{0xFC1F, 0x30F0}, {0x9004, 0xA818}, {0x5F0E, 0x9004}};

}  // namespace

TEST(Paint, UnmaskedBlockColoursChangeOnlyNearTheZoneHue) {
    std::vector<uint8_t> blocks = Blocks(k_Colours);
    CAlterHSV paint(3, 1, blocks.data());
    EXPECT_EQ(paint.MaskBytes(), 3);
    for (int repeat = 0; repeat < 2; ++repeat) {
        // Hue 30, value 1.5 (+0.2): block 0's A goes to hue 31.9 at value 1 = (255, 135, 0) → 5-bit 31, 16, 0,
        // mode bit kept; block 2's A to hue 34 = (255, 144, 0) with alpha 160, still translucent: 5, 15, 9, 0.
        paint.AlterHSV(30, 0, 1.5f, 300);
        EXPECT_EQ(WordAt(blocks, 0, true), 0xFE01) << repeat;
        EXPECT_EQ(WordAt(blocks, 0, false), 0x30F0);  // hue 120, outside 270 .. 330
        EXPECT_EQ(WordAt(blocks, 1, true), 0x9004);   // value below 0.2
        EXPECT_EQ(WordAt(blocks, 1, false), 0xA818);  // hue 265
        EXPECT_EQ(WordAt(blocks, 2, true), 0x5F90);
        EXPECT_EQ(WordAt(blocks, 2, false), 0x9004);
    }
    EXPECT_EQ(blocks[0], 0x12);  // modulation untouched
}

TEST(Paint, MaskedBlocksChangeBothColoursOfTheirZone) {
    std::vector<uint8_t> blocks = Blocks(k_Colours);
    const uint8_t mask[] = {1, 1, 2};
    CAlterHSV paint(3, 1, blocks.data());
    paint.SetMask(mask);
    paint.AlterHSV(30, 0, 1.5f, 300);
    EXPECT_EQ(WordAt(blocks, 0, true), 0xFE01);
    // Green to hue −150 (no wrap: the sector below 0 reads (v, p, q) with f 0.5) = (255, 0, 127), alpha 96.
    EXPECT_EQ(WordAt(blocks, 0, false), 0x3F07);
    // (32, 0, 32) to hue 30 at value 0.325: (83, 41, 0) → 10, 5, 0.
    EXPECT_EQ(WordAt(blocks, 1, true), 0xA8A0);
    // Hue 265 to −5 at value 0.953: (243, 0, 20) → 30, 0, 2.
    EXPECT_EQ(WordAt(blocks, 1, false), 0xF802);
    EXPECT_EQ(WordAt(blocks, 2, true), 0x5F0E);  // zone 2
    EXPECT_EQ(WordAt(blocks, 2, false), 0x9004);

    // The trim zone recolours block 2 alone, from its loaded colours.
    paint.AlterHSV(30, 0, 1.5f, 200);
    EXPECT_EQ(WordAt(blocks, 0, true), 0xFE01);
    EXPECT_NE(WordAt(blocks, 2, true), 0x5F0E);
    EXPECT_EQ(WordAt(blocks, 2, true) & 0x8000, 0);  // still translucent
}
