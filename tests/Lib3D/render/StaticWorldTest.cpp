// The static world batch on the real context: what Init copies and where, the buckets each call draws, the draw
// order by texture and shader and, in the blended bucket, by distance; objects with their own matrix; worlds past
// what one buffer's u16 indices reach; and the shared buffer itself.
#include <GLES/gl.h>

#include "Lib3D/render/Shader.h"
#include "StaticWorldFixture.h"
#include "TextureFixture.h"
#include "ids/PackageLibs.h"
#include "workloads/StaticWorldWorkload.h"

namespace {

using sw::Rgba;

constexpr Rgba k_Red{255, 0, 0};
constexpr Rgba k_Green{0, 255, 0};
constexpr Rgba k_Blue{0, 0, 255};
constexpr Rgba k_Yellow{255, 255, 0};
constexpr Rgba k_Magenta{255, 0, 255};

// A landscape point and the colour expected there (white: the frame's clear).
struct Expect {
    int px = 0;
    int py = 0;
    int r = 255;
    int g = 255;
    int b = 255;
};

void ExpectPixels(const Surface& s, std::initializer_list<Expect> expects, const char* what) {
    for (const Expect& e : expects) {
        const uint8_t* p = s.Picture(e.px, e.py);
        EXPECT_TRUE(NearRgb(p, e.r, e.g, e.b)) << what << " at " << e.px << "," << e.py << ": " << ShowRgb(p);
    }
}

// --- Building ------------------------------------------------------------------------------------------------

TEST_F(StaticWorldTest, InitCopiesObjectsIntoWorldSpaceAndFreesTheirGeometry) {
    sw::Object moved;
    moved.world.DefTranslate(10.0f, 20.0f, 30.0f);
    moved.mesh.AddQuadAt(
        {{1, 2, 3, {1, 2, 3, 4}, 0.5f, 0.25f}, {4, 5, 6, k_Red}, {7, 8, 9, k_Red}, {10, 11, 12, k_Red}},
        sw::k_ShaderConstantColor, 3);
    moved.mesh.centre = Vector3d(1.0f, 1.0f, 1.0f);
    moved.mesh.radius = 7.0f;
    sw::Object second;
    second.mesh.AddQuad(0, 0, 10, 10, k_Red, sw::k_ShaderPlain, 3);
    sw::Object other;  // not a display-list object
    other.mesh.type = 93;
    other.mesh.AddQuad(0, 0, 10, 10, k_Red, sw::k_ShaderPlain, 3);
    Build({&moved, &other, &second});

    ASSERT_EQ(group.Buffers().size(), 1u);
    const CBigBuffer& buffer = group.Buffers()[0];
    EXPECT_EQ(buffer.VertexBytesUsed(), 8 * 32);
    EXPECT_EQ(buffer.IndicesUsed(), 12);
    EXPECT_EQ(group.GetTotalVertices(), 8);
    EXPECT_EQ(group.GetTotalIndices(), 12);
    float position[3] = {};
    std::memcpy(position, buffer.Vertices(), sizeof position);
    EXPECT_EQ(position[0], 11.0f);
    EXPECT_EQ(position[1], 22.0f);
    EXPECT_EQ(position[2], 33.0f);
    const uint8_t* colour = buffer.Vertices() + 12;
    EXPECT_EQ(colour[0], 1);
    EXPECT_EQ(colour[3], 4);
    int32_t uv[2] = {};
    std::memcpy(uv, buffer.Vertices() + 16, sizeof uv);
    EXPECT_EQ(uv[0], 32766);  // 0.5 × 65532
    EXPECT_EQ(uv[1], 16383);
    // The second object's indices follow the first object's four vertices.
    const uint16_t want[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(buffer.Indices()[i], want[i]) << "index " << i;

    ASSERT_EQ(group.GetItemCount(), 2);
    EXPECT_EQ(group.GetItem(0)->firstIndex, 0);
    EXPECT_EQ(group.GetItem(1)->firstIndex, 6);
    EXPECT_EQ(group.GetItem(0)->renderFlags, k_RenderPositions | k_RenderTexCoord0) << "no colours for shader 5";
    EXPECT_EQ(group.GetItem(1)->renderFlags, k_RenderPositions | k_RenderColors | k_RenderTexCoord0);
    EXPECT_EQ(moved.position.x, 11.0f);  // the world matrix on the bounding centre
    EXPECT_EQ(moved.position.y, 21.0f);
    EXPECT_EQ(moved.position.z, 31.0f);
    EXPECT_EQ(moved.radius, 7.0f);
    EXPECT_EQ(moved.mesh.cleared, 1);
    EXPECT_EQ(second.mesh.cleared, 1);
    EXPECT_EQ(other.mesh.cleared, 0);

    // Only opaque groups: "Total" and "opaque" agree and the rest is zero.
    EXPECT_EQ(gxRenderGroup::s_xx_total, 2);
    EXPECT_EQ(gxRenderGroup::s_xx_opaque, 2);
    for (int32_t counter :
         {gxRenderGroup::s_xx_alpha_blend, gxRenderGroup::s_xx_reflection_blend, gxRenderGroup::s_xx_reflection_add,
          gxRenderGroup::s_xx_alpha_test, gxRenderGroup::s_xx_anim_mtx}) {
        EXPECT_EQ(counter, 0);
    }
}

// Two objects of 40000 vertices each draw the quad of their last four. In one buffer the second's indices would
// pass 65535 and wrap onto the first object's vertices; in a buffer of its own they stay its own.
TEST_F(StaticWorldTest, WorldsPastWhatU16IndicesReachFillAnotherBuffer) {
    constexpr int k_Vertices = 40000;
    sw::Object objects[2];
    const Rgba colours[2] = {k_Red, k_Green};
    for (int i = 0; i < 2; ++i) {
        sw::Mesh& mesh = objects[i].mesh;
        mesh.vertices.resize(k_Vertices - 4);  // unused: at the camera, behind the near plane
        mesh.AddQuad(40.0f + 250.0f * static_cast<float>(i), 100, 150, 120, colours[i], sw::k_ShaderPlain, 1);
    }
    Build({&objects[0], &objects[1]});
    ASSERT_EQ(group.Buffers().size(), 2u);
    EXPECT_EQ(group.GetItem(0)->buffer, 0);
    EXPECT_EQ(group.GetItem(1)->buffer, 1);
    EXPECT_EQ(group.GetItem(1)->firstIndex, 0);
    EXPECT_EQ(group.Buffers()[1].Indices()[0], k_Vertices - 4);

    const Surface s = DrawBuckets({BUCKET_ROAD, BUCKET_OPAQUE});
    ExpectPixels(s, {{115, 160, 255, 0, 0}, {365, 160, 0, 255, 0}, {240, 160}}, "two buffers");
}

// Package 0 holds texture 1 (opaque) and texture 2 (with alpha); texture 3 is not in it. Only the world shader over
// the loaded alpha texture becomes the cutout; another shader over it counts as alpha blend, and both textures
// without alpha count as opaque.
TEST_F(StaticWorldTest, WorldShaderOverALoadedAlphaTextureBecomesTheCutout) {
    TestAppFolder folder;
    std::vector<std::vector<uint8_t>> libs(k_PackageLibCount);
    constexpr uint8_t k_TwoByTwo = 0x11;
    libs[LIB_TEXTURES] = tex::PackBytes({{1, tex::RgbaEntry(2, 2, 8, tex::Repeat(4, {0, 0, 0, 255})), k_TwoByTwo},
                                         {2, tex::RgbaEntry(2, 2, 8, tex::Repeat(4, {0, 0, 0, 0x80})), k_TwoByTwo}});
    folder.Write("pack.bar", Package(libs));
    // Without a game the registry leaves the configuration library alone.
    ASSERT_EQ(game.WithoutGame([] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register("pack.bar"); }),
              0);
    auto texLib = std::make_unique<TexturesLibrary>();
    g_pTexLib = texLib.get();
    ASSERT_EQ(texLib->Package_Register(0), 0);
    for (uint16_t id : {1, 2}) {
        EXPECT_EQ(texLib->LoadTexture(texLib->SetTexFlags(id, k_TexFlagNeeded, 0), 0, false), 0);
    }

    sw::Object obj;
    const struct {
        int shader;
        int16_t texture;
        int expected;
    } cases[] = {
        {sw::k_ShaderWorld, 1, sw::k_ShaderWorld},
        {sw::k_ShaderWorld, 2, SHADER_WORLD_CUTOUT},
        {sw::k_ShaderPlain, 2, sw::k_ShaderPlain},
        {sw::k_ShaderWorld, 3, sw::k_ShaderWorld},
    };
    for (const auto& c : cases) obj.mesh.AddQuad(0, 0, 10, 10, k_Red, c.shader, c.texture);
    Build({&obj});
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(obj.mesh.groups[k].shaderId, cases[k].expected) << "group " << k;
    }
    EXPECT_EQ(gxRenderGroup::s_xx_alpha_test, 1);
    EXPECT_EQ(gxRenderGroup::s_xx_alpha_blend, 1);
    EXPECT_EQ(gxRenderGroup::s_xx_opaque, 2);

