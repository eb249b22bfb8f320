/*
 * Turns a range of library objects into one batched static world and draws it by bucket. Build
 * wraps each usable object in a placed piece that refers to the library's mesh and to a player
 * owned by the scene, then hands all the pieces to the render group. LookFrom sets the camera, and
 * Draw orders the groups before rendering them, so a frame goes Build once, then LookFrom, then
 * Draw. LookFrom and Draw work through the global renderer, which must exist by then.
 */
#include "workloads/StaticWorldScene.h"

#include <set>

#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"

namespace {

constexpr int k_ReflectionBlendShader = 26;
constexpr int k_ReflectionAddShader = 32;

// The placed type a piece's groups ask for: the reflection shaders go to their own passes.
uint8_t TypeOf(CAniObjDLists& obj) {
    // The first group with a reflection shader decides for the whole piece: with shaders 5, 32, 26
    // the answer is the additive type.
    for (int g = 0; g < obj.GetMeshGroupCount(); ++g) {
        const int shader = obj.GetMeshGroup(g)->shaderId;
        if (shader == k_ReflectionBlendShader) return STATIC_OBJ_REFLECTION_BLEND;
        if (shader == k_ReflectionAddShader) return STATIC_OBJ_REFLECTION_ADD;
    }
    return STATIC_OBJ_PLAIN;
}

}  // namespace

// One piece standing at the origin, always visible; its player binds its textures.
class StaticWorldScene::Placed : public StaticWorldObject {
public:
    // Holds references to the mesh and the player, so both must outlive the piece.
    Placed(CAniObjDLists& mesh, CAniMgrDLists& player, int index)
        : m_mesh(mesh), m_player(player), m_index(index), m_type(TypeOf(mesh)) {}

    StaticWorldMesh* GetBatchMesh() override { return &m_mesh; }
    Texture* GetGroupStageTex(int group, int stage) override { return m_player.GetGroupStageTex(group, stage); }
    const CMatrix& GetWorldMatrix() const override { return m_world; }
    const CMatrix& GetAnimatedMatrix() const override { return m_world; }
    uint8_t GetObjectType() const override { return m_type; }
    int32_t GetSceneIndex() const override { return m_index; }
    bool IsVisibleFlagSet() const override { return true; }
    void SetVisibleFlag(bool) override {}
    // Every piece reports the same distance, so distance can't tell the pieces apart.
    float GetCameraDistance2() const override { return 0.0f; }
    void SetBatchBounds(const Vector3d&, float) override {}
    void Render() override {}

private:
    CAniObjDLists& m_mesh;
    CAniMgrDLists& m_player;
    CMatrix m_world;
    int m_index = 0;
    uint8_t m_type = STATIC_OBJ_PLAIN;
};

StaticWorldScene::StaticWorldScene() = default;
// Defined here, where Placed is complete. The members go in reverse order: the render group first,
// then the pieces, then the players they refer to.
StaticWorldScene::~StaticWorldScene() = default;

int StaticWorldScene::Build(ObjectsLibrary& library, int package, uint16_t first, uint16_t last) {
    std::set<uint16_t> textures;
    // The counter is wider than the ids so that the loop also ends when last is 65535; a 16-bit
    // counter would wrap to 0 and never pass it.
    for (uint32_t id = first; id <= last; ++id) {
        if (library.LoadObject(static_cast<uint16_t>(id), package) != 0) continue;
        CAniObj* obj = library.GetObjAnim(static_cast<uint16_t>(id), package);
        if (obj == nullptr || obj->GetType() != ANIOBJ_TYPE_DLIST_BATCHED) continue;
        auto* mesh = static_cast<CAniObjDLists*>(obj);
        auto player = std::make_unique<CAniMgrDLists>(mesh);
        if (player->Init() != 0) continue;
        player->SetTextures();
        for (int g = 0; g < mesh->GetMeshGroupCount(); ++g) {
            const gxGroup& group = *mesh->GetMeshGroup(g);
            for (int s = 0; s < group.stageCount; ++s)
                textures.insert(static_cast<uint16_t>(group.stageTexIds[static_cast<size_t>(s)]));
        }
        // The index is the piece's place in the list, taken before the push. The reference to the
        // player survives the move below, because moving a unique_ptr leaves the object where it
        // is.
        m_objects.push_back(std::make_unique<Placed>(*mesh, *player, static_cast<int>(m_objects.size())));
        m_placed.push_back(m_objects.back().get());
        m_players.push_back(std::move(player));
    }
    if (g_pTexLib != nullptr) {
        // The set holds each texture id once, so a texture shared by many groups is requested a
        // single time.
        for (uint16_t id : textures) g_pTexLib->LoadTexture(g_pTexLib->GetTexIdx(id, package), package, false);
    }
    m_group.Init(m_placed.data(), static_cast<int>(m_placed.size()));
    return static_cast<int>(m_placed.size());
}

void StaticWorldScene::LookFrom(const Vector3d& eye, const Vector3d& target) {
    Lib3D& lib = *g_pLib3D;
    CCamera& camera = *lib.GetCamera();
    // The position is set before LookAt, and the camera's matrix is updated before the perspective
    // is applied.
    camera.setPos(eye, 2, 0);
    Vector3d up(0.0f, 0.0f, 1.0f);
    camera.LookAt(target, up);
    camera.updateMatrix();
    lib.ApplyFOV();
}

int StaticWorldScene::Draw() {
    Lib3D& lib = *g_pLib3D;
    const int before = lib.m_perf.triangles;
    // Ordering comes before the bucket calls, which draw what it has sorted.
    m_group.OrderRenderGroups(m_placed.data(), static_cast<int>(m_placed.size()));
    for (int bucket : {BUCKET_ROAD, BUCKET_REFLECTION_BLEND, BUCKET_REFLECTION_ADD, BUCKET_OPAQUE, BUCKET_BLENDED}) {
        m_group.RenderGroups(bucket, false);
    }
    return lib.m_perf.triangles - before;
}
