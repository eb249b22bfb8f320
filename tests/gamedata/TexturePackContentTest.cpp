// The generated texture pack read by the game's own texture library: every entry loads, the fixed ids are there
// with their sizes and formats, and a car body takes new paint in its zones and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Lib3D/render/AlterHSV.h"
#include "Lib3D/render/TextureFixture.h"
#include "LittleEndian.h"
#include "content/textures/RaceTextures.h"
#include "content/textures/Scenery.h"
#include "ids/PackageLibs.h"
#include "ids/TextureIds.h"

using namespace tex;

namespace {

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers check
// the size before they read any bytes.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
    return out;
}

// Library `lib` of the game folder's package: int16 N, N int32 offsets, the libraries back to back.
std::vector<uint8_t> PackageLibrary(int lib) {
    // The package is read once, on the first call, and every later call cuts its library out of
    // the same bytes. A failed read is kept too and gives an empty library each time.
    static const std::vector<uint8_t> package = ReadFile(std::string(Z5_GAME_DIR) + "/" + k_MainPackageFile);
    if (package.size() < 2) return {};
    const int n = I16At(package, 0);
    // First byte after the offset table, where library 0 begins.
    const size_t base = 2 + 4 * static_cast<size_t>(n);
    // Offsets are taken relative to the first entry, so it makes no difference where the table
    // counts from. With n = 3 and offsets 14, 30 and 50, base is 14, and library 1 gets start 16
    // and end 36, which are file bytes 30 to 49.
    const auto start = static_cast<size_t>(I32At(package, 2 + 4 * static_cast<size_t>(lib)) - I32At(package, 2));
    // The end is where the next library starts; the last one has no next entry and runs to the end
    // of the file.
    const size_t end =
        lib + 1 < n ? static_cast<size_t>(I32At(package, 2 + 4 * static_cast<size_t>(lib + 1)) - I32At(package, 2))
                    : package.size() - base;
    return {package.begin() + static_cast<std::ptrdiff_t>(base + start),
            package.begin() + static_cast<std::ptrdiff_t>(base + end)};
}

}  // namespace

class TexturePackContent : public TextureTest {
protected:
    // The base class sets up first, then the pack is registered. A failed ASSERT here keeps gtest
    // from running the test body, so the tests can rely on a registered pack.
    void SetUp() override {
        TextureTest::SetUp();
        library = PackageLibrary(LIB_TEXTURES);
        ASSERT_GT(library.size(), 2u) << "no texture pack in " << Z5_GAME_DIR;
        ASSERT_EQ(Register(library), 0);
    }
    // Held as a member, so the pack's bytes live until the test is over.
    std::vector<uint8_t> library;
};

TEST_F(TexturePackContent, EveryEntryLoadsAtTheSizeItsSizeByteGives) {
    const ::TexturePack* pack = texLib->GetPack(0);
    ASSERT_NE(pack, nullptr);
    const int textures = pack->m_nCount - 1;  // the last kept entry is the size block
    EXPECT_EQ(pack->m_pEntries[textures].m_nId, k_TexSizeBlockId);
    for (int i = 0; i < textures; ++i) {
        const CTextureInfo& e = pack->m_pEntries[i];
        // The comparison is strict, so a duplicate id fails as well as a wrong order.
        if (i > 0) {
            EXPECT_LT(pack->m_pEntries[i - 1].m_nId, e.m_nId) << "ids out of order at entry " << i;
        }
        // LoadTexture goes by the entry's flags: with the needed flag set it loads, and once the
        // flags are cleared the same call frees. Doing both in each round keeps the pack from
        // being loaded all at once.
        texLib->SetTexFlags(e.m_nId, k_TexFlagNeeded, 0);
        ASSERT_EQ(texLib->LoadTexture(i, 0, false), 0) << "texture " << e.m_nId;
        // Read only after the load, and not to be used past the freeing call at the end of the
        // round.
        const Texture* t = e.m_pTexture;
        EXPECT_EQ(t->m_nWidth, e.SizeWidth()) << e.m_nId;
        EXPECT_EQ(t->m_nHeight, e.SizeHeight()) << e.m_nId;
        if (e.m_nId >= k_TexPlainWhite) {  // past the sprite atlases, modest sizes keep the package small
            EXPECT_GE(t->m_nWidth, 8) << e.m_nId;
            EXPECT_LE(t->m_nWidth, 256) << e.m_nId;
            EXPECT_LE(t->m_nHeight, 256) << e.m_nId;
        }
        texLib->ClearTexFlags(e.m_nId, 0);
        texLib->LoadTexture(i, 0, false);  // frees it again
    }
}

