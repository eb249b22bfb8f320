// The sprite record, the texture entry and the texture pack pinned byte for byte, and the writers' refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "LittleEndian.h"
#include "formats/SpriteWriter.h"
#include "formats/TextureWriter.h"

TEST(SpriteRecordFormat, LaysOutEveryListWithIndexBitsInTheFlags) {
    SpriteSheet s;
    s.modules = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    SpritePart nested;
    nested.index = 0;
    nested.namesFrame = true;
    nested.ox = -2;
    nested.oy = 3;
    // Frame 0 places module 1 flipped, and frame 1 places frame 0, so one record shows both kinds
    // of part.
    s.frames = {SpriteFrameDef{{SpritePart{1, 0, 0, k_SpriteFlipX, false}}}, SpriteFrameDef{{nested}}};
    s.anims = {SpriteAnimDef{{SpriteStep{1, 5, -3, 4, k_SpriteRotate}}}};
    Bytes b;
    ASSERT_TRUE(WriteSpriteRecord(s, 7, b));
    // After six header bytes each list opens with an int16 count. A part takes six bytes: index, x
    // and y as int16, then flags; so the nested part reads 0, then -2 as 0xfe 0xff, then 3, then
    // 0x10 for naming a frame. A frame or animation gives its number of entries and the index of
    // its first one, which is why frame 1 reads 1, 0, 1, 0. The 7 passed to the writer appears
    // nowhere as a value of its own.
    const Bytes expected = {
        0, 0, 0, 0, 0,    0,                                                  // header
        2, 0, 1, 0, 2,    0,    3, 0, 4, 0,    5,    0, 6, 0,    7, 0, 8, 0,  // modules
        2, 0, 1, 0, 0,    0,    0, 1, 0, 0xfe, 0xff, 3, 0, 0x10,  // frame modules: module 1 flipped; frame 0
        2, 0, 1, 0, 0,    0,    1, 0, 1, 0,    0,    0, 0, 0,    0, 0, 0, 0,  // frames and their unused table
        1, 0, 1, 5, 0xfd, 0xff, 4, 0, 4,                                      // animation frames
        1, 0, 1, 0, 0,    0,                                                  // animations
    };
    EXPECT_EQ(b, expected);
}

TEST(SpriteRecordFormat, HighIndexBitsGoToFlagBitsSixAndSeven) {
    SpriteSheet s;
    // With 700 modules, 699 is the last valid index and too large for the one index byte.
    s.modules.assign(700, SpriteModuleRect{0, 0, 1, 1});
    s.frames = {SpriteFrameDef{{SpritePart{699, 0, 0, 0, false}}}};
    Bytes b;
    ASSERT_TRUE(WriteSpriteRecord(s, 0, b));
    // Header, module count, 700 modules of eight bytes and the part count put the first part at
    // byte 5610.
    const size_t part = 6 + 2 + 700 * 8 + 2;
    EXPECT_EQ(b[part], 699 & 0xff);
    // 699 is 0x2BB: the index byte holds 0xBB, and the remaining 2 moves up six bits to give flags
    // of 0x80.
    EXPECT_EQ(b[part + 5], (699 >> 8) << 6);
}

TEST(SpriteRecordFormat, RefusesWhatTheGameCouldNotDraw) {
    const SpriteModuleRect one{0, 0, 4, 4};
    struct Case {
        const char* what;
        SpriteSheet sheet;
    };
    // Frame f places frame f + 1; the last frame places frame `back` (or a module when back < 0).
    const auto chain = [&one](int frames, int back) {
        SpriteSheet s{{one}, {}, {}};
        for (int f = 0; f < frames; ++f) {
            const bool last = f == frames - 1;
            // With back at -1 the last frame places module 0, which ends the chain; with back at 0
            // it places frame 0. So chain(2, 0) makes frame 0 place frame 1 and frame 1 place
            // frame 0.
            const int index = last ? std::max(back, 0) : f + 1;
            s.frames.push_back(SpriteFrameDef{{SpritePart{index, 0, 0, 0, !last || back >= 0}}});
        }
        return s;
    };
    Bytes nested;
    // Five frames in a chain make four steps of nesting and must pass, while six in the cases
    // below must fail, which pins the limit from both sides.
    EXPECT_TRUE(WriteSpriteRecord(chain(5, -1), 1, nested)) << "four frames inside frames";
    const Case cases[] = {
        {"no module", SpriteSheet{}},
        {"two frames that place each other", chain(2, 0)},
        {"frames nested five deep", chain(6, -1)},
        {"module index outside", SpriteSheet{{one}, {SpriteFrameDef{{SpritePart{1, 0, 0, 0, false}}}}, {}}},
        {"frame names itself", SpriteSheet{{one}, {SpriteFrameDef{{SpritePart{0, 0, 0, 0, true}}}}, {}}},
        {"animation frame outside", SpriteSheet{{one}, {}, {SpriteAnimDef{{SpriteStep{0, 1, 0, 0, 0}}}}}},
        {"empty module", SpriteSheet{{SpriteModuleRect{0, 0, 0, 4}}, {}, {}}},
        {"256 parts", SpriteSheet{{one}, {SpriteFrameDef{std::vector<SpritePart>(256)}}, {}}},
    };
    for (const Case& c : cases) {
        Bytes b;
        EXPECT_FALSE(WriteSpriteRecord(c.sheet, 1, b)) << c.what;
    }
}

