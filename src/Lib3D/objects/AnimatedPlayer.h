// The player of an animated object (AniMgr_v4): every placed prop, driver, menu model or car part that shows an
// animated object owns one. It runs the animation clock on the game's time, starts and queues animations,
// evaluates the pivot hierarchy, the placeholders, the materials and the animated bounding sphere at the
// animation's normalised time, binds the object's textures to this use (and lets the paint menus swap one), and
// hands drawing and the buffer set-up to the object.
//
// The object is shared: its pivot matrices, computed bits, materials and morphed arrays hold the instance
// evaluated last, and the animation records hold the evaluator choice of the instance that set them. An owner
// therefore evaluates and draws one instance whole before the next:
//   UpdateAnim() before the visibility test (the animated sphere), then with the object's world matrix on the
//   model-view stack: ClearComputedPivots(), ComputeBasePivot(), EvalMorphs(), SendBuffersToGPU(false, 0, 1),
//   RenderMeshRange(0, mesh count, false), ClearBuffersFromGPU(). Pivot and placeholder queries come after
//   ComputeBasePivot of the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Lib3D/objects/AnimatedObject.h"

// --- Clock and queue -------------------------------------------------------------------------------------------

constexpr float k_AnimFramesPerSecond = 30.0f;  // frames a second at speed 100
constexpr int32_t k_AnimSpeedNormal = 100;      // percent
constexpr float k_BlendMs = 500.0f;             // a cross-fade's length at normal speed
constexpr float k_BlendMsSlowMotion = 0.5f;     // its divisor while the game runs in slow motion
constexpr int k_AnimQueueSize = 16;             // pending animations; more overwrite the oldest
constexpr int k_AnimQueueMask = k_AnimQueueSize - 1;
static_assert((k_AnimQueueSize & k_AnimQueueMask) == 0, "the queue indices wrap by masking");

enum eAnimPlayMode : int32_t {
    ANIM_STOPPED = 0,
    ANIM_PLAY_ONCE = 1,
    ANIM_LOOP = 2,
    ANIM_STARTING_QUEUED = 3,  // only while a queued animation is being started
};

// Init results.
constexpr int k_PlayerErrMeshTable = -1;
constexpr int k_PlayerErrGroupTable = -2;
constexpr int k_PlayerErrSaved = -5;

class AniMgr_v4 : public CAniMgr {
public:
    explicit AniMgr_v4(AniObj_v4* object);

    // --- Slots of CAniMgr ----------------------------------------------------------------------------------------
    int Init() override;  // the texture table and the saved values; 0 or a k_PlayerErr code
    void ClearComputedPivots() override;
    // Global pivot 0 = the model-view top × (rotation of channel 1, translation of channel 0); marked computed.
    void ComputeBasePivot() override;
    void ComputeMeshPivots(int mesh) override;  // nothing for a mesh beyond the count
    bool IsVisible(CMatrix* placement) override;
    int RayIntersect(int, Vector3d*, Vector3d*, Vector3d*, float*, Texture**, float*, float*) override { return 0; }
    void SendBuffersToGPU(bool bind, int set0, int set1) override;
    void ClearBuffersFromGPU() override;
    void RenderMesh(int mesh, unsigned int flags) override;
    void RenderMeshRange(int first, int end, bool computePivots) override;
    void RenderMeshGroups(int mesh, unsigned char* groupMask) override;
    int GetMeshGroupTextureId(int mesh, int group) override;  // stage 0; −1 outside the object
    // Stages whose texture id is oldId show newId in this instance; the object's ids stay.
    void ReplaceColorTexture(int oldId, int newId, bool updateFlags) override;
    void SetTextures() override;
    void SetTexMap(int stage, Texture** holder) override;
    bool HasAlpha() override;
    CAniObj* GetAniObj() override;
    void SetAnim(int animation, bool loop, int speed) override;
    void QueueAnim(int animation, bool loop) override;
    void ClearAniQueue() override;
    int GetLastAnimInQueue() override;
    void UpdateAnim() override;
    void EvalMtls() override;
    void EvalMorphs() override;
    int GetCrtAnim() override { return m_nCrtAnim; }
    float GetCrtFrame() override { return m_fFrame; }
    void SetFrame(float frame) override;  // the start time stays
    const float* GetBoundingCenter() override { return m_center.data(); }
    float GetBoundingRadius() override { return m_fRadius; }
    // Channel count + 2 into min and count + 3 into max, when the animation carries both as points: 1, else 0.
    int ComputeBoundingBox(float* min, float* max) override;

    // --- Pivots and placeholders ---------------------------------------------------------------------------------
    void ComputeGlobalPivot(int pivot);
    // The pivot's own matrix, not combined with its parents: rotation of channel 2·pivot + 1, translation of
    // channel 2·pivot.
    void GetLocalPivotMtx(int pivot, CMatrix& out);
    // The placeholder's fixed frame (rotation of its quaternion, its position); out unchanged beyond the count.
    void ComputeRelativePCH(int placeholder, CMatrix* out, bool unused);
    // Its pivot's matrix (or camera-to-world × it) × its fixed frame.
    void ComputePCH(int placeholder, CMatrix* out, bool toWorld);

    // --- Reading -------------------------------------------------------------------------------------------------
    AniObj_v4* Object() const { return m_pObj; }
    int32_t PlayMode() const { return m_nPlayMode; }
    float NormalisedTime() const { return m_fTime; }
    float BlendWeight() const { return m_fBlendWeight; }
    bool QueueEmpty() const { return m_bQueueEmpty != 0; }
    const InstanceTexTable& TextureTable() const { return m_textures; }
    const std::vector<float>& SavedValues() const { return m_saved; }

private:
    gxAnimation* CurrentAnimation() const;
    // The frame the clock has reached (at the speed, 30 a second); past the end as well.
    void AdvanceClock();
    void UpdateBlend(gxAnimation& a);
    // Past the end: holds, starts the next queued animation (true: the clock was restarted), or wraps.
    bool HandleEnd(gxAnimation& a);
    void UpdateBoundingSphere(gxAnimation& a);
    Texture** Holder(int textureId) const;
    template <class F>
    void ForEachDrawnStage(F&& f);

    struct QueuedAnim {
        int32_t animation = 0;
        uint8_t loop = 0;
    };

    AniObj_v4* m_pObj = nullptr;  // borrowed: the object outlives its players
    int32_t m_nStartMs = 0;       // game time when the current animation started
    float m_fFrame = 0.0f;
    float m_fTime = 0.0f;    // frame / frame count
    int32_t m_nCrtAnim = 0;  // negative: the clock is stopped
    InstanceTexTable m_textures;
    std::vector<float> m_saved;  // one value a channel component, by the object's channel offsets
    int32_t m_nBlendStartMs = 0;
    float m_fBlendWeight = 1.0f;
    int32_t m_nPlayMode = ANIM_STOPPED;
    std::array<float, 3> m_center{};
    float m_fRadius = 0.0f;
    std::array<QueuedAnim, k_AnimQueueSize> m_queue{};
    int32_t m_nQueueRead = 0;
    int32_t m_nQueueWrite = 0;
    uint8_t m_bQueueEmpty = 1;
};
