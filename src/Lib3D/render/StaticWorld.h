// The static world batch (gxRenderGroup): when a race is loaded, the geometry of every placed static display-list
// object is copied, in world space, into shared vertex and index buffers, and each mesh group becomes a render
// item in one of five buckets. Every frame the scene orders the buckets and draws them one call a bucket: road,
// reflection blend, reflection add, opaque, and after the tyre marks the blended bucket, far to near.
//
// Indices are u16, so a buffer holds at most 65536 vertices; a world with more fills a further buffer, and the
// items of each draw from their own.
//
// The batch sees the scene's placed objects and the object library's display-list objects through the two
// interfaces below, which those subsystems implement; the render layer knows nothing else of them.
//
// Sections follow the source files: StaticWorld.cpp (building, statistics, cleaning), StaticWorld_Order.cpp
// (the bucket lists and batch numbers), StaticWorld_Render.cpp (drawing a bucket, the client arrays).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/math/Vector.h"
#include "Lib3D/render/BigBuffer.h"

class Texture;  // one OpenGL texture of a texture pack

// --- Constants -------------------------------------------------------------------------------------------------

constexpr int32_t k_ObjTypeDisplayList = 97;  // the object kind that is batched
constexpr int k_GroupStages = 8;              // stage slots of a mesh group

// The placed object's type byte.
enum eStaticObjType : uint8_t {
    STATIC_OBJ_PLAIN = 0,
    STATIC_OBJ_ROAD = 1,
    STATIC_OBJ_REFLECTION_ADD = 2,
    STATIC_OBJ_REFLECTION_BLEND = 3,
    STATIC_OBJ_ANIMATED = 4,  // drawn with its own animated matrix; its vertices stay in object space
};

// The render buckets, in the order the scene draws them.
enum eRenderBucket : int32_t {
    BUCKET_ROAD = 0,
    BUCKET_REFLECTION_BLEND = 1,
    BUCKET_REFLECTION_ADD = 2,
    BUCKET_OPAQUE = 3,
    BUCKET_BLENDED = 4,
    BUCKET_COUNT = 5,
};

// Render flags of an item: which vertex arrays it uses, and two marks.
constexpr int32_t k_RenderPositions = 0x1;
constexpr int32_t k_RenderNormals = 0x2;
constexpr int32_t k_RenderColors = 0x4;
constexpr int32_t k_RenderTexCoord0 = 0x8;
constexpr int32_t k_RenderTexCoord1 = 0x10;
constexpr int32_t k_RenderDrawsItself = 0x20000000;  // a scene object's own draw record (power-ups)
constexpr int32_t k_RenderNeverMerged = 0x40000000;

// --- What the batch reads of the objects -----------------------------------------------------------------------

// A mesh group of a static display-list object: its stages, its shader and its index ranges. The object library
// keeps the rest of a group (its display list) beside this.
struct gxGroup {
    std::array<int16_t, k_GroupStages> stageTexIds{-1, -1, -1, -1, -1, -1, -1, -1};  // package 0; −1 none
    std::array<uint16_t, k_GroupStages> stageWrap{};  // two low bits clear: repeat, else clamp to edge
    uint8_t stageCount = 0;
    uint8_t shaderId = 0;  // the batch turns 4 into 31 over a texture with alpha
    int32_t triangleCount = 0;
    int32_t vertexCount = 0;
    int32_t commandCount = 0;             // index ranges
    std::vector<int32_t> commandOffsets;  // commandCount + 1 positions in the object's indices: range k is
                                          // [offsets[k], offsets[k + 1])
};

// A static display-list object as the batch copies it (the object library's display-list objects are these).
class StaticWorldMesh {
public:
    virtual ~StaticWorldMesh() = default;
    virtual int32_t GetType() const = 0;  // k_ObjTypeDisplayList for the objects that are batched
    virtual int32_t GetVertexCount() const = 0;
    virtual int32_t GetIndexCount() const = 0;
    virtual int32_t GetMeshGroupCount() const = 0;
    virtual gxGroup* GetMeshGroup(int group) = 0;
    // k_RenderPositions, with k_RenderColors when it has colours and k_RenderTexCoord0 with texture coordinates.
    virtual int32_t GetRenderFlagsEx() const = 0;
    // Its vertices in the 32-byte layout of CBigBuffer, positions through matrix when there is one, and its own
    // u16 indices unchanged.
    virtual void CopyVBufferAndIdxBuffer(uint8_t* vertices, uint16_t* indices, const CMatrix* matrix) = 0;
    virtual Vector3d GetBoundingCenter() const = 0;  // object space
    virtual float GetBoundingRadius() const = 0;
    virtual void ClearGLBuffers() = 0;  // its own copies, once the batch holds them
};

// A placed object of the scene as the batch reads and writes it (the race scene's static objects are these).
class StaticWorldObject {
public:
    virtual ~StaticWorldObject() = default;
    // The object its animation player plays when that is a display-list object; null for any other kind.
    virtual StaticWorldMesh* GetBatchMesh() = 0;
    // The texture its animation player binds to a stage of a mesh group; null when none.
    virtual Texture* GetGroupStageTex(int group, int stage) = 0;
    virtual const CMatrix& GetWorldMatrix() const = 0;
    virtual const CMatrix& GetAnimatedMatrix() const = 0;  // the whole model-view of a type-4 object
    virtual uint8_t GetObjectType() const = 0;             // eStaticObjType
    virtual int32_t GetSceneIndex() const = 0;             // −1: not placed from the scene file
    virtual bool IsVisibleFlagSet() const = 0;             // as the scene's visibility test left it this frame
    virtual void SetVisibleFlag(bool visible) = 0;
    virtual float GetCameraDistance2() const = 0;  // squared, from the same test
    // Where the batch puts its bounds: the world position of its bounding centre and its radius.
    virtual void SetBatchBounds(const Vector3d& position, float radius) = 0;
    virtual void Render() = 0;  // for its own draw records (k_RenderDrawsItself)
};

