// Library 8 of the generated package, loaded through the game's own sprite manager: every sprite loads, and the
// frames, modules and animations that the game's code names by number exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Lib3D/text/FontMaps.h"
#include "Lib3D/text/Sprite.h"
#include "Lib3D/text/SpriteManager.h"
#include "LittleEndian.h"
#include "ids/PackageLibs.h"
#include "ids/SpriteIds.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"

namespace {

constexpr int k_Sprites = 96;

// Library `lib` cut out of the package's narrow table.
std::vector<uint8_t> PackageLibrary(int lib) {
    // A package that can't be opened reads as empty and comes back as an empty library, which
    // SetUp then reports.
    std::ifstream in(std::string(Z5_GAMEDATA_GAME_DIR) + "/" + k_MainPackageFile, std::ios::binary);
    const std::vector<uint8_t> package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (package.size() < 2) return {};
    const int n = I16At(package, 0);
    // The table is an int16 count followed by that many int32 offsets, each counted from the end
    // of the table. With 9 libraries the data starts at 2 + 4 × 9 = 38.
    const size_t data = 2 + 4 * static_cast<size_t>(n);
    const size_t start = data + static_cast<size_t>(I32At(package, 2 + 4 * static_cast<size_t>(lib)));
    // The last library has no following offset to end it, so it runs to the end of the package.
    const size_t end =
        lib + 1 < n ? data + static_cast<size_t>(I32At(package, 2 + 4 * static_cast<size_t>(lib + 1))) : package.size();
    return std::vector<uint8_t>(package.begin() + static_cast<std::ptrdiff_t>(start),
                                package.begin() + static_cast<std::ptrdiff_t>(end));
}

// Google Test builds a new fixture for each test, so every test loads the whole library again, and
// a failed ASSERT in SetUp keeps the test body from running.
class SpriteArtContent : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> lib = PackageLibrary(LIB_SPRITES);
        ASSERT_FALSE(lib.empty());
        // The library goes to disk first because LZMAFile opens it by name.
        folder.Write("lib8.bin", lib);
        LZMAFile* reader = LZMAFile::Open("lib8.bin");
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(manager.Package_Register(reader), 0);
        LZMAFile::Close(reader);
        ASSERT_EQ(manager.Package_GetSpritesNum(0), k_Sprites);
        // All 96 sprites are marked before the load below, so that the tests cover the whole
        // library and not a part of it.
        for (int id = 0; id < k_Sprites; ++id) manager.SetSpriteNeeded(id, true, 0);
        reader = LZMAFile::Open("lib8.bin");
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(manager.LoadNeededSprites(0, *reader), 0);
        LZMAFile::Close(reader);
    }
    // This dereferences without a check, so the id must be that of a loaded sprite. The first test
    // asserts that no sprite is null before it calls this.
    const Sprite& S(int id) const { return *manager.GetSprite(id, 0); }

    TestAppFolder folder;
    SpriteManager manager;
};

}  // namespace

TEST_F(SpriteArtContent, EverySpriteLoadsAndTheFixedFramesExist) {
    for (int id = 0; id < k_Sprites; ++id) ASSERT_NE(manager.GetSprite(id, 0), nullptr) << "sprite " << id;
    // These are lower bounds: art may hold more than the code names, and a 0 asks for nothing. The
    // row {3, 72, 43, 3} needs frames 0-71, modules 0-42 and animations 0-2 of sprite 3.
    struct Minimum {
        int sprite, frames, modules, anims;
    };
    const Minimum minima[] = {
        {k_SpriteSplash, 3, 1, 0},
        {2, 263, 1, 0},
        {3, 72, 43, 3},
        {6, 1, 1, 0},
        {8, 2, 1, 0},
        {9, 4, 4, 0},
        {15, 1, 1, 0},
        {17, 5, 5, 0},
        {21, 263, 1, 0},
        {45, 4, 4, 0},
        {50, 9, 1, 0},
        {57, 15, 1, 0},
        {59, 5, 5, 0},
        {61, 1, 1, 14},
        {64, 10, 7, 0},
        {68, 42, 1, 0},
        {70, 37, 1, 0},
        {71, 1, 1, 5},
        {72, 4, 1, 0},
        {76, 4, 1, 0},
        {77, 5, 1, 0},
        {82, 5, 1, 0},
    };
    for (const Minimum& m : minima) {
        EXPECT_GE(S(m.sprite).GetFrameCount(), m.frames) << "sprite " << m.sprite;
        EXPECT_GE(S(m.sprite).GetModuleCount(), m.modules) << "sprite " << m.sprite;
        EXPECT_GE(S(m.sprite).GetAnimationCount(), m.anims) << "sprite " << m.sprite;
    }
    for (int city = 0; city < 12; ++city) {
        EXPECT_GE(S(TrackMapSprite(city)).GetFrameCount(), 1);
        // Unlike the minima above, the size of the city's frame in the menu sprite is exact: 200 ×
        // 110 for each of the twelve cities.
        int w = 0, h = 0;
        S(SPRITE_MENU).ComputeFrameSize(CityMapFrame(city), w, h);
        EXPECT_EQ(w, 200);
        EXPECT_EQ(h, 110);
    }
}

