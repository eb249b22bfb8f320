// The animated object's player: the clock and the queue, the pivot and placeholder queries, the texture slots,
// and the forwarding of drawing to the object.
#include "Lib3D/objects/AnimatedPlayer.h"

#include <algorithm>
#include <cmath>

#include "Lib3D/objects/ObjectShaders.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Debug.h"

namespace {

constexpr float k_MsToSeconds = 0.001f;
constexpr int32_t k_SpeedPercent = 100;
constexpr uint8_t k_TextureNeeded = 1;

// A quaternion channel read into a matrix: identity where the curve writes nothing (look-at, copy).
void RotationOf(gxAnimation& a, int channel, float t, CMatrix& out) {
    float q[k_QuatDimension] = {0.0f, 0.0f, 0.0f, 1.0f};
    a.evalQuat(channel, t, q);
    out.SetQuaternion(q[0], q[1], q[2], q[3]);
}

void PlaceholderFrame(const gxPCH__& p, CMatrix& out) {
    out.SetQuaternion(p.quat[0], p.quat[1], p.quat[2], p.quat[3]);
    out.SetTranslation(p.position[0], p.position[1], p.position[2]);
}

}  // namespace

AniMgr_v4::AniMgr_v4(AniObj_v4* object) : m_pObj(object) {}

// Must run before SetAnim and SetTextures. SetAnim hands m_saved.data() to the object to be
// filled, and ForEachDrawnStage walks m_textures, which is empty until the table is sized here.
// Calling it again drops the texture bindings and zeroes the saved values.
int AniMgr_v4::Init() {
    if (m_pObj == nullptr) {
        return k_PlayerErrMeshTable;
    }
    m_textures.assign(m_pObj->m_meshes.size(), {});
    for (size_t m = 0; m < m_pObj->m_meshes.size(); ++m) {
        m_textures[m].assign(m_pObj->m_meshes[m].groups.size(), GroupTexSlots{});
    }
    m_saved.assign(static_cast<size_t>(m_pObj->GetSavedValueCount()), 0.0f);
    return 0;
}

// A non-null result also proves that m_pObj is set, so callers that test just the animation may
// use the object afterwards.
gxAnimation* AniMgr_v4::CurrentAnimation() const {
    return m_pObj != nullptr ? m_pObj->GetAnimation(m_nCrtAnim) : nullptr;
}

// --- Clock ---------------------------------------------------------------------------------------------------

void AniMgr_v4::AdvanceClock() {
    const int32_t now = ObjectsGameTimeMs();
    const uint32_t elapsed = static_cast<uint32_t>(now - m_nStartMs);
    // The speed is applied as a percentage in whole milliseconds: at speed 50, 2000 ms elapsed
    // become 1000 ms, which the next line turns into frame 30. The count runs from m_nStartMs and
    // knows nothing of the animation's length, so HandleEnd has to bring it back into range.
    const uint32_t ms = static_cast<uint32_t>(m_nSpeed) * elapsed / k_SpeedPercent;
    m_fFrame = static_cast<float>(ms) * k_AnimFramesPerSecond * k_MsToSeconds;
}

void AniMgr_v4::UpdateBlend(gxAnimation& a) {
    if (m_fBlendWeight < 1.0f) {
        const int32_t now = ObjectsGameTimeMs();
        const uint32_t ms = static_cast<uint32_t>(static_cast<uint32_t>(now - m_nBlendStartMs) *
                                                  static_cast<uint32_t>(m_nSpeed) / k_SpeedPercent);
        const float length = ObjectsSlowMotionDivisor() != 0 ? k_BlendMsSlowMotion : k_BlendMs;
        m_fBlendWeight = static_cast<float>(ms) / length;
        a.setPrevValues(m_saved.data(), m_fBlendWeight);
    } else {
        m_fBlendWeight = 1.0f;
        // Installed again on each update even without a blend, because the record is shared and
        // may still hold the evaluators and saved values of another player.
        a.setPrevValues(m_saved.data(), 1.0f);
    }
}