TEST_F(TexturePackContent, FixedIdsHaveTheirSizesAndFormats) {
    // One row covers the ids first to last, both included. A w or h of -1 means that size is not
    // checked; the format is compared whole, alpha bit included.
    struct Expect {
        int first, last, w, h, format;
    };
    const Expect fixed[] = {
        {k_TexPlainWhite, k_TexPlainWhite, 8, 8, TEX_FORMAT_RGBA8888},
        {k_TexNoDecal, k_TexNoDecal, 8, 8, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexSmallPlain, k_TexSmallPlain, 8, 8, TEX_FORMAT_RGBA8888},
        {k_TexDecalFirst, k_TexDecalFirst + k_DecalCount - 1, 64, 64, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexRainDrop, k_TexSnowflake, -1, -1, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexParticleFirst, k_TexSparkGlow, -1, -1, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexLensFlareFirst, k_TexLensFlareLast, 64, 64, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexCarShadow, k_TexHeadlightGlow, -1, -1, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexBrakeGlow, k_TexBrakeGlow, -1, -1, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexCarShared, k_TexCarShared, -1, -1, TEX_FORMAT_RGBA8888},
        {k_TexSirenGlow, k_TexRoofLightGlow, -1, -1, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexTuningButtonFirst, k_TexTuningButtonLast, 64, 64, TEX_FORMAT_RGBA8888 | k_TexFormatAlphaBit},
        {k_TexSwapTargetFirst, k_TexSwapTargetFirst + 23, -1, -1, TEX_FORMAT_NONE},
        {k_TexNeonSignFirst, k_TexNeonSignLast, 64, 64, TEX_FORMAT_RGBA8888},
        {k_TexNeonSkyline, k_TexNeonSkyline, 256, 128, TEX_FORMAT_PVRTC},
        {k_TexCanyonRock, k_TexCanyonRock, 128, 128, TEX_FORMAT_PVRTC},
        {k_TexTree, k_TexBush, -1, -1, TEX_FORMAT_RGBA4444 | k_TexFormatAlphaBit},
        {k_TexAlpinePine, k_TexAlpinePine, -1, -1, TEX_FORMAT_RGBA4444 | k_TexFormatAlphaBit},
    };
    for (const Expect& e : fixed) {
        for (int id = e.first; id <= e.last; ++id) {
            // ASSERT rather than EXPECT, because the texture is dereferenced just below; the first
            // id that fails to load ends the test.
            ASSERT_EQ(Load(static_cast<uint16_t>(id)), 0) << id;
            const Texture* t = TextureOf(static_cast<uint16_t>(id));
            ASSERT_NE(t, nullptr) << id;
            EXPECT_EQ(t->m_nFormat, e.format) << id;
            if (e.w > 0) {
                EXPECT_EQ(t->m_nWidth, e.w) << id;
            }
            if (e.h > 0) {
                EXPECT_EQ(t->m_nHeight, e.h) << id;
            }
        }
    }
    // A flip-book rotates consecutive pack entries; the PVRTC skyline is the 2-bit kind.
    EXPECT_EQ(texLib->GetTexIdx(k_TexNeonSignLast, 0) - texLib->GetTexIdx(k_TexNeonSignFirst, 0),
              k_TexNeonSignLast - k_TexNeonSignFirst);
    // Both textures are still loaded from the loop above. They share TEX_FORMAT_PVRTC, so only the
    // bits per pixel tell the two kinds apart.
    EXPECT_EQ(TextureOf(k_TexNeonSkyline)->m_nBpp, 2);
    EXPECT_EQ(TextureOf(k_TexCanyonRock)->m_nBpp, 4);

    // Every car: three body textures and the menu variant, texture 0 and its variant 256 × 256 RGBA8888.
    for (int object = 1; object <= 30; ++object) {
        const int body = k_TexCarBodyBase + k_TexCarBodyStride * object;
        for (int id : {body, body + 1, body + 2, k_TexMenuBodyBase + k_TexCarBodyStride * object}) {
            // A lookup is enough to show that the entry exists; only texture 0 and the menu
            // variant are loaded below.
            EXPECT_GE(texLib->GetTexIdx(id, 0), 0) << id;
        }
        for (int id : {body, k_TexMenuBodyBase + k_TexCarBodyStride * object}) {
            ASSERT_EQ(Load(static_cast<uint16_t>(id)), 0) << id;
            EXPECT_EQ(TextureOf(static_cast<uint16_t>(id))->m_nWidth, 256) << id;
            EXPECT_EQ(TextureOf(static_cast<uint16_t>(id))->m_nFormat, TEX_FORMAT_RGBA8888) << id;
        }
    }
    // Scenery stays clear of the car and garage ranges; the garage's fixed ids are all there.
    for (int id : {22019, 22020, 22034, 22035, 22036, 22039, 22200}) EXPECT_GE(texLib->GetTexIdx(id, 0), 0) << id;
    // The sprite atlases are either all there (ids 1-96) or, before the sprite step has run, none.
    int atlases = 0;
    // Each id found adds one, so a pack with only some of the atlases, say 40, fails the check
    // below.
    for (int id = 1; id <= 96; ++id) atlases += texLib->GetTexIdx(id, 0) >= 0;
    EXPECT_TRUE(atlases == 0 || atlases == 96) << atlases;
}

