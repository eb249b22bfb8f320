// A display-list object's getters, its copy into the static world batch, its drawing, and its player.
#include "Lib3D/objects/DisplayListObject.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Lib3D/objects/ObjectShaders.h"
#include "Lib3D/objects/ValueConversion.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Debug.h"

namespace {

constexpr int k_ReflectionShaderBlend = 26;  // the wet-road reflections, drawn only in the reflection pass
constexpr int k_ReflectionShaderAdd = 32;
constexpr int k_PaintShader = 6;  // two stages; unit 1 blends by its environment alpha
constexpr int k_PaintShaderLit = 7;
constexpr int k_Dot3Shader = 19;  // a light swinging over a bump map
constexpr float k_PaintEnvAlpha = 200.0f / 255.0f;
constexpr int k_Dot3Swing = 66;  // the light offsets turn back past ±66
constexpr float k_Dot3LightHeight = 100.0f;
constexpr uint16_t k_WrapClampBits = 0x3;  // both clear: repeat (the inverse of Texture::SetWrapping's values)
constexpr uint8_t k_TextureNeeded = 1;
constexpr int k_TexUnits = 2;
constexpr float k_SphereEyeY = -2000.0f;

// Filters on the shader id alone. A filter that is neither of the two named values lets every
// shader through, so the reflection groups are then drawn along with the rest.
bool DrawnInPass(int shader, int32_t filter) {
    const bool reflection = shader == k_ReflectionShaderBlend || shader == k_ReflectionShaderAdd;
    if (filter == k_PassNoReflections) {
        return !reflection;
    }
    if (filter == k_PassReflectionsOnly) {
        return reflection;
    }
    return true;
}

// The largest group and command counts drawn so far (statistics, logged when they grow).
int32_t g_maxGroups = 0;
int32_t g_maxCommands = 0;

// The swinging DOT3 light: both offsets start at 0 and step by ±1 a group drawn with it.
struct Dot3Swing {
    // Both offsets start equal and step equally, so x and y stay the same and the light moves
    // along a diagonal. After 67 steps an offset holds 67, the sign flips, and it then runs down
    // to −67 before flipping again.
    int32_t x = 0;
    int32_t y = 0;
    int32_t stepX = 1;
    int32_t stepY = 1;
};
// One swing for the whole program: every group drawn with the DOT3 shader, of whatever object,
// advances it by one step, so more such groups a frame make it move faster.
Dot3Swing g_dot3;

}  // namespace

// --- Getters ---------------------------------------------------------------------------------------------------

int CAniObjDLists::GetMeshGroupShader(int, int group) {
    // The mesh argument is ignored, as the object's groups form a single list. An index out of
    // range gives 0, which a caller cannot tell from a group whose shader id is 0.
    return group >= 0 && static_cast<size_t>(group) < m_groups.size() ? m_groups[static_cast<size_t>(group)].shaderId
                                                                      : 0;
}

int CAniObjDLists::GetMeshGroupVerts(int, int group) {
    return group >= 0 && static_cast<size_t>(group) < m_groups.size() ? m_groups[static_cast<size_t>(group)].vertexCount
                                                                      : 0;
}

int CAniObjDLists::GetMeshGroupFaces(int, int group) {
    return group >= 0 && static_cast<size_t>(group) < m_groups.size()
               ? m_groups[static_cast<size_t>(group)].triangleCount
               : 0;
}

// The pointer leads into the object's own m_groups: the caller does not own it and must not keep
// it across a change to that container. Null for an index out of range.
gxGroup* CAniObjDLists::GetMeshGroup(int group) {
    return group >= 0 && static_cast<size_t>(group) < m_groups.size() ? &m_groups[static_cast<size_t>(group)] : nullptr;
}

// The stored box is ten floats in a row: lower corner at 0, upper corner at 3, quaternion at 6.
// Without one the base class answers, so the outputs are filled from there instead.
void CAniObjDLists::GetCollisionBox(float* lower, float* upper, float* quat) {
    if (m_bHasBox == 0) {
        CAniObj::GetCollisionBox(lower, upper, quat);
        return;
    }
    std::memcpy(lower, &m_box[0], 3 * sizeof(float));
    std::memcpy(upper, &m_box[3], 3 * sizeof(float));
    std::memcpy(quat, &m_box[6], 4 * sizeof(float));
}

