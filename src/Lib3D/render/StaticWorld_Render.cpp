// Drawing one bucket: the buffer's arrays are set once for the list, before its first item (again only when an
// item draws from another buffer or a draw record drew in between), and per item only the textures that differ
// from the previous stage's, the shader, and the client arrays whose render flag changed.
#include <GLES/gl.h>

#include <algorithm>

#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/StaticWorld.h"
#include "Lib3D/render/Texture.h"

namespace {

constexpr int k_ResetTexCoordUnits = 3;  // the units whose coordinate arrays the scene's objects may leave on
constexpr int k_TwoStages = 2;

Shader* ShaderOf(Lib3D& lib, int id) { return lib.m_pShaderMgr ? lib.m_pShaderMgr->GetShader(id) : nullptr; }

constexpr uint16_t k_StageWrapClampBits = 0x3;

// The wrap mode of a stage: its two low bits clear repeat in both directions, anything else clamps to the edge.
// The modes belong to the texture bound on the stage's unit; that unit is selected first, since a bind that the
// renderer's cache skipped leaves another unit active.
void SetStageWrapping(Lib3D& lib, int stage, Texture* texture, uint16_t wrap) {
    if (texture == nullptr) {
        return;
    }
    if (lib.m_textures.active != stage) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + stage));
        lib.m_textures.active = stage;
    }
    const _GXTexWrapMode mode = (wrap & k_StageWrapClampBits) == 0 ? GX_WRAP_REPEAT : GX_WRAP_CLAMP;
    texture->SetWrapping(mode, mode);
}

