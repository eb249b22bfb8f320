// The render data of an animated object: its display lists converted into one interleaved vertex buffer, a
// skinning buffer and one 16-bit index buffer; the client arrays pointed at them; the morphs and the copy
// commands that carry them into the vertex buffer; and the sphere-mapped second texture set of car bodies.
#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ValueConversion.h"
#include "Lib3D/render/Lib3D.h"
#include "core/Debug.h"

namespace {

constexpr int32_t k_PositionBytes = 12;
constexpr int32_t k_Vec3Bytes = 12;
constexpr int32_t k_ColorBytes = 4;
constexpr int32_t k_TexSetBytes = 8;
constexpr int32_t k_RgbBytes = 3;
constexpr int32_t k_BufferSlack = 3;  // bytes past the last vertex, as the lists' own buffers keep
constexpr int32_t k_WeightAlign = 4;  // the weight part starts at a multiple of 4 bytes
constexpr uint8_t k_OpaqueAlpha = 255;

bool Present(const GXVtxDescList& desc, int32_t attr) { return GXDescInputType(desc, attr) != k_GXInputNone; }

}  // namespace

// --- InitObj -----------------------------------------------------------------------------------------------------

int AniObj_v4::InitObj() {
    CheckSkinning();
    const int descriptor = CheckDescriptor();
    if (descriptor != 0) {
        return descriptor;
    }
    DListConverter converter(m_desc);
    const int converted = ConvertLists(converter);
    if (converted != 0) {
        return converted;
    }
    LayOutVertex();
    const int filled = FillBuffers(converter);
    if (filled != 0) {
        return filled;
    }
    debug_out("\tnGLVerts: %d\n", m_nVerts);
    return GatherIndices();
}

// A mesh with exactly one mesh pivot and one local pivot is rigid; any other is skinned. Its depth pivot is the
// global pivot of its first local pivot hanging directly under pivot 0.
void AniObj_v4::CheckSkinning() {
    m_bSkinned = 0;
    for (gxAniMesh& mesh : m_meshes) {
        const bool rigid = mesh.meshPivots.size() == 1 && mesh.localPivots.size() == 1;
        mesh.skinned = rigid ? 0 : 1;
        mesh.compute = rigid ? &AniObj_v4::ComputeRigidMesh : &AniObj_v4::ComputeSkinnedMesh;
        m_bSkinned |= mesh.skinned;
        mesh.depthPivot = k_DepthPivotNone;
        for (const gxLocalPivot& l : mesh.localPivots) {
            const gxGlobalPivot& g = m_globalPivots[static_cast<size_t>(l.globalPivot)];
            if (g.parent1 == 0 || g.parent2 == 0) {
                mesh.depthPivot = l.globalPivot;
                break;
            }
        }
    }
}

// The skinning buffer is sized by the descriptor: one slot and weight a vertex with attribute 0, thirty of each
// with 26 and 27. Anything else would write thirty slots into a buffer sized for one, so it is refused.
int AniObj_v4::CheckDescriptor() {
    const bool matrix = Present(m_desc, GXDESC_MATRIX_INDEX);
    const bool palette = Present(m_desc, GXDESC_PALETTE);
    const bool weights = Present(m_desc, GXDESC_WEIGHTS);
    if (!((matrix && !palette && !weights) || (palette && weights))) {
        S_Print("Object: a vertex descriptor needs attribute 0, or both 26 and 27");
        return k_InitErrDescriptor;
    }
    m_nSkinSlots = palette ? k_SkinSlots : 1;
    m_bWeights = weights ? 1 : 0;
    // With thirty weights a mesh pivot stands for the local pivot of its own index.
    for (const gxAniMesh& mesh : m_meshes) {
        if (m_bWeights != 0 && mesh.meshPivots.size() > mesh.localPivots.size()) {
            S_Print("Object: %zu mesh pivots over %zu local pivots", mesh.meshPivots.size(), mesh.localPivots.size());
            return k_InitErrDescriptor;
        }
    }
    return 0;
}

