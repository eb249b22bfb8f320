// Fonts from a hand-laid font record: glyph choice in Latin and wide-character fonts, text sizes, wrapping, the
// placement of drawn glyphs and the colour codes.
//
// The font: module 0 the space (4 × 10), module 1 a glyph of 6, module 2 of 8, module 3 of 7 (the '?'), module
// 4 of 3 (the '-'). Every glyph record has ox 1 (so F0's ox is 1) except 'A' (ox 2) and 'B' (ox 0). Advances:
// space 4 + 1 = 5; a plain glyph 1 + 6 − 1 = 6; 'A' 1 + 6 − 2 = 5; 'B' 1 + 8 − 0 = 9; '?' 7; '-' 3.
#include <algorithm>
#include <initializer_list>

#include "Lib3D/text/SpriteManager.h"
#include "SpriteFixture.h"
#include "ids/SpriteIds.h"

namespace {

constexpr int k_GlyphA = 33, k_GlyphB = 34, k_GlyphDash = 13, k_GlyphQuestion = 31;

SpriteRecord FontRecord(int glyphs) {
    SpriteRecord r;
    r.modules = {{0, 0, 4, 10}, {0, 0, 6, 10}, {0, 0, 8, 10}, {0, 0, 7, 10}, {0, 0, 3, 10}};
    for (int g = 0; g < glyphs; ++g) {
        int module = 1, ox = 1;
        if (g == 0) module = 0;
        if (g == k_GlyphQuestion) module = 3;
        if (g == k_GlyphDash) module = 4;
        if (g == k_GlyphA) ox = 2;
        if (g == k_GlyphB) module = 2, ox = 0;
        r.fmodules.push_back({module, ox, 0, 0});
    }
    r.frames = {{glyphs > 255 ? 255 : glyphs, 0}};
    return r;
}

std::vector<unsigned short> U16(std::initializer_list<int> units) {
    std::vector<unsigned short> out(units.begin(), units.end());
    out.push_back(0);
    return out;
}
std::vector<unsigned short> U16(const char* text) {
    std::vector<unsigned short> out;
    for (const char* p = text; *p != 0; ++p) out.push_back(static_cast<unsigned char>(*p));
    out.push_back(0);
    return out;
}

class Fonts : public SpriteRenderTest {
protected:
    void SetUp() override {
        SpriteRenderTest::SetUp();
        ASSERT_EQ(files.Load(latin, FontRecord(155)), 0);
        ASSERT_EQ(files.Load(wide, FontRecord(905)), 0);
        wide.m_wideFont = 1;
        latin.m_pLib = lib.get();  // the fonts were made before this test's renderer
        wide.m_pLib = lib.get();
    }
    // Frame 0's list holds 155 (or 905) glyph records though its count byte stops at 255.
    Sprite latin;
    Sprite wide;
};

TEST_F(Fonts, GlyphsOfLatinAndWideCharacters) {
    const struct {
        int ch;
        bool upper;
        int glyph;
    } latinCases[] = {
        {'A', true, 33},    {'a', true, 33},  {'a', false, 65}, {'z', true, 58},  {233, true, 104},  // é as É
        {233, false, 130},  {'{', true, 150}, {191, true, 149}, {161, true, 147}, {198, true, 0},
        {0x3042, true, 31},  // a wide-character unit in a Latin font
    };
    for (const auto& c : latinCases) {
        latin.m_upperCase = c.upper ? 1 : 0;
        EXPECT_EQ(latin.GetModuleByChar(c.ch), c.glyph) << c.ch << (c.upper ? " upper" : "");
    }
    const struct {
        int ch;
        int glyph;
    } wideCases[] = {
        {' ', 0},     {'A', 31},    {'#', 0},     {8482, 141},  {12289, 142},
        {12354, 147}, {19968, 294}, {65281, 888}, {65437, 904}, {12355, 0},
    };
    for (const auto& c : wideCases) EXPECT_EQ(wide.GetModuleByChar(c.ch), c.glyph) << c.ch;
}

TEST_F(Fonts, StringSizesCountAdvancesLessTheFirstGlyphOffset) {
    const struct {
        const Sprite* font;
        std::vector<unsigned short> text;
        int lineSpacing, w, h;
    } cases[] = {
        {&latin, U16("A B"), 0, 18, 10},         // 5 + 5 + 9 − 1
        {&latin, U16("CC\nC"), 3, 11, 23},       // the widest line 12 − 1; 10 + 13
        {&latin, U16("a"), 0, 4, 10},            // folded to 'A'
        {&latin, U16({1, 'C', 255}), 0, 5, 10},  // codes have no width in a Latin font
        {&wide, U16({1, 12354}), 0, 10, 10},     // 5 + 6 − 1 in a wide-character font
        {&latin, U16("C\\"), 0, 12, 10},         // '\' measures as '?': 6 + 7 − 1
    };
    for (const auto& c : cases) {
        Sprite& font = const_cast<Sprite&>(*c.font);
        font.m_lineSpacing = c.lineSpacing;
        int w = -1, h = -1;
        font.GetStringSize(c.text.data(), &w, &h);
        EXPECT_EQ(w, c.w) << c.text.size();
        EXPECT_EQ(h, c.h) << c.text.size();
        font.m_lineSpacing = 0;
    }
    int w = -1;
    latin.GetStringSize("a", &w, nullptr);  // 8-bit: no folding, glyph 65 of 6
    EXPECT_EQ(w, 5);
    latin.GetStringSize(U16("CCCB").data(), &w, nullptr, 2, 9);  // "CB", clamped
    EXPECT_EQ(w, 14);
}

TEST_F(Fonts, WrapTextBreaksAtTheLastSpaceThatFits) {
    const struct {
        const Sprite* font;
        std::vector<unsigned short> text;
        int maxWidth;
        TextReading reading;
        std::vector<int16_t> lines;  // the array's entries
    } cases[] = {
        {&latin, U16("CC CC CC"), 20, TextReading::LowBytes, {3, 3, 12, 6, 12, 8, 12}},
        {&latin, U16("CCCCCC"), 10, TextReading::LowBytes, {1, 6, 36}},  // no space, no break
        {&latin, U16("CC\nC"), 100, TextReading::LowBytes, {2, 2, 12, 4, 6}},
        {&latin, U16("CC^C"), 100, TextReading::LowBytes, {2, 3, 15, 4, 6}},   // the '-' counted
        {&latin, U16("CCC  C"), 18, TextReading::LowBytes, {2, 5, 18, 6, 6}},  // an overflowing run of spaces
        {&latin, U16({1, 'C', 'C'}), 100, TextReading::LowBytes, {1, 3, 12}},
        {&latin, U16({0x3042}), 100, TextReading::FullUnits, {1, 1, 7}},  // past Latin-1: the '?'
        {&latin, U16({0x3042}), 100, TextReading::LowBytes, {1, 1, 9}},   // its low byte: 'B'
        {&wide, U16({12354, '|', 12354}), 8, TextReading::FullUnits, {2, 2, 6, 3, 6}},
        {&wide, U16({1, 12354, '~', 12354}), 100, TextReading::FullUnits, {1, 4, 17}},  // 5 + 6 + 6
    };
    for (const auto& c : cases) {
        std::array<int16_t, 16> array;
        array.fill(-7);
        c.font->WrapTextAs(c.text.data(), array.data(), static_cast<int>(array.size()), c.maxWidth, c.reading);
        const std::vector<int16_t> got(array.begin(), array.begin() + static_cast<long>(c.lines.size()));
        EXPECT_EQ(got, c.lines) << "text of " << c.text.size() - 1 << " units, width " << c.maxWidth;
        EXPECT_EQ(array[c.lines.size()], -7) << "nothing written after the last line";
    }
    // Lines that do not fit the array are dropped: three entries hold one line.
    std::array<int16_t, 4> small{-7, -7, -7, -7};
    latin.WrapTextAs(U16("CC\nC\nC").data(), small.data(), 3, 100, TextReading::LowBytes);
    EXPECT_EQ(small, (std::array<int16_t, 4>{1, 2, 12, -7}));
}

// The '\n' that ends a line is no line of its own: two lines of 10 and one line spacing of 3.
TEST_F(Fonts, WrapTextSizeCountsEachLineOnce) {
    const std::vector<unsigned short> text = U16("CC\nC");
    std::array<int16_t, 8> array{};
    latin.WrapTextAs(text.data(), array.data(), static_cast<int>(array.size()), 100, TextReading::LowBytes);
    latin.m_lineSpacing = 3;
    int w = -1, h = -1;
    latin.GetWrapTextSize(text.data(), array.data(), 0, -1, &w, &h);
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 23);
    latin.GetWrapTextSize(text.data(), array.data(), 1, 1, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 13);  // one line, and the spacing of the whole text's two lines
}