// Reports only the first texture-coordinate set, however many the object has, and says nothing of
// normals.
int32_t CAniObjDLists::GetRenderFlagsEx() const {
    int32_t flags = k_RenderPositions;
    if ((m_nFlags & k_DLHasColors) != 0) {
        flags |= k_RenderColors;
    }
    if (m_nTexSets > 0) {
        flags |= k_RenderTexCoord0;
    }
    return flags;
}

// --- The static world batch ------------------------------------------------------------------------------------

void CAniObjDLists::CopyVBufferAndIdxBuffer(uint8_t* vertices, uint16_t* indices, const CMatrix* matrix) {
    // Freed or never filled buffers copy nothing, and the caller's arrays stay as they were.
    // Otherwise the caller must have room for m_nVerts vertices of k_StaticVertexBytes each and
    // for every index of the object.
    if (m_vertices.empty()) {
        return;
    }
    for (int32_t i = 0; i < m_nVerts; ++i) {
        const uint8_t* in = m_vertices.data() + static_cast<size_t>(i) * static_cast<size_t>(m_nStride);
        uint8_t* out = vertices + static_cast<size_t>(i) * k_StaticVertexBytes;
        float p[3];
        // Vertices are raw bytes at a stride read from the object, so floats go through memcpy
        // rather than a cast pointer, which would break alignment and aliasing rules.
        std::memcpy(p, in, sizeof p);
        if (matrix != nullptr) {
            float q[3];
            matrix->TransformVector(q, p);
            std::memcpy(p, q, sizeof p);
        }
        std::memcpy(out, p, sizeof p);
        // Opaque white stands in for a missing colour, so the batch vertex always has one. A
        // colour is read only when the flag is set and the offset is non-zero, since offset 0
        // belongs to the position.
        uint32_t colour = 0xFFFFFFFFu;
        if ((m_nFlags & k_DLHasColors) != 0 && m_nColorOffset != 0) {
            std::memcpy(&colour, in + m_nColorOffset, sizeof colour);
        }
        std::memcpy(out + 12, &colour, sizeof colour);
        int32_t uv[2] = {0, 0};
        const int sets = std::min<int>(m_nTexSets, k_TexUnits);
        for (int s = 0; s < sets; ++s) {
            float st[2];
            std::memcpy(st, in + m_texOffsets[static_cast<size_t>(s)], sizeof st);
            // Texture coordinates change from float to scaled integers, with the fraction cut off
            // rather than rounded. Set 0 lands at byte 16 of the output vertex and set 1 at byte
            // 24, after 12 bytes of position and 4 of colour.
            uv[0] = TruncatedInt32(st[0] * k_StaticTexCoordScale);
            uv[1] = TruncatedInt32(st[1] * k_StaticTexCoordScale);
            std::memcpy(out + 16 + 8 * s, uv, sizeof uv);
        }
        // An object without texture coordinates still writes a zero pair at byte 16, so the batch
        // does not pick up old bytes there.
        if (sets == 0) {
            std::memcpy(out + 16, uv, sizeof uv);
        }
    }
    // Indices are copied unchanged and so count from this object's own vertex 0; any base for its
    // place in the batch has to be applied outside this method.
    if (!m_indices.empty()) {  // an object of empty lists has none
        std::memcpy(indices, m_indices.data(), m_indices.size() * sizeof(uint16_t));
    }
}

// Drawing reads m_vertices and m_indices directly from memory, so they may go only when no
// instance draws them by itself. Swapping clear for shrink_to_fit alone would keep the elements;
// both calls are needed to ask for the storage back.
void CAniObjDLists::ClearGLBuffers() {
    if (m_nOwnDrawers > 0) {
        m_bFreePending = 1;  // an instance still draws them: they go with the last one
        return;
    }
    m_vertices.clear();
    m_vertices.shrink_to_fit();
    m_indices.clear();
    m_indices.shrink_to_fit();
    m_bFreePending = 0;
}