// A skinned object blends each vertex through the palette slots it names, so those must be slots of its list's
// palette; a rigid object draws every list at the one matrix of slot 0 and reads no slot of a vertex.
int AniObj_v4::ConvertLists(DListConverter& converter) {
    for (gxAniMesh& mesh : m_meshes) {
        for (gxAniGroup& group : mesh.groups) {
            for (gxAniDList& list : group.lists) {
                const int slots = m_bSkinned != 0 ? list.paletteCount : k_DListAnySlot;
                const int r = converter.Convert(list.buffer.data(), static_cast<int>(list.buffer.size()), mesh.desc,
                                                list.converted, slots);
                if (r != k_DListOk) {
                    return r;
                }
            }
        }
    }
    m_nVerts = converter.OutputCount();
    return 0;
}

void AniObj_v4::LayOutVertex() {
    m_bHasNbt = Present(m_desc, GXDESC_NBT) ? 1 : 0;
    m_bHasNormals = (m_bHasNbt != 0 || Present(m_desc, GXDESC_NORMAL)) ? 1 : 0;
    m_bHasColors = Present(m_desc, GXDESC_COLOR0) ? 1 : 0;
    int32_t offset = k_PositionBytes;
    m_nNormalOffset = offset;
    offset += m_bHasNormals != 0 ? k_Vec3Bytes : 0;
    m_nBinormalOffset = offset;
    m_nTangentOffset = offset + (m_bHasNbt != 0 ? k_Vec3Bytes : 0);
    offset += m_bHasNbt != 0 ? 2 * k_Vec3Bytes : 0;
    m_nColorOffset = offset;
    offset += m_bHasColors != 0 ? k_ColorBytes : 0;
    for (int s = 0; s < k_ObjTexSets; ++s) {
        m_texOffsets[static_cast<size_t>(s)] = offset;
        offset += s < m_nTexSets ? k_TexSetBytes : 0;
    }
    m_nStride = offset;
}

// Every index of a tuple must name an element of its array: positions, normals (the binormal one further and
// the tangent two further into the normal array), colours, the kept texture sets.
bool AniObj_v4::TupleFits(const IdxVert& v) const {
    if (static_cast<size_t>(v.position) * 3 >= m_positions.size()) {
        return false;
    }
    const size_t vectors = m_normals.size() / 3;
    if (m_bHasNormals != 0 && v.normal >= vectors) {
        return false;
    }
    if (m_bHasNbt != 0 &&
        (static_cast<size_t>(v.binormal) + 1 >= vectors || static_cast<size_t>(v.tangent) + 2 >= vectors)) {
        return false;
    }
    if (m_bHasColors != 0 && static_cast<size_t>(v.color) * k_RgbBytes >= m_colors.size()) {
        return false;
    }
    for (int s = 0; s < m_nTexSets; ++s) {
        if (static_cast<size_t>(v.tex[static_cast<size_t>(s)]) * 2 >= m_texCoords[static_cast<size_t>(s)].size()) {
            return false;
        }
    }
    return true;  // the matrix and palette slots were checked against each list's palette as it was read
}

int AniObj_v4::FillBuffers(DListConverter& converter) {
    const size_t verts = static_cast<size_t>(m_nVerts);
    m_skinPalette.assign(verts * static_cast<size_t>(m_nSkinSlots), 0);
    m_skinWeights.assign(verts * static_cast<size_t>(m_nSkinSlots), 0.0f);
    m_vertices.assign(verts * static_cast<size_t>(m_nStride) + k_BufferSlack, 0);
    if (m_bSkinned != 0) {
        m_skinnedPositions.assign(verts * 3, 0.0f);
        m_skinnedNormals.assign(m_bHasNormals != 0 ? verts * 3 : 0, 0.0f);
    }
    DelAnimatableCmds();
    bool fits = true;
    converter.ForEachAndFree([&](const IdxVert& v) {
        if (!fits || !TupleFits(v)) {
            fits = false;
            return;
        }
        WriteVertex(v);
    });
    if (!fits) {
        S_Print("Object: a display list names an element beyond its array");
        return k_InitErrTuple;
    }
    return 0;
}

