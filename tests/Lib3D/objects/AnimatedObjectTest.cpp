// The animated object record: a small hand-laid record loads into one vertex and index buffer, and every bad
// count, index or descriptor is refused with the code of its load step; drawn, a rigid mesh keeps its buffer
// and a skinned one is blended on the processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "../render/ShaderFixture.h"
#include "Lib3D/objects/AniRecord.h"
#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/render/GlSpy.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "io/LZMAFile.h"

namespace {

// A renderer of its own as the current one, for as long as it lives.
struct CurrentRenderer {
    CurrentRenderer() { g_pLib3D = &lib; }
    ~CurrentRenderer() { g_pLib3D = saved; }
    Lib3D* saved = g_pLib3D;
    Lib3D lib;
};

class AnimatedObjectFile : public ::testing::Test {
protected:
    // The record's body loaded into object; its result.
    int Load(AniObj_v4& object, const std::vector<uint8_t>& body) {
        folder.Write("object.bin", body);
        std::unique_ptr<LZMAFile> in(LZMAFile::Open("object.bin"));
        return object.Load(in.get(), nullptr, 0, nullptr, 0, nullptr, 0, false, static_cast<int>(body.size()), 0);
    }
    // One draw of every mesh through the player, as a scene object draws itself.
    static void DrawOnce(AniMgr_v4& player, bool computePivots = false) {
        player.ClearComputedPivots();
        player.ComputeBasePivot();
        player.SendBuffersToGPU(false, 0, 1);
        player.RenderMeshRange(0, player.Object()->m_nMeshCount, computePivots);
        player.ClearBuffersFromGPU();
    }
    TestAppFolder folder;
};

TEST_F(AnimatedObjectFile, LoadsIntoOneVertexAndIndexBuffer) {
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, AniRecord{}.Body()), 0);
    ASSERT_EQ(object.m_nMeshCount, 1);
    EXPECT_EQ(object.m_meshes[0].name, "body");
    // A strip a, b, c, d becomes (a, b, c) and (b, d, c): six indices over four vertices.
    EXPECT_EQ(object.GetMeshGroupFaces(0, 0), 2);
    EXPECT_EQ(object.GetMeshGroupVerts(0, 0), 6);
    ASSERT_EQ(object.GetOutputVertexCount(), 4);
    const std::vector<uint16_t> indices(object.GetIndexBuffer(), object.GetIndexBuffer() + object.GetIndexCount());
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
    // Position, then texture set 0: 20 bytes a vertex. Vertex 3 is position (10, 10, 0) at (1, 1).
    ASSERT_EQ(object.GetStride(), 20);
    float v[5];
    std::memcpy(v, object.GetVertexBuffer() + 3 * 20, sizeof v);
    EXPECT_EQ(std::vector<float>(v, v + 5), (std::vector<float>{10, 10, 0, 1, 1}));
    // One local and one mesh pivot: rigid, so no skinning; the palette slot is 0 with weight 1.
    EXPECT_FALSE(object.IsSkinned());
    EXPECT_EQ(object.m_skinWeights[3], 1.0f);
    EXPECT_EQ(object.m_placeholders[0].position[2], 3.0f);
    EXPECT_EQ(object.GetFrmCount(0), 30);
    EXPECT_EQ(object.GetChannelCount(), 2);
}

TEST_F(AnimatedObjectFile, KeepsTwoTextureSetsAndSkipsTheThird) {
    AniRecord record;
    record.thirdTexSet = 1;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);  // the animation after the skipped set still reads
    EXPECT_EQ(object.m_nTexSets, 2);
    EXPECT_EQ(object.m_texCoords[1], (std::vector<float>{5, 5, 6, 6}));
    EXPECT_EQ(object.GetStride(), 28);
}

TEST_F(AnimatedObjectFile, MorphReachesOnlyItsVertexThroughTheCopyCommands) {
    AniRecord record;
    record.animatedPosition = 3;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);
    object.EvalMorphs(object.GetAnimation(0), 0.5f);
    object.RunAnimatableCmds();
    float v[3];
    std::memcpy(v, object.GetVertexBuffer() + 3 * 20, sizeof v);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{0, 0, 7}));
    std::memcpy(v, object.GetVertexBuffer() + 2 * 20, sizeof v);
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{0, 10, 0}));
}