    g_pTexLib = nullptr;
    texLib.reset();
    CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
}

// --- Buckets and their order ---------------------------------------------------------------------------------

// Array order A, B, C, D with (texture, shader) (5, 2), (9, 2), (5, 4), (9, 2): the list is B, D (like B, after
// it), C, A. Each quad reaches from the column of its place in that order to the right edge, so a column shows
// the quad drawn at its place, and any other order shows a wrong colour somewhere.
TEST_F(StaticWorldTest, OpaqueListDrawsByTextureThenShaderDescending) {
    sw::Object obj;
    obj.mesh.AddQuad(340, 100, 100, 120, k_Yellow, sw::k_ShaderPlain, 5);  // A, drawn fourth
    obj.mesh.AddQuad(40, 100, 400, 120, k_Red, sw::k_ShaderPlain, 9);      // B, first
    obj.mesh.AddQuad(240, 100, 200, 120, k_Blue, sw::k_ShaderWorld, 5);    // C, third
    obj.mesh.AddQuad(140, 100, 300, 120, k_Green, sw::k_ShaderPlain, 9);   // D, second
    Build({&obj});
    const Surface s = DrawBuckets({BUCKET_ROAD, BUCKET_OPAQUE});
    s.SavePicture("Lib3D_static_order.png");
    ExpectPixels(s,
                 {{90, 160, 255, 0, 0},
                  {190, 160, 0, 255, 0},
                  {290, 160, 0, 0, 255},
                  {390, 160, 255, 255, 0},
                  {20, 160},
                  {460, 160},
                  {240, 80},
                  {240, 240}},
                 "staircase");

    const std::vector<const gxRenderItem*> list = List(BUCKET_OPAQUE);
    const struct { int group, batch; } order[] = {{1, 0}, {3, 0}, {2, 1}, {0, 2}};
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->groupIndex, order[i].group) << "place " << i;
        EXPECT_EQ(list[i]->batch, order[i].batch) << "place " << i;
    }
    EXPECT_TRUE(gxRenderGroup::Compare(*list[3], *list[0]));  // B sorts after A
    EXPECT_FALSE(gxRenderGroup::Compare(*list[0], *list[1]));
}