void AniObj_v4::WriteVertex(const IdxVert& v) {
    const size_t o = static_cast<size_t>(v.output);
    uint8_t* slots = m_skinPalette.data() + o * static_cast<size_t>(m_nSkinSlots);
    float* weights = m_skinWeights.data() + o * static_cast<size_t>(m_nSkinSlots);
    if (m_nSkinSlots == 1) {
        slots[0] = v.matrix;
        weights[0] = 1.0f;
    } else {
        std::copy(v.palette.begin(), v.palette.end(), slots);
        std::copy(v.weights.begin(), v.weights.end(), weights);
    }

    uint8_t* vertex = m_vertices.data() + o * static_cast<size_t>(m_nStride);
    const float* position = m_positions.data() + static_cast<size_t>(v.position) * 3;
    std::memcpy(vertex, position, k_PositionBytes);
    if (IsVtxAnimated(v.position)) {
        AddAnimatableCmd(vertex, position, k_PositionBytes);
    }
    if (m_bHasNormals != 0) {
        const float* normal = m_normals.data() + static_cast<size_t>(v.normal) * 3;
        std::memcpy(vertex + m_nNormalOffset, normal, k_Vec3Bytes);
        if (IsNrmAnimated(v.normal)) {
            AddAnimatableCmd(vertex + m_nNormalOffset, normal, k_Vec3Bytes);
        }
    }
    if (m_bHasNbt != 0) {
        const int binormal = v.binormal + 1;
        const int tangent = v.tangent + 2;
        const float* b = m_normals.data() + static_cast<size_t>(binormal) * 3;
        const float* t = m_normals.data() + static_cast<size_t>(tangent) * 3;
        std::memcpy(vertex + m_nBinormalOffset, b, k_Vec3Bytes);
        std::memcpy(vertex + m_nTangentOffset, t, k_Vec3Bytes);
        if (IsTgtAnimated(binormal)) {
            AddAnimatableCmd(vertex + m_nBinormalOffset, b, k_Vec3Bytes);
        }
        if (IsTgtAnimated(tangent)) {
            AddAnimatableCmd(vertex + m_nTangentOffset, t, k_Vec3Bytes);
        }
    }
    if (m_bHasColors != 0) {
        const uint8_t* rgb = m_colors.data() + static_cast<size_t>(v.color) * k_RgbBytes;
        std::memcpy(vertex + m_nColorOffset, rgb, k_RgbBytes);
        vertex[m_nColorOffset + k_RgbBytes] = k_OpaqueAlpha;
        if (IsVClrAnimated(v.color)) {
            AddAnimatableCmd(vertex + m_nColorOffset, rgb, k_RgbBytes);  // the alpha stays 255
        }
    }
    for (int s = 0; s < m_nTexSets; ++s) {
        const int index = v.tex[static_cast<size_t>(s)];
        const float* uv = m_texCoords[static_cast<size_t>(s)].data() + static_cast<size_t>(index) * 2;
        uint8_t* dst = vertex + m_texOffsets[static_cast<size_t>(s)];
        std::memcpy(dst, uv, k_TexSetBytes);
        if (IsTexAnimated(s, index)) {
            AddAnimatableCmd(dst, uv, k_TexSetBytes);
        }
    }
}

// Strips become triangle lists; every list's indices go into the one index buffer in mesh, group and list order,
// its command offsets moved by the indices before it. A list also keeps the vertex range its indices use, which
// is what processor skinning blends for it.
int AniObj_v4::GatherIndices() {
    size_t total = 0;
    for (gxAniMesh& mesh : m_meshes) {
        for (gxAniGroup& group : mesh.groups) {
            for (gxAniDList& list : group.lists) {
                list.converted.DeStripify();
                list.vertexCount = static_cast<int32_t>(list.converted.indices.size());
                total += list.converted.indices.size();
            }
        }
    }
    m_indices.clear();
    m_indices.reserve(total);
    for (gxAniMesh& mesh : m_meshes) {
        for (gxAniGroup& group : mesh.groups) {
            for (gxAniDList& list : group.lists) {
                ConvertedDList& c = list.converted;
                const auto base = static_cast<int32_t>(m_indices.size());
                for (int32_t& offset : c.offsets) {
                    offset += base;
                }
                const auto [lo, hi] = std::minmax_element(c.indices.begin(), c.indices.end());
                list.skinFirst = c.indices.empty() ? 0 : *lo;
                list.skinEnd = c.indices.empty() ? 0 : *hi + 1;
                m_indices.insert(m_indices.end(), c.indices.begin(), c.indices.end());
                c.indices.clear();
                c.indices.shrink_to_fit();
            }
        }
    }
    // One mark an index: every vertex is named by at least one, so the marks cover every vertex.
    m_sphereMarks.assign(m_indices.size(), 0);
    return 0;
}