// --- The batch -------------------------------------------------------------------------------------------------

// One mesh group of the batch, or a scene object's own draw record.
struct gxRenderItem {
    int32_t bucket = BUCKET_OPAQUE;
    StaticWorldObject* owner = nullptr;
    int32_t groupIndex = 0;
    gxGroup* group = nullptr;  // null in a draw record
    gxRenderItem* next = nullptr;
    int32_t renderFlags = 0;
    int32_t firstIndex = 0;  // where the object's indices start in its buffer
    int32_t batch = 0;       // items of one number could be drawn as one
    int32_t buffer = 0;      // which of the group's buffers holds its vertices and indices
};

class gxRenderGroup {
public:
    gxRenderGroup() = default;
    ~gxRenderGroup() { Clean(); }
    gxRenderGroup(const gxRenderGroup&) = delete;
    gxRenderGroup& operator=(const gxRenderGroup&) = delete;

    // --- StaticWorld.cpp: building ------------------------------------------------------------------------------
    // Copies every display-list object among the scene's placed objects into the buffers and makes its items,
    // then frees the objects' own geometry. With no room for the items or the buffers the batch stays empty.
    // The objects must outlive the batch.
    void Init(StaticWorldObject* const* objects, int count);
    void Clean();                     // the items and the buffers; the next OrderRenderGroups builds the lists afresh
    void ConvertTexCoordToshort() {}  // the coordinates are already what the arrays take

    // --- StaticWorld_Order.cpp: the bucket lists ----------------------------------------------------------------
    // The lists of this frame: all of them on the first call after Init (by texture and shader, then numbered
    // into batches), the blended one on every later call (visible objects, far to near). The arguments are not
    // read.
    void OrderRenderGroups(StaticWorldObject* const* objects, int count);
    // Puts an item into its bucket list: the scene adds its objects' own draw records to bucket 4 this way,
    // after OrderRenderGroups.
    void InsertItem(gxRenderItem* item);
    void InsertItem(int index);
    // True when b sorts after a: b's first-stage texture id is greater, or equal with a greater shader id.
    static bool Compare(const gxRenderItem& a, const gxRenderItem& b);

    // --- StaticWorld_Render.cpp: drawing ------------------------------------------------------------------------
    // Draws one bucket with the renderer's view matrix; the flag is not read.
    void RenderGroups(int bucket, bool flag);
    // Switches the client arrays that differ between two render-flag words.
    static void SendBuffersToGPU(int32_t previous, int32_t flags);
    void SendToGPU() const;  // the first buffer's arrays

    // --- Reading ------------------------------------------------------------------------------------------------
    int32_t GetItemCount() const { return m_itemCount; }
    gxRenderItem* GetItem(int index) { return &m_items[static_cast<size_t>(index)]; }
    const gxRenderItem* ListHead(int bucket) const { return m_heads[static_cast<size_t>(bucket)].next; }
    int32_t GetTotalVertices() const { return m_totalVertices; }
    int32_t GetTotalIndices() const { return m_totalIndices; }
    const std::vector<CBigBuffer>& Buffers() const { return m_buffers; }

    // Statistics: of the groups at Init (what they were sorted into) and, cleared by every OrderRenderGroups, of
    // the frame.
    static int32_t s_xx_total;
    static int32_t s_xx_opaque;
    static int32_t s_xx_alpha_blend;
    static int32_t s_xx_reflection_blend;
    static int32_t s_xx_reflection_add;
    static int32_t s_xx_alpha_test;
    static int32_t s_xx_anim_mtx;

private:
    struct Placement;  // where one object goes: its buffer and offsets there
    struct BatchPlan;  // every object's placement and the size of every buffer

    static void ClearStats();
    static BatchPlan Plan(StaticWorldObject* const* objects, int count);
    bool AllocateBuffers(const BatchPlan& plan);
    void CopyObject(const Placement& place);
    void MakeItems(const Placement& place, int32_t& item);
    static void ClassifyItem(gxRenderItem& item);
    static void TraceStats();

    void InsertByTexture(gxRenderItem* item);
    void InsertByDistance(gxRenderItem* item);
    void EmptyList(int bucket);
    void NumberBatches();

    int DrawnList(int bucket) const;
    void DrawList(const gxRenderItem* first);
    void DrawItem(const gxRenderItem& item);
    int BindStageTextures(const gxRenderItem& item, int shader);

    std::unique_ptr<gxRenderItem[]> m_items;
    std::array<gxRenderItem, BUCKET_COUNT> m_heads{};  // each one's next starts the bucket's list
    int32_t m_itemCount = 0;
    uint8_t m_firstPass = 1;
    int32_t m_totalVertices = 0;
    int32_t m_totalIndices = 0;
    std::vector<CBigBuffer> m_buffers;

    // Drawing state of one RenderGroups call.
    int32_t m_sentBuffer = -1;  // the buffer whose arrays are set, −1 none
    int32_t m_previousFlags = 0;
};
