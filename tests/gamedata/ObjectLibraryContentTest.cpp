// Library 2: the pack table and a display list pinned with bytes laid out by hand, a written record read back by
// the game's loader, and the sample game's library as the game needs it (its ids, kinds, formats and layouts).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"
#include "RecordFile.h"
#include "content/objects/ObjectLibrary.h"
#include "content/textures/TexturePack.h"
#include "formats/AnimationWriter.h"
#include "formats/ObjectWriter.h"
#include "formats/TextureWriter.h"
#include "ids/ObjectIds.h"
#include "ids/ShaderIds.h"
#include "io/LZMAFile.h"

namespace {

TEST(ObjectLibraryFormat, PackTableRowsCountFromTheTableEnd) {
    Bytes out;
    ASSERT_TRUE(WriteObjectLibrary({{500, {98, 0, 7}}, {30, {101, 0}}}, out));
    // n = 3, rows ascending by id: 30 at 0, 500 at 2, the end row at 5 with id 65535; then the records.
    const Bytes expected = {3, 0, 0, 0, 0, 0, 30, 0, 2, 0, 0, 0, 244, 1, 5, 0, 0, 0, 255, 255, 101, 0, 98, 0, 7};
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(WriteObjectLibrary({{7, {}}, {7, {}}}, out));
    EXPECT_FALSE(WriteObjectLibrary({{k_ObjectEndRowId, {}}}, out));
}

// A tuple holds the fields its descriptor lists, always in the order matrix, position, texture set: listed the
// other way round, the bytes are the same.
TEST(ObjectLibraryFormat, DisplayListTuplesStandInTheirFixedOrder) {
    const std::vector<ObjectCorner> corners = {{2, 0x0102, 0, 0, {3, 0}}, {0, 4, 0, 0, {5, 0}}, {1, 6, 0, 0, {7, 0}}};
    const Bytes expected = {0x90, 3, 0, 6, 2, 1, 3, 0, 0, 4, 0, 5, 0, 3, 6, 0, 7, 0};
    EXPECT_EQ(ObjectDisplayList({OBJ_ATTR_MATRIX, OBJ_ATTR_POSITION, OBJ_ATTR_TEX0}, corners), expected);
    EXPECT_EQ(ObjectDisplayList({OBJ_ATTR_TEX0, OBJ_ATTR_POSITION, OBJ_ATTR_MATRIX}, corners), expected);
}

// A one-triangle record from the writer, read back by the game's loader.
TEST(ObjectLibraryFormat, WrittenRecordLoads) {
    AnimatedObjectRecord o;
    o.type = 101;
    o.format = {{OBJ_ATTR_POSITION, 1, 4, 0}, {OBJ_ATTR_TEX0, 1, 4, 0}};
    o.descriptor = {OBJ_ATTR_MATRIX, OBJ_ATTR_POSITION, OBJ_ATTR_TEX0};
    o.materials = {{SHADER_DEFAULT, 0.5f}};
    ObjectMesh mesh;
    mesh.name = "plate";
    mesh.groups = {
        {0,
         {1000},
         {{{0}, ObjectDisplayList(o.descriptor, {{0, 0, 0, 0, {0, 0}}, {0, 1, 0, 0, {1, 0}}, {0, 2, 0, 0, {2, 0}}})}}}};
    mesh.localPivots = {{0, {}, {0, 0, 0, 1}}};
    o.meshes = {mesh};
    o.pivots = {{"root", -1, -1}};
    o.placeholders = {{"top", 0, {0, 0, 5}, {0, 0, 0, 1}}};
    o.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    o.texSets = {{0, 0, 1, 0, 0, 1}};
    AnimationRecord anim;
    anim.frames = 10;
    anim.channels = {ConstChannel({0, 0, 0}), ConstChannel({0, 0, 0, 1}), ConstChannel({0.5f, 0.5f, 0}),
                     ConstChannel({1})};
    Bytes encoded;
    ASSERT_TRUE(EncodeAnimation(anim, encoded));
    o.animations = {encoded};
    Bytes record;
    ASSERT_TRUE(WriteAnimatedObject(o, record));

    // What the record's fields cannot hold is refused rather than written cut short.
    const struct {
        const char* what;
        void (*spoil)(AnimatedObjectRecord&);
    } refused[] = {
        {"32768 positions", [](AnimatedObjectRecord& r) { r.positions.resize(3 * 32768); }},
        {"32768 groups", [](AnimatedObjectRecord& r) { r.meshes[0].groups.resize(32768); }},
        {"a 256-byte pivot name", [](AnimatedObjectRecord& r) { r.pivots[0].name.assign(256, 'p'); }},
        {"a 256-byte placeholder name", [](AnimatedObjectRecord& r) { r.placeholders[0].name.assign(256, 'p'); }},
        {"29 vertex format entries", [](AnimatedObjectRecord& r) { r.format.resize(29, r.format[0]); }},
        {"33 descriptor pairs", [](AnimatedObjectRecord& r) { r.descriptor.resize(33, OBJ_ATTR_TEX1); }},
        {"an empty texture set before a full one",
         [](AnimatedObjectRecord& r) { r.texSets.insert(r.texSets.begin(), std::vector<float>{}); }},
    };
    for (const auto& c : refused) {
        AnimatedObjectRecord spoilt = o;
        c.spoil(spoilt);
        Bytes unused;
        EXPECT_FALSE(WriteAnimatedObject(spoilt, unused)) << c.what;
    }

    const RecordFile in(Bytes(record.begin() + 2, record.end()));
    AniObj_v4 object(101);
    ASSERT_EQ(object.Load(in.File(), nullptr, 0, nullptr, 0, nullptr, 0, false, static_cast<int>(record.size()) - 2, 0),
              0);
    EXPECT_EQ(object.m_meshes[0].name, "plate");
    EXPECT_EQ(object.m_materials[0].color[3], 127);
    EXPECT_EQ(object.GetMeshGroupFaces(0, 0), 1);
    EXPECT_EQ(object.m_placeholders[0].name, "top");
    EXPECT_EQ(object.GetFrmCount(0), 10);
}

// --- The sample game's library ----------------------------------------------------------------------------------

class SampleObjects : public ::testing::Test {
protected:
    void SetUp() override {
        Bytes library;
        ASSERT_TRUE(BuildObjectLibrary(library));
        records = std::make_unique<RecordFile>(library);
        file = records->File();
        ASSERT_EQ(ObjectsLibrary::ReadPackTable(*file, static_cast<int32_t>(library.size()), pack), 0);
    }
    // The record of entry i: its type code, and the object it builds (null for a particle system).
    std::unique_ptr<CAniObj> Build(int i, int& type) {
        const CObjectInfo& e = pack.entries[static_cast<size_t>(i)];
        file->fseek(static_cast<unsigned>(e.recordOffset), 0);
        type = static_cast<uint16_t>(file->readShort());
        file->fseek(static_cast<unsigned>(e.recordOffset), 0);
        return CAniObj::LoadObj(file, nullptr, 0, nullptr, 0, nullptr, 0, false,
                                ObjectsLibrary::BodyLength(pack, i) + 2, 0);
    }
    std::unique_ptr<RecordFile> records;
    LZMAFile* file = nullptr;
    ObjectPack pack;
};

TEST_F(SampleObjects, HoldsEveryFixedIdOfItsKind) {
    std::set<uint16_t> ids;
    for (const CObjectInfo& e : pack.entries) ids.insert(e.id);
    std::vector<uint16_t> wanted = {k_ObjBikeRider, k_ObjCarDriver, k_ObjGarageRoom, k_ObjTuningButtons,
                                    k_ObjRoadReflection};
    for (int i = 1; i <= 30; ++i) wanted.push_back(static_cast<uint16_t>(i));
    for (int i = 80; i <= 82; ++i) wanted.push_back(static_cast<uint16_t>(i));
    for (int i = 84; i <= 91; ++i) wanted.push_back(static_cast<uint16_t>(i));
    for (int i = k_ObjPowerupFirst; i <= k_ObjSparkLast; ++i) {
        if (i != 507 && i != 508 && i != 509) wanted.push_back(static_cast<uint16_t>(i));
    }
    for (int i = k_ObjParticleFirst; i <= k_ObjParticleLast; ++i) wanted.push_back(static_cast<uint16_t>(i));
    for (uint16_t id : wanted) EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(ids.count(k_ObjNone), 0u);
}

// Every record loads as the game loads it, in types 95, 97, 98 and 101 only, and the whole library registers
// at most five vertex formats.
TEST_F(SampleObjects, EveryObjectLoadsWithinTheRenderersFormats) {
    Lib3D renderer;
    Lib3D* saved = g_pLib3D;
    g_pLib3D = &renderer;
    for (int i = 0; i < pack.Count(); ++i) {
        int type = 0;
        const std::unique_ptr<CAniObj> object = Build(i, type);
        const uint16_t id = pack.entries[static_cast<size_t>(i)].id;
        EXPECT_TRUE(type == 95 || type == 97 || type == 98 || type == 101) << id;
        if (type == 95) continue;  // built by the effects
        ASSERT_NE(object, nullptr) << id;
        for (int a = 0; a < object->m_nAnimCount; ++a) EXPECT_GE(object->GetFrmCount(a), 1) << id;
    }
    EXPECT_LE(renderer.m_formats.count - 1, 5);
    g_pLib3D = saved;
}

// Every texture an object's group names is in the texture pack: the objects draw from their own ranges (bodies,
// pick-ups, the garage) and the shared scenery, never from an id the pack lacks.
TEST_F(SampleObjects, EveryGroupTextureIsInThePack) {
    std::set<int> packed;
    for (const TextureImage& t : PackTextures()) packed.insert(t.id);
    for (int i = 0; i < pack.Count(); ++i) {
        int type = 0;
        const std::unique_ptr<CAniObj> object = Build(i, type);
        const uint16_t id = pack.entries[static_cast<size_t>(i)].id;
        std::vector<int> named;
        if (const auto* animated = dynamic_cast<AniObj_v4*>(object.get())) {
            for (const gxAniMesh& mesh : animated->m_meshes) {
                for (const gxAniGroup& g : mesh.groups)
                    named.insert(named.end(), g.texIds.begin(), g.texIds.begin() + g.stageCount);
            }
        } else if (auto* lists = dynamic_cast<CAniObjDLists*>(object.get())) {
            for (int g = 0; g < lists->GetMeshGroupCount(0); ++g) {
                const gxGroup& group = *lists->GetMeshGroup(g);
                named.insert(named.end(), group.stageTexIds.begin(), group.stageTexIds.begin() + group.stageCount);
            }
        }
        for (const int texture : named) {
            if (texture < 0) continue;
            EXPECT_EQ(packed.count(texture), 1u) << "object " << id << " texture " << texture;
        }
    }
}

// A car body: 35 meshes in the layout, pivots 0-10, placeholders 0-17, the paint on shader 6 or 7 with two
// texture sets, the decal stages on 24, 25, 32 and 33, and no skinning (every mesh on one pivot).
TEST_F(SampleObjects, CarBodiesFollowTheLayout) {
    for (int i = 0; i < pack.Count(); ++i) {
        const uint16_t id = pack.entries[static_cast<size_t>(i)].id;
        if (id < 1 || id > 30) continue;
        int type = 0;
        std::unique_ptr<CAniObj> built = Build(i, type);
        auto* car = dynamic_cast<AniObj_v4*>(built.get());
        ASSERT_NE(car, nullptr) << id;
        EXPECT_EQ(car->m_nMeshCount, 35) << id;
        EXPECT_EQ(car->m_globalPivots.size(), 11u) << id;
        EXPECT_EQ(car->m_placeholders.size(), 18u) << id;
        EXPECT_FALSE(car->IsSkinned()) << id;
        EXPECT_EQ(car->m_nTexSets, 2) << id;
        const int paint = car->GetMeshGroupShader(0, 0);
        EXPECT_TRUE(paint == SHADER_CAR_PAINT || paint == SHADER_CAR_PAINT_GLOSS) << id;
        for (int m : {24, 25, 32, 33}) EXPECT_EQ(car->GetMeshGroupShader(m, 0), SHADER_DECAL) << id;
        EXPECT_GT(car->GetMeshGroupFaces(2, 0), 0) << id;  // a wheel
    }
}

// Police (80-82) and traffic (84-91) bodies in the shorter layout their drawing reads: the shadow at mesh 2, the
// lamps, brake lights and headlights at 3-5, the wheels at 6-9 on the spinning pivots 7-10; the police keep the
// strobe and spark placeholders, the traffic only its four wheel contacts.
TEST_F(SampleObjects, PoliceAndTrafficBodiesFollowTheirLayout) {
    for (int i = 0; i < pack.Count(); ++i) {
        const uint16_t id = pack.entries[static_cast<size_t>(i)].id;
        const bool police = id >= 80 && id <= 82;
        const bool traffic = id >= 84 && id <= 91;
        if (!police && !traffic) continue;
        int type = 0;
        std::unique_ptr<CAniObj> built = Build(i, type);
        auto* body = dynamic_cast<AniObj_v4*>(built.get());
        ASSERT_NE(body, nullptr) << id;
        EXPECT_EQ(body->m_nMeshCount, police ? 10 : 11) << id;
        EXPECT_EQ(body->m_placeholders.size(), police ? 18u : 4u) << id;
        EXPECT_EQ(body->GetMeshGroupShader(2, 0), SHADER_CAR_SHADOW) << id;
        for (int m = 6; m <= 9; ++m) EXPECT_GT(body->GetMeshGroupFaces(m, 0), 0) << id << " wheel " << m;
        EXPECT_GT(body->GetMeshGroupFaces(3, 0), 0) << id;  // the lamps
        EXPECT_GT(body->GetMeshGroupFaces(4, 0), 0) << id;  // the brake lights
    }
}

}  // namespace