// Expects m_fFrame fresh from AdvanceClock. When it returns true, a nested UpdateAnim has already
// set the time and sphere of the new animation, and the caller must not go on with the outgoing
// one.
bool AniMgr_v4::HandleEnd(gxAnimation& a) {
    const float frames = static_cast<float>(a.FrameCount());
    if (m_fFrame < frames) {
        return false;
    }
    if (m_nPlayMode == ANIM_PLAY_ONCE) {
        if (m_bQueueEmpty != 0) {
            m_fFrame = frames;  // holds its last frame
            // Returning false here lets UpdateAnim evaluate this final frame once, at normalised
            // time 1. Later updates leave early on ANIM_STOPPED, so frame, time and sphere stay as
            // they are.
            m_nPlayMode = ANIM_STOPPED;
            return false;
        }
        const QueuedAnim next = m_queue[static_cast<size_t>(m_nQueueRead)];
        m_nQueueRead = (m_nQueueRead + 1) & k_AnimQueueMask;
        bool loop = next.loop != 0;
        // Equal indices after taking an entry mean that it was the last. With two looping entries
        // queued, the first plays once and the second loops.
        if (m_nQueueRead != m_nQueueWrite) {
            loop = false;  // more wait behind it: it plays once whatever its own flag
        } else {
            m_bQueueEmpty = 1;
        }
        m_nPlayMode = ANIM_STARTING_QUEUED;
        SetAnim(next.animation, loop, k_AnimSpeedNormal);
        // SetAnim has just moved m_nStartMs to now, so the new animation begins at about frame 0
        // and the time by which the old one overran its end is not carried over.
        UpdateAnim();
        return true;
    }
    // Removes whole passes: frame 75.5 of a 30-frame animation loses 2 × 30 and becomes 15.5, and
    // exactly 30 becomes 0. m_nStartMs is left alone, so the next update starts from the unwrapped
    // count and wraps it again.
    m_fFrame -= frames * std::floor(m_fFrame / frames);
    return false;
}

// The sphere sits just behind the object's own channels: with 10 of those, channel 10 is the
// centre and channel 11 the radius. A record without them leaves the previous sphere in place.
void AniMgr_v4::UpdateBoundingSphere(gxAnimation& a) {
    const int channels = m_pObj->GetChannelCount();
    if (a.ChannelCount() <= channels) {
        return;
    }
    // Every animation carries both (refused at load otherwise), so the radius channel exists too.
    a.evalSimple(channels, m_fTime, m_center.data());
    a.evalSimple(channels + 1, m_fTime, &m_fRadius);
}

// The order matters: the clock gives the frame, UpdateBlend installs the evaluators that the
// sphere is read with, and HandleEnd brings the frame into range before it is normalised.
void AniMgr_v4::UpdateAnim() {
    gxAnimation* a = CurrentAnimation();
    if (m_nCrtAnim < 0 || m_nPlayMode == ANIM_STOPPED || a == nullptr) {
        return;
    }
    AdvanceClock();
    UpdateBlend(*a);
    if (HandleEnd(*a)) {
        return;
    }
    // Frame 15 of 30 gives 0.5. The divisor cannot be zero, since loading refuses an animation of
    // fewer than one frame.
    m_fTime = m_fFrame / static_cast<float>(a->FrameCount());
    UpdateBoundingSphere(*a);
}

// An index at or past the count is ignored and the current animation runs on, while a negative one
// is stored and makes UpdateAnim do nothing. The queue is not touched: entries already waiting are
// taken after a play-once animation, but stay waiting behind a looping one.
void AniMgr_v4::SetAnim(int animation, bool loop, int speed) {
    if (m_pObj == nullptr || animation >= m_pObj->m_nAnimCount) {
        return;
    }
    m_nSpeed = speed;
    if (gxAnimation* outgoing = CurrentAnimation()) {
        // The outgoing animation brought up to now as a play-once clock would (holding its last frame, taking
        // nothing from the queue, the play mode left as it is), and its values kept for the blend.
        AdvanceClock();
        UpdateBlend(*outgoing);
        const float frames = static_cast<float>(outgoing->FrameCount());
        m_fFrame = std::min(m_fFrame, frames);
        m_fTime = m_fFrame / frames;
        UpdateBoundingSphere(*outgoing);
        // Has to happen before m_nCrtAnim and m_fTime change below, as the values kept are those
        // of the outgoing animation at its own time.
        m_pObj->SaveAnimatables(outgoing, m_fTime, m_saved.data());
        // One, not zero: the new animation shows unblended at once and the records keep plain evaluators.
        m_fBlendWeight = 1.0f;
        m_nBlendStartMs = ObjectsGameTimeMs();
    }
    m_fFrame = 0.0f;
    m_fTime = 0.0f;
    m_nPlayMode = loop ? ANIM_LOOP : ANIM_PLAY_ONCE;
    m_nCrtAnim = animation;
    m_nStartMs = ObjectsGameTimeMs();
}