// The count drops before ClearGLBuffers is called, so its guard sees 0 and lets the release
// happen. With two drawers and a pending release, the first removal leaves 1 and frees nothing,
// the second reaches 0 and frees. A removal at 0 does nothing, so the count cannot go negative.
void CAniObjDLists::RemoveOwnDrawer() {
    if (m_nOwnDrawers > 0 && --m_nOwnDrawers == 0 && m_bFreePending != 0) {
        ClearGLBuffers();
    }
}

// --- Drawing -----------------------------------------------------------------------------------------------------

void CAniObjDLists::SendBuffersToGPU(bool bind, int set0, int set1) {
    // Works in two modes. With bind false it points every array at this object's vertices; with
    // bind true it only moves the texture-coordinate pointers, relying on an earlier call with
    // false for positions, normals and colours. GL keeps these pointers and reads through them at
    // draw time, so m_vertices must not be resized or freed in between.
    if (g_pLib3D == nullptr || m_vertices.empty()) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    const int units = std::min<int>(m_nTexSets, k_TexUnits);
    const auto point = [&](int unit, int set) {
        lib.SetClientActiveTextureARB(GL_TEXTURE0 + unit);
        lib.EnableClientStateTextureCoordArray(true);
        glTexCoordPointer(2, GL_FLOAT, m_nStride, m_vertices.data() + m_texOffsets[static_cast<size_t>(set)]);
    };
    if (!bind) {
        // Forgetting the remembered sets makes the next bind call set its pointers again. The
        // memory is per object while the GL pointers are global, so after another object has been
        // sent this one needs a call with false before its groups are drawn.
        m_nBoundSet0 = -1;
        m_nBoundSet1 = -1;
        lib.EnableClientStateVertexArray(true);
        glVertexPointer(3, GL_FLOAT, m_nStride, m_vertices.data());
        // Offset 0 is the position's, so a normal or colour offset of 0 means the vertex has none
        // and the array is switched off.
        const bool normals = m_nNormalOffset != 0;
        lib.EnableClientStateNormalArray(normals);
        if (normals) {
            glNormalPointer(GL_FLOAT, m_nStride, m_vertices.data() + m_nNormalOffset);
        }
        const bool colours = m_nColorOffset != 0;
        lib.EnableClientStateColorArray(colours);
        if (colours) {
            glColorPointer(4, GL_UNSIGNED_BYTE, m_nStride, m_vertices.data() + m_nColorOffset);
        }
        for (int unit = 0; unit < units; ++unit) {
            point(unit, unit);
        }
        return;
    }
    // A set of −1 or beyond the object's sets leaves the unit's pointer alone, as does one already
    // bound. For example, two groups in a row reading set 1 on unit 0 move the pointer once.
    if (set0 >= 0 && set0 < m_nTexSets && set0 != m_nBoundSet0 && units > 0) {
        point(0, set0);
        m_nBoundSet0 = set0;
    }
    if (set1 >= 0 && set1 < m_nTexSets && set1 != m_nBoundSet1 && units > 1) {
        point(1, set1);
        m_nBoundSet1 = set1;
    }
}

// Each drawn stage binds its own texture on its own unit with its wrap mode, even when the stage before it shows
// the same texture: a stage left unbound would sample whatever its unit held from the previous draw. The
// renderer's bind cache skips the repeated binds. Answers the number of stages the shader draws.
int CAniObjDLists::BindStages(const gxDListGroup& group, const GroupTexSlots& slots, int shaderId,
                              bool everySlot) const {
    // With everySlot false only the stages the shader draws are bound, each from the slot the
    // shader maps it to; with it true every slot of the group goes on the unit of the same number.
    // For a group of 4 stages under a shader with 2 maps that is 2 units or 4, but the answer is 2
    // both times.
    Lib3D& lib = *g_pLib3D;
    const Shader* shader = lib.m_pShaderMgr ? lib.m_pShaderMgr->GetShader(shaderId) : nullptr;
    const int slotCount = std::min(static_cast<int>(group.stageCount), k_GroupTexSlots);
    const int stages = std::min(slotCount, shader != nullptr ? shader->GetTexMapNum() : 0);
    const int bound = everySlot ? slotCount : stages;
    for (int k = 0; k < bound; ++k) {
        // The shader is dereferenced only when everySlot is false, and a null shader then makes
        // bound 0, so the loop is never entered with it.
        Texture** holder = slots[static_cast<size_t>(everySlot ? k : shader->GetTexMap(k, stages))];
        // A slot holds the address of a texture pointer, read afresh at each draw, so a texture
        // put there later is used without filling the table again.
        Texture* texture = holder != nullptr ? *holder : nullptr;
        if (texture == nullptr) {
            continue;
        }
        lib.EnableTexMap(k, texture, 0);
        if (lib.m_textures.active != k) {  // a bind the cache skipped leaves another unit active
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + k));
            lib.m_textures.active = k;
        }
        const _GXTexWrapMode mode =
            (group.stageWrap[static_cast<size_t>(k)] & k_WrapClampBits) == 0 ? GX_WRAP_REPEAT : GX_WRAP_CLAMP;
        texture->SetWrapping(mode, mode);
    }
    // Takes bound, not stages: with everySlot the extra units have just been given textures and
    // must count as used.
    lib.DisableUnusedTexMap(bound);
    return stages;
}

