// Static display-list objects from records laid out by hand: the record format pinned byte by byte, the
// converted vertices as the static world batch takes them, the ten box floats and their fallback, the buffers kept
// for an instance that draws itself, and every refusal of a bad record with its code.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "../render/RenderFixture.h"
#include "../render/ShaderFixture.h"
#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"

namespace {

Bytes& F(Bytes& b, std::initializer_list<float> values) {
    for (float v : values) b.I32(std::bit_cast<int32_t>(v));
    return b;
}

struct Stage {
    int16_t texture = -1;
    uint16_t wrap = 0;
};

// A quad of four positions with a texture set and two 3-byte colours, drawn as one strip; each field a test can
// break. Tuples are (position, colour, texture) with 8-bit indices.
struct DLRecord {
    int16_t positions = 4;
    int16_t groups = 1;
    bool box = true;
    bool colours = true;
    bool texCoords = true;
    int extraFormatEntries = 0;  // further texture-set entries, to overflow the arrays
    std::vector<std::pair<int8_t, int8_t>> desc{{9, 2}, {11, 2}, {13, 2}};
    uint8_t stageCount = 2;
    std::vector<uint8_t> list = Strip({{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 1, 3}});
    int32_t listLengthAdjust = 0;
    std::vector<uint8_t> shaders{4, 4};  // by group
    std::vector<float> uv{0, 0, 1, 0, 0, 1, 0.5f, 0.25f};
    int16_t colourCount = 2;
    std::vector<std::vector<uint8_t>> lists;  // by group, when they differ from `list`

    static std::vector<uint8_t> Strip(const std::vector<std::array<uint8_t, 3>>& tuples) {
        Bytes b;
        b.U8(0x98).I16(static_cast<int32_t>(tuples.size()));
        for (const auto& t : tuples) b.U8(t[0]).U8(t[1]).U8(t[2]);
        return b.data();
    }

    std::vector<uint8_t> Body() const {
        Bytes b;
        b.I16(positions).I16(0).I16(groups);
        F(b, {0, 0, 0, 2});  // bounding centre and radius
        if (box) {
            b.U8(255);
            F(b, {-1, -2, -3, 1, 2, 3, 0, 0, 0.5f, 0.75f});
        }
        b.U8(9).U8(1).U8(4).U8(0);                // positions, xyz floats
        if (colours) b.U8(11).U8(0).U8(5).U8(0);  // component count 0: three bytes a colour
        if (texCoords) b.U8(13).U8(1).U8(4).U8(0);
        for (int k = 0; k < extraFormatEntries; ++k) b.U8(14).U8(1).U8(4).U8(0);
        b.U8(255).U8(0).U8(0).U8(0);
        F(b, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
        if (texCoords) {
            b.I16(4);
            for (float v : uv) F(b, {v});
        }
        for (int k = 0; k < extraFormatEntries; ++k) b.I16(0);
        if (colours) {
            b.I16(colourCount);
            for (int c = 0; c < colourCount; ++c) b.U8(c == 0 ? 255 : 0).U8(c == 1 ? 255 : 0).U8(0);
        }
        b.U8(static_cast<uint8_t>(desc.size()));
        for (const auto& [attr, type] : desc) b.U8(static_cast<uint8_t>(attr)).U8(static_cast<uint8_t>(type));
        for (int g = 0; g < groups; ++g) {
            const std::vector<uint8_t>& l = static_cast<size_t>(g) < lists.size() ? lists[g] : list;
            b.U8(shaders[static_cast<size_t>(g) % shaders.size()]).U8(stageCount);
            for (int s = 0; s < stageCount; ++s) b.I16(1001 + s).I16(s);  // stage 1 clamps
            b.I32(static_cast<int32_t>(l.size()) + listLengthAdjust).Append(l);
        }
        return b.data();
    }
};

class DisplayListObjects : public ::testing::Test {
protected:
    int Load(CAniObjDLists& obj, const std::vector<uint8_t>& body) {
        m_folder.Write("record.bin", body);
        std::unique_ptr<LZMAFile> in(LZMAFile::Open("record.bin"));
        return in ? obj.Load(in.get(), nullptr, 0, nullptr, 0, nullptr, 0, false, static_cast<int>(body.size()), 0)
                  : -999;
    }
    TestAppFolder m_folder;
};

struct StaticVertex {
    float p[3];
    uint8_t rgba[4];
    int32_t uv0[2];
    int32_t uv1[2];
};
static_assert(sizeof(StaticVertex) == k_StaticVertexBytes);

TEST_F(DisplayListObjects, RecordBecomesTheBatchVerticesAndIndices) {
    // The record pinned by hand: 2 + 2 + 2 counts, 16 sphere bytes, marker and box 41, three format entries and
    // the end 16, positions 48, texture set 2 + 32, colours 2 + 6, descriptor 7, group 2 + 8 + 4 + 15.
    const DLRecord rec;
    const std::vector<uint8_t> body = rec.Body();
    ASSERT_EQ(body.size(), 205u);
    CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(obj, body), 0);