TEST_F(Fonts, DrawnGlyphsArePlacedByTheirAnchorAndRecords) {
    const struct {
        std::vector<unsigned short> text;
        int anchor;
        std::vector<int> xs;
        int y;
    } cases[] = {
        {U16("CB"), 0, {101, 106}, 50},                                       // 100 + ox 1; then + 6 and 'B' has ox 0
        {U16("CB"), 2, {87, 92}, 50},                                         // width 14 to the left
        {U16("CB"), 1 | 0x20, {94, 99}, 40},                                  // centred, bottom at 50
        {U16("C C"), 0, {101, 112}, 50},     {U16("C\nB"), 2, {96, 92}, 50},  // each line placed by its own width
    };
    for (const auto& c : cases) {
        Drop();
        latin.DrawString(c.text.data(), 100, 50, c.anchor, 0);
        ASSERT_EQ(QuadCount(), static_cast<int>(c.xs.size())) << c.anchor;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(Quad(static_cast<int>(i)).x, c.xs[i]) << c.anchor << " " << i;
        }
        EXPECT_EQ(Quad(0).y, c.y) << c.anchor;
    }
    // A page "A\nB" aligned at the bottom puts the bottom of 'B' at y.
    Drop();
    latin.DrawPage(U16("A\nB").data(), 100, 80, 0x20, 0);
    ASSERT_EQ(QuadCount(), 2);
    EXPECT_EQ(Quad(1).y + Quad(1).h, 80);
    EXPECT_EQ(Quad(0).y, 60);
    // A sub-string that starts with a space does not advance for it; '^' draws as '-'.
    Drop();
    latin.DrawSubStringAs(U16(" C^").data(), 100, 50, 0, 0, 3, 0, TextReading::LowBytes);
    ASSERT_EQ(QuadCount(), 2);
    EXPECT_EQ(Quad(0).x, 101);
    EXPECT_EQ(Quad(1).w, 3);
    // Wide-character text skips '|' and '~' when drawn.
    Drop();
    wide.DrawString(U16({12354, '|', '~', 12354}).data(), 0, 0, 0, 0);
    EXPECT_EQ(QuadCount(), 2);
}

