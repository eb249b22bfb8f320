/*
 * Keeps a list of animated objects, each with its own player, world matrix and mesh choice, and
 * draws them through the renderer's matrix stack. AddUse fills the list and hands out indices,
 * which stay valid because uses are never removed. Draw then walks the list with the view that
 * LookAt last set, so LookAt must come before the first Draw.
 */
#include "workloads/ObjectsWorkload.h"

#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Lib3D.h"

// Defined here because destroying the players needs the complete CAniMgr, which the header only
// declares.
ObjectsWorkload::~ObjectsWorkload() = default;

int ObjectsWorkload::AddUse(uint16_t id, int package, const CMatrix& world, std::vector<int> meshes) {
    if (g_pObjLib == nullptr) {
        return k_ObjLibLoadFailed;
    }
    // Each failure returns before the list is touched, so a failed call uses up no index.
    if (const int r = g_pObjLib->LoadObject(id, package); r != 0) {
        return r;
    }
    Use use;
    use.player = CAniMgr::LoadAni(g_pObjLib->GetObjAnim(id, package));
    if (!use.player) {
        return k_ObjLibLoadFailed;
    }
    use.player->SetAnim(0, true, 100);
    use.player->SetTextures();
    use.world = world;
    use.meshes = std::move(meshes);
    m_uses.push_back(std::move(use));
    return static_cast<int>(m_uses.size()) - 1;
}

void ObjectsWorkload::SetWorld(int use, const CMatrix& world) {
    if (use >= 0 && use < UseCount()) {
        m_uses[static_cast<size_t>(use)].world = world;
    }
}

CAniMgr* ObjectsWorkload::Player(int use) const {
    return use >= 0 && use < UseCount() ? m_uses[static_cast<size_t>(use)].player.get() : nullptr;
}

void ObjectsWorkload::LookAt(float ex, float ey, float ez, float tx, float ty, float tz) {
    m_view.LookAtForCamera(ex, ey, ez, tx, ty, tz, 0.0f, 0.0f, 1.0f);
}

int ObjectsWorkload::Draw() {
    // The renderer's counter keeps running, so the difference is what this call added.
    const int32_t before = m_renderer.m_perf.triangles;
    for (Use& use : m_uses) {
        DrawUse(use);
    }
    return m_renderer.m_perf.triangles - before;
}

// The order an owner keeps: the clock first, then with the placement on the model-view stack the pivots, the
// morphs, the arrays, the meshes and the arrays' release.
void ObjectsWorkload::DrawUse(Use& use) {
    CAniMgr& p = *use.player;
    p.UpdateAnim();
    CMatrix* top = m_renderer.m_matrices.position[0].PushMatrix();
    // The product of view and world is written into the pushed entry; the matching pop below
    // restores the stack for the next use.
    top->SetMult(&m_view, &use.world);
    p.ClearComputedPivots();
    p.ComputeBasePivot();
    p.EvalMorphs();
    p.SendBuffersToGPU(false, 0, 1);
    if (use.meshes.empty()) {
        p.RenderMeshRange(0, p.GetAniObj()->m_nMeshCount, false);
    } else {
        // Meshes picked by hand need their pivots computed one by one before they are drawn. An
        // index listed twice is drawn twice.
        for (int m : use.meshes) {
            p.ComputeMeshPivots(m);
            p.RenderMesh(m, 0);
        }
    }
    p.ClearBuffersFromGPU();
    m_renderer.m_matrices.position[0].PopMatrix();
}