    EXPECT_EQ(obj.GetVertexCount(), 4);
    EXPECT_EQ(obj.GetRenderFlagsEx(), 13);  // positions, colours, texture coordinates
    const gxGroup& g = *obj.GetMeshGroup(0);
    EXPECT_EQ(g.triangleCount, 2);
    EXPECT_EQ(g.vertexCount, 4);
    EXPECT_EQ(g.commandCount, 1);
    EXPECT_EQ(g.commandOffsets, (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(g.stageTexIds[1], 1002);
    EXPECT_EQ(g.stageWrap[1], 1);

    // Through a translation by (10, 0, 0): the strip a b c d gives (a, b, c) and (b, d, c).
    std::vector<StaticVertex> out(4);
    std::vector<uint16_t> indices(static_cast<size_t>(obj.GetIndexCount()));
    CMatrix shift;
    shift.SetTranslation(10, 0, 0);
    obj.CopyVBufferAndIdxBuffer(reinterpret_cast<uint8_t*>(out.data()), indices.data(), &shift);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(out[1].p[0], 11.0f);
    EXPECT_EQ(out[2].p[1], 1.0f);
    EXPECT_EQ((std::array<uint8_t, 4>{out[0].rgba[0], out[0].rgba[1], out[0].rgba[2], out[0].rgba[3]}),
              (std::array<uint8_t, 4>{255, 0, 0, 255}));  // a 3-byte colour comes out opaque
    EXPECT_EQ(out[3].rgba[1], 255);
    EXPECT_EQ(out[1].uv0[0], 65532);
    EXPECT_EQ(out[3].uv0[0], 32766);  // 0.5 × 65532
    EXPECT_EQ(out[3].uv0[1], 16383);

    float lo[3];
    float hi[3];
    float q[4];
    obj.GetCollisionBox(lo, hi, q);
    EXPECT_EQ(lo[2], -3.0f);
    EXPECT_EQ(hi[0], 1.0f);
    EXPECT_EQ(q[2], 0.5f);
    EXPECT_EQ(q[3], 0.75f);

    // A list stored with its zero padding to 32 bytes converts the same.
    DLRecord padded;
    padded.list.resize(32, 0);
    CAniObjDLists again(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(again, padded.Body()), 0);
    EXPECT_EQ(again.GetIndexCount(), 6);
    EXPECT_EQ(again.GetVertexCount(), 4);
}

// Coordinates beyond what the batch's integers hold saturate, and one that is no number reads as 0.
TEST_F(DisplayListObjects, BatchCoordinatesSaturate) {
    DLRecord rec;
    rec.uv = {1e6f, -1e6f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0, 1, 0.5f, 0.25f};
    CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(obj, rec.Body()), 0);
    std::vector<StaticVertex> out(4);
    std::vector<uint16_t> indices(6);
    obj.CopyVBufferAndIdxBuffer(reinterpret_cast<uint8_t*>(out.data()), indices.data(), nullptr);
    EXPECT_EQ(out[0].uv0[0], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(out[0].uv0[1], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(out[1].uv0[0], 0);
    EXPECT_EQ(out[1].uv0[1], 32766);
}

TEST_F(DisplayListObjects, WithoutMarkerColoursOrCoordinatesTheDefaultsHold) {
    DLRecord rec;
    rec.box = false;
    rec.colours = false;
    rec.texCoords = false;
    rec.desc = {{9, 2}};
    rec.list = {0x98, 4, 0, 0, 1, 2, 3};
    CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(obj, rec.Body()), 0);
    EXPECT_EQ(obj.GetRenderFlagsEx(), 1);
    EXPECT_FALSE(obj.HasCollisionBox());
    std::vector<StaticVertex> out(4);
    std::vector<uint16_t> indices(6);
    obj.CopyVBufferAndIdxBuffer(reinterpret_cast<uint8_t*>(out.data()), indices.data(), nullptr);
    uint32_t colour = 0;
    std::memcpy(&colour, out[2].rgba, 4);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(out[3].p[0], 1.0f);  // copied, no matrix

    float lo[3];
    float hi[3];
    float q[4];
    obj.GetCollisionBox(lo, hi, q);  // the cube around the sphere (centre 0, radius 2), unrotated
    EXPECT_EQ(lo[0], -2.0f);
    EXPECT_EQ(hi[2], 2.0f);
    EXPECT_EQ(q[3], 1.0f);
}

// A group whose display list is empty reads no list bytes and draws nothing; the other group stands as it was.
TEST_F(DisplayListObjects, AnEmptyListDrawsNothing) {
    DLRecord rec;
    rec.groups = 2;
    rec.lists = {rec.list, {}};
    CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(obj, rec.Body()), 0);
    EXPECT_EQ(obj.GetMeshGroup(0)->commandOffsets, (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(obj.GetMeshGroup(1)->triangleCount, 0);
    EXPECT_EQ(obj.GetMeshGroup(1)->commandOffsets, (std::vector<int32_t>{6, 6}));
    EXPECT_EQ(obj.GetIndexCount(), 6);

    DLRecord bare;  // nothing but an empty list: no vertex and no index for the batch
    bare.list.clear();
    CAniObjDLists none(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(none, bare.Body()), 0);
    EXPECT_EQ(none.GetVertexCount(), 0);
    EXPECT_EQ(none.GetIndexCount(), 0);
    none.CopyVBufferAndIdxBuffer(nullptr, nullptr, nullptr);
}

// The batch frees an object's buffers once it holds them; an instance drawn on its own keeps them until it goes.
TEST_F(DisplayListObjects, BuffersStayWhileAnInstanceDrawsThem) {
    CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(obj, DLRecord{}.Body()), 0);
    {
        CAniMgrDLists alone(&obj);
        ASSERT_EQ(alone.Init(), 0);
        alone.DrawsItself();
        CAniMgrDLists batched(&obj);
        ASSERT_EQ(batched.Init(), 0);
        obj.ClearGLBuffers();
        EXPECT_TRUE(obj.HasBuffers());
    }
    EXPECT_FALSE(obj.HasBuffers());
    CAniObjDLists other(ANIOBJ_TYPE_DLIST_BATCHED);
    ASSERT_EQ(Load(other, DLRecord{}.Body()), 0);
    other.ClearGLBuffers();
    EXPECT_FALSE(other.HasBuffers());
}

TEST_F(DisplayListObjects, BadRecordsFailWithTheirCode) {
    const auto with = [](auto change) {
        DLRecord r;
        change(r);
        return r.Body();
    };
    const std::vector<uint8_t> whole = DLRecord{}.Body();
    const auto cut = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + n); };
    const struct {
        const char* what;
        std::vector<uint8_t> body;
        int type;
        int code;
    } cases[] = {
        {"cut in the header", cut(10), 97, k_DLErrPositions},
        {"cut in the box", cut(40), 97, k_DLErrPositions},
        {"cut in the format list", cut(70), 97, k_DLErrFormat},
        {"cut in the positions", cut(100), 97, k_DLErrPositions},
        {"cut in the texture set", cut(140), 97, k_DLErrTexCoords},
        {"cut in the colours", cut(165), 97, k_DLErrColors},
        {"cut in the descriptor", cut(172), 97, k_DLErrDescriptor},
        {"cut in a group", cut(177), 97, k_DLErrGroups},
        {"cut in its stages", cut(180), 97, k_DLErrList},
        {"a list longer than the record", with([](DLRecord& r) { r.listLengthAdjust = 1; }), 97, k_DLErrList},
        {"more positions than bytes", with([](DLRecord& r) { r.positions = 400; }), 97, k_DLErrPositions},
        {"a negative group count", with([](DLRecord& r) { r.groups = -1; }), 97, k_DLErrPositions},
        {"nine stages", with([](DLRecord& r) { r.stageCount = 9; }), 97, k_DLErrGroups},
        {"nine texture arrays", with([](DLRecord& r) { r.extraFormatEntries = 8; }), 97, k_DLErrFormat},
        {"29 format entries", with([](DLRecord& r) { r.extraFormatEntries = 26; }), 97, k_DLErrFormat},
        {"normals it lacks", with([](DLRecord& r) {
             r.desc.push_back({10, 2});
         }),
         97, k_DLErrDescriptor},
        {"skinning slots", with([](DLRecord& r) {
             r.desc.push_back({26, 2});
         }),
         97, k_DLErrDescriptor},
        {"no position", with([](DLRecord& r) {
             r.desc = {{11, 2}, {13, 2}};
         }),
         97, k_DLErrDescriptor},
        {"an unknown command", with([](DLRecord& r) { r.list[0] = 0x50; }), 97, k_DLErrConversion},
        {"a position beyond the array", with([](DLRecord& r) {
             r.list = DLRecord::Strip({{0, 0, 0}, {1, 0, 1}, {7, 1, 2}});
         }),
         97, k_DLErrConversion},
        {"a colour beyond the array", with([](DLRecord& r) {
             r.list = DLRecord::Strip({{0, 0, 0}, {1, 2, 1}, {2, 1, 2}});
         }),
         97, k_DLErrConversion},
        {"a command past its list", with([](DLRecord& r) { r.list[1] = 5; }), 97, k_DLErrConversion},
        {"colours named from an empty array", with([](DLRecord& r) { r.colourCount = 0; }), 97, k_DLErrConversion},
        {"a record without a descriptor", whole, 93, k_DLErrDescriptor},
    };
    for (const auto& c : cases) {
        CAniObjDLists obj(c.type);
        EXPECT_EQ(Load(obj, c.body), c.code) << c.what;
    }
    // Every shorter body fails cleanly, wherever it is cut.
    for (size_t n = 0; n < whole.size(); ++n) {
        CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
        EXPECT_LT(Load(obj, cut(n)), 0) << "cut at " << n;
    }
}

// --- Drawing on the real context, its OpenGL calls recorded ---------------------------------------------------------

class DisplayListDrawing : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        m_folder.Write("shaderSettings.bar", ShaderFile({}));
        ASSERT_EQ(lib->Init3DShaders(), 0);
        for (int id : {2, 6, 26}) {  // two stages, the second on texture slot 1 and coordinate set 0
            Shader* s = lib->m_pShaderMgr->GetShader(id);
            s->m_stages.resize(2);
            s->m_nStages = 2;
            s->m_stages[1].texMap = 1;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        m_texture.AttachTexture(static_cast<int32_t>(name));
        m_name = name;
    }
    // Loads the record and draws it once through a player whose both stages show the one test texture: every
    // group, or (masked) the groups of a mask that names them all.
    void Draw(const DLRecord& rec, int32_t passFilter, bool masked = false) {
        m_folder.Write("record.bin", rec.Body());
        std::unique_ptr<LZMAFile> in(LZMAFile::Open("record.bin"));
        CAniObjDLists obj(ANIOBJ_TYPE_DLIST_BATCHED);
        ASSERT_EQ(obj.Load(in.get(), nullptr, 0, nullptr, 0, nullptr, 0, false, 0, 0), 0);
        CAniMgrDLists player(&obj);
        ASSERT_EQ(player.Init(), 0);
        player.SetTexMap(0, &m_holder);
        player.SetTexMap(1, &m_holder);
        lib->m_settings.renderPassFilter = passFilter;
        glspy::Clear();
        player.SendBuffersToGPU(false, 0, 1);
        if (masked) {
            const std::vector<unsigned char> all(static_cast<size_t>(rec.groups), 1);
            player.RenderMeshGroups(0, const_cast<unsigned char*>(all.data()));
        } else {
            player.RenderMesh(0, 0);
        }
        lib->m_settings.renderPassFilter = k_PassAll;
    }
    // The index counts of the draws made, in order.
    static std::vector<int> DrawnCounts() {
        std::vector<int> out;
        for (const glspy::Call& c : glspy::Named("glDrawElements")) out.push_back(static_cast<int>(c.args[1]));
        return out;
    }

