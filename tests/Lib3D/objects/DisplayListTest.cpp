// Display lists: tuple sizes from descriptors, the walk and its refusals, de-duplication of index tuples and
// strips turned into triangle lists, on lists laid out by hand.
#include <gtest/gtest.h>

#include <bit>

#include "Lib3D/objects/DisplayList.h"
#include "core/LittleEndian.h"

namespace {

// Takes only the real pairs and appends a default-constructed entry, so every descriptor in these
// tests ends the same way and no test has to write that last entry itself.
GXVtxDescList Desc(std::initializer_list<GXVtxDesc> pairs) {
    GXVtxDescList d(pairs);
    d.push_back(GXVtxDesc{});
    return d;
}

// One byte of position index, then one byte of texture-coordinate index: two bytes a tuple. The
// hand-written lists below depend on this order and width.
const GXVtxDescList k_PosTex8 = Desc({{GXDESC_POSITION, k_GXInputIndex8}, {GXDESC_TEXCOORD0, k_GXInputIndex8}});

TEST(DisplayListTuple, SizeIsTheSumOfThePresentAttributes) {
    // Each expected size is written as a sum in the order of its pairs. The 16-bit nbt entry
    // counts 6 bytes, three indices of two bytes. The weights entry counts 120, which is 30 floats
    // of four bytes. In the last case nothing adds a byte: a position marked as absent, colour 1
    // and attribute 3 all count as 0.
    const struct {
        const char* what;
        GXVtxDescList desc;
        int size;
    } cases[] = {
        {"matrix, 8-bit position, 16-bit nbt, colour, two sets",
         Desc({{GXDESC_MATRIX_INDEX, 1},
               {GXDESC_POSITION, k_GXInputIndex8},
               {GXDESC_NBT, k_GXInputIndex16},
               {GXDESC_COLOR0, k_GXInputIndex16},
               {GXDESC_TEXCOORD0, k_GXInputIndex8},
               {GXDESC_TEXCOORD0 + 1, k_GXInputIndex16}}),
         1 + 1 + 6 + 2 + 1 + 2},
        {"palette, weights, 16-bit position",
         Desc({{GXDESC_PALETTE, 1}, {GXDESC_WEIGHTS, 1}, {GXDESC_POSITION, k_GXInputIndex16}}), 30 + 120 + 2},
        {"absent position, colour 1, texture matrices",
         Desc({{GXDESC_POSITION, k_GXInputNone}, {GXDESC_COLOR1, 1}, {3, 1}}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDListVtxSize(c.desc), c.size) << c.what;
    }
}

// Two strips: (p0 t0, p1 t1, p2 t2, p3 t3) and (p2 t2, p3 t3, p4 t4, p5 t5, p2 t9). The second one's first two
// vertices are the first one's last two, and its last has position 2 with another texture coordinate.
std::vector<uint8_t> TwoStrips() {
    // Each command is its byte, a 16-bit count with the low byte first, then the tuples. The first
    // takes 3 + 4 × 2 = 11 bytes, so the second starts at offset 11; that one takes 3 + 5 × 2 =
    // 13, which makes 24 in all.
    return {0x98, 4, 0, 0, 0, 1, 1, 2, 2, 3, 3, 0x98, 5, 0, 2, 2, 3, 3, 4, 4, 5, 5, 2, 9};
}

TEST(DisplayListConversion, TwoStripsBecomeIndexedTriangles) {
    std::vector<uint8_t> list = TwoStrips();
    int faces = 0;
    int verts = 0;
    ASSERT_EQ(GetDListInfo(list.data(), static_cast<int>(list.size()), k_PosTex8, faces, verts), k_DListOk);
    // A strip of n vertices holds n - 2 triangles. The vertex count is the plain total of both
    // commands, 4 + 5, with shared tuples counted twice.
    EXPECT_EQ(faces, 2 + 3);
    EXPECT_EQ(verts, 9);
    // Rewrites the command bytes in place: 0x98 with 3 in its low bits becomes 0x9B. The
    // conversion below runs on this changed list, so it has to take 0x9B as a strip too.
    ASSERT_EQ(SetupDList(list.data(), static_cast<int>(list.size()), k_PosTex8, 3), k_DListOk);
    EXPECT_EQ(list[0], 0x9B);
    EXPECT_EQ(list[11], 0x9B);

    DListConverter converter(k_PosTex8);
    ConvertedDList out;
    ASSERT_EQ(converter.Convert(list.data(), static_cast<int>(list.size()), k_PosTex8, out), k_DListOk);
    EXPECT_EQ(converter.OutputCount(), 7);  // six positions, and position 2 twice
    // One entry more than there are commands: command k owns the indices from offsets[k] up to
    // offsets[k + 1].
    EXPECT_EQ(out.offsets, (std::vector<int32_t>{0, 4, 9}));
    // Numbers are given out in order of first appearance. The second strip therefore starts with
    // the known 2 and 3, adds 4 and 5, and its (p2 t9) becomes 6 because the texture index
    // differs.
    EXPECT_EQ(out.indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 3, 4, 5, 6}));
    EXPECT_EQ(out.CountNumPrimitives(), 5);
    // Odd triangles of a strip swap their last two corners: a b c d gives (a b c) and (b d c).
    out.DeStripify();
    EXPECT_EQ(out.kind, k_PrimTriangles);
    // Both strips merge into a single range of 5 × 3 indices.
    EXPECT_EQ(out.offsets, (std::vector<int32_t>{0, 15}));
    // The corner swap starts afresh with each strip: 2 3 4 5 6 gives (2 3 4), (3 5 4), (4 5 6).
    EXPECT_EQ(out.indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6}));
}