// A group's textures, its shader and its colour array; answers the number of stages drawn. The colour array
// follows the shader: vertex colours only under a shader that draws them, as the static world batch draws the
// same group; the shader's own switch is skipped when it is current already, and would leave the array as the last
// draw had it.
int CAniObjDLists::PrepareGroup(const gxDListGroup& group, const GroupTexSlots& slots, int shaderId, bool everySlot) {
    Lib3D& lib = *g_pLib3D;
    const int stages = BindStages(group, slots, shaderId, everySlot);
    const Shader* shader = lib.m_pShaderMgr ? lib.m_pShaderMgr->GetShader(shaderId) : nullptr;
    if (lib.m_pShaderMgr) {
        lib.m_pShaderMgr->SetShader(shaderId);
    }
    lib.EnableClientStateColorArray(shader != nullptr && shader->m_vertexColors != 0 && m_nColorOffset != 0);
    return stages;
}

// The texture-coordinate sets the shader reads on units 0 and 1 with this many stages drawn.
void CAniObjDLists::SelectTexCoords(int shaderId, int stages) {
    // The number of stages comes from PrepareGroup, which therefore has to run first. Without a
    // shader both sets are −1 and the pointers stay where they are.
    const Shader* shader = g_pLib3D->m_pShaderMgr ? g_pLib3D->m_pShaderMgr->GetShader(shaderId) : nullptr;
    SendBuffersToGPU(true, shader != nullptr ? shader->GetTexCoord(0, stages) : -1,
                     shader != nullptr ? shader->GetTexCoord(1, stages) : -1);
}

// Command k covers the indices from offset k up to offset k + 1, hence one offset more than
// commands. Offsets 0, 6, 6, 18 draw 6 indices from 0, skip the empty command, then draw 12 from
// 6. The ranges go out as triangle lists, so strips must have been turned into triangles
// beforehand.
void CAniObjDLists::DrawRanges(const gxDListGroup& group) const {
    for (int k = 0; k < group.commandCount; ++k) {
        const int32_t first = group.commandOffsets[static_cast<size_t>(k)];
        const int32_t count = group.commandOffsets[static_cast<size_t>(k) + 1] - first;
        if (count > 0) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, m_indices.data() + first);
        }
    }
    g_pLib3D->m_perf.triangles += group.triangleCount;
    g_pLib3D->m_perf.vertices += group.vertexCount;
}