// Drawn ranges, right-aligned at 100. DrawString places its first line by first..last and each line after a
// '\n' by the whole line; an anchored sub-string is placed by start..end, one character more than it draws.
TEST_F(Fonts, DrawnRangesArePlacedByTheirMeasuredLines) {
    const struct {
        const char* what;
        std::vector<unsigned short> text;
        int first, last;
        bool subString;
        std::vector<int> xs;
    } cases[] = {
        {"first line cut at last", U16("CBC"), 0, 1, false, {87, 92}},           // "CB" 14 wide
        {"next line to its '\n'", U16("C\nBCC\nC"), 0, 3, false, {96, 80, 90}},  // "BCC" 20 wide
        {"sub-string with the next", U16("CBC"), 0, 2, true, {81, 86}},          // "CBC" 20 wide
        {"sub-string at the end", U16("CB"), 0, 2, true, {87, 92}},              // clamped to "CB"
    };
    for (const auto& c : cases) {
        Drop();
        if (c.subString) {
            latin.DrawSubStringAs(c.text.data(), 100, 50, 2, c.first, c.last, 0, TextReading::LowBytes);
        } else {
            latin.DrawString(c.text.data(), 100, 50, 2, c.first, c.last, 0);
        }
        ASSERT_EQ(QuadCount(), static_cast<int>(c.xs.size())) << c.what;
        for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_EQ(Quad(static_cast<int>(i)).x, c.xs[i]) << c.what << " " << i;
    }
}

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba k_White{255, 255, 255, 255}, k_Red{255, 0, 0, 255}, k_Orange{0xfd, 0x65, 0x00, 255};