TEST(DisplayListConversion, ReadsEachFieldAtItsOwnWidth) {
    const GXVtxDescList desc = Desc({{GXDESC_POSITION, k_GXInputIndex8}, {GXDESC_TEXCOORD0, k_GXInputIndex16}});
    // Three bytes a tuple: 7 then 0x34 0x12 reads as position 7 and texture index 0x1234. Reading
    // the index as one byte would shift every later field.
    const std::vector<uint8_t> list = {0x90, 3, 0, 7, 0x34, 0x12, 8, 0, 1, 9, 2, 0};
    DListConverter converter(desc);
    ConvertedDList out;
    ASSERT_EQ(converter.Convert(list.data(), static_cast<int>(list.size()), desc, out), k_DListOk);
    std::vector<std::pair<int, int>> tuples;
    converter.ForEachAndFree([&](const IdxVert& v) { tuples.emplace_back(v.position, v.tex[0]); });
    // Sorted so that the check doesn't depend on the order in which the converter visits its
    // vertices.
    std::sort(tuples.begin(), tuples.end());
    EXPECT_EQ(tuples, (std::vector<std::pair<int, int>>{{7, 0x1234}, {8, 0x100}, {9, 2}}));
}

TEST(DisplayListConversion, WeightsWithinATolerancePartOfAThousandthMakeOneVertex) {
    const GXVtxDescList desc = Desc({{GXDESC_POSITION, k_GXInputIndex8}, {GXDESC_WEIGHTS, 1}});
    for (const auto& [gap, outputs] : {std::pair{0.0005f, 1}, std::pair{0.002f, 2}}) {
        std::vector<uint8_t> list = {0x90, 3, 0};
        for (int v = 0; v < 3; ++v) {
            list.push_back(0);
            for (int w = 0; w < k_SkinSlots; ++w) {
                // Only the third vertex carries the gap, and only in slot 0. All three share
                // position 0, so the weights alone decide between one output and two.
                const float weight = w == 0 ? 0.5f + (v == 2 ? gap : 0.0f) : 0.0f;
                const auto bits = std::bit_cast<uint32_t>(weight);
                for (int b = 0; b < 4; ++b) list.push_back(static_cast<uint8_t>(bits >> (8 * b)));
            }
        }
        DListConverter converter(desc);
        ConvertedDList out;
        ASSERT_EQ(converter.Convert(list.data(), static_cast<int>(list.size()), desc, out), k_DListOk);
        EXPECT_EQ(converter.OutputCount(), outputs) << gap;
    }
    // Equality ignores a node's output index and link, and assignment leaves both as they were.
    IdxVert a;
    a.position = 7;
    a.tex[3] = 2;
    a.weights[29] = 0.25f;
    a.output = 4;
    IdxVert b;
    b.output = 9;
    b.next = &a;
    // The outputs are 4 and 9 at this point, so an assignment that copied every member would turn
    // b's 9 into 4.
    b = a;
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.tex[3], 2);
    EXPECT_EQ(b.output, 9);
    EXPECT_EQ(b.next, &a);
}