// One object a bucket, each with a near quad in row 20-80 and a far one (at 15000, past the reflections' far
// clip of 10000) in row 100-160, in its own column.
TEST_F(StaticWorldTest, EachCallDrawsItsBucketAndTheRoadCallTakesTheOpaqueListWithoutRoad) {
    struct Column {
        uint8_t type;
        int shader;
        Rgba colour;
        int px;
    };
    const Column columns[] = {{STATIC_OBJ_ROAD, sw::k_ShaderPlain, k_Red, 20},
                              {STATIC_OBJ_REFLECTION_BLEND, sw::k_ShaderPlain, k_Green, 110},
                              {STATIC_OBJ_REFLECTION_ADD, sw::k_ShaderPlain, k_Blue, 200},
                              {STATIC_OBJ_PLAIN, sw::k_ShaderPlain, k_Yellow, 290},
                              {STATIC_OBJ_PLAIN, sw::k_ShaderBlend, k_Magenta, 380}};
    sw::Object objects[5];
    for (int i = 0; i < 5; ++i) {
        const Column& c = columns[i];
        objects[i].type = c.type;
        objects[i].mesh.AddQuad(static_cast<float>(c.px), 20, 80, 60, c.colour, c.shader, 1);
        objects[i].mesh.AddQuad(static_cast<float>(c.px), 100, 80, 60, c.colour, c.shader, 1, -15000.0f);
    }
    Build({&objects[0], &objects[1], &objects[2], &objects[3], &objects[4]});
    EXPECT_EQ(gxRenderGroup::s_xx_total, 10);
    EXPECT_EQ(gxRenderGroup::s_xx_opaque, 10);  // no texture with alpha
    EXPECT_EQ(gxRenderGroup::s_xx_reflection_blend, 2);
    EXPECT_EQ(gxRenderGroup::s_xx_reflection_add, 2);

    // Which column's near and far quads a call draws: the reflections lose their far quads.
    const struct {
        int bucket;
        int column;
        bool far;
    } cases[] = {{BUCKET_ROAD, 0, true},
                 {BUCKET_REFLECTION_BLEND, 1, false},
                 {BUCKET_REFLECTION_ADD, 2, false},
                 {BUCKET_OPAQUE, 3, true},
                 {BUCKET_BLENDED, 4, true}};
    for (const auto& c : cases) {
        const Surface s = DrawBuckets({c.bucket});
        for (int i = 0; i < 5; ++i) {
            const bool near = i == c.column;
            const uint8_t* n = s.Picture(columns[i].px + 40, 50);
            const uint8_t* f = s.Picture(columns[i].px + 40, 130);
            const Rgba want = columns[i].colour;
            EXPECT_EQ(NearRgb(n, want.r, want.g, want.b), near) << "bucket " << c.bucket << " column " << i;
            EXPECT_EQ(NearRgb(f, want.r, want.g, want.b), near && c.far) << "bucket " << c.bucket << " far " << i;
        }
    }

    // Without a road the road call draws the opaque list and the opaque call draws nothing.
    Build({&objects[1], &objects[3]});
    const Surface road = DrawBuckets({BUCKET_ROAD});
    ExpectPixels(road, {{330, 50, 255, 255, 0}, {330, 130, 255, 255, 0}}, "road call");
    const Surface opaque = DrawBuckets({BUCKET_OPAQUE});
    ExpectPixels(opaque, {{330, 50}, {330, 130}}, "opaque call");
}

