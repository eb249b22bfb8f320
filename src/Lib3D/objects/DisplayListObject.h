// Static display-list objects (CAniObjDLists, object types 93 and 97): most of a track's scenery. One mesh of
// mesh groups, each with a shader, up to four drawn texture stages and one display list; at load the lists
// become one interleaved vertex buffer and one 16-bit index buffer of the object. The player (CAniMgrDLists) only
// binds textures; its animation operations are the base's.
//
// Type-97 objects placed in a track are copied into the static world batch (StaticWorldMesh is what the batch
// reads of them), which then frees their own buffers; everything else draws through the player's Render.
//
// Collision: a record may carry ten box floats (after the 255 marker) that the road map builds a placed object's
// collision box from: the lower and the upper corner in object space, then a rotation quaternion (x, y, z, w).
// Without them the box is the bounding sphere's cube, unrotated.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/DisplayList.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/StaticWorld.h"

class CAniObjDLists;
class Texture;

// --- Limits, flags and codes ---------------------------------------------------------------------------------------

constexpr int k_DLMaxTexArrays = 8;     // texture-coordinate arrays of a record
constexpr int k_DLMaxStages = 8;        // stages a group record may list
constexpr uint8_t k_DLBoxMarker = 255;  // ten box floats follow
constexpr int k_DLBoxFloats = 10;
constexpr int k_StaticVertexBytes = 32;  // a vertex of the static world batch
constexpr float k_StaticTexCoordScale = 65532.0f;

// The content bits of CAniObj::m_nFlags.
constexpr int32_t k_DLHasColors = 0x2;
constexpr int32_t k_DLHasNormals = 0x4;
constexpr int32_t k_DLHasNbt = 0x8;

// Load results. Allocation steps keep their codes; a record that is cut short or names what it does not hold
// fails at the step where that shows, after a line on standard error.
constexpr int k_DLErrPositions = -1;
constexpr int k_DLErrNormals = -11;
constexpr int k_DLErrTexCoords = -2;
constexpr int k_DLErrColors = -3;
constexpr int k_DLErrGroups = -4;
constexpr int k_DLErrDescriptor = -12;  // also: a type-93 record, which carries none
constexpr int k_DLErrList = -6;
constexpr int k_DLErrFormat = -7;  // the vertex format list: cut short, over 28 entries, or refused
constexpr int k_DLErrConversion = -232;
constexpr int k_DLErrVertexBuffer = -40;
constexpr int k_DLErrIndexBuffer = -55;
constexpr int k_DLErrBadIndex = -56;  // a tuple names an element its array lacks

// Render-pass filter values (Lib3D::m_settings.renderPassFilter).
constexpr int32_t k_PassAll = 0;
constexpr int32_t k_PassNoReflections = 1;
constexpr int32_t k_PassReflectionsOnly = 2;

// The instance's texture slots: four holders a group (null = none).
using DListTexTable = std::vector<GroupTexSlots>;

// One mesh group: what the static world batch reads (gxGroup), and its display list.
struct gxDListGroup : gxGroup {
    CAniObjDLists* owner = nullptr;
    std::vector<uint8_t> list;  // rounded up to 32 bytes, zero-filled
    int32_t listLength = 0;     // as the record gives it
    int32_t kind = 0;           // k_PrimTriangles after conversion
    ConvertedDList converted;   // its own indices until they are gathered into the object's buffer
};

class CAniObjDLists : public CAniObj, public StaticWorldMesh {
public:
    explicit CAniObjDLists(int type);
    ~CAniObjDLists() override;

    // --- Slots of CAniObj ----------------------------------------------------------------------------------------
    int Load(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short, bool, int bodyLength,
             unsigned short package) override;
    int LoadMinimal(LZMAFile* file) override;  // the first two counts only
    int GetFrmCount(int) override { return 1; }
    const float* GetBoundingCenter() override { return m_center.data(); }
    float GetBoundingRadius() override { return m_fRadius; }
    int GetType() override { return m_nType; }
    int GetMeshGroupCount(int) override { return static_cast<int>(m_groups.size()); }
    int GetMeshGroupShader(int, int group) override;
    int GetMeshGroupVerts(int, int group) override;
    int GetMeshGroupFaces(int, int group) override;
    void GetCollisionBox(float* lower, float* upper, float* quat) override;

    // --- StaticWorldMesh -----------------------------------------------------------------------------------------
    int32_t GetType() const override { return m_nType; }
    int32_t GetVertexCount() const override { return m_nVerts; }
    int32_t GetIndexCount() const override { return static_cast<int32_t>(m_indices.size()); }
    int32_t GetMeshGroupCount() const override { return static_cast<int32_t>(m_groups.size()); }
    gxGroup* GetMeshGroup(int group) override;
    int32_t GetRenderFlagsEx() const override;  // 1, + 4 with colours, + 8 with texture coordinates
    void CopyVBufferAndIdxBuffer(uint8_t* vertices, uint16_t* indices, const CMatrix* matrix) override;
    Vector3d GetBoundingCenter() const override { return Vector3d(m_center[0], m_center[1], m_center[2]); }
    float GetBoundingRadius() const override { return m_fRadius; }
    // Frees the converted buffers, unless an instance draws the object itself: then they go with the last one.
    void ClearGLBuffers() override;

    // --- Building --------------------------------------------------------------------------------------------------
    // The conversion of every group's list into the object's buffers: 0 or a k_DList / k_DLErr code.
    int BuildDisplayLists();