TEST_F(SpriteArtContent, FramesThatTheCodeReadsPartByPartHaveTheirParts) {
    struct Parts {
        int sprite, frame, parts;
    };
    // The third number is a least count, so {68, 0, 18} means that frame 0 of sprite 68 has parts
    // 0-17.
    const Parts parts[] = {{3, 8, 4}, {3, 9, 6}, {3, 47, 6}, {21, 231, 29}, {2, 231, 29}, {68, 0, 18}, {68, 1, 12}};
    for (const Parts& p : parts)
        EXPECT_GE(S(p.sprite).GetFrameFModuleCount(p.frame), p.parts) << p.sprite << " frame " << p.frame;
    int barW = 0, knobW = 0, h = 0;
    // Only the widths are compared; h is there to take the height and is overwritten by the second
    // call.
    S(SPRITE_MENU).ComputeFrameSize(76, barW, h);
    S(SPRITE_MENU).ComputeFrameSize(77, knobW, h);
    EXPECT_GT(barW, knobW) << "the slide bar is wider than its knob";
    // Takedown banners grow with the chain.
    int last = 0;
    // The comparison is strict, so two banners of equal width fail too, and starting from 0 makes
    // the first one have some width. Animation 13 is the last that the minimum of 14 for sprite 61
    // guarantees.
    for (int a : {1, 4, 7, 10, 13}) {
        const int w = S(61).GetAFrameWidth(a, 0);
        EXPECT_GT(w, last) << "animation " << a;
        last = w;
    }
}

TEST_F(SpriteArtContent, FontsHoldTheirGlyphsInOrder) {
    for (int font : {10, 13, 47, 49, 60, 62, 63, 65, 66, 67, 69}) {
        const Sprite& f = S(font);
        // Both counts are exact: a surplus glyph fails as a lost one does, because the code finds
        // glyphs by their position in the font.
        EXPECT_EQ(f.GetFrameFModuleCount(0), fontmaps::k_LatinGlyphs) << "font " << font;
        EXPECT_EQ(f.GetFModuleCount(), fontmaps::k_LatinGlyphs) << "font " << font;
        EXPECT_GT(f.getModuleH(0), 8) << "the space sets the line height";
        // The counts can't show glyphs in the wrong places; a W no wider than an i would.
        EXPECT_GT(f.GetFrameModuleWidth(0, fontmaps::k_LatinGlyphOf['W']),
                  f.GetFrameModuleWidth(0, fontmaps::k_LatinGlyphOf['i']));
    }
    for (int font : {39, 40, 41}) {
        EXPECT_EQ(S(font).GetFModuleCount(), fontmaps::k_WideGlyphs) << "font " << font;
        // Part 300 stands for the kanji and part 1 for '!', again a check on order that the count
        // alone can't give.
        EXPECT_GT(S(font).GetFrameModuleWidth(0, 300), S(font).GetFrameModuleWidth(0, 1))
            << "a kanji is wider than '!'";
    }
    // Body text 12-14 px, headings larger.
    EXPECT_LT(S(k_FontSmallText).getModuleH(0), S(k_FontHeading).getModuleH(0));
}
