// The static display-list object writer and the track pieces: records read back by the game's own loader (whose
// format the object tests pin by hand), the refusals, and what every scene's pieces must cover.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Lib3D/objects/DisplayListObject.h"
#include "RecordFile.h"
#include "content/TrackPieces.h"
#include "core/LittleEndian.h"
#include "formats/StaticObjectWriter.h"
#include "ids/ShaderIds.h"

namespace {

// Loads a written record (its two type bytes first) as the library would; the loader's result.
int LoadRecord(const Bytes& record, std::unique_ptr<CAniObjDLists>& obj) {
    if (record.size() < 2) return -999;
    obj = std::make_unique<CAniObjDLists>(le::LoadU16(record.data()));
    RecordFile file(Bytes(record.begin() + 2, record.end()));
    return file.File() != nullptr ? obj->Load(file.File(), nullptr, 0, nullptr, 0, nullptr, 0, false,
                                              static_cast<int>(record.size()) - 2, 0)
                                  : -999;
}

ObjectCorner Corner(uint16_t v, uint16_t colour = 0) {
    ObjectCorner c;
    c.position = v;
    c.color = colour;
    c.tex = {v, v};
    return c;
}

StaticObjectRecord TwoTriangles() {
    StaticObjectRecord o;
    o.positions = {0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 64, 0};
    o.colors = {255, 0, 0, 255, 0, 0, 255, 128};
    o.texSets = {{0, 0, 1, 0, 1, 1, 0, 1}};
    StaticGroup g;
    g.shader = SHADER_WORLD_OPAQUE;
    g.stages = {{1001, k_WrapRepeat}, {1008, k_WrapClamp}};
    g.corners = {Corner(0), Corner(1), Corner(2, 1), Corner(0), Corner(2, 1), Corner(3, 1)};
    o.groups = {g};
    o.collision = true;
    o.box = {0, 0, 0, 64, 64, 32, 0, 0, 0, 1};
    return o;
}

}  // namespace

TEST(StaticObjectWriter, RecordsReadBackThroughTheGamesLoader) {
    Bytes bytes;
    ASSERT_TRUE(WriteStaticObject(TwoTriangles(), bytes));
    EXPECT_EQ(le::LoadU16(bytes.data()), 97);
    std::unique_ptr<CAniObjDLists> obj;
    ASSERT_EQ(LoadRecord(bytes, obj), 0);
    EXPECT_EQ(obj->GetVertexCount(), 4);  // the shared corners are one vertex each
    EXPECT_EQ(obj->GetIndexCount(), 6);
    EXPECT_EQ(obj->GetRenderFlagsEx(), 13);
    const gxGroup& g = *obj->GetMeshGroup(0);
    EXPECT_EQ(g.stageCount, 2);
    EXPECT_EQ(g.stageTexIds[1], 1008);
    EXPECT_EQ(g.stageWrap[1], k_WrapClamp);
    EXPECT_EQ(g.triangleCount, 2);
    float lo[3];
    float hi[3];
    float q[4];
    obj->GetCollisionBox(lo, hi, q);
    EXPECT_EQ(hi[2], 32.0f);
    EXPECT_EQ(q[3], 1.0f);
    const Vector3d centre = static_cast<const StaticWorldMesh&>(*obj).GetBoundingCenter();
    EXPECT_EQ(centre.x, 32.0f);
    EXPECT_NEAR(obj->GetBoundingRadius(), 45.2548f, 1e-3f);  // half the diagonal of the 64-unit square
}

TEST(StaticObjectWriter, RefusesWhatCannotBeDrawn) {
    const auto with = [](auto change) {
        StaticObjectRecord o = TwoTriangles();
        change(o);
        return o;
    };
    const struct {
        const char* what;
        StaticObjectRecord o;
    } cases[] = {
        {"no positions", with([](StaticObjectRecord& o) { o.positions.clear(); })},
        {"a corner past the positions", with([](StaticObjectRecord& o) { o.groups[0].corners[1].position = 4; })},
        {"a corner past the colours", with([](StaticObjectRecord& o) { o.groups[0].corners[1].color = 2; })},
        {"five stages", with([](StaticObjectRecord& o) { o.groups[0].stages.resize(5); })},
        {"three texture sets", with([](StaticObjectRecord& o) { o.texSets.resize(3, o.texSets[0]); })},
        {"a broken triangle", with([](StaticObjectRecord& o) { o.groups[0].corners.pop_back(); })},
    };
    for (const auto& c : cases) {
        Bytes out;
        EXPECT_FALSE(WriteStaticObject(c.o, out)) << c.what;
    }
}