// Two like groups, the second of an object of type 4: its vertices stay in object space (around the camera,
// where nothing shows) and its animated matrix, the whole model-view, puts it in place.
TEST_F(StaticWorldTest, AnimatedObjectDrawsWithItsOwnMatrixAndBatchesAlone) {
    sw::Object plain;
    plain.mesh.AddQuad(40, 40, 100, 100, k_Red, sw::k_ShaderPlain, 7);
    sw::Object animated;
    animated.type = STATIC_OBJ_ANIMATED;
    const float cx = sw::ViewX(340);
    const float cy = sw::ViewY(180);
    animated.mesh.AddQuadAt({{sw::ViewX(300) - cx, sw::ViewY(140) - cy, 0, k_Green},
                             {sw::ViewX(380) - cx, sw::ViewY(140) - cy, 0, k_Green},
                             {sw::ViewX(380) - cx, sw::ViewY(220) - cy, 0, k_Green},
                             {sw::ViewX(300) - cx, sw::ViewY(220) - cy, 0, k_Green}},
                            sw::k_ShaderPlain, 7);
    animated.animated.DefTranslate(cx, cy, sw::k_Depth);
    animated.world.DefTranslate(1000.0f, 1000.0f, 1000.0f);  // not used for it
    Build({&plain, &animated});
    EXPECT_EQ(gxRenderGroup::s_xx_anim_mtx, 1);
    EXPECT_EQ(animated.radius, -1.0f) << "no bounds for an object with its own matrix";

    const Surface s = DrawBuckets({BUCKET_ROAD, BUCKET_OPAQUE});
    ExpectPixels(s, {{90, 90, 255, 0, 0}, {340, 180, 0, 255, 0}, {240, 160}}, "animated");
    const std::vector<const gxRenderItem*> list = List(BUCKET_OPAQUE);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->owner, &plain);
    EXPECT_NE(list[0]->batch, list[1]->batch);
}

