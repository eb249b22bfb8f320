// Drawing an animated object: the matrices of each mesh (a rigid mesh takes one pivot matrix, a skinned mesh
// blends its skin pivots), the opaque groups mesh by mesh, then the translucent meshes far to near.
//
// OpenGL here has no matrix palette, so a skinned object is blended on the processor: each display list hands
// its palette to the renderer (SetPaletteMtx), the renderer blends the list's vertex range into eye space
// (SkinVertices), and the list is drawn from those positions with an identity model-view. A rigid object loads
// its pivot matrix as the model-view and draws the buffer as it is.
#include <GLES/gl.h>

#include <algorithm>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"

namespace {

Shader* ShaderOf(int id) {
    return g_pLib3D != nullptr && g_pLib3D->m_pShaderMgr ? g_pLib3D->m_pShaderMgr->GetShader(id) : nullptr;
}

bool TestBit(const std::vector<uint32_t>& bits, size_t i) { return (bits[i / 32] >> (i % 32) & 1u) != 0; }
void SetBit(std::vector<uint32_t>& bits, size_t i) { bits[i / 32] |= 1u << (i % 32); }

const CMatrix& Identity() {
    static const CMatrix identity;
    return identity;
}

}  // namespace

// --- Mesh matrices -----------------------------------------------------------------------------------------------

void AniObj_v4::ComputeMeshPivots(int mesh, float t, gxAnimation* a) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= m_meshes.size()) {
        return;
    }
    gxAniMesh& m = m_meshes[static_cast<size_t>(mesh)];
    if (m.compute != nullptr) {
        (this->*m.compute)(m, t, a);
    }
}

void AniObj_v4::ComputeRigidMesh(gxAniMesh& mesh, float t, gxAnimation* a) {
    const int global = mesh.localPivots[0].globalPivot;
    computeGlobalPivot(global, t, a);
    mesh.meshPivots[0].skin.Load(&m_globalPivots[static_cast<size_t>(global)].matrix);
}

void AniObj_v4::ComputeSkinnedMesh(gxAniMesh& mesh, float t, gxAnimation* a) {
    for (const gxAniGroup& group : mesh.groups) {
        for (const gxAniDList& list : group.lists) {
            for (int j = 0; j < list.paletteCount; ++j) {
                ComputeMeshPivot(mesh, list.palette[static_cast<size_t>(j)], t, a);
            }
        }
    }
}

// A local pivot's world matrix: its global pivot's matrix × its bind matrix, once a frame.
void AniObj_v4::ComputeLocalPivot(gxAniMesh& mesh, int local, float t, gxAnimation* a) {
    if (TestBit(mesh.localComputed, static_cast<size_t>(local))) {
        return;
    }
    gxLocalPivot& l = mesh.localPivots[static_cast<size_t>(local)];
    computeGlobalPivot(l.globalPivot, t, a);
    l.world.SetMult(&m_globalPivots[static_cast<size_t>(l.globalPivot)].matrix, &l.bind);
    SetBit(mesh.localComputed, static_cast<size_t>(local));
}

// A skin matrix: with thirty weights a vertex, the local pivot of the same index; otherwise the weighted sum of
// its influences' world matrices. Once a frame.
void AniObj_v4::ComputeMeshPivot(gxAniMesh& mesh, int pivot, float t, gxAnimation* a) {
    if (TestBit(mesh.meshComputed, static_cast<size_t>(pivot))) {
        return;
    }
    gxMeshPivot& m = mesh.meshPivots[static_cast<size_t>(pivot)];
    if (m_bWeights != 0) {
        ComputeLocalPivot(mesh, pivot, t, a);
        m.skin.Load(&mesh.localPivots[static_cast<size_t>(pivot)].world);
    } else if (m.influenceCount == 0) {
        m.skin.LoadIdentity();
    } else {
        for (int k = 0; k < m.influenceCount; ++k) {
            const int local = m.localPivots[static_cast<size_t>(k)];
            ComputeLocalPivot(mesh, local, t, a);
            const CMatrix* world = &mesh.localPivots[static_cast<size_t>(local)].world;
            if (m.influenceCount == 1) {
                m.skin.Load(world);
            } else if (k == 0) {
                m.skin.SetWeighted(world, m.weights[0]);
            } else {
                m.skin.AddWeighted(world, m.weights[static_cast<size_t>(k)]);
            }
        }
    }
    SetBit(mesh.meshComputed, static_cast<size_t>(pivot));
}