TEST_F(AnimatedObjectFile, RefusesBadDataWithTheCodeOfItsStep) {
    struct Case {
        const char* what;
        void (*spoil)(AniRecord&);
        int code;
    };
    const Case cases[] = {
        {"29 format entries", [](AniRecord& r) { r.formatEntries = 29; }, k_AniErrMaterials},
        {"10 palette slots", [](AniRecord& r) { r.paletteCount = 10; }, k_AniErrTopologies},
        {"9 stages", [](AniRecord& r) { r.stageCount = 9; }, k_AniErrTopologies},
        {"unknown command byte", [](AniRecord& r) { r.command = 0x60; }, k_AniErrTopologies},
        {"a pivot its own parent", [](AniRecord& r) { r.pivotParent = 0; }, k_AniErrGlobalPivots},
        {"placeholder on pivot 5", [](AniRecord& r) { r.placeholderPivot = 5; }, k_AniErrPlaceholders},
        {"local pivot on pivot 3", [](AniRecord& r) { r.localGlobal = 3; }, k_AniErrLocalPivots},
        {"31 influences",
         [](AniRecord& r) {
             r.meshPivots = 1;
             r.influences = 31;
         },
         k_AniErrLocalPivots},
        {"override of an attribute the object does not list", [](AniRecord& r) { r.overrideAttr = 11; },
         k_AniErrTopologies},
        {"influence of local pivot 2",
         [](AniRecord& r) {
             r.meshPivots = 1;
             r.influenceLocal = 2;
         },
         k_AniErrLocalPivots},
        {"palette names mesh pivot 1", [](AniRecord& r) { r.paletteId = 1; }, k_AniErrGeometry},
        {"morph of position 4", [](AniRecord& r) { r.animatedPosition = 4; }, k_AniErrGeometry},
        {"no frames", [](AniRecord& r) { r.frames = 0; }, k_AniErrAnimations},
        {"-1 animations", [](AniRecord& r) { r.animations = -1; }, k_AniErrAnimations},
        {"descriptor without skinning data", [](AniRecord& r) { r.matrixAttr = 12; }, k_AniErrInitObj},
        {"tuple names position 9", [](AniRecord& r) { r.lastPosition = 9; }, k_AniErrInitObj},
        {"skinned, matrix slot 1 of a one-slot palette",
         [](AniRecord& r) {
             r.meshPivots = 2;
             r.matrixSlot = 1;
         },
         k_AniErrInitObj},
        // Four vectors: the binormal is read one further (3 + 1), the tangent two further (2 + 2).
        {"binormal past the vectors",
         [](AniRecord& r) {
             r.normals = r.nbt = 1;
             r.binormal = 3;
         },
         k_AniErrInitObj},
        {"tangent past the vectors",
         [](AniRecord& r) {
             r.normals = r.nbt = 1;
             r.tangent = 2;
         },
         k_AniErrInitObj},
    };
    for (const Case& c : cases) {
        AniRecord record;
        c.spoil(record);
        AniObj_v4 object(101);
        EXPECT_EQ(Load(object, record.Body()), c.code) << c.what;
    }
}

// The same record within its bounds loads: the overrides name a listed attribute, two influences share a pivot,
// the normal triples end on the last vector, a name without its terminator ends at its length, and the vertices of
// a rigid mesh may name any matrix slot (it draws at the one matrix of slot 0).
TEST_F(AnimatedObjectFile, AcceptsEveryFieldAtItsBound) {
    AniRecord record;
    record.overrideAttr = 13;
    record.meshPivots = 1;
    record.influences = 30;
    record.normals = record.nbt = 1;
    record.binormal = 2;
    record.tangent = 1;
    record.nameEnd = 'X';
    record.matrixSlot = 5;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);
    EXPECT_EQ(object.m_meshes[0].name, "body");
    EXPECT_EQ(object.m_meshes[0].meshPivots[0].influenceCount, 30);
    EXPECT_EQ(object.GetStride(), 12 + 36 + 8);
}

// A vertex format the renderer has no room for (its seven ids taken) fails the load at its first step.
TEST_F(AnimatedObjectFile, FormatTheRendererCannotHoldFailsTheLoad) {
    CurrentRenderer current;
    current.lib.m_formats.count = k_VtxFmtRecords;
    AniObj_v4 object(101);
    EXPECT_EQ(Load(object, AniRecord{}.Body()), k_AniErrMaterials);
}

// A group naming a material the object does not have draws with shader 2.
TEST_F(AnimatedObjectFile, GroupWithoutMaterialTakesShaderTwo) {
    AniRecord record;
    record.materialIndex = 3;
    record.shader = 9;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);
    EXPECT_EQ(object.GetMeshGroupShader(0, 0), 2);
}