TEST_F(TexturePackContent, CarBodyPaintChangesOnlyItsZones) {
    const std::vector<uint8_t> masks = PackageLibrary(LIB_CAR_MODELS);
    ASSERT_GE(masks.size(), 2u);
    // 30 race masks, 30 menu masks and the closing entry.
    ASSERT_EQ(I16At(masks, 0), 61);
    // The records follow the count and the six-byte entries: 2 + 6 × 61 = 368.
    const size_t records = 2 + 6 * 61;
    for (int object : {1, 17, 30}) {
        SCOPED_TRACE(object);
        const auto id = static_cast<uint16_t>(k_TexCarBodyBase + k_TexCarBodyStride * object);
        ASSERT_EQ(Load(id, true), 0);
        Texture* t = TextureOf(id);
        // Objects count from 1 and entries from 0, so object 17 has its entry at 2 + 6 × 16 = 98.
        // The entry's offset counts from the first record, not from the start of the library.
        const size_t record = records + static_cast<size_t>(I32At(masks, 2 + 6 * static_cast<size_t>(object - 1)));
        ASSERT_EQ(I32At(masks, record), 128);
        // All levels together: 128² + 64² + … + 1 = 21845. Level 0 alone is 16384 bytes, which at
        // four pixels a byte covers 256 × 256.
        ASSERT_EQ(I32At(masks, record + 4), 21845);
        // The zone bytes start after the record's two int32 fields. The pointer leads into masks,
        // which outlives its use here.
        const uint8_t* mask = &masks[record + 8];
        ASSERT_EQ(t->SetMask(mask, 128, 21845), 0);

        // Every pixel's zone agrees with its colour: zone 1 hue 300, zone 2 hue 200, value at least 0.3.
        const std::vector<uint8_t> before(t->GetData(), t->GetData() + 256 * 256 * 4);
        // Here 0 stands for not found, so pixel 0 never serves as the paint sample; grey starts at
        // -1 and may be pixel 0.
        int paint = 0;
        int grey = -1;
        std::set<int> zones;
        for (int i = 0; i < 256 * 256; ++i) {
            // Four pixels share a byte, the first in the lowest bits. For a first byte of 0x25,
            // pixel 2 is (0x25 >> 4) & 3 = 2 and pixel 3 is (0x25 >> 6) & 3 = 0.
            const int zone = (mask[i / 4] >> (2 * (i % 4))) & 3;
            zones.insert(zone);
            const CAlterHSV::TRgba rgba{before[4 * i], before[4 * i + 1], before[4 * i + 2], before[4 * i + 3]};
            CAlterHSV::THsv hsv;
            CAlterHSV::RGBAtoHSV(&rgba, &hsv);
            if (zone == 1) {
                EXPECT_NEAR(hsv.h, 300.0f, 0.01f) << i;
            }
            if (zone == 2) {
                EXPECT_NEAR(hsv.h, 200.0f, 0.01f) << i;
            }
            if (zone != 0) {
                EXPECT_GE(hsv.v, 0.3f - 1e-6f) << i;
            }
            if (zone == 1 && paint == 0) paint = i;
            // A negative hue marks a pixel without colour, so this sample is a grey one outside
            // both paint zones.
            if (zone == 0 && hsv.h < 0 && grey < 0) grey = i;
        }
        // All three zones must occur, and zone 3 must not.
        EXPECT_EQ(zones, (std::set<int>{0, 1, 2}));
        // Both samples must exist before they are used as indices below.
        ASSERT_GT(paint, 0);
        ASSERT_GE(grey, 0);

        t->AlterHSV(120.0f, 0.0f, 1.0f, 300.0f);  // main paint to green
        const uint8_t* after = t->GetData();
        const CAlterHSV::TRgba painted{after[4 * paint], after[4 * paint + 1], after[4 * paint + 2], 255};
        CAlterHSV::THsv hsv;
        CAlterHSV::RGBAtoHSV(&painted, &hsv);
        // A whole degree of tolerance, against 0.01 above, leaves room for the new colour being
        // rounded to 8-bit channels.
        EXPECT_NEAR(hsv.h, 120.0f, 1.0f);
        // The grey pixel must keep all four bytes, alpha included.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(after[4 * grey + c], before[4 * static_cast<size_t>(grey) + static_cast<size_t>(c)]);
    }
}