// --- Meshes ------------------------------------------------------------------------------------------------------

void AniObj_v4::RenderMeshRange(const InstanceTexTable& slots, int first, int end, bool computePivots, float t,
                                gxAnimation* a) {
    if (first < 0) {
        return;
    }
    // The pivots go by the range as asked, whatever the mesh count.
    if (computePivots) {
        for (int p = first + 1; p <= end && static_cast<size_t>(p) < m_globalPivots.size(); ++p) {
            computeGlobalPivot(p, t, a);
            MarkGlobalComputed(p);
        }
    }
    end = std::min(end, static_cast<int>(m_meshes.size()));
    m_sortBuffer.clear();
    for (int m = first; m < end; ++m) {
        ComputeMeshPivots(m, t, a);
        gxAniMesh& mesh = m_meshes[static_cast<size_t>(m)];
        if (mesh.hasTranslucent != 0) {
            m_sortBuffer.emplace_back(mesh.GetZ(), m);
        }
        for (gxAniGroup* g = mesh.opaque; g != nullptr; g = g->next) {
            g->render_v2(slots, 0);
        }
    }
    SortTranslucent();
    for (const auto& [depth, m] : m_sortBuffer) {
        for (gxAniGroup* g = m_meshes[static_cast<size_t>(m)].translucent; g != nullptr; g = g->next) {
            g->render_v2(slots, 0);
        }
    }
}

// Adjacent swaps until none is needed: the farthest (most negative depth) first.
void AniObj_v4::SortTranslucent() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 1; i < m_sortBuffer.size(); ++i) {
            if (m_sortBuffer[i].first < m_sortBuffer[i - 1].first) {
                std::swap(m_sortBuffer[i], m_sortBuffer[i - 1]);
                swapped = true;
            }
        }
    }
}

void AniObj_v4::RenderMesh(const InstanceTexTable& slots, int mesh) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= m_meshes.size()) {
        return;
    }
    for (gxAniGroup& g : m_meshes[static_cast<size_t>(mesh)].groups) {
        g.render_v2(slots, 0);
    }
}

void AniObj_v4::RenderMeshGroups(const InstanceTexTable& slots, int mesh, const unsigned char* mask) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= m_meshes.size() || mask == nullptr) {
        return;
    }
    auto& groups = m_meshes[static_cast<size_t>(mesh)].groups;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (mask[g] != 0) {
            groups[g].render_v2(slots, 0);
        }
    }
}

// --- A group -----------------------------------------------------------------------------------------------------