// The blended bucket after the first frame: the visible objects far to near, with a scene object's own draw record
// among them. Over white, 0.5 red then 0.5 green give (127, 191, 63); green then red (191, 127, 63).
TEST_F(StaticWorldTest, BlendedBucketDrawsVisibleObjectsFarToNearEveryFrame) {
    sw::Object first;
    first.distance2 = 900.0f;
    first.mesh.AddQuad(100, 80, 200, 120, {255, 0, 0, 128}, sw::k_ShaderBlend, 1);
    sw::Object second;
    second.distance2 = 100.0f;
    second.mesh.AddQuad(180, 120, 200, 120, {0, 255, 0, 128}, sw::k_ShaderBlend, 1);
    sw::Object hidden;
    hidden.distance2 = 50.0f;
    hidden.visible = false;
    hidden.mesh.AddQuad(20, 250, 60, 50, k_Blue, sw::k_ShaderBlend, 1);
    sw::Object powerup;  // draws itself
    powerup.distance2 = 400.0f;
    gxRenderItem record;
    record.bucket = BUCKET_BLENDED;
    record.owner = &powerup;
    record.renderFlags = k_RenderDrawsItself;
    Build({&first, &second, &hidden});

    auto frame = [&] {
        BeginFrame();
        group.OrderRenderGroups(placed.data(), static_cast<int>(placed.size()));
        group.InsertItem(&record);
        group.RenderGroups(BUCKET_BLENDED, false);
        return EndFrame();
    };
    frame();  // the first frame sorts by texture
    const Surface s = frame();
    s.SavePicture("Lib3D_static_blended.png");
    const std::vector<const gxRenderItem*> list = List(BUCKET_BLENDED);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->owner, &first);
    EXPECT_EQ(list[1], &record);
    EXPECT_EQ(list[2]->owner, &second);
    EXPECT_EQ(powerup.renders, 2);
    ExpectPixels(s, {{240, 160, 127, 191, 63}, {140, 100, 255, 127, 127}, {340, 220, 127, 255, 127}, {50, 275}},
                 "far to near");

    first.distance2 = 50.0f;  // now the nearer one
    ExpectPixels(frame(), {{240, 160, 191, 127, 63}}, "order again");
}

TEST_F(StaticWorldTest, ForcedShaderAndShaderWithoutVertexColours) {
    const struct {
        const char* name;
        int shader;
        int forced;
        Expect at;
    } cases[] = {
        {"own shader", sw::k_ShaderPlain, -1, {240, 160, 255, 0, 0}},
        {"forced shader that never passes", sw::k_ShaderPlain, sw::k_ShaderNever, {240, 160}},
        {"the shader-wide tint", sw::k_ShaderConstantColor, -1, {240, 160, 0, 0, 255}},
    };
    Shader::staticForcedR = 0.0f;
    Shader::staticForcedG = 0.0f;
    for (const auto& c : cases) {
        sw::Object obj;
        obj.mesh.AddQuad(140, 60, 200, 200, k_Red, c.shader, 1);
        Build({&obj});
        lib->m_settings.forcedShader = c.forced;
        ExpectPixels(DrawBuckets({BUCKET_ROAD}), {c.at}, c.name);
        lib->m_settings.forcedShader = -1;
    }
    Shader::staticForcedR = 1.0f;
    Shader::staticForcedG = 1.0f;
}

// The list's first item says where the client arrays start, drawn or culled. The opaque list holds a red quad
// with vertex colours (texture 9), then a quad of a mesh without colours (texture 3) under the same shader, which
// switches the colour array on; the batch copied red into the unused colour bytes. After a culled first item the
// second quad's flags differ in nothing that matters, the array stays on and the quad shows red; after a drawn one
// the colours are switched off and it takes the current colour, blue. A list with nothing drawn still sets the
// buffer's arrays.
TEST_F(StaticWorldTest, ClientArraysStartFromTheListsFirstItemDrawnOrCulled) {
    const struct {
        const char* name;
        bool firstVisible;
        bool secondVisible;
        bool colourArray;
        Expect at;
    } cases[] = {
        {"first item culled", false, true, true, {300, 160, 255, 0, 0}},
        {"first item drawn", true, true, false, {300, 160, 0, 0, 255}},
        {"nothing drawn", false, false, true, {300, 160}},
    };
    for (const auto& c : cases) {
        sw::Object first;
        first.visible = c.firstVisible;
        first.mesh.AddQuad(40, 40, 100, 100, k_Red, sw::k_ShaderPlain, 9);
        sw::Object uncoloured;
        uncoloured.visible = c.secondVisible;
        uncoloured.mesh.renderFlags = k_RenderPositions | k_RenderTexCoord0;
        uncoloured.mesh.AddQuad(240, 100, 150, 150, k_Red, sw::k_ShaderPlain, 3);
        Build({&uncoloured, &first});
        BeginFrame();
        group.OrderRenderGroups(placed.data(), static_cast<int>(placed.size()));
        ASSERT_EQ(List(BUCKET_OPAQUE).front()->owner, &first) << c.name;
        lib->EnableClientStateColorArray(false);
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        group.RenderGroups(BUCKET_ROAD, false);
        EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE, c.colourArray) << c.name;
        ExpectPixels(EndFrame(), {c.at}, c.name);
    }
}