    // --- Drawing ---------------------------------------------------------------------------------------------------
    void SendBuffersToGPU(bool bind, int set0, int set1);
    void ClearBuffersFromGPU() {}
    // Every group the render-pass filter lets through, with its shader and stage textures.
    void Render(const DListTexTable& table, unsigned int unused);
    // The groups whose mask byte is set, with the current model-view loaded; no pass filter or statistics.
    void RenderGroups(const DListTexTable& table, const unsigned char* mask);
    int RayIntersect() const { return 0; }
    int RayIntersectTriangle() const { return 1; }
    // Texture set 1 of a group's vertices as a sphere map seen through m. Nothing in the game calls it.
    void UpdateSphericalTexCoord(const CMatrix* m, const gxDListGroup* group);

    // Instances that draw the object themselves keep its buffers alive past the batch.
    void AddOwnDrawer() { ++m_nOwnDrawers; }
    void RemoveOwnDrawer();
    bool HasBuffers() const { return !m_vertices.empty(); }

    // --- Reading ---------------------------------------------------------------------------------------------------
    const gxDListGroup& Group(int g) const { return m_groups[static_cast<size_t>(g)]; }
    int32_t GetStride() const { return m_nStride; }
    const uint8_t* GetVertexBuffer() const { return m_vertices.data(); }
    const uint16_t* GetIndexBuffer() const { return m_indices.data(); }
    bool HasCollisionBox() const { return m_bHasBox != 0; }
    int TexSetCount() const { return m_nTexSets; }

private:
    class Reader;

    int ReadHeader(Reader& r);
    int ReadFormatList(Reader& r, uint8_t firstByte);
    int ReadArrays(Reader& r);
    int ReadDescriptor(Reader& r);
    int ReadGroups(Reader& r);
    int CheckDescriptor() const;
    int FillVertex(const IdxVert& v);
    int GatherIndices();
    void CountBufferStats() const;
    // everySlot: each non-empty slot on its own unit, as RenderGroups binds them; otherwise the shader's stages
    // through its texture-map indices, as Render binds them.
    int BindStages(const gxDListGroup& group, const GroupTexSlots& slots, int shader, bool everySlot) const;
    int PrepareGroup(const gxDListGroup& group, const GroupTexSlots& slots, int shader, bool everySlot = false);
    void SelectTexCoords(int shader, int stages);
    void DrawRanges(const gxDListGroup& group) const;
    void AnimateDot3Light() const;

    int32_t m_nBoundSet0 = -1;
    int32_t m_nBoundSet1 = -1;
    int32_t m_nType = ANIOBJ_TYPE_DLIST_BATCHED;
    int16_t m_nPositions = 0;
    int16_t m_nSecondCount = 0;  // read, not used
    uint8_t m_nTexSets = 0;
    uint8_t m_nPosComponents = 3;
    uint8_t m_nTexComponents = 0;  // 2 with texture coordinates
    uint8_t m_nColorSize = 0;      // 3 or 4 bytes, 0 without colours
    GXVtxDescList m_desc;          // type 97 only, ended by an end pair

    // Source arrays.
    std::vector<float> m_positions;  // 3 a position
    std::vector<float> m_normals;    // normals, or normal/binormal/tangent triples; 3 floats each
    std::array<std::vector<float>, k_DLMaxTexArrays> m_texCoords;  // 2 a coordinate
    std::vector<uint8_t> m_colors;                                 // m_nColorSize a colour

    std::array<float, 3> m_center{};
    float m_fRadius = 0.0f;
    std::array<float, k_DLBoxFloats> m_box{};  // lower corner, upper corner, quaternion
    uint8_t m_bHasBox = 0;

    std::vector<gxDListGroup> m_groups;
    std::vector<uint8_t> m_vertices;
    std::vector<uint16_t> m_indices;
    int32_t m_nVerts = 0;

    // Component offsets inside one vertex; 0 where absent (the position is always at 0).
    int32_t m_nNormalOffset = 0;
    int32_t m_nBinormalOffset = 0;
    int32_t m_nTangentOffset = 0;
    int32_t m_nColorOffset = 0;
    std::array<int32_t, k_DLMaxTexArrays> m_texOffsets{};
    int32_t m_nStride = 0;

    int32_t m_nOwnDrawers = 0;
    uint8_t m_bFreePending = 0;
};

// One use of a display-list object: its texture bindings.
class CAniMgrDLists : public CAniMgr {
public:
    explicit CAniMgrDLists(CAniObjDLists* object) : m_pObj(object) {}
    ~CAniMgrDLists() override;

    int Init() override;  // four null slots a group; k_DLPlayerErrTable when that fails
    bool IsVisible(CMatrix* placement) override;
    int RayIntersect(int, Vector3d*, Vector3d*, Vector3d*, float*, Texture**, float*, float*) override { return 0; }
    void SendBuffersToGPU(bool bind, int set0, int set1) override;
    void ClearBuffersFromGPU() override;
    void RenderMesh(int, unsigned int flags) override;
    void RenderMeshRange(int, int, bool) override;
    void RenderMeshGroups(int, unsigned char* groupMask) override;
    int GetMeshGroupTextureId(int, int) override { return 0; }
    void ReplaceColorTexture(int, int, bool) override {}
    void SetTextures() override;
    void SetTexMap(int stage, Texture** holder) override;
    bool HasAlpha() override;
    CAniObj* GetAniObj() override { return m_pObj; }

    Texture* GetGroupStageTex(int group, int stage) const;
    // This instance is drawn on its own, not through the static world batch: the object keeps its buffers.
    void DrawsItself();

private:
    CAniObjDLists* m_pObj = nullptr;  // borrowed
    DListTexTable m_textures;
    uint8_t m_bDrawsItself = 0;
};

constexpr int k_DLPlayerErrTable = -2;