// The shader (the renderer's forced one first), its stages' textures (the forced ones first) on units 0 to n − 1,
// the texture-coordinate sets its stages read, the material, then each display list. An instance keeps four
// texture slots a group, so a group draws at most four stages.
void gxAniGroup::render_v2(const InstanceTexTable& slots, unsigned int) {
    if (g_pLib3D == nullptr || mesh == nullptr || mesh->owner == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    AniObj_v4& object = *mesh->owner;
    const int shaderId = lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader : Shader();
    const ::Shader* shader = ShaderOf(shaderId);
    const int stages = std::min<int>(stageCount, k_GroupTexSlots);
    const int n = shader != nullptr ? std::min(stages, shader->GetTexMapNum()) : 0;
    const auto meshIndex = static_cast<size_t>(mesh - object.m_meshes.data());
    const GroupTexSlots* own =
        meshIndex < slots.size() && index < slots[meshIndex].size() ? &slots[meshIndex][index] : nullptr;
    for (int k = 0; k < n; ++k) {
        Texture* texture = lib.m_settings.forcedTextures[static_cast<size_t>(k)];
        if (texture == nullptr && own != nullptr) {
            Texture** holder = (*own)[static_cast<size_t>(shader->GetTexMap(k, stages))];
            texture = holder != nullptr ? *holder : nullptr;
        }
        if (texture != nullptr) {
            lib.EnableTexMap(k, texture, 0);
        }
    }
    lib.DisableUnusedTexMap(n);
    object.SendBuffersToGPU(true, shader != nullptr ? shader->GetTexCoord(0, n) : -1,
                            shader != nullptr ? shader->GetTexCoord(1, n) : -1);
    if (material != nullptr) {
        material->Set();
    } else if (lib.m_pShaderMgr) {
        lib.m_pShaderMgr->SetShader(shaderId);
    }
    for (gxAniDList& list : lists) {
        renderDList_v2(list);
    }
    if (material != nullptr) {
        material->ResetTextureMatrix();
    }
}

// Palette slot j takes the skin matrix of the list's mesh pivot j. Unskinned, slot 0 becomes the model-view.
void gxAniGroup::renderDList_v2(gxAniDList& list) {
    Lib3D& lib = *g_pLib3D;
    AniObj_v4& object = *mesh->owner;
    const bool skinned = object.m_bSkinned != 0;
    for (int j = 0; j < list.paletteCount; ++j) {
        const int pivot = list.palette[static_cast<size_t>(j)];
        lib.SetPaletteMtx(j, &mesh->meshPivots[static_cast<size_t>(pivot)].skin, skinned);
    }
    if (skinned) {
        object.SkinList(list);
        lib.SetPaletteMtx(0, &Identity(), false);
    }
    lib.m_perf.triangles += list.triangleCount;
    lib.m_perf.vertices += list.vertexCount;
    const ConvertedDList& c = list.converted;
    for (int k = 0; k < c.commandCount; ++k) {
        const int32_t start = c.offsets[static_cast<size_t>(k)];
        const int32_t count = c.offsets[static_cast<size_t>(k) + 1] - start;
        if (count > 0) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, object.m_indices.data() + start);
        }
    }
    if (skinned) {
        // The next list of a rigid object, or the next object, expects the interleaved arrays again.
        glVertexPointer(3, GL_FLOAT, object.m_nStride, object.m_vertices.data());
        if (object.m_bHasNormals != 0) {
            glNormalPointer(GL_FLOAT, object.m_nStride, object.m_vertices.data() + object.m_nNormalOffset);
        }
    }
}

void AniObj_v4::SkinList(const gxAniDList& list) {
    if (list.skinEnd <= list.skinFirst) {
        return;
    }
    const auto first = static_cast<size_t>(list.skinFirst);
    SkinJob job;
    job.count = list.skinEnd - list.skinFirst;
    job.influences = m_nSkinSlots;
    job.slots = m_skinPalette.data() + first * static_cast<size_t>(m_nSkinSlots);
    job.weights = m_skinWeights.data() + first * static_cast<size_t>(m_nSkinSlots);
    job.positions = reinterpret_cast<const float*>(m_vertices.data() + first * static_cast<size_t>(m_nStride));
    job.positionStride = m_nStride;
    job.outPositions = m_skinnedPositions.data() + first * 3;
    if (m_bHasNormals != 0) {
        job.normals = reinterpret_cast<const float*>(m_vertices.data() + first * static_cast<size_t>(m_nStride) +
                                                     m_nNormalOffset);
        job.normalStride = m_nStride;
        job.outNormals = m_skinnedNormals.data() + first * 3;
    }
    g_pLib3D->SkinVertices(job);
    glVertexPointer(3, GL_FLOAT, 0, m_skinnedPositions.data());
    if (m_bHasNormals != 0) {
        glNormalPointer(GL_FLOAT, 0, m_skinnedNormals.data());
    }
}