// --- Client arrays -----------------------------------------------------------------------------------------------

namespace {

void PointTexUnit(Lib3D& lib, int unit, const uint8_t* base, int32_t stride) {
    lib.SetClientActiveTextureARB(GL_TEXTURE0 + unit);
    lib.EnableClientStateTextureCoordArray(true);
    glTexCoordPointer(2, GL_FLOAT, stride, base);
}

}  // namespace

// Without bind: the arrays of the whole buffer (palette skinning has no extension here: SkinList blends the
// positions on the processor and re-points the vertex array per list). With bind: units 0 and 1 re-pointed only
// when the shader wants another set than the one they show.
void AniObj_v4::SendBuffersToGPU(bool bind, int set0, int set1) {
    if (g_pLib3D == nullptr || m_vertices.empty()) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    const uint8_t* base = m_vertices.data();
    if (bind) {
        if (set0 != -1 && m_nTexSets > 0 && set0 != m_nBoundSet0 && set0 < m_nTexSets) {
            PointTexUnit(lib, 0, base + m_texOffsets[static_cast<size_t>(set0)], m_nStride);
            m_nBoundSet0 = set0;
        }
        if (set1 != -1 && m_nTexSets > 1 && set1 != m_nBoundSet1 && set1 < m_nTexSets) {
            PointTexUnit(lib, 1, base + m_texOffsets[static_cast<size_t>(set1)], m_nStride);
            m_nBoundSet1 = set1;
        }
        return;
    }
    m_nBoundSet0 = -1;
    m_nBoundSet1 = -1;
    RunAnimatableCmds();
    lib.EnableClientStateVertexArray(true);
    glVertexPointer(3, GL_FLOAT, m_nStride, base);
    lib.EnableClientStateNormalArray(m_bHasNormals != 0);
    if (m_bHasNormals != 0) {
        glNormalPointer(GL_FLOAT, m_nStride, base + m_nNormalOffset);
    }
    lib.EnableClientStateColorArray(m_bHasColors != 0);
    if (m_bHasColors != 0) {
        glColorPointer(4, GL_UNSIGNED_BYTE, m_nStride, base + m_nColorOffset);
    }
    for (int s = 0; s < std::min(m_nTexSets, k_ObjTexSets); ++s) {
        PointTexUnit(lib, s, base + m_texOffsets[static_cast<size_t>(s)], m_nStride);
        (s == 0 ? m_nBoundSet0 : m_nBoundSet1) = s;
    }
}