// A material's alpha is clamped to 0..1 and kept in 255ths, truncated; a value that is no number reads as 0.
TEST_F(AnimatedObjectFile, MaterialAlphaBecomesAByte) {
    const struct {
        float alpha;
        int stored;
    } cases[] = {{0.5f, 127}, {2.0f, 255}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        AniRecord record;
        record.alpha = c.alpha;
        AniObj_v4 object(101);
        ASSERT_EQ(Load(object, record.Body()), 0) << c.alpha;
        EXPECT_EQ(object.m_materials[0].color[3], c.stored) << c.alpha;
    }
}

TEST_F(AnimatedObjectFile, EveryTruncationFails) {
    const std::vector<uint8_t> body = AniRecord{}.Body();
    for (size_t n = 0; n < body.size(); ++n) {
        AniObj_v4 object(101);
        EXPECT_LT(Load(object, std::vector<uint8_t>(body.begin(), body.begin() + static_cast<long>(n))), 0) << n;
    }
}

}  // namespace

namespace {

// Drawing through the player with the object placed 100 units along x. A rigid mesh draws its buffer as it is,
// the pivot's matrix as the model-view; a skinned one (two mesh pivots) is blended on the processor into eye
// space first: vertex 3 at (10, 10, 0) lands at (110, 10, 0).
TEST_F(AnimatedObjectFile, RigidMeshesDrawAsTheyAreSkinnedOnesBlendOnTheProcessor) {
    for (const int16_t meshPivots : {0, 2}) {
        AniRecord record;
        record.meshPivots = meshPivots;
        AniObj_v4 object(101);
        ASSERT_EQ(Load(object, record.Body()), 0);
        CurrentRenderer current;
        Lib3D& renderer = current.lib;
        AniMgr_v4 player(&object);
        ASSERT_EQ(player.Init(), 0);
        player.SetAnim(0, true, 100);
        renderer.m_matrices.position[0].Top()->DefTranslate(100.0f, 0.0f, 0.0f);
        glspy::Clear();
        DrawOnce(player);
        EXPECT_EQ(glspy::Count("glDrawElements", GL_TRIANGLES), 1) << meshPivots;
        EXPECT_EQ(renderer.m_perf.triangles, 2) << meshPivots;
        if (meshPivots == 0) {
            EXPECT_FALSE(object.IsSkinned());
            EXPECT_TRUE(object.m_skinnedPositions.empty());
        } else {
            ASSERT_TRUE(object.IsSkinned());
            const float* p = object.m_skinnedPositions.data() + 3 * 3;
            EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{110, 10, 0}));
        }
    }
}

// An object without animations loads (nothing of it needs one) and draws as it stands, its box unknown.
TEST_F(AnimatedObjectFile, ObjectWithoutAnimationsDrawsAsItStands) {
    AniRecord record;
    record.animations = 0;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);
    EXPECT_EQ(object.GetFrmCount(0), 0);
    CurrentRenderer current;
    AniMgr_v4 player(&object);
    ASSERT_EQ(player.Init(), 0);
    player.SetAnim(0, true, 100);
    player.UpdateAnim();
    glspy::Clear();
    DrawOnce(player, true);
    EXPECT_EQ(glspy::Count("glDrawElements", GL_TRIANGLES), 1);
    float lower[3];
    float upper[3];
    EXPECT_EQ(player.ComputeBoundingBox(lower, upper), 0);
}

// A group of six stages under a six-stage shader binds only the four stages an instance has slots for.
TEST_F(AnimatedObjectFile, GroupDrawsAtMostFourStages) {
    folder.Write("shaderSettings.bar", ShaderFile({}));
    CurrentRenderer current;
    Lib3D& renderer = current.lib;
    renderer.m_pShaderMgr = std::make_unique<ShaderMgr>(renderer);
    ASSERT_EQ(renderer.Init3DShaders(), 0);
    Shader* shader = renderer.m_pShaderMgr->GetShader(2);
    shader->m_stages.resize(6);
    shader->m_nStages = 6;
    for (int k = 0; k < 6; ++k) shader->m_stages[static_cast<size_t>(k)].texMap = static_cast<uint8_t>(k);
    AniRecord record;
    record.stageCount = 6;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);
    AniMgr_v4 player(&object);
    ASSERT_EQ(player.Init(), 0);
    Texture texture{0, 0};
    Texture* holder = &texture;
    player.SetTextures();  // six stage ids, four slots: the ids of stages 4 and 5 go nowhere
    for (int k = 0; k < 6; ++k) player.SetTexMap(k, &holder);  // stages 4 and 5 have no slot to take it
    player.SetAnim(0, true, 100);
    DrawOnce(player);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(renderer.m_textures.bound[k], &texture) << k;
    EXPECT_EQ(renderer.m_textures.bound[4], nullptr);
    EXPECT_EQ(renderer.m_textures.bound[5], nullptr);
}

}  // namespace

