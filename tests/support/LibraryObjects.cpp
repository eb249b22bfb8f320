/*
 * Loads an animated object from the library with its textures, ready on animation 0, and draws it
 * at a world matrix. DrawPlayerAt expects the lib's camera to be set up, as it uses its view
 * matrix.
 */
#include "support/LibraryObjects.h"

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"

std::unique_ptr<AniMgr_v4> LoadLibraryPlayer(ObjectsLibrary& objects, TexturesLibrary& textures, uint16_t id) {
    if (objects.LoadObject(id, 0) != 0) return nullptr;
    std::unique_ptr<CAniMgr> made = CAniMgr::LoadAni(objects.GetObjAnim(id, 0));
    // Tested while made still owns the object, so one of another type is freed on return.
    if (dynamic_cast<AniMgr_v4*>(made.get()) == nullptr) return nullptr;
    std::unique_ptr<AniMgr_v4> player(static_cast<AniMgr_v4*>(made.release()));
    player->SetTextures();
    for (const gxAniMesh& mesh : player->Object()->m_meshes) {
        for (const gxAniGroup& g : mesh.groups) {
            for (int s = 0; s < g.stageCount; ++s) {
                textures.LoadTexture(textures.GetTexIdx(g.texIds[static_cast<size_t>(s)], 0), 0, false);
            }
        }
    }
    // Repeated now that the textures named by the mesh groups have been loaded.
    player->SetTextures();
    player->SetAnim(0, true, 100);
    return player;
}

void DrawPlayerAt(Lib3D& lib, AniMgr_v4& player, const CMatrix& world, const std::vector<std::pair<int, int>>& meshes) {
    PosMtxStack& modelView = lib.m_matrices.position[0];
    CMatrix placed;
    // Combines view and world, so the model's points go straight to camera space.
    placed.SetMult(&lib.GetCamera()->m_viewMtx, &world);
    modelView.PushMatrix(&placed, 0);
    modelView.LoadCrtMtxInGPU();
    player.ClearComputedPivots();
    player.ComputeBasePivot();
    player.EvalMorphs();
    player.SendBuffersToGPU(false, 0, 1);
    // An empty list means the whole object.
    if (meshes.empty()) {
        player.RenderMeshRange(0, player.Object()->m_nMeshCount, false);
    }
    for (const auto& [first, end] : meshes) player.RenderMeshRange(first, end, false);
    player.ClearBuffersFromGPU();
    modelView.PopMatrix();
    // Reloads the caller's matrix, since popping changes the stack and the drawing matrix was
    // loaded separately.
    modelView.LoadCrtMtxInGPU();
}
