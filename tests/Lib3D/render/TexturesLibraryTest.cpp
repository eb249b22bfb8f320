// Texture packs read from a package, flag-and-refresh loading and cleans, every entry format with its checks,
// texels as they reach the screen, paint through Texture, and the flip-books.
#include <GLES/gl.h>

#include <array>
#include <string>

#include "Lib3D/render/AlterHSV.h"
#include "TextureFixture.h"
#include "core/LittleEndian.h"
#include "ids/TextureIds.h"

using namespace tex;

namespace {

const std::vector<uint8_t> k_Opaque = {0x10, 0x20, 0x30, 0xff};

Entry Plain(uint16_t id) { return {id, RgbaEntry(1, 1, TEX_FORMAT_NONE, {}), 0}; }

GLint MinFilterOf(const Texture* t) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t->GetName(0)));
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    return filter;
}

}  // namespace

class TexturePacks : public TextureTest {};

TEST_F(TexturePacks, TableLaidOutByHand) {
    // Three entries: a 1 × 1 RGBA8888 texture (id 1000, 16 bytes), the size block at 16, the closing entry at 17.
    const std::vector<uint8_t> library = {
        0x03, 0x00,                                      // n
        0x00, 0x00, 0x00, 0x00, 0xE8, 0x03,              // offset 0, id 1000
        0x10, 0x00, 0x00, 0x00, 0xFE, 0xFF,              // offset 16, id 65534
        0x11, 0x00, 0x00, 0x00, 0xFF, 0xFF,              // offset 17, id 65535
        0x01, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00,  // 1 × 1, format 8, unused
        0x04, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0xFF,  // 4 bytes: one opaque pixel
        0x10,                                            // size byte: 1 × 2
    };
    ASSERT_EQ(Register(library), 0);
    const ::TexturePack* pack = texLib->GetPack(0);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->m_nCount, 2);  // the closing entry is not kept
    EXPECT_EQ(texLib->GetTexIdx(1000, 0), 0);
    EXPECT_EQ(texLib->GetTexIdx(65534, 0), 1);  // the size block is searchable like any entry
    EXPECT_EQ(texLib->GetTexIdx(65535, 0), -1);
    EXPECT_EQ(pack->m_pEntries[0].m_nOffset, 20);  // 2 + 6 × 3 + 0
    EXPECT_EQ(pack->m_pEntries[1].m_nOffset, 36);
    EXPECT_EQ(pack->m_pEntries[0].SizeWidth(), 1);
    EXPECT_EQ(pack->m_pEntries[0].SizeHeight(), 2);

    ASSERT_EQ(Load(1000), 0);
    const Texture* t = TextureOf(1000);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nWidth, 1);
    EXPECT_EQ(t->m_nFormat, TEX_FORMAT_RGBA8888);
    EXPECT_NE(t->GetName(0), 0);
    EXPECT_EQ(t->m_nDataSize, 4);
    EXPECT_EQ(t->GetData(), nullptr);  // freed after the upload
    EXPECT_EQ(t->m_bUpload, 0);
}

TEST_F(TexturePacks, TablesThatCannotHoldAPackAreRefused) {
    // Two entries leave no texture and no size block worth the name; an empty pack keeps package 0's slot.
    Bytes two;
    two.I16(2).I32(0).I16(65534).I32(0).I16(65535);
    EXPECT_EQ(Register(two.data()), k_TexLibBadPack);
    ASSERT_NE(texLib->GetPack(0), nullptr);
    EXPECT_EQ(texLib->GetPack(0)->m_nCount, 0);
    EXPECT_EQ(texLib->Package_Register(0), 0);                // registered already
    EXPECT_EQ(texLib->Package_Register(3), k_TexLibBadPack);  // out of order
}