// A stopped player has no running animation to wait for, so the new one starts at once. Otherwise
// it is appended, and the switch to ANIM_PLAY_ONCE is what lets HandleEnd reach the queue, which a
// looping animation never does.
void AniMgr_v4::QueueAnim(int animation, bool loop) {
    if (m_nPlayMode == ANIM_STOPPED) {
        SetAnim(animation, loop, k_AnimSpeedNormal);
        return;
    }
    m_nPlayMode = ANIM_PLAY_ONCE;  // the current animation finishes instead of looping
    m_queue[static_cast<size_t>(m_nQueueWrite)] = {animation, static_cast<uint8_t>(loop ? 1 : 0)};
    m_nQueueWrite = (m_nQueueWrite + 1) & k_AnimQueueMask;
    m_bQueueEmpty = 0;
}

// The flag is needed beside the indices because they are also equal when all 16 slots are taken.
void AniMgr_v4::ClearAniQueue() {
    m_nQueueRead = 0;
    m_nQueueWrite = 0;
    m_bQueueEmpty = 1;
}

int AniMgr_v4::GetLastAnimInQueue() {
    if (m_bQueueEmpty != 0) {
        return m_nCrtAnim;
    }
    // The write index points one past the newest entry. Masking handles the wrap: with the index
    // at 0, -1 & 15 gives slot 15.
    return m_queue[static_cast<size_t>((m_nQueueWrite - 1) & k_AnimQueueMask)].animation;
}

// Lasts until the next UpdateAnim of a running animation, which recomputes the frame from the
// start time. A stopped player keeps it. The frame is not clamped, so the normalised time can
// leave the range 0 to 1.
void AniMgr_v4::SetFrame(float frame) {
    m_fFrame = frame;
    if (const gxAnimation* a = CurrentAnimation()) {
        m_fTime = frame / static_cast<float>(a->FrameCount());
    }
}

// --- Evaluation ----------------------------------------------------------------------------------------------

void AniMgr_v4::ClearComputedPivots() {
    if (m_pObj != nullptr) {
        m_pObj->ClearComputedPivots();
    }
}

// Every later pivot query builds on this matrix. As the model-view top is multiplied in, the
// global pivots are in view space; without a renderer or a matrix on the stack they stay in the
// object's own space.
void AniMgr_v4::ComputeBasePivot() {
    gxAnimation* a = CurrentAnimation();
    if (a == nullptr || m_pObj->m_globalPivots.empty()) {
        return;
    }
    CMatrix local;
    RotationOf(*a, 1, m_fTime, local);
    float p[3] = {0.0f, 0.0f, 0.0f};
    a->evalSimple(0, m_fTime, p);
    local.SetTranslation(p[0], p[1], p[2]);
    CMatrix& base = m_pObj->m_globalPivots[0].matrix;
    const CMatrix* modelView = g_pLib3D != nullptr ? g_pLib3D->m_matrices.position[0].Top() : nullptr;
    if (modelView != nullptr) {
        base.SetMult(modelView, &local);
    } else {
        base.Load(&local);
    }
    m_pObj->MarkGlobalComputed(0);
}

void AniMgr_v4::ComputeMeshPivots(int mesh) {
    if (m_pObj == nullptr || mesh < 0 || mesh >= m_pObj->m_nMeshCount) {
        return;
    }
    m_pObj->ComputeMeshPivots(mesh, m_fTime, CurrentAnimation());
}

void AniMgr_v4::ComputeGlobalPivot(int pivot) {
    if (m_pObj != nullptr) {
        m_pObj->computeGlobalPivot(pivot, m_fTime, CurrentAnimation());
    }
}

// Pivot 3 reads its translation from channel 6 and its rotation from channel 7. With no current
// animation or a negative pivot, out is left unchanged.
void AniMgr_v4::GetLocalPivotMtx(int pivot, CMatrix& out) {
    gxAnimation* a = CurrentAnimation();
    if (a == nullptr || pivot < 0) {
        return;
    }
    RotationOf(*a, 2 * pivot + 1, m_fTime, out);
    float p[3] = {0.0f, 0.0f, 0.0f};
    a->evalSimple(2 * pivot, m_fTime, p);
    out.SetTranslation(p[0], p[1], p[2]);
}

void AniMgr_v4::ComputeRelativePCH(int placeholder, CMatrix* out, bool) {
    if (m_pObj == nullptr || out == nullptr || placeholder < 0 ||
        static_cast<size_t>(placeholder) >= m_pObj->m_placeholders.size()) {
        return;
    }
    PlaceholderFrame(m_pObj->m_placeholders[static_cast<size_t>(placeholder)], *out);
}