// What a scene object that drew itself may have left on: every client array off, no array buffers bound (the
// race scene resets the same way between its passes).
void ResetClientArrays(Lib3D& lib) {
    lib.EnableClientStateVertexArray(false);
    lib.EnableClientStateNormalArray(false);
    lib.EnableClientStateColorArray(false);
    for (int unit = 0; unit < k_ResetTexCoordUnits; ++unit) {
        lib.SetClientActiveTextureARB(GL_TEXTURE0 + unit);
        lib.EnableClientStateTextureCoordArray(false);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace

// --- A bucket ----------------------------------------------------------------------------------------------------

// The road call draws the opaque list when there is no road, and the opaque call then draws nothing, so the
// opaque world still goes down before the reflections.
int gxRenderGroup::DrawnList(int bucket) const {
    const bool noRoad = m_heads[BUCKET_ROAD].next == nullptr;
    if (bucket == BUCKET_ROAD && noRoad) {
        return BUCKET_OPAQUE;
    }
    if (bucket == BUCKET_OPAQUE && noRoad) {
        return -1;
    }
    return bucket;
}

void gxRenderGroup::RenderGroups(int bucket, bool) {
    if (bucket < 0 || bucket >= BUCKET_COUNT || g_pLib3D == nullptr) {
        return;
    }
    const int list = DrawnList(bucket);
    if (list < 0 || m_heads[static_cast<size_t>(list)].next == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    const bool reflection = list == BUCKET_REFLECTION_BLEND || list == BUCKET_REFLECTION_ADD;
    if (reflection) {
        lib.PushFarClip(g_far_clip_reflection());
    }
    lib.SetMatrixMode(k_MatrixModeModelView);
    GenericMtxStack& modelView = lib.m_matrices.position[0];
    modelView.PushMatrix(&lib.GetCamera()->m_viewMtx, 0);
    modelView.LoadCrtMtxInGPU();
    lib.DisableUnusedTexMap(1);
    DrawList(m_heads[static_cast<size_t>(list)].next);
    modelView.PopMatrix();
    if (reflection) {
        lib.PopFarClip();
    }
}

void gxRenderGroup::DrawList(const gxRenderItem* first) {
    Lib3D& lib = *g_pLib3D;
    // The buffer's arrays are set before any item, and the list's first item, drawn or culled, says where the
    // client arrays start: the first item drawn switches only what differs from that item's flags.
    m_sentBuffer = -1;
    m_previousFlags = first != nullptr ? ~first->renderFlags : 0;
    const int32_t listBuffer = first != nullptr && first->group != nullptr ? first->buffer : 0;
    if (listBuffer >= 0 && static_cast<size_t>(listBuffer) < m_buffers.size()) {
        m_buffers[static_cast<size_t>(listBuffer)].SendToGPU();
        m_sentBuffer = listBuffer;
    }
    bool afterRecord = false;
    for (const gxRenderItem* item = first; item != nullptr; item = item->next) {
        StaticWorldObject& owner = *item->owner;
        if (owner.GetSceneIndex() == -1) {
            owner.SetVisibleFlag(false);
        }
        if ((item->renderFlags & k_RenderDrawsItself) != 0) {
            glPushMatrix();
            owner.Render();
            ResetClientArrays(lib);
            if (lib.m_pShaderMgr) lib.m_pShaderMgr->ClearShader();
            glPopMatrix();
            m_sentBuffer = -1;  // the next batched item sends the arrays again, from its own flags
            afterRecord = true;
            continue;
        }
        if (!owner.IsVisibleFlagSet() || item->group == nullptr) {
            continue;
        }
        if (afterRecord) {
            lib.DisableUnusedTexMap(0);
            afterRecord = false;
        }
        DrawItem(*item);
    }
}

// --- An item -----------------------------------------------------------------------------------------------------

void gxRenderGroup::DrawItem(const gxRenderItem& item) {
    Lib3D& lib = *g_pLib3D;
    const gxGroup& group = *item.group;
    const int shader = lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader : group.shaderId;
    const CBigBuffer& buffer = m_buffers[static_cast<size_t>(item.buffer)];
    if (m_sentBuffer != item.buffer) {
        // After a draw record, and when a world past what 16-bit indices reach moves on to its next buffer, every
        // array is set anew for this item.
        buffer.SendToGPU();
        m_previousFlags = ~item.renderFlags;
        m_sentBuffer = item.buffer;
    }
    BindStageTextures(item, shader);
    const bool ownMatrix = item.owner->GetObjectType() == STATIC_OBJ_ANIMATED;
    if (ownMatrix) {
        glPushMatrix();
        lib.SetPaletteMtx(0, &item.owner->GetAnimatedMatrix(), false);
    }
    if (lib.m_pShaderMgr) lib.m_pShaderMgr->SetShader(shader);
    SendBuffersToGPU(m_previousFlags, item.renderFlags);
    m_previousFlags = item.renderFlags;

    const uint16_t* indices = buffer.Indices() + item.firstIndex;
    const int32_t ranges = std::min(group.commandCount, static_cast<int32_t>(group.commandOffsets.size()) - 1);
    for (int32_t k = 0; k < ranges; ++k) {
        const int32_t start = group.commandOffsets[static_cast<size_t>(k)];
        const int32_t end = group.commandOffsets[static_cast<size_t>(k) + 1];
        glDrawElements(GL_TRIANGLES, end - start, GL_UNSIGNED_SHORT, indices + start);
        ++g_renderCounters.drawElementsCalls;
    }
    lib.m_perf.triangles += group.triangleCount;
    lib.m_perf.vertices += group.vertexCount;

    if (ownMatrix) {
        glPopMatrix();
    }
    if (group.stageCount == k_TwoStages) {  // a two-stage group, whatever its shader bound
        lib.DisableUnusedTexMap(1);
    }
}

// Textures of the stages both the group and the shader have; a texture equal to the previous stage's is bound
// once. Answers the number of stages.
int gxRenderGroup::BindStageTextures(const gxRenderItem& item, int shaderId) {
    Lib3D& lib = *g_pLib3D;
    const Shader* shader = ShaderOf(lib, shaderId);
    const gxGroup& group = *item.group;
    const int count = shader != nullptr ? std::min<int>(group.stageCount, shader->GetTexMapNum()) : 0;
    Texture* previous = nullptr;
    for (int stage = 0; stage < count; ++stage) {
        Texture* texture = item.owner->GetGroupStageTex(item.groupIndex, shader->GetTexMap(stage, count));
        if (texture != previous) {
            lib.EnableTexMap(stage, texture, 0);
            SetStageWrapping(lib, stage, texture, group.stageWrap[static_cast<size_t>(stage)]);
        }
        previous = texture;
    }
    return count;
}

// --- Client arrays -----------------------------------------------------------------------------------------------

// Texture set 1 is switched on unit 1 when its flag is clear (unit 0 when set): the batch never sets that flag,
// so unit 1's coordinates are off for batched items.
void gxRenderGroup::SendBuffersToGPU(int32_t previous, int32_t flags) {
    Lib3D& lib = *g_pLib3D;
    const int32_t changed = previous ^ flags;
    if ((changed & k_RenderPositions) != 0) {
        lib.EnableClientStateVertexArray(true);
    }
    if ((changed & k_RenderNormals) != 0) {
        lib.EnableClientStateNormalArray((flags & k_RenderNormals) != 0);
    }
    if ((changed & k_RenderColors) != 0) {
        lib.EnableClientStateColorArray((flags & k_RenderColors) != 0);
    }
    if ((changed & k_RenderTexCoord0) != 0 && (flags & k_RenderTexCoord0) != 0) {
        lib.SetClientActiveTextureARB(GL_TEXTURE0);
        lib.EnableClientStateTextureCoordArray(true);
    }
    if ((changed & k_RenderTexCoord1) != 0) {
        const bool on = (flags & k_RenderTexCoord1) != 0;
        lib.SetClientActiveTextureARB(on ? GL_TEXTURE0 : GL_TEXTURE1);
        lib.EnableClientStateTextureCoordArray(on);
    }
}

void gxRenderGroup::SendToGPU() const {
    if (!m_buffers.empty()) {
        m_buffers.front().SendToGPU();
    }
}