TEST_F(TexturePacks, LookupByIdAndFlags) {
    ASSERT_EQ(Register({Plain(10), Plain(20), Plain(30), Plain(40)}), 0);
    EXPECT_EQ(texLib->GetTexIdx(30, 0), 2);
    EXPECT_EQ(texLib->GetTexIdx(25, 0), -1);
    // Probes 2 (30), 0 (10), 1 (20), then the range is empty: the last probe was 1.
    EXPECT_EQ(texLib->GetTexIdSafe(25, 0), 1);
    EXPECT_EQ(texLib->GetTexIdSafe(65534, 0), 4);
    EXPECT_EQ(texLib->GetTexIdSafe(25, 7), 0);  // no such pack
    EXPECT_EQ(texLib->GetTexture(25, 0), nullptr);

    EXPECT_EQ(texLib->SetTexFlags(20, k_TexFlagNeeded, 0), 1);
    EXPECT_EQ(texLib->GetTexFlags(20, 0xff, 0), 1);
    EXPECT_EQ(texLib->SetTexFlags(25, k_TexFlagNeeded, 0), -1);
    EXPECT_EQ(texLib->ClearTexFlags(20, 0), 1);
    EXPECT_EQ(texLib->GetTexFlags(20, 0xff, 0), 0);
    EXPECT_EQ(texLib->GetTexFlags(25, 0xff, 0), 0);
}

TEST_F(TexturePacks, RefreshLoadsFlaggedEntriesOnceAndCleansSparePinnedOnes) {
    ASSERT_EQ(Register({Plain(10), Plain(20), Plain(30), Plain(40)}), 0);
    const ::TexturePack* pack = texLib->GetPack(0);
    texLib->SetTexFlags(10, k_TexFlagNeeded, 0);
    texLib->SetTexFlags(30, k_TexFlagNeeded, 0);
    EXPECT_EQ(texLib->NeedLoad(0, 0), 1);
    EXPECT_EQ(texLib->NeedLoad(1, 0), 0);
    texLib->RefreshRange(0, 4, 0, false);
    Texture* first = pack->m_pEntries[0].m_pTexture;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, texLib->GetPlaceholder());
    EXPECT_EQ(first->GetName(0), 0);  // an empty slot has no OpenGL name
    EXPECT_EQ(pack->m_pEntries[1].m_pTexture, texLib->GetPlaceholder());
    EXPECT_EQ(texLib->NeedLoad(0, 0), 0);

    texLib->Refresh();
    EXPECT_EQ(pack->m_pEntries[0].m_pTexture, first);  // never reloaded
    texLib->ClearTexFlags(10, 0);
    EXPECT_EQ(texLib->LoadTexture(0, 0, false), 0);
    EXPECT_EQ(pack->m_pEntries[0].m_pTexture, texLib->GetPlaceholder());
    EXPECT_EQ(texLib->LoadTexture(5, 0, false), k_TexLibBadIndex);  // 4 is the size block
    EXPECT_EQ(texLib->LoadTexture(-1, 0, false), k_TexLibBadIndex);

    // A clean past both ends frees all but the pinned entry and clears the flags.
    texLib->SetTexFlags(20, k_TexFlagNeeded, 0);
    texLib->RefreshRange(0, 4, 0, false);
    texLib->KeepTextureLoaded(1, 0, true);
    texLib->CleanRange(-3, 99, 0);
    EXPECT_EQ(pack->m_pEntries[2].m_pTexture, nullptr);
    EXPECT_EQ(pack->m_pEntries[2].m_nFlags, 0);
    EXPECT_EQ(pack->m_pEntries[0].m_pTexture, nullptr);  // the placeholder is not deleted, only dropped
    ASSERT_NE(pack->m_pEntries[1].m_pTexture, nullptr);
    EXPECT_EQ(pack->m_pEntries[1].m_nFlags, k_TexFlagNeeded);
    texLib->KeepTextureLoaded(1, 0, false);
    texLib->Clean();
    EXPECT_EQ(pack->m_pEntries[1].m_pTexture, nullptr);
    ASSERT_NE(texLib->GetPlaceholder(), nullptr);
}