// The light direction swings in x and y over the bump map; it is taken into the space of the matrix one level
// below the object's (the object's level is lifted off for the call and put back).
void CAniObjDLists::AnimateDot3Light() const {
    // The light is taken before the offsets step, so the first group drawn sees 0, 0 and the
    // turning value 67 is used once too.
    const Vector3d light(static_cast<float>(g_dot3.x), static_cast<float>(g_dot3.y), k_Dot3LightHeight);
    g_dot3.x += g_dot3.stepX;
    g_dot3.y += g_dot3.stepY;
    if (g_dot3.x > k_Dot3Swing || g_dot3.x < -k_Dot3Swing) {
        g_dot3.stepX = -g_dot3.stepX;
    }
    if (g_dot3.y > k_Dot3Swing || g_dot3.y < -k_Dot3Swing) {
        g_dot3.stepY = -g_dot3.stepY;
    }
    PosMtxStack& stack = g_pLib3D->m_matrices.position[0];
    // The top matrix is copied before the pop because it has to be pushed back afterwards; a
    // pointer to it would not keep its value. The stack must hold at least one level below the
    // object's.
    const CMatrix object(*stack.Top());
    stack.PopMatrix();
    const Vector3d colour = Lib3D::ComputeDOT3Light(stack.Top(), light);
    stack.PushMatrix(&object, 0);
    // The light reaches the texture stage as the current colour, which GL uses only while the
    // colour array is off.
    glColor4f(colour.x, colour.y, colour.z, 1.0f);
}

// Sets textures, shader and texture-coordinate pointers for each group but not the position
// pointer, so SendBuffersToGPU with bind false must come first. Groups beyond the end of the
// texture table are not drawn.
void CAniObjDLists::Render(const DListTexTable& table, unsigned int) {
    if (g_pLib3D == nullptr || m_indices.empty()) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    const int32_t filter = lib.m_settings.renderPassFilter;
    if (static_cast<int32_t>(m_groups.size()) > g_maxGroups) {
        g_maxGroups = static_cast<int32_t>(m_groups.size());
        debug_out("s_max_dlist = %d\n", g_maxGroups);
    }
    for (size_t g = 0; g < m_groups.size() && g < table.size(); ++g) {
        const gxDListGroup& group = m_groups[g];
        // The pass is decided by the group's own shader, as is the usage count below, even when a
        // forced shader replaces it for the drawing.
        if (!DrawnInPass(group.shaderId, filter)) {
            continue;
        }
        if (group.shaderId < k_StatShaders) {
            ObjectsCount(g_objectsHooks.usedShaders != nullptr ? g_objectsHooks.usedShaders + group.shaderId : nullptr,
                         1);
        }
        g_maxCommands = std::max(g_maxCommands, group.commandCount);
        // A forced shader of 0 or more overrides the group's; a negative value means none is
        // forced.
        const int shader = lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader : group.shaderId;
        const int stages = PrepareGroup(group, table[g], shader);
        if (shader == k_PaintShader) {
            // The environment colour belongs to unit 1: select it first, then give the active unit back.
            const GLfloat env[4] = {1.0f, 1.0f, 1.0f, k_PaintEnvAlpha};
            glActiveTexture(GL_TEXTURE1);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env);
            // The active unit can still be negative when nothing has been bound, so it is raised
            // to 0 to give a valid GL unit.
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + std::max(lib.m_textures.active, 0)));
        } else if (shader == k_Dot3Shader) {
            AnimateDot3Light();
        }
        SelectTexCoords(shader, stages);
        DrawRanges(group);
        // Unit 1's texture matrix is restored after the draw, not before, so the group itself
        // still uses the one set for it.
        if (shader == k_PaintShader || shader == k_PaintShaderLit) {
            lib.RestoreTexMatrix(1);
        }
    }
}

