// The animated object's life and getters.
#include "Lib3D/objects/AnimatedObject.h"

// Answers queries about an animated object's animations, mesh groups and animatable elements from
// the arrays the object holds; construction sets only the type. Indices from callers are checked
// first, and one out of range yields null, zero, false or the default shader rather than an error.
// The group queries share GroupOf for that check and SumOverLists for totals, while IsAnimated
// finds its part of the flat animatable array through RunStart.
AniObj_v4::AniObj_v4(int type) : m_nType(type) {}

AniObj_v4::~AniObj_v4() { DelAnimatableCmds(); }

int AniObj_v4::GetFrmCount(int animation) {
    const gxAnimation* a = GetAnimation(animation);
    return a != nullptr ? a->FrameCount() : 0;
}

gxAnimation* AniObj_v4::GetAnimation(int a) const {
    if (a < 0 || static_cast<size_t>(a) >= m_animations.size()) {
        return nullptr;
    }
    // The object keeps ownership; callers must not delete the result or use it after the object is
    // gone.
    return m_animations[static_cast<size_t>(a)].get();
}

int AniObj_v4::GetMeshGroupCount(int mesh) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= m_meshes.size()) {
        return 0;
    }
    return static_cast<int>(m_meshes[static_cast<size_t>(mesh)].groups.size());
}

namespace {

const gxAniGroup* GroupOf(const std::vector<gxAniMesh>& meshes, int mesh, int group) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= meshes.size()) {
        return nullptr;
    }
    const auto& groups = meshes[static_cast<size_t>(mesh)].groups;
    if (group < 0 || static_cast<size_t>(group) >= groups.size()) {
        return nullptr;
    }
    return &groups[static_cast<size_t>(group)];
}

}  // namespace

int AniObj_v4::GetMeshGroupShader(int mesh, int group) {
    const gxAniGroup* g = GroupOf(m_meshes, mesh, group);
    // An index out of range gives the same answer as a group without a material, so callers cannot
    // tell the two apart.
    return g != nullptr ? g->Shader() : k_DefaultGroupShader;
}

namespace {

// The sum of one count over the group's display lists; 0 for a group outside the object.
int SumOverLists(const gxAniGroup* g, int32_t gxAniDList::*count) {
    // Lists with counts 12 and 30 give 42; vertices used by several lists are not merged.
    int n = 0;
    if (g != nullptr) {
        for (const gxAniDList& l : g->lists) {
            n += l.*count;
        }
    }
    return n;
}

}  // namespace

int AniObj_v4::GetMeshGroupVerts(int mesh, int group) {
    return SumOverLists(GroupOf(m_meshes, mesh, group), &gxAniDList::vertexCount);
}

int AniObj_v4::GetMeshGroupFaces(int mesh, int group) {
    return SumOverLists(GroupOf(m_meshes, mesh, group), &gxAniDList::triangleCount);
}

float gxAniMesh::GetZ() const {
    // A negative depthPivot becomes a huge size_t, so the single comparison rejects it as well.
    if (owner == nullptr || static_cast<size_t>(depthPivot) >= owner->m_globalPivots.size()) {
        return 0.0f;
    }
    return owner->m_globalPivots[static_cast<size_t>(depthPivot)].matrix.m[11];
}

// Runs lie back to back, so a run starts at the sum of the counts before it: counts 3, 0, 2 put
// run 2 at entry 3. The run is not checked here; IsAnimated does that first.
int AniObj_v4::RunStart(int run) const {
    int start = 0;
    for (int r = 0; r < run; ++r) {
        start += m_animatableCounts[static_cast<size_t>(r)];
    }
    return start;
}

bool AniObj_v4::IsAnimated(int run, int element) const {
    if (run < 0 || run >= k_Animatables) {
        return false;
    }
    const int start = RunStart(run);
    for (int k = 0; k < m_animatableCounts[static_cast<size_t>(run)]; ++k) {
        if (m_animatables[static_cast<size_t>(start + k)].element == element) {
            return true;
        }
    }
    return false;
}