TEST_F(TexturePacks, EveryFormatLoadsAndPayloadsThatDoNotFitAreRefused) {
    const auto pixels = Repeat(4, k_Opaque);
    const auto translucent = Repeat(3, k_Opaque);
    std::vector<uint8_t> withAlpha = translucent;
    withAlpha.insert(withAlpha.end(), {0, 0, 0, 0x80});
    const auto level8 = PvrBlocks(4, 0, 0xFC00, 0x801F);  // an 8 × 8 level at 4 bpp: 32 bytes
    const struct {
        const char* what;
        std::vector<uint8_t> entry;
        int result;
        int format;
        bool named;
    } cases[] = {
        {"8888", RgbaEntry(2, 2, 8, pixels), 0, 8, true},
        {"8888 with alpha", RgbaEntry(2, 2, 8, withAlpha), 0, 8 | 0x40, true},
        {"8888 short count", RgbaEntry(2, 2, 8, translucent), k_TexLibLoadFailed, 8, false},
        {"8888 count beyond the data", RgbaEntry(2, 2, 8, translucent, 16), k_TexLibLoadFailed, 8, false},
        {"4444", RgbaEntry(2, 2, 1024, pixels), 0, 1024, true},
        {"4444 long count", RgbaEntry(1, 2, 1024, pixels), k_TexLibLoadFailed, 1024, false},
        {"empty slot", RgbaEntry(4, 4, 512, {}), 0, 512, false},
        {"unknown", RgbaEntry(2, 2, 7, pixels), k_TexLibLoadFailed, 7, false},
        {"pvrtc", PvrEntry({}, level8), 0, 5, true},
        {"pvrtc alpha", PvrEntry({.alphaMask = 1}, level8), 0, 5 | 0x40, true},
        {"pvrtc header short", PvrEntry({.headerSize = 40}, level8), k_TexLibLoadFailed, 5, false},
        {"pvrtc header past the data", PvrEntry({.headerSize = 200}, level8), k_TexLibLoadFailed, 5, false},
        {"pvrtc mip level missing", PvrEntry({.mipCount = 1, .flags = 0x119}, level8), k_TexLibLoadFailed, 5, false},
        {"pvrtc too many mips", PvrEntry({.mipCount = 4, .flags = 0x119}, Repeat(5, level8)), k_TexLibLoadFailed, 5,
         false},
        {"pvrtc bit count", PvrEntry({.bpp = 2}, level8), k_TexLibLoadFailed, 5, false},
        {"pvrtc side", PvrEntry({.width = 12}, Repeat(2, level8)), k_TexLibLoadFailed, 5, false},
        {"pvrtc type", PvrEntry({.flags = 0x1a}, level8), k_TexLibLoadFailed, 5, false},
    };
    for (const auto& c : cases) {
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        texLib = std::make_unique<TexturesLibrary>();
        g_pTexLib = texLib.get();
        ASSERT_EQ(Register({{500, c.entry, 0}}), 0) << c.what;
        EXPECT_EQ(Load(500), c.result) << c.what;
        const Texture* t = TextureOf(500);
        ASSERT_NE(t, nullptr) << c.what;  // a failed texture stays in its entry
        EXPECT_EQ(t->m_nFormat, c.format) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(t->GetName(0) != 0, c.named) << c.what;
        }
    }
}

TEST_F(TexturePacks, TheJpegCodeComplainsEachTime) {
    ASSERT_EQ(Register({{500, RgbaEntry(2, 2, 4, {}), 0}}), 0);
    for (int i = 0; i < 2; ++i) {
        ::testing::internal::CaptureStderr();
        texLib->ClearTexFlags(500, 0);
        texLib->LoadTexture(0, 0, false);  // back to the placeholder
        EXPECT_EQ(Load(500), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR LOAD RGBA_JPG ACTIVE THIS");
        EXPECT_EQ(TextureOf(500)->GetName(0), 0);
    }
}

TEST_F(TexturePacks, PvrtcMipsNeedTheirFlag) {
    const auto level8 = PvrBlocks(4, 0, 0xFC00, 0x801F);
    // 8 × 8 down to 1 × 1: four levels of the smallest stored grid, 32 bytes each.
    ASSERT_EQ(Register({{1, PvrEntry({.mipCount = 3, .flags = 0x119}, Repeat(4, level8)), 0},
                        {2, PvrEntry({.mipCount = 3, .flags = 0x19}, level8), 0}}),
              0);
    ASSERT_EQ(Load(1), 0);
    ASSERT_EQ(Load(2), 0);
    EXPECT_EQ(MinFilterOf(TextureOf(1)), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(TextureOf(1)->m_nDataSize, (64 + 16 + 4 + 1) * 4);  // decoded on this implementation
    EXPECT_EQ(MinFilterOf(TextureOf(2)), GL_LINEAR);
    EXPECT_EQ(TextureOf(2)->m_nDataSize, 64 * 4);
}

TEST_F(TexturePacks, TexelsOnScreen) {
    // 8888: row 0 red, green; row 1 blue, white. Row 0 is drawn at the bottom.
    const std::vector<uint8_t> quad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // 4444 keeps the top four bits of each channel: 0x12, 0x34, 0x56 come back as 0x11, 0x33, 0x55.
    const auto grey = Repeat(4, {0x12, 0x34, 0x56, 0xff});
    // PVRTC, every pixel of value 1: 3/8 of blue over red.
    const auto pvr = PvrEntry({}, PvrBlocks(4, 0x55555555, 0xFC00, 0x801F));
    ASSERT_EQ(Register({{1, RgbaEntry(2, 2, 8, quad), 0}, {2, RgbaEntry(2, 2, 1024, grey), 0}, {3, pvr, 0}}), 0);
    for (uint16_t id : {1, 2, 3}) ASSERT_EQ(Load(id), 0) << id;

    const auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(got[static_cast<size_t>(i)] - want[static_cast<size_t>(i)]) > 3) return false;
        }
        return true;
    };
    auto s = Draw(TextureOf(1));
    EXPECT_TRUE(near(PictureAt(s, 50, 150), {255, 0, 0}));
    EXPECT_TRUE(near(PictureAt(s, 150, 150), {0, 255, 0}));
    EXPECT_TRUE(near(PictureAt(s, 50, 50), {0, 0, 255}));
    EXPECT_TRUE(near(PictureAt(s, 150, 50), {255, 255, 255}));
    s = Draw(TextureOf(2));
    EXPECT_TRUE(near(PictureAt(s, 100, 100), {0x11, 0x33, 0x55}));
    s = Draw(TextureOf(3));
    EXPECT_TRUE(near(PictureAt(s, 100, 100), {159, 0, 95}));
}