// Every piece of the sample set loads; together they hold the road, its reflections and water, opaque,
// alpha-tested and blended groups, a two-stage paint group, both wrap modes and collision boxes, within the
// static vertex budget.
TEST(TrackPieces, SampleSetCoversWhatASceneNeeds) {
    TrackPieceSet set;
    ASSERT_TRUE(BuildTrackPieces(SampleTrack(), k_ObjTrackPieceFirst, set));
    EXPECT_LE(set.vertices, 60000);
    std::set<int> shaders;
    std::set<int> wraps;
    std::set<int> types;
    int boxes = 0;
    int twoStage = 0;
    uint16_t previous = 0;
    for (const ObjectRecord& r : set.records) {
        EXPECT_GT(r.id, previous);
        previous = r.id;
        std::unique_ptr<CAniObjDLists> obj;
        ASSERT_EQ(LoadRecord(r.bytes, obj), 0) << "piece " << r.id;
        boxes += obj->HasCollisionBox() ? 1 : 0;
        for (int g = 0; g < obj->GetMeshGroupCount(); ++g) {
            const gxGroup& group = *obj->GetMeshGroup(g);
            shaders.insert(group.shaderId);
            for (int s = 0; s < group.stageCount; ++s) wraps.insert(group.stageWrap[static_cast<size_t>(s)]);
            twoStage += group.stageCount == 2 &&
                        (group.shaderId == SHADER_CAR_PAINT || group.shaderId == SHADER_CAR_PAINT_GLOSS);
        }
    }
    for (const TrackPiecePlacement& p : set.placements) types.insert(p.objectType);
    for (int s : {SHADER_WORLD_OPAQUE, SHADER_PARTICLE_BLEND, SHADER_REFLECTION_BLEND, SHADER_REFLECTION_ADD}) {
        EXPECT_TRUE(shaders.count(s)) << "shader " << s;
    }
    EXPECT_EQ(wraps, (std::set<int>{k_WrapRepeat, k_WrapClamp}));
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4}));  // plain, road, both reflections, one with its own matrix
    EXPECT_GT(twoStage, 0);
    EXPECT_GT(boxes, 9);  // every building and the props that stand in the way
}

// A bollard standing at (100, 0) turned a quarter: its box is the bollard's own (24 × 24 × 64) round the point
// that the quarter turn takes to (100, 0), that is (0, −100), and the quaternion is the quarter turn about z.
TEST(TrackPieces, ATurnedPropKeepsItsBoxRoundIt) {
    TrackDescription t;
    t.roadside.push_back({RoadsideKind::Bollard, 100, 0, 0.5f * 3.14159265f});
    TrackPieceSet set;
    ASSERT_TRUE(BuildTrackPieces(t, k_ObjTrackPieceFirst, set));
    ASSERT_EQ(set.records.size(), 1u);
    std::unique_ptr<CAniObjDLists> obj;
    ASSERT_EQ(LoadRecord(set.records[0].bytes, obj), 0);
    float lo[3];
    float hi[3];
    float q[4];
    obj->GetCollisionBox(lo, hi, q);
    EXPECT_NEAR(lo[0], -12.0f, 1e-3f);
    EXPECT_NEAR(lo[1], -112.0f, 1e-3f);
    EXPECT_NEAR(hi[1], -88.0f, 1e-3f);
    EXPECT_NEAR(hi[2], 64.0f, 1e-3f);
    EXPECT_NEAR(q[2], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(q[3], std::sqrt(0.5f), 1e-5f);
    const Vector3d centre = static_cast<const StaticWorldMesh&>(*obj).GetBoundingCenter();
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);  // the geometry itself stands where it was placed
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
}