// The placeholder's frame is relative to its pivot, so it is multiplied on the right, last. The
// global pivot is in view space after ComputeBasePivot, and the camera's world matrix on the left
// takes it back to the world. With toWorld set but no camera, the result stays in view space.
void AniMgr_v4::ComputePCH(int placeholder, CMatrix* out, bool toWorld) {
    if (m_pObj == nullptr || out == nullptr || placeholder < 0 ||
        static_cast<size_t>(placeholder) >= m_pObj->m_placeholders.size()) {
        return;
    }
    const gxPCH__& p = m_pObj->m_placeholders[static_cast<size_t>(placeholder)];
    ComputeGlobalPivot(p.id);
    const CMatrix& pivot = m_pObj->m_globalPivots[static_cast<size_t>(p.id)].matrix;
    const CCamera* camera = g_pLib3D != nullptr ? g_pLib3D->GetCamera() : nullptr;
    if (toWorld && camera != nullptr) {
        out->SetMult(&camera->m_worldMtx, &pivot);
    } else {
        out->Load(&pivot);
    }
    CMatrix frame;
    PlaceholderFrame(p, frame);
    out->Mult(&frame);
}

void AniMgr_v4::EvalMtls() {
    if (gxAnimation* a = CurrentAnimation()) {
        m_pObj->EvalMtls(a, m_fTime);
    }
}

void AniMgr_v4::EvalMorphs() {
    if (gxAnimation* a = CurrentAnimation()) {
        m_pObj->EvalMorphs(a, m_fTime);
    }
}

int AniMgr_v4::ComputeBoundingBox(float* min, float* max) {
    gxAnimation* a = CurrentAnimation();
    if (a == nullptr || min == nullptr || max == nullptr) {
        return 0;
    }
    // The box follows the sphere's two channels: with 10 object channels the corners are 12 and
    // 13, so the record needs at least 14.
    const int lower = m_pObj->GetChannelCount() + 2;
    const int upper = lower + 1;
    // Both corners must be there and be points: a wider curve would write past the caller's three floats.
    if (a->ChannelCount() <= upper || a->Dimension(lower) != 3 || a->Dimension(upper) != 3) {
        return 0;
    }
    a->evalSimple(lower, m_fTime, min);
    a->evalSimple(upper, m_fTime, max);
    return 1;
}

// Answers true when it cannot test, so that the object is drawn rather than dropped. The sphere is
// the one left by the last UpdateAnim. Only its centre goes through the placement; the radius is
// used as animated.
bool AniMgr_v4::IsVisible(CMatrix* placement) {
    if (placement == nullptr || g_pLib3D == nullptr) {
        return true;
    }
    float c[3];
    placement->TransformVector(c, m_center.data());
    return g_pLib3D->SphereInFrustum(Vector3d(c[0], c[1], c[2]), m_fRadius) != 0;
}

// --- Textures --------------------------------------------------------------------------------------------------

Texture** AniMgr_v4::Holder(int textureId) const {
    CTextureInfo* info =
        g_pTexLib != nullptr ? g_pTexLib->GetTexture(static_cast<uint16_t>(textureId), m_pObj->m_nPackage) : nullptr;
    // Gives the address of the library entry's texture pointer, not the texture, so a slot sees
    // the new texture when that entry's pointer changes. Callers must have checked m_pObj.
    return info != nullptr ? &info->m_pTexture : nullptr;
}

// Calls f(slot, texture id) for every stage the instance draws: four a group; stages beyond them are not drawn.
template <class F>
void AniMgr_v4::ForEachDrawnStage(F&& f) {
    // Walks the table sized by Init but reads the object's meshes and groups by the same indices,
    // so their counts must not change after Init. Before Init nothing is visited.
    for (size_t m = 0; m < m_textures.size(); ++m) {
        const gxAniMesh& mesh = m_pObj->m_meshes[m];
        for (size_t g = 0; g < m_textures[m].size(); ++g) {
            const gxAniGroup& group = mesh.groups[g];
            const int stages = std::min<int>(group.stageCount, k_GroupTexSlots);
            for (int s = 0; s < stages; ++s) {
                f(m_textures[m][g][static_cast<size_t>(s)], group.texIds[static_cast<size_t>(s)]);
            }
        }
    }
}