TEST_F(TexturePacks, PaintThroughTheTextureKeepsItsData) {
    // A 4 × 2 magenta RGBA texture, every pixel in zone 1 (mask 0x55 a byte, side 4 / 2 = 2, 2 bytes).
    const auto magenta = Repeat(8, {255, 0, 255, 255});
    ASSERT_EQ(Register({{1, RgbaEntry(4, 2, 8, magenta), 0}}), 0);
    ASSERT_EQ(Load(1, true), 0);
    Texture* t = TextureOf(1);
    ASSERT_NE(t->GetData(), nullptr);
    const uint8_t mask[] = {0x55, 0x55};
    EXPECT_EQ(t->SetMask(mask, 2, 1), -1);  // too short
    EXPECT_EQ(t->SetMask(mask, 4, 2), -1);  // a side that is not width / 2
    EXPECT_EQ(t->SetMask(mask, 2, 2), 0);
    for (int repeat = 0; repeat < 2; ++repeat) {
        t->AlterHSV(120, 0, 1, 300);
        EXPECT_EQ(t->GetData()[0], 0);
        EXPECT_EQ(t->GetData()[1], 255);
        EXPECT_EQ(t->GetData()[30], 0);
    }
    const auto s = Draw(t);
    const auto green = PictureAt(s, 100, 100);
    EXPECT_LE(green[0], 3);
    EXPECT_GE(green[1], 252);
    t->CleanHSV();
    EXPECT_EQ(t->GetData(), nullptr);
    t->AlterHSV(0, 0, 1, 300);  // nothing kept: nothing happens
}