TEST_F(Fonts, ColourCodesInWrappedAndPlainText) {
    // Wrapped text: 1 red, 5 nothing, 255 back to the colour before.
    Drop();
    latin.DrawSubStringAs(U16({1, 'C', 5, 'C', 255, 'C'}).data(), 0, 0, 0, 0, 6, 0, TextReading::LowBytes);
    ASSERT_EQ(QuadCount(), 3);
    EXPECT_EQ(Quad(0).rgba, k_Red);
    EXPECT_EQ(Quad(1).rgba, k_Red);
    EXPECT_EQ(Quad(2).rgba, k_White);

    // DrawString knows only the orange code, and not in the wide text font; the colour at entry comes back.
    for (const int sprite : {4, k_FontWideText}) {
        latin.m_spriteIndex = sprite;
        latin.m_color = -1;
        Drop();
        latin.DrawString(U16({1, 'C', 2, 'C'}).data(), 0, 0, 0, 0);
        EXPECT_EQ(Quad(0).rgba, k_White) << sprite;
        EXPECT_EQ(Quad(1).rgba, sprite == k_FontWideText ? k_White : k_Orange) << sprite;
        EXPECT_EQ(latin.m_color, -1) << sprite;
    }
    latin.m_spriteIndex = 4;

    // Across wrapped lines the colour carries; afterwards the reached colour is the saved one.
    const auto text = U16({1, 'C', 'C', ' ', 'C', 'C'});
    std::array<int16_t, 8> lines{};
    latin.WrapTextAs(text.data(), lines.data(), 8, 14, TextReading::LowBytes);
    ASSERT_EQ(lines[0], 2);
    Drop();
    latin.m_color = -1;
    latin.DrawWrapAs(text.data(), lines.data(), 0, 0, 0, -1, 0, 0, TextReading::LowBytes);
    ASSERT_EQ(QuadCount(), 4);
    EXPECT_EQ(Quad(3).rgba, k_Red);
    EXPECT_EQ(Quad(2).y, 10);  // the second line one line height down
    EXPECT_EQ(latin.m_color, -1);
    EXPECT_EQ(static_cast<uint32_t>(latin.m_savedColor), 0xffff0000u);
}

// An 8-bit text wraps and draws with the 8-bit rules: code 1 has no width and no colour, '^' breaks nothing and
// is measured as its own glyph but drawn as '-', '\\' is skipped, a line that starts with a space advances for
// it, and code 2 turns orange.
TEST_F(Fonts, EightBitWrappedPageBreaksAndDraws) {
    const char* text =
        "\x01"
        "CC^C CC\\C\n \x02"
        "C";
    // 1 C C ^ C ' ' | C C \ C '\n' | ' ' 2 C: the space at 5 fits (29 of 30), the C at 6 overflows and ends
    // the line just after that space at 24; the second line ends at the '\n' (index 10) at 18; the last at 5 + 6.
    std::array<int16_t, Sprite::k_WrappedPageEntries> array;
    array.fill(-7);
    latin.WrapText(text, array.data(), static_cast<int>(array.size()), 30);
    EXPECT_EQ(std::vector<int16_t>(array.begin(), array.begin() + 8),
              (std::vector<int16_t>{3, 6, 24, 10, 18, 14, 11, -7}));

    // Right-aligned at 100: each line placed by its width, glyph records at ox 1.
    Drop();
    latin.m_color = -1;
    latin.DrawWrappedPage(text, 100, 50, 30, 2);
    const int xs[] = {77, 83, 89, 92, 83, 89, 95, 95};  // the '-' advances 3 where the '^' measured 6
    const int ys[] = {50, 50, 50, 50, 60, 60, 60, 70};
    ASSERT_EQ(QuadCount(), 8);
    for (int q = 0; q < 8; ++q) {
        EXPECT_EQ(Quad(q).x, xs[q]) << q;
        EXPECT_EQ(Quad(q).y, ys[q]) << q;
        EXPECT_EQ(Quad(q).rgba, q == 7 ? k_Orange : k_White) << q;
    }
    EXPECT_EQ(Quad(2).w, 3);
    EXPECT_EQ(latin.m_color, -1);
}

// A sprite pack of library 8, laid out by hand: int16 n, n offsets from the end of the table, the records.
std::vector<uint8_t> Pack(const std::vector<SpriteRecord>& records) {
    std::vector<std::vector<uint8_t>> entries;
    for (const SpriteRecord& r : records) entries.push_back(r.Bytes());
    entries.emplace_back();  // the end of the last record
    return OffsetTable(entries);
}

SpriteRecord Modules(int n, size_t padding = 0) {
    SpriteRecord r;
    for (int m = 0; m < n; ++m) r.modules.push_back({0, 0, 4, 4});
    r.padding = padding;
    return r;
}

class SpritePacks : public SpriteRenderTest {};