namespace {

// The sphere map of a paint group (shader 6) seen from 100 units in front: the view ray reflected about the
// normal (0, 0, 1) into texture set 1. Vertex 0 at the origin looks straight back: (0.5, 0.5). Vertex 3 at
// (10, 10, 0): e = (10, 10, −100) / 100.995, r.x = r.y = 0.09901, so (0.5495, 0.5495). Vertices 1 and 2 are
// shared by both triangles and marked once; the marks cover every vertex.
TEST_F(AnimatedObjectFile, SphereMapReflectsTheViewIntoTheSecondSet) {
    AniRecord record;
    record.normals = 1;
    record.thirdTexSet = 1;
    record.shader = 6;
    AniObj_v4 object(101);
    ASSERT_EQ(Load(object, record.Body()), 0);
    ASSERT_EQ(object.m_nTexSets, 2);
    CMatrix view;
    view.DefTranslate(0.0f, 0.0f, -100.0f);
    const int meshes[] = {0};
    object.InitUpdateSphericalTexCoord();
    object.UpdateSphericalTexCoord(&view, meshes, 1, 0.0f, 0.0f);
    const auto set1 = [&](int v, int c) {
        float f = 0.0f;
        std::memcpy(&f, object.GetVertexBuffer() + v * object.GetStride() + object.m_texOffsets[1] + 4 * c, 4);
        return f;
    };
    EXPECT_NEAR(set1(0, 0), 0.5f, 1e-4f);
    EXPECT_NEAR(set1(0, 1), 0.5f, 1e-4f);
    EXPECT_NEAR(set1(3, 0), 0.5495f, 0.002f);
    EXPECT_NEAR(set1(3, 1), 0.5495f, 0.002f);
    EXPECT_EQ(std::count(object.m_sphereMarks.begin(), object.m_sphereMarks.end(), 1), 4);
}

}  // namespace

namespace {

// The drawing order, on an object put together by hand: mesh 0 has two opaque groups and a translucent one, mesh
// 1 a translucent one; each group's list draws a count of indices of its own, so the spy's counts give the order.
// Opaque groups go first, each mesh's in reverse file order (12, then 9); then the translucent meshes from the
// farthest depth pivot: mesh 1 at −50 (6), then mesh 0 at −10 (3).
TEST(AnimatedObjectOrder, OpaqueReversedThenTranslucentFarToNear) {
    AniObj_v4 object(101);
    object.m_meshes.resize(2);
    object.m_globalPivots.resize(3);
    object.m_globalPivots[1].matrix.m[11] = -10.0f;
    object.m_globalPivots[2].matrix.m[11] = -50.0f;
    object.m_indices.assign(64, 0);
    int32_t next = 0;
    const auto addGroup = [&](gxAniMesh& mesh, int count, bool translucent) {
        gxAniGroup& g = mesh.groups.emplace_back();
        g.lists.resize(1);
        g.lists[0].converted.commandCount = 1;
        g.lists[0].converted.offsets = {next, next + count};
        next += count;
        g.translucent = translucent ? 1 : 0;
    };
    addGroup(object.m_meshes[0], 9, false);
    addGroup(object.m_meshes[0], 12, false);
    addGroup(object.m_meshes[0], 3, true);
    addGroup(object.m_meshes[1], 6, true);
    for (int m = 0; m < 2; ++m) {
        gxAniMesh& mesh = object.m_meshes[static_cast<size_t>(m)];
        mesh.owner = &object;
        mesh.depthPivot = static_cast<int16_t>(m + 1);
        for (size_t i = 0; i < mesh.groups.size(); ++i) {  // as the loader links them: pushed at the head
            gxAniGroup& g = mesh.groups[i];
            g.mesh = &mesh;
            g.index = static_cast<uint8_t>(i);
            gxAniGroup*& head = g.translucent != 0 ? mesh.translucent : mesh.opaque;
            g.next = head;
            head = &g;
            mesh.hasTranslucent |= g.translucent;
        }
    }
    CurrentRenderer current;
    glspy::Clear();
    object.RenderMeshRange(InstanceTexTable{}, 0, 2, false, 0.0f, nullptr);
    std::vector<int> counts;
    for (const glspy::Call& c : glspy::Named("glDrawElements")) counts.push_back(static_cast<int>(c.args[1]));
    EXPECT_EQ(counts, (std::vector<int>{12, 9, 6, 3}));
}

}  // namespace