TEST_F(TexturePacks, PvrtcPaintWalksTheBlocksOfEachLevel) {
    // 4 bpp 16 × 8 with one mip: level 0 is 4 × 2 blocks, level 1 (8 × 4) is stored as 2 × 2. At 2 bpp a
    // 32 × 8 level is 8 × 4 blocks: 4 × 2 of them.
    const auto four = PvrBlocks(8 + 4, 0, 0xFC1F, 0x30F0);
    const auto two = PvrBlocks(8, 0, 0xFC1F, 0x30F0);
    ASSERT_EQ(Register({{1, PvrEntry({.width = 16, .height = 8, .mipCount = 1, .flags = 0x119}, four), 0},
                        {2, PvrEntry({.width = 32, .height = 8, .flags = 0x18, .bpp = 2}, two), 0}}),
              0);
    ASSERT_EQ(Load(1, true), 0);
    ASSERT_EQ(Load(2, true), 0);
    Texture* t4 = TextureOf(1);
    Texture* t2 = TextureOf(2);
    ASSERT_EQ(t4->GetLevelCount(), 2);
    EXPECT_EQ(t4->GetHsv(0)->m_nCount, 8);
    EXPECT_EQ(t4->GetHsv(1)->m_nCount, 4);
    ASSERT_EQ(t2->GetLevelCount(), 1);
    EXPECT_EQ(t2->GetHsv(0)->m_nCount, 8);

    const std::vector<uint8_t> mask(8, 1);
    EXPECT_EQ(t4->SetMask(mask.data(), 4, 7), -1);
    EXPECT_EQ(t4->SetMask(mask.data(), 4, 8), 0);  // the last level takes no mask
    EXPECT_EQ(t2->SetMask(mask.data(), 8, 0), 0);  // its only level is the last

    // Unmasked (t2) and masked (t4) alike here: colour A of every block to 0xFE01, colour B (outside the hue
    // window, or in the mask) as the paint tests work out. Level 0's first block sits right after the header.
    for (int repeat = 0; repeat < 2; ++repeat) {
        t2->AlterHSV(30, 0, 1.5f, 300);
        const uint8_t* block = t2->GetData() + 52;
        EXPECT_EQ(le::LoadU16(block + 4), 0xFE01) << repeat;
        EXPECT_EQ(le::LoadU16(block + 6), 0x30F0);
    }
    t4->AlterHSV(30, 0, 1.5f, 300);
    const uint8_t* last = t4->GetData() + 52 + 7 * 8;
    EXPECT_EQ(le::LoadU16(last + 4), 0xFE01);
    EXPECT_EQ(le::LoadU16(last + 6), 0x3F07);
    // Level 1 has no mask: its blocks follow the hue window.
    const uint8_t* level1 = t4->GetData() + 52 + 64;
    EXPECT_EQ(le::LoadU16(level1 + 6), 0x30F0);
}

class FlipBook : public TextureTest {};

TEST_F(FlipBook, RotatesOneSlotForEachWholePeriod) {
    ASSERT_EQ(Register({Plain(2000), Plain(2001), Plain(2002)}), 0);
    CTexAnim anim;
    anim.Clean();
    ASSERT_EQ(anim.AddAnim(2000, 2002, 100), 1);
    const ::TexturePack* pack = texLib->GetPack(0);
    const std::array<Texture*, 3> t = {pack->m_pEntries[0].m_pTexture, pack->m_pEntries[1].m_pTexture,
                                       pack->m_pEntries[2].m_pTexture};
    for (Texture* each : t) ASSERT_NE(each, nullptr);
    const auto shows = [&](std::array<int, 3> order) {
        for (int i = 0; i < 3; ++i) {
            if (pack->m_pEntries[i].m_pTexture != t[static_cast<size_t>(order[static_cast<size_t>(i)])]) {
                return false;
            }
        }
        return true;
    };
    platform::Delay(100);
    anim.Update();
    EXPECT_TRUE(shows({0, 1, 2}));  // a whole period, not more
    platform::Delay(1);
    anim.Update();
    EXPECT_TRUE(shows({1, 2, 0}));  // the first slot's picture moved to the last
    platform::Delay(350);           // 351 ms: three more periods, one full turn
    anim.Update();
    EXPECT_TRUE(shows({1, 2, 0}));
    platform::Delay(700);  // 751 ms: seven periods, a turn and one
    anim.Update();
    EXPECT_TRUE(shows({2, 0, 1}));
    EXPECT_EQ(anim.m_records[0].elapsed, 51);
}

TEST_F(FlipBook, RecordsStayWithinTheirBounds) {
    ASSERT_EQ(Register({Plain(2000), Plain(2001)}), 0);
    CTexAnim anim;
    anim.Clean();
    EXPECT_EQ(anim.AddAnim(2000, 2001, 0), 0);
    EXPECT_EQ(anim.AddAnim(2000, 2001, -5), 0);
    EXPECT_EQ(anim.AddAnim(2001, 2000, 100), 0);
    // The last id is the size block's neighbour: swapping past the pack's end is refused.
    ASSERT_EQ(anim.AddAnim(2001, 2003, 10), 1);
    for (int i = 1; i < CTexAnim::k_MaxRecords; ++i) ASSERT_EQ(anim.AddAnim(2000, 2001, 10), 1) << i;
    EXPECT_EQ(anim.AddAnim(2000, 2001, 10), 0);
    EXPECT_EQ(anim.m_nCount, CTexAnim::k_MaxRecords);
    platform::Delay(55);
    anim.Update();  // runs without leaving the pack
    anim.Clean();
    EXPECT_EQ(anim.m_nCount, 0);
}