void AniMgr_v4::SetTextures() {
    if (m_pObj == nullptr) {
        return;
    }
    ForEachDrawnStage([&](Texture**& slot, int id) {
        if (g_pTexLib != nullptr) {
            g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TextureNeeded, m_pObj->m_nPackage);
        }
        slot = Holder(id);
        // A missing texture leaves its slot null and is logged, and the remaining stages are still
        // bound.
        if (slot == nullptr) {
            debug_out("ERROR AniMgr_v4::SetTextures() - Missing texture_id: %d!\n", id);
        }
    });
}

void AniMgr_v4::ReplaceColorTexture(int oldId, int newId, bool updateFlags) {
    if (m_pObj == nullptr) {
        return;
    }
    ForEachDrawnStage([&](Texture**& slot, int id) {
        // Compares with the object's own id, not with what the slot shows now. After replacing 5
        // by 9, a further change must again name 5 as oldId, and replacing 5 by 5 restores the
        // original texture.
        if (id != oldId) {
            return;
        }
        slot = Holder(newId);
        if (updateFlags && g_pTexLib != nullptr) {
            // Cleared before setting, so that when both ids are the same the texture ends up
            // marked as needed.
            g_pTexLib->ClearTexFlags(static_cast<uint16_t>(oldId), m_pObj->m_nPackage);
            g_pTexLib->SetTexFlags(static_cast<uint16_t>(newId), k_TextureNeeded, m_pObj->m_nPackage);
        }
    });
}

// Puts the same holder in this stage of every group, whatever ids the object has. The pointer is
// stored as given and not owned, so it must stay valid while the slots are in use.
void AniMgr_v4::SetTexMap(int stage, Texture** holder) {
    if (stage < 0 || stage >= k_GroupTexSlots) {
        return;
    }
    for (auto& mesh : m_textures) {
        for (GroupTexSlots& slots : mesh) {
            slots[static_cast<size_t>(stage)] = holder;
        }
    }
}

int AniMgr_v4::GetMeshGroupTextureId(int mesh, int group) {
    if (m_pObj == nullptr || mesh < 0 || static_cast<size_t>(mesh) >= m_pObj->m_meshes.size()) {
        return -1;
    }
    const auto& groups = m_pObj->m_meshes[static_cast<size_t>(mesh)].groups;
    if (group < 0 || static_cast<size_t>(group) >= groups.size()) {
        return -1;
    }
    return groups[static_cast<size_t>(group)].texIds[0];
}

bool AniMgr_v4::HasAlpha() {
    if (m_pObj == nullptr) {
        return false;
    }
    const int type = m_pObj->GetType();
    // For these two types the answer comes from the shaders of the materials as they stand at the
    // call; for the others, from the flag each mesh carries.
    if (type == ANIOBJ_TYPE_ANIM_MTL || type == ANIOBJ_TYPE_ANIM_NAMED) {
        return std::any_of(m_pObj->m_materials.begin(), m_pObj->m_materials.end(),
                           [](const gxAniMtl& m) { return ObjectShaderBlends(m.shader); });
    }
    return std::any_of(m_pObj->m_meshes.begin(), m_pObj->m_meshes.end(),
                       [](const gxAniMesh& m) { return m.hasTranslucent != 0; });
}

CAniObj* AniMgr_v4::GetAniObj() { return m_pObj; }

// --- Drawing, handed to the object -----------------------------------------------------------------------------

void AniMgr_v4::SendBuffersToGPU(bool bind, int set0, int set1) {
    if (m_pObj != nullptr) {
        m_pObj->SendBuffersToGPU(bind, set0, set1);
    }
}

void AniMgr_v4::ClearBuffersFromGPU() {
    if (m_pObj != nullptr) {
        m_pObj->ClearBuffersFromGPU();
    }
}

void AniMgr_v4::RenderMesh(int mesh, unsigned int) {
    if (m_pObj != nullptr) {
        // The instance's own table is passed along because the object is shared and knows just its
        // original texture ids. No time or animation goes with it, so whatever depends on them
        // must be evaluated beforehand.
        m_pObj->RenderMesh(m_textures, mesh);
    }
}

void AniMgr_v4::RenderMeshRange(int first, int end, bool computePivots) {
    if (m_pObj != nullptr) {
        // Unlike the two single-mesh calls, this one also passes the time and animation, which the
        // object needs if it is to compute pivots itself.
        m_pObj->RenderMeshRange(m_textures, first, end, computePivots, m_fTime, CurrentAnimation());
    }
}

void AniMgr_v4::RenderMeshGroups(int mesh, unsigned char* groupMask) {
    if (m_pObj != nullptr && groupMask != nullptr) {
        m_pObj->RenderMeshGroups(m_textures, mesh, groupMask);
    }
}