TEST(SpritePackFormat, ClosingOffsetMarksTheEndOfTheLastRecord) {
    Bytes pack;
    ASSERT_TRUE(WriteSpritePack({Bytes(10, 1), Bytes(6, 2)}, pack));
    // Two records need three offsets: 0, 10 and the closing 16, each counted from the end of the
    // table. The size is therefore 2 + 3 × 4 + 16 = 30 bytes.
    EXPECT_EQ(I16At(pack, 0), 3);
    EXPECT_EQ(I32At(pack, 2), 0);
    EXPECT_EQ(I32At(pack, 6), 10);
    EXPECT_EQ(I32At(pack, 10), 16);
    EXPECT_EQ(pack.size(), 2u + 12u + 16u);
}

TEST(TextureEntryFormat, HeaderByteCountAndBottomUpRows) {
    TextureImage image;
    image.id = 5;
    image.width = 1;
    image.height = 2;
    image.format = TEX_FORMAT_RGBA4444;
    // The payload has four bytes a pixel, so 1 × 2 pixels make the byte count of 8 that follows
    // the eight-byte header in the expected entry.
    image.payload = BottomUpRows({1, 2, 3, 4, 5, 6, 7, 8}, 1, 2);  // top row 1-4, bottom row 5-8
    Bytes b;
    ASSERT_TRUE(WriteTextureEntry(image, b));
    const Bytes expected = {1, 0, 2, 0, 0x00, 0x04, 0, 0, 8, 0, 0, 0, 5, 6, 7, 8, 1, 2, 3, 4};
    EXPECT_EQ(b, expected);

    TextureImage empty;
    empty.width = empty.height = 8;
    empty.format = TEX_FORMAT_NONE;
    ASSERT_TRUE(WriteTextureEntry(empty, b));
    // The buffer still held the 20 bytes of the entry before, so this also shows that the writer
    // replaces its output and doesn't append.
    EXPECT_EQ(b.size(), 8u);  // no byte count at all

    TextureImage odd = image;
    odd.width = 3;
    // The payload is the right size for 3 × 2, leaving the width, which is no power of two, as the
    // only reason to refuse.
    odd.payload.assign(3 * 2 * 4, 0);
    EXPECT_FALSE(WriteTextureEntry(odd, b));
    TextureImage shortPixels = image;
    shortPixels.payload.pop_back();
    EXPECT_FALSE(WriteTextureEntry(shortPixels, b));
    // Built on the entry without pixels, so that no payload size can cause the refusal.
    TextureImage tooWide = empty;
    tooWide.width = 2 * k_TexMaxSide;  // a power of two the size byte can say, but the loader refuses
    EXPECT_FALSE(WriteTextureEntry(tooWide, b));
}

TEST(TexturePackFormat, SortsByIdAndClosesWithTheSizeBlock) {
    TextureImage a;
    a.id = 1000;
    a.width = 2;
    a.height = 1;
    a.payload.assign(8, 0xff);
    TextureImage b = a;
    b.id = 1;
    b.width = 1;
    b.height = 4;
    b.payload.assign(16, 0);
    Bytes pack;
    // The textures go in as 1000, then 1, so the ids checked below come out in order only if the
    // writer sorts.
    ASSERT_TRUE(WriteTexturePack({a, b}, pack));
    ASSERT_EQ(I16At(pack, 0), 4);
    // The count of 4 is two textures, the size block and the closing entry. Each table entry is an
    // int32 offset and then a 16-bit id, six bytes in all.
    const size_t data = 2 + 6 * 4;
    EXPECT_EQ(static_cast<uint16_t>(I16At(pack, 2 + 4)), 1);
    EXPECT_EQ(static_cast<uint16_t>(I16At(pack, 8 + 4)), 1000);
    EXPECT_EQ(static_cast<uint16_t>(I16At(pack, 14 + 4)), k_TexSizeBlockId);
    EXPECT_EQ(static_cast<uint16_t>(I16At(pack, 20 + 4)), k_TexClosingId);
    // Byte 14 is the third entry, 2 + 2 × 6. The block holds one byte for each texture in sorted
    // order, so id 1 comes before id 1000.
    const size_t sizes = data + static_cast<size_t>(I32At(pack, 14));
    EXPECT_EQ(pack[sizes], 0x20);      // 1 × 4: log2 1 low, log2 4 high
    EXPECT_EQ(pack[sizes + 1], 0x01);  // 2 × 1
    // Nothing follows the size block: the closing entry adds no data of its own.
    EXPECT_EQ(sizes + 2, pack.size());
    EXPECT_FALSE(WriteTexturePack({a, a}, pack)) << "an id twice";
}

TEST(TextureListFormat, ReadsBackWhatItWrote) {
    TextureImage a;
    a.id = 96;
    a.width = 4;
    a.height = 2;
    a.format = TEX_FORMAT_RGBA4444;
    // 4 × 2 pixels at four bytes each make 32, and since every byte differs, a moved or lost one
    // shows up in the comparison.
    for (int i = 0; i < 32; ++i) a.payload.push_back(static_cast<uint8_t>(i));
    TextureImage none;
    // 40000 is above 32767, so it comes back right only if ids are read as unsigned 16-bit
    // numbers.
    none.id = 40000;
    none.width = none.height = 8;
    none.format = TEX_FORMAT_NONE;
    Bytes list;
    ASSERT_TRUE(WriteTextureList({a, none}, list));
    std::vector<TextureImage> back;
    ASSERT_TRUE(ReadTextureList(list, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].id, 96);
    EXPECT_EQ(back[0].format, TEX_FORMAT_RGBA4444);
    EXPECT_EQ(back[0].payload, a.payload);
    EXPECT_EQ(back[1].id, 40000);
    EXPECT_TRUE(back[1].payload.empty());
    // One byte missing at the end must fail the whole read, not yield a shorter list.
    list.pop_back();
    EXPECT_FALSE(ReadTextureList(list, back)) << "a cut entry";
}