// The benchmark's frame: the whole picture in small checker-textured quads, both checker colours seen.
TEST_F(StaticWorldTest, BenchmarkWorkloadDrawsEightThousandTexturedTriangles) {
    StaticWorldWorkload world(*lib);
    BeginFrame();
    EXPECT_EQ(world.Draw(), 8000);
    const Surface s = EndFrame();
    s.SavePicture("Lib3D_static_bench.png");
    int light = 0;
    int dark = 0;
    for (int py = 0; py < 320; py += 3) {
        for (int px = 0; px < 480; px += 3) {
            const uint8_t* p = s.Picture(px, py);
            light += NearRgb(p, 230, 230, 230, 8) ? 1 : 0;
            dark += NearRgb(p, 60, 60, 60, 8) ? 1 : 0;
        }
    }
    EXPECT_GT(light, 1000);
    EXPECT_GT(dark, 1000);
    EXPECT_FALSE(NearRgb(s.Picture(1, 1), 255, 255, 255)) << "the grid reaches the corners";
    EXPECT_FALSE(NearRgb(s.Picture(478, 318), 255, 255, 255));
}

// --- The shared buffer -------------------------------------------------------------------------------------------

TEST_F(StaticWorldTest, BigBufferGrowsByChunksAndSendsItsArrays) {
    CBigBuffer b;
    const struct {
        bool indices;
        int32_t count;
        int32_t offset;
        int32_t capacity;
    } steps[] = {
        {false, 100, 0, 2048000},        // the first reservation takes the first chunk
        {false, 2048000, 100, 2048100},  // then growth is exact
        {true, 10, 0, 100000},
        {true, 100000, 10, 100010},
    };
    for (const auto& s : steps) {
        if (!s.indices && s.offset > 0) b.Vertices()[50] = 77;  // kept across the growth
        int32_t offset = -1;
        ASSERT_EQ(s.indices ? b.AllocIdxChunk(s.count, offset) : b.AllocChunk(s.count, offset), 0);
        EXPECT_EQ(offset, s.offset);
        EXPECT_EQ(s.indices ? b.IndexCapacity() : b.VertexCapacity(), s.capacity);
    }
    EXPECT_EQ(b.Vertices()[50], 77);
    EXPECT_EQ(b.VertexBytesUsed(), 2048100);
    b.Init();
    EXPECT_EQ(b.VertexBytesUsed(), 0);
    EXPECT_EQ(b.IndexCapacity(), 100010);

    EXPECT_EQ(b.InitAlloc(-1, 0), k_BigBufferAllocFailed);
    EXPECT_EQ(b.Vertices(), nullptr);
    ASSERT_EQ(b.InitAlloc(64, 6), 0);
    EXPECT_EQ(b.VertexBytesUsed(), 64);
    EXPECT_EQ(b.IndicesUsed(), 6);

    b.SendToGPU();
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, b.Vertices());
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, b.Vertices() + 12);
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);  // the client-active unit is the last set's, unit 1
    EXPECT_EQ(pointer, b.Vertices() + 24);
    GLint value = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &value);
    EXPECT_EQ(value, 32);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &value);
    EXPECT_EQ(value, GL_FIXED);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));

    b.Clean();
    EXPECT_EQ(b.Vertices(), nullptr);
    EXPECT_EQ(b.VertexCapacity(), 0);
}

}  // namespace