// Draws exactly the groups whose mask byte is non-zero, with no pass filter and without the paint
// and DOT3 steps of Render. The mask needs a byte for each group that also has a row in the table.
void CAniObjDLists::RenderGroups(const DListTexTable& table, const unsigned char* mask) {
    if (g_pLib3D == nullptr || m_indices.empty() || mask == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    for (size_t g = 0; g < m_groups.size() && g < table.size(); ++g) {
        if (mask[g] == 0) {
            continue;
        }
        const gxDListGroup& group = m_groups[g];
        const int shader = lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader : group.shaderId;
        // PrepareGroup runs first because it is an argument here: textures and shader are set, and
        // its stage count then picks the coordinate sets. It binds every slot of the group, not
        // just those the shader draws.
        SelectTexCoords(shader, PrepareGroup(group, table[g], shader, true));
        PosMtxStack& modelView = lib.m_matrices.position[0];
        modelView.LoadCrtMtxInGPU();
        if (m_nNormalOffset != 0) {
            lib.SetNormalMtx(0, modelView.Top(), 1.0f);
        }
        DrawRanges(group);
    }
}

// Computes sphere-map coordinates on the CPU and writes them over set 1 in the object's own
// vertices, so all instances sharing the object see the latest result. It needs normals and at
// least two sets, and otherwise changes nothing.
void CAniObjDLists::UpdateSphericalTexCoord(const CMatrix* m, const gxDListGroup* group) {
    if (m == nullptr || group == nullptr || m_vertices.empty() || m_indices.empty() || m_nTexSets < 2 ||
        m_nNormalOffset == 0) {
        return;
    }
    CMatrix rotation(*m);
    // Normals must not be moved, so the translation is cleared first; the inverse transpose then
    // keeps them perpendicular to their surfaces under uneven scaling.
    rotation.SetTranslation(0.0f, 0.0f, 0.0f);
    const CMatrix* normalMatrix = rotation.InverseXPose();
    // Triangles share vertices, so each is marked when first met and computed once. The mark array
    // has one entry a vertex, which requires every index to be below m_nVerts.
    std::vector<uint8_t> marks(static_cast<size_t>(m_nVerts), 0);
    // One run from the first offset to the last covers all the group's commands, since they lie
    // one after another in m_indices. A group without offsets does nothing.
    for (int32_t k = group->commandOffsets.empty() ? 0 : group->commandOffsets.front();
         !group->commandOffsets.empty() && k < group->commandOffsets.back(); ++k) {
        const uint16_t v = m_indices[static_cast<size_t>(k)];
        if (marks[v] != 0) {
            continue;
        }
        marks[v] = 1;
        uint8_t* vertex = m_vertices.data() + static_cast<size_t>(v) * static_cast<size_t>(m_nStride);
        float p[3];
        std::memcpy(p, vertex, sizeof p);
        // The vertex's own y is replaced before the transform, so only its x and z alter the view
        // direction from vertex to vertex.
        p[1] = k_SphereEyeY;
        float e[3];
        m->TransformVector(e, p);
        Vector3d eye(e[0], e[1], e[2]);
        eye.Normalize();
        float n[3];
        std::memcpy(n, vertex + m_nNormalOffset, sizeof n);
        normalMatrix->RotateVector(n);
        // The view direction e is mirrored at the normal n by e − 2(e·n)n, and the result maps to
        // the texture. With e = (0, 0, −1) and n = (0, 0, 1), d is −1, r is (0, 0, 1), len is 4,
        // and the coordinates are the centre, 0.5 and 0.5.
        const float d = eye.x * n[0] + eye.y * n[1] + eye.z * n[2];
        const float r[3] = {eye.x - 2.0f * d * n[0], eye.y - 2.0f * d * n[1], eye.z - 2.0f * d * n[2]};
        const float len = 2.0f * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.0f) * (r[2] + 1.0f));
        // A reflection of exactly (0, 0, −1) gives a length of 0; the vertex keeps its previous
        // coordinates instead of dividing by it.
        if (len == 0.0f) {
            continue;
        }
        const float st[2] = {r[0] / len + 0.5f, r[1] / len + 0.5f};
        std::memcpy(vertex + m_texOffsets[1], st, sizeof st);
    }
}

// --- The player --------------------------------------------------------------------------------------------------

CAniMgrDLists::~CAniMgrDLists() {
    // Gives back the count taken by DrawsItself, which may free the object's buffers if their
    // release was waiting. The object must therefore still exist when its player is destroyed.
    if (m_bDrawsItself != 0 && m_pObj != nullptr) {
        m_pObj->RemoveOwnDrawer();
    }
}

// Gives each group a row of null slots. It has to run before SetTextures and SetTexMap, which only
// fill existing rows, and before drawing, which stops at the end of the table.
int CAniMgrDLists::Init() {
    if (m_pObj == nullptr) {
        return k_DLPlayerErrTable;
    }
    m_textures.assign(static_cast<size_t>(m_pObj->GetMeshGroupCount()), GroupTexSlots{});
    return 0;
}

// Registers at most once however often it is called, matching the single removal in the
// destructor.
void CAniMgrDLists::DrawsItself() {
    if (m_bDrawsItself == 0 && m_pObj != nullptr) {
        m_bDrawsItself = 1;
        m_pObj->AddOwnDrawer();
    }
}