TEST_F(SpritePacks, OneForwardPassLoadsTheNeededSpritesFromTheirOwnOffsets) {
    const auto bytes = Pack({Modules(1, 5), Modules(2), Modules(3)});  // record 0 ends in 5 spare bytes
    SpriteManager manager;
    LZMAFile* table = files.Open("pack.bin", bytes);
    ASSERT_EQ(manager.Package_Register(table), 0);
    LZMAFile::Close(table);
    EXPECT_EQ(manager.Package_GetSpritesNum(0), 3);
    manager.SetSpriteNeeded(0, true, 0);
    manager.SetSpriteNeeded(2, true, 0);
    LZMAFile* stream = LZMAFile::Open("pack.bin");
    EXPECT_EQ(manager.LoadNeededSprites(0, *stream), 0);
    LZMAFile::Close(stream);
    ASSERT_NE(manager.GetSprite(0, 0), nullptr);
    EXPECT_EQ(manager.GetSprite(1, 0), nullptr);
    ASSERT_NE(manager.GetSprite(2, 0), nullptr);
    EXPECT_EQ(manager.GetSprite(0, 0)->GetModuleCount(), 1);
    EXPECT_EQ(manager.GetSprite(2, 0)->GetModuleCount(), 3);
    EXPECT_EQ(manager.GetSprite(2, 0)->m_spriteIndex, 2);
    // Ids and packages outside the packs are refused.
    for (const auto& [id, pkg] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        EXPECT_EQ(manager.GetSprite(id, pkg), nullptr) << id << "," << pkg;
        manager.SetSpriteNeeded(id, true, pkg);
        EXPECT_FALSE(manager.GetSpriteNeeded(id, pkg)) << id << "," << pkg;
    }
}

TEST_F(SpritePacks, AFailedRecordStopsThePassAndAnEmptyPackHoldsNothing) {
    SpriteManager manager;
    LZMAFile* table = files.Open("bad.bin", Pack({Modules(1), Modules(0), Modules(1)}));
    ASSERT_EQ(manager.Package_Register(table), 0);
    LZMAFile::Close(table);
    for (int j = 0; j < 3; ++j) manager.SetSpriteNeeded(j, true, 0);
    LZMAFile* stream = LZMAFile::Open("bad.bin");
    EXPECT_EQ(manager.LoadNeededSprites(0, *stream), k_SpriteRefreshLoadFailed);
    LZMAFile::Close(stream);
    EXPECT_NE(manager.GetSprite(0, 0), nullptr);
    EXPECT_EQ(manager.GetSprite(1, 0), nullptr);
    EXPECT_EQ(manager.GetSprite(2, 0), nullptr);

    LZMAFile* empty = files.Open("empty.bin", Pack({}));
    ASSERT_EQ(manager.Package_Register(empty), 0);
    LZMAFile::Close(empty);
    EXPECT_EQ(manager.Package_GetSpritesNum(1), 0);
    EXPECT_EQ(manager.GetSprite(0, 1), nullptr);
}

TEST_F(SpritePacks, TheFontsOfPackageZeroTakeTheirSettings) {
    SpriteManager manager;
    LZMAFile* table = files.Open("fonts.bin", Pack(std::vector<SpriteRecord>(42, Modules(1))));
    ASSERT_EQ(manager.Package_Register(table), 0);
    LZMAFile::Close(table);
    const int fonts[] = {k_FontBanner, k_FontSmallText, k_FontWideHeading, k_FontWideText, k_FontWideSmall};
    for (const int id : fonts) manager.SetSpriteNeeded(id, true, 0);
    LZMAFile* stream = LZMAFile::Open("fonts.bin");
    ASSERT_EQ(manager.LoadNeededSprites(0, *stream), 0);
    LZMAFile::Close(stream);
    const struct {
        int id, wide, glyphSpacing, lineSpacing;
    } cases[] = {{k_FontBanner, 0, 0, 5},
                 {k_FontSmallText, 0, 0, 0},
                 {k_FontWideHeading, 1, 0, 0},
                 {k_FontWideText, 1, 0, 0},
                 {k_FontWideSmall, 1, 2, 0}};
    for (const auto& c : cases) {
        const Sprite* s = manager.GetSprite(c.id, 0);
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_EQ(s->m_wideFont, c.wide) << c.id;
        EXPECT_EQ(s->m_glyphSpacing, c.glyphSpacing) << c.id;
        EXPECT_EQ(s->m_lineSpacing, c.lineSpacing) << c.id;
        EXPECT_EQ(s->m_upperCase, 1) << c.id;
    }
}

}  // namespace