    TestAppFolder m_folder;
    Texture m_texture{0, 0};
    Texture* m_holder = &m_texture;
    GLuint m_name = 0;
};

// Group 0 (six indices) uses the reflection shader 26, group 1 (three indices) shader 2.
TEST_F(DisplayListDrawing, PassFilterPicksTheReflectionGroups) {
    DLRecord rec;
    rec.groups = 2;
    rec.shaders = {26, 2};
    rec.lists = {rec.list, DLRecord::Strip({{0, 0, 0}, {1, 0, 1}, {2, 1, 2}})};
    const struct {
        int32_t filter;
        std::vector<int> counts;
    } cases[] = {{k_PassAll, {6, 3}}, {k_PassNoReflections, {3}}, {k_PassReflectionsOnly, {6}}, {7, {6, 3}}};
    for (const auto& c : cases) {
        Draw(rec, c.filter);
        EXPECT_EQ(DrawnCounts(), c.counts) << "filter " << c.filter;
    }
    DLRecord plain;  // neither 26 nor 32: the reflection pass draws none of it
    Draw(plain, k_PassReflectionsOnly);
    EXPECT_TRUE(DrawnCounts().empty());
}

// Two stages showing the same texture bind it on both units: a unit left alone would sample what it held from
// the draw before. (This reverses the rule of binding a texture equal to the previous stage's only once.)
TEST_F(DisplayListDrawing, EachUnitBindsItsOwnTexture) {
    DLRecord rec;
    rec.shaders = {2};
    Draw(rec, k_PassAll);
    int boundOnUnit1 = 0;
    int unit = 0;
    int binds = 0;
    for (const glspy::Call& c : glspy::Calls()) {
        if (c.name == "glActiveTexture") unit = static_cast<int>(c.args[0]) - GL_TEXTURE0;
        if (c.name == "glBindTexture" && c.args[1] == m_name) {
            ++binds;
            boundOnUnit1 += unit == 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(binds, 2);
    EXPECT_EQ(boundOnUnit1, 1);
}

// A one-stage shader over a two-stage group: drawn whole, only the shader's stage is bound; drawn by mask, every
// stage slot that holds a texture is bound on its own unit.
TEST_F(DisplayListDrawing, MaskedGroupsBindEveryFilledSlot) {
    Shader* one = lib->m_pShaderMgr->GetShader(4);
    one->m_stages.resize(1);
    one->m_nStages = 1;
    DLRecord rec;
    rec.shaders = {4};
    for (const bool masked : {false, true}) {
        Draw(rec, k_PassAll, masked);
        std::vector<int> units;
        int unit = 0;
        for (const glspy::Call& c : glspy::Calls()) {
            if (c.name == "glActiveTexture") unit = static_cast<int>(c.args[0]) - GL_TEXTURE0;
            if (c.name == "glBindTexture" && c.args[1] == m_name) units.push_back(unit);
        }
        EXPECT_EQ(units, masked ? (std::vector<int>{0, 1}) : (std::vector<int>{0})) << masked;
    }
}

// The object data's wrap bits read the other way round from the texture's own modes: 0 repeats, 1 clamps. The
// record's stage 0 has wrap 0 and stage 1 wrap 1, both on the one test texture, so the mode it is left with is the
// last drawn stage's: clamped after two stages, repeating again after one.
TEST_F(DisplayListDrawing, WrapBitsZeroRepeatsOneClamps) {
    const struct {
        uint8_t stages;
        GLint wrap;
    } cases[] = {{2, GL_CLAMP_TO_EDGE}, {1, GL_REPEAT}};
    for (const auto& c : cases) {
        DLRecord rec;
        rec.shaders = {2};
        rec.stageCount = c.stages;
        Draw(rec, k_PassAll);
        glBindTexture(GL_TEXTURE_2D, m_name);
        GLint s = 0;
        GLint t = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
        EXPECT_EQ(s, c.wrap) << static_cast<int>(c.stages) << " stages";
        EXPECT_EQ(t, c.wrap) << static_cast<int>(c.stages) << " stages";
    }
}

// The paint shader's environment colour belongs to unit 1, so unit 1 is active when it is set.
TEST_F(DisplayListDrawing, PaintShaderSetsItsEnvironmentColourOnUnitOne) {
    DLRecord rec;
    rec.shaders = {6};
    Draw(rec, k_PassAll);
    int unit = -1;
    int envSets = 0;
    for (const glspy::Call& c : glspy::Calls()) {
        if (c.name == "glActiveTexture") unit = static_cast<int>(c.args[0]) - GL_TEXTURE0;
        if (c.name == "glTexEnvfv" && c.args[1] == GL_TEXTURE_ENV_COLOR) {
            ++envSets;
            EXPECT_EQ(unit, 1);
            EXPECT_NEAR(c.args[5], 200.0 / 255.0, 1e-6);
        }
    }
    EXPECT_EQ(envSets, 1);
}

}  // namespace