void CAniMgrDLists::SetTextures() {
    if (m_pObj == nullptr) {
        return;
    }
    for (size_t g = 0; g < m_textures.size(); ++g) {
        const gxGroup& group = m_pObj->Group(static_cast<int>(g));
        const int stages = std::min<int>(group.stageCount, k_GroupTexSlots);  // the instance draws four
        for (int s = 0; s < stages; ++s) {
            const int16_t id = group.stageTexIds[static_cast<size_t>(s)];
            Texture**& slot = m_textures[g][static_cast<size_t>(s)];
            // Cleared first, so a stage with a negative id or no library ends up null rather than
            // keeping the holder from an earlier call.
            slot = nullptr;
            if (id < 0 || g_pTexLib == nullptr) {
                continue;
            }
            g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TextureNeeded, m_pObj->m_nPackage);
            CTextureInfo* info = g_pTexLib->GetTexture(static_cast<uint16_t>(id), m_pObj->m_nPackage);
            // Keeps the address of the library entry's pointer, not the texture, so the table
            // follows the entry when its texture changes. The entry must outlive its use here.
            slot = info != nullptr ? &info->m_pTexture : nullptr;
        }
    }
}

// Puts one holder in the given stage of every group, replacing what SetTextures found. A later
// SetTextures overwrites it in groups that have that stage.
void CAniMgrDLists::SetTexMap(int stage, Texture** holder) {
    if (stage < 0 || stage >= k_GroupTexSlots) {
        return;
    }
    for (GroupTexSlots& slots : m_textures) {
        slots[static_cast<size_t>(stage)] = holder;
    }
}

Texture* CAniMgrDLists::GetGroupStageTex(int group, int stage) const {
    if (group < 0 || static_cast<size_t>(group) >= m_textures.size() || stage < 0 || stage >= k_GroupTexSlots) {
        return nullptr;
    }
    Texture** holder = m_textures[static_cast<size_t>(group)][static_cast<size_t>(stage)];
    return holder != nullptr ? *holder : nullptr;
}

// One blending group is enough to make the whole object count as transparent. The groups' own
// shaders are asked, not a forced one.
bool CAniMgrDLists::HasAlpha() {
    if (m_pObj == nullptr) {
        return false;
    }
    for (int g = 0; g < m_pObj->GetMeshGroupCount(); ++g) {
        if (ObjectShaderBlends(m_pObj->Group(g).shaderId)) {
            return true;
        }
    }
    return false;
}

// When anything needed for the test is missing the answer is true, so the object is drawn rather
// than dropped. The placement moves the centre, while the radius is used as stored.
bool CAniMgrDLists::IsVisible(CMatrix* placement) {
    if (m_pObj == nullptr || placement == nullptr || g_pLib3D == nullptr) {
        return true;
    }
    float c[3];
    placement->TransformVector(c, m_pObj->GetBoundingCenter());
    return g_pLib3D->SphereInFrustum(Vector3d(c[0], c[1], c[2]), m_pObj->GetBoundingRadius()) != 0;
}

void CAniMgrDLists::SendBuffersToGPU(bool bind, int set0, int set1) {
    if (m_pObj != nullptr) {
        m_pObj->SendBuffersToGPU(bind, set0, set1);
    }
}

void CAniMgrDLists::ClearBuffersFromGPU() {
    if (m_pObj != nullptr) {
        m_pObj->ClearBuffersFromGPU();
    }
}

void CAniMgrDLists::RenderMesh(int, unsigned int flags) {
    if (m_pObj != nullptr) {
        m_pObj->Render(m_textures, flags);
    }
}

// The range is ignored: the whole object is drawn, just as by RenderMesh.
void CAniMgrDLists::RenderMeshRange(int, int, bool) {
    if (m_pObj != nullptr) {
        m_pObj->Render(m_textures, 0);
    }
}

void CAniMgrDLists::RenderMeshGroups(int, unsigned char* groupMask) {
    if (m_pObj != nullptr) {
        m_pObj->RenderGroups(m_textures, groupMask);
    }
}