TEST(DisplayListConversion, PaddingToThirtyTwoBytesChangesNothing) {
    std::vector<uint8_t> padded = TwoStrips();
    // The list is 24 bytes long, so eight zero bytes follow where another command could begin.
    // They must be neither refused as an unknown command nor counted as an empty one.
    padded.resize(32, 0);
    ConvertedDList a;
    ConvertedDList b;
    DListConverter plain(k_PosTex8);
    DListConverter pad(k_PosTex8);
    const std::vector<uint8_t> list = TwoStrips();
    ASSERT_EQ(plain.Convert(list.data(), static_cast<int>(list.size()), k_PosTex8, a), k_DListOk);
    ASSERT_EQ(pad.Convert(padded.data(), static_cast<int>(padded.size()), k_PosTex8, b), k_DListOk);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.offsets, b.offsets);
}

TEST(DisplayListConversion, RefusesWhatWouldReadPastTheList) {
    // The first case puts a complete command before the bad byte, so the walk has to check beyond
    // its first step. The second claims nine tuples, 18 bytes, where four bytes remain. The third
    // has two of the three header bytes.
    const struct {
        const char* what;
        std::vector<uint8_t> list;
    } cases[] = {
        {"unknown command byte", {0x90, 3, 0, 0, 0, 1, 1, 2, 2, 0x60}},
        {"count past the end", {0x98, 9, 0, 0, 0, 1, 1}},
        {"header cut short", {0x90, 3}},
    };
    for (const auto& c : cases) {
        int faces = 0;
        int verts = 0;
        // A copy, because SetupDList writes to the list it is given and the cases are const.
        std::vector<uint8_t> list = c.list;
        EXPECT_EQ(GetDListInfo(list.data(), static_cast<int>(list.size()), k_PosTex8, faces, verts), k_DListBadCommand)
            << c.what;
        EXPECT_EQ(SetupDList(list.data(), static_cast<int>(list.size()), k_PosTex8, 1), k_DListBadCommand) << c.what;
        DListConverter converter(k_PosTex8);
        ConvertedDList out;
        EXPECT_EQ(converter.Convert(list.data(), static_cast<int>(list.size()), k_PosTex8, out), k_DListBadCommand)
            << c.what;
    }
}

TEST(DisplayListConversion, ShortStripsDrawNothing) {
    // Two vertices are too few for a triangle, yet the list is well formed: it converts without an
    // error and yields 0 primitives.
    const std::vector<uint8_t> list = {0x98, 2, 0, 0, 0, 1, 1};
    int faces = 0;
    int verts = 0;
    ASSERT_EQ(GetDListInfo(list.data(), static_cast<int>(list.size()), k_PosTex8, faces, verts), k_DListOk);
    EXPECT_EQ(faces, 0);
    DListConverter converter(k_PosTex8);
    ConvertedDList out;
    ASSERT_EQ(converter.Convert(list.data(), static_cast<int>(list.size()), k_PosTex8, out), k_DListOk);
    EXPECT_EQ(out.CountNumPrimitives(), 0);
    out.DeStripify();
    EXPECT_TRUE(out.indices.empty());
}

// Sixteen-bit indices reach 65536 vertices: one more distinct tuple fails the conversion.
TEST(DisplayListConversion, MoreVerticesThanIndicesReachFail) {
    const GXVtxDescList desc = Desc({{GXDESC_POSITION, k_GXInputIndex16}, {GXDESC_TEXCOORD0, k_GXInputIndex8}});
    // Split over two commands because a 16-bit count can't hold 65538. Each count is also a
    // multiple of 3, as whole triangles need.
    const int perCommand = 3 * 10923;  // two commands of 32769: 65538 vertices, all distinct
    std::vector<uint8_t> list;
    for (int c = 0; c < 2; ++c) {
        list.insert(list.end(), {0x90, 0, 0});
        le::StoreU16(list.data() + list.size() - 2, static_cast<uint16_t>(perCommand));
        for (int k = 0; k < perCommand; ++k) {
            // A distinct tuple each: the position's 16-bit index, then the texture coordinate's 8-bit one.
            const int v = c * perCommand + k;
            // The texture index carries what the 16-bit position can't: vertex 65536 is stored as
            // position 0 with texture 1, which keeps it distinct from vertex 0 with texture 0.
            list.insert(list.end(), {0, 0, static_cast<uint8_t>(v >> 16)});
            le::StoreU16(list.data() + list.size() - 3, static_cast<uint16_t>(v));
        }
    }
    DListConverter converter(desc);
    ConvertedDList out;
    EXPECT_EQ(converter.Convert(list.data(), static_cast<int>(list.size()), desc, out), k_DListErrTooManyVerts);
}

}  // namespace