void AniObj_v4::ClearBuffersFromGPU() {
    if (g_pLib3D == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    lib.EnableClientStateVertexArray(false);
    if (m_bHasNormals != 0) {
        lib.EnableClientStateNormalArray(false);
    }
    lib.EnableClientStateColorArray(false);
    for (int s = 0; s < std::min(m_nTexSets, k_ObjTexSets); ++s) {
        lib.SetClientActiveTextureARB(GL_TEXTURE0 + s);
        lib.EnableClientStateTextureCoordArray(false);
    }
    m_nBoundSet0 = -1;
    m_nBoundSet1 = -1;
}

// --- Morphs and copy commands --------------------------------------------------------------------------------

// Each animatable entry writes its channel's value into its source element; the copy commands carry it into the
// vertex buffer at the next SendBuffersToGPU.
void AniObj_v4::EvalMorphs(gxAnimation* a, float t) {
    if (a == nullptr) {
        return;
    }
    float value[4] = {};
    for (int run = 0; run < k_Animatables; ++run) {
        const int start = RunStart(run);
        for (int k = 0; k < m_animatableCounts[static_cast<size_t>(run)]; ++k) {
            const gxAnimatable& e = m_animatables[static_cast<size_t>(start + k)];
            if (e.channel >= a->ChannelCount()) {
                continue;  // an animation shorter than the object's channels leaves the element as it is
            }
            const auto element = static_cast<size_t>(e.element);
            if (run == k_AnimatablePositions) {
                a->evalSimple(e.channel, t, m_positions.data() + element * 3);
            } else if (run == k_AnimatableColors) {
                a->evalSimple(e.channel, t, value);
                for (int c = 0; c < k_RgbBytes; ++c) {
                    m_colors[element * k_RgbBytes + static_cast<size_t>(c)] = ClampedByte(value[c]);
                }
            } else if (run == k_AnimatableNormals) {
                a->evalSimple(e.channel, t, m_normals.data() + element * 3);
            } else if (run == k_AnimatableSecond) {
                a->evalSimple(e.channel, t, m_normals.data() + (static_cast<size_t>(m_nNormals) + element) * 3);
            } else {
                const int set = run - k_AnimatableTex0;
                if (set < m_nTexSets) {
                    a->evalSimple(e.channel, t, m_texCoords[static_cast<size_t>(set)].data() + element * 2);
                }
            }
        }
    }
}

void AniObj_v4::AddAnimatableCmd(uint8_t* dst, const void* src, int32_t bytes) {
    m_cmds.push_back(AnimatableCmd{dst, src, bytes});  // the head of the list is the back
}

void AniObj_v4::RunAnimatableCmds() {
    for (auto c = m_cmds.rbegin(); c != m_cmds.rend(); ++c) {
        std::memcpy(c->dst, c->src, static_cast<size_t>(c->bytes));
    }
}

void AniObj_v4::DelAnimatableCmds() { m_cmds.clear(); }

// --- Sphere map ----------------------------------------------------------------------------------------------

void AniObj_v4::InitUpdateSphericalTexCoord() {
    m_sphereMarks.assign(std::max(m_indices.size(), static_cast<size_t>(m_nVerts)), 0);
}

// The reflection of the view ray about the normal, mapped into texture set 1 of every vertex of the shader 6 and
// 7 groups of the listed meshes; a vertex shared by several triangles is written once.
void AniObj_v4::UpdateSphericalTexCoord(const CMatrix* m, const int* meshes, int count, float du, float dv) {
    if (m == nullptr || meshes == nullptr || m_vertices.empty() || m_indices.empty() || m_nTexSets < 2 ||
        m_bHasNormals == 0 || m_sphereMarks.size() < static_cast<size_t>(m_nVerts)) {
        return;
    }
    CMatrix rotation(*m);
    rotation.SetTranslation(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        if (meshes[i] < 0 || static_cast<size_t>(meshes[i]) >= m_meshes.size()) {
            continue;
        }
        for (const gxAniGroup& group : m_meshes[static_cast<size_t>(meshes[i])].groups) {
            const int shader = group.Shader();
            if (shader != 6 && shader != 7) {
                continue;
            }
            for (const gxAniDList& list : group.lists) {
                const ConvertedDList& c = list.converted;
                for (int k = 0; k < c.commandCount; ++k) {
                    for (int32_t j = c.offsets[static_cast<size_t>(k)]; j < c.offsets[static_cast<size_t>(k) + 1];
                         ++j) {
                        const uint16_t vtx = m_indices[static_cast<size_t>(j)];
                        if (m_sphereMarks[vtx] != 0) {
                            continue;
                        }
                        m_sphereMarks[vtx] = 1;
                        uint8_t* vertex = m_vertices.data() + static_cast<size_t>(vtx) * static_cast<size_t>(m_nStride);
                        float p[3];
                        float n[3];
                        std::memcpy(p, vertex, sizeof p);
                        std::memcpy(n, vertex + m_nNormalOffset, sizeof n);
                        float e[3];
                        m->TransformVector(e, p);
                        const float inv = InvSqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
                        for (float& x : e) {
                            x *= inv;
                        }
                        float rn[3];
                        rotation.RotateVector(rn, n);
                        const float d = 2.0f * (e[0] * rn[0] + e[1] * rn[1] + e[2] * rn[2]);
                        const float uv[2] = {0.5f * (e[0] - d * rn[0]) + 0.5f + du,
                                             0.5f * (e[1] - d * rn[1]) + 0.5f + dv};
                        std::memcpy(vertex + m_texOffsets[1], uv, sizeof uv);
                    }
                }
            }
        }
    }
}
