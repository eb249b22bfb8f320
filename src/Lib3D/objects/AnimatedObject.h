// Animated and skinned objects (AniObj_v4, object types 94, 96, 98 and 101): meshes of mesh groups with a material
// and up to eight texture ids, whose geometry is display lists over shared attribute arrays; a hierarchy of global
// pivots (the animated skeleton); per-mesh local pivots and skin pivots for palette skinning; placeholders (fixed
// attachment frames for exhausts, smoke, nitro and emitters); animatables (per-vertex morphs driven by channels);
// and the animations. At the end of the load the display lists become one interleaved vertex buffer, a skinning
// buffer and one 16-bit index buffer; drawing goes through the player (AniMgr_v4), which passes its own texture
// slots and its clock.
//
// The object is shared by every instance: its pivot matrices, computed bits, materials and morphed arrays hold
// the instance evaluated last, so an owner evaluates and draws one instance whole before the next.
//
// Sections follow the source files: AnimatedObject.cpp (life, getters), AnimatedObject_Load.cpp (the record),
// AnimatedObject_Buffers.cpp (InitObj, arrays, morphs, sphere map), AnimatedObject_Pivots.cpp (pivot hierarchy,
// materials), AnimatedObject_Render.cpp (mesh matrices, processor skinning, drawing).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/objects/Channel.h"
#include "Lib3D/objects/DisplayList.h"
#include "Lib3D/objects/ObjectsLibrary.h"

class AniObj_v4;
class Texture;

// --- Limits and codes --------------------------------------------------------------------------------------------

constexpr int k_GroupTexIds = 8;      // texture ids a group stores
constexpr int k_GroupTexSlots = 4;    // stages an instance binds and draws
constexpr int k_MaxPaletteSlots = 9;  // mesh pivots a display list fills the palette with
constexpr int k_MaxInfluences = 30;   // local pivots a mesh pivot blends
constexpr int k_Animatables = 12;     // runs: positions, colours, texture sets 0 to 7, normals, second vectors
constexpr int k_AnimatablePositions = 0;
constexpr int k_AnimatableColors = 1;
constexpr int k_AnimatableTex0 = 2;
constexpr int k_AnimatableNormals = 10;
constexpr int k_AnimatableSecond = 11;
constexpr int k_ObjTexSets = 2;          // texture-coordinate sets kept
constexpr int k_DefaultGroupShader = 2;  // a group without a material
constexpr int16_t k_DepthPivotNone = 0;

// Load results (each logged through the debug output). The arrays of a record are sized by counts that the
// record's own bytes bound, so an allocation has no failure code of its own: it throws like any other.
constexpr int k_AniErrMaterials = -11;
constexpr int k_AniErrTopologies = -2;
constexpr int k_AniErrAnimatables = -3;
constexpr int k_AniErrGlobalPivots = -4;
constexpr int k_AniErrPlaceholders = -41;
constexpr int k_AniErrLocalPivots = -5;
constexpr int k_AniErrGeometry = -6;
constexpr int k_AniErrAnimations = -7;
constexpr int k_AniErrInitObj = -8;
constexpr int k_AniErrType = -9;  // a code that is no animated kind

// InitObj results (besides the display-list codes of the conversion). Its buffers follow the output vertex count
// (at most 65536) and the lists' lengths, so they too have no allocation codes.
constexpr int k_InitErrDescriptor = -12;  // neither attribute 0 nor both 26 and 27
constexpr int k_InitErrTuple = -13;       // a tuple names an element its array does not hold

// --- The instance's texture slots --------------------------------------------------------------------------------

// Per mesh, per group, four texture-library holders (null = none); the player owns the table.
using GroupTexSlots = std::array<Texture**, k_GroupTexSlots>;
using InstanceTexTable = std::vector<std::vector<GroupTexSlots>>;

// --- Parts of the object -----------------------------------------------------------------------------------------

struct gxAniMtl {
    std::array<uint8_t, 4> color{255, 255, 255, 255};   // RGBA; alpha from the record
    std::array<uint8_t, 4> color2{255, 255, 255, 255};  // kept, not used
    int16_t shader = k_DefaultGroupShader;
    int16_t alphaChannel = -1;
    int16_t flags = 0;  // bit 0 alpha channel, bit 1 u channels, bit 2 v channels follow
    // u of stage 0, u of stage 1, v of stage 0, v of stage 1; −1 none.
    std::array<int16_t, 4> texChannels{-1, -1, -1, -1};
    std::array<float, 4> texOffsets{};  // same order

    // Per-frame values at t: alpha, then the texture offsets.
    void eval(gxAnimation* a, float t);
    // Applies the material: the renderer's forced shader or its own, its colour when animated, the texture
    // offsets as texture-matrix translations.
    void Set() const;
    void ResetTextureMatrix() const;
};

struct gxAniDList {
    uint8_t paletteCount = 0;
    std::array<int16_t, k_MaxPaletteSlots> palette{-1, -1, -1, -1, -1, -1, -1, -1, -1};  // mesh-pivot ids
    std::vector<uint8_t> buffer;  // the list, rounded up to 32 bytes and zero-filled
    int32_t length = 0;           // bytes before the padding
    int32_t triangleCount = 0;
    int32_t vertexCount = 0;   // after conversion: the index count
    ConvertedDList converted;  // offsets point into the object's index buffer after InitObj
    int32_t skinFirst = 0;     // the vertex range its indices use, for processor skinning
    int32_t skinEnd = 0;
};

struct gxAniMesh;

struct gxAniGroup {
    gxAniGroup* next = nullptr;  // opaque or translucent list of the mesh
    gxAniMesh* mesh = nullptr;
    gxAniMtl* material = nullptr;  // null: drawn with the default shader
    std::vector<gxAniDList> lists;
    int8_t materialIndex = -1;
    uint8_t stageCount = 0;
    std::array<int16_t, k_GroupTexIds> texIds{-1, -1, -1, -1, -1, -1, -1, -1};
    float value = 1.0f;  // from the record; kept, not used
    uint8_t translucent = 0;
    uint8_t index = 0;  // its position in the mesh

    int Shader() const { return material != nullptr ? material->shader : k_DefaultGroupShader; }

    // Draws the group with the instance's texture slots (AnimatedObject_Render.cpp): its shader, stage textures
    // and texture-coordinate sets, its material, then each display list. The flags are not used.
    void render_v2(const InstanceTexTable& slots, unsigned int flags);
    // One list: its palette from the mesh's skin pivots, then one draw a command range.
    void renderDList_v2(gxAniDList& list);
};

struct gxLocalPivot {
    int16_t globalPivot = 0;
    CMatrix bind;
    CMatrix world;  // global pivot matrix × bind
};

struct gxMeshPivot {
    int32_t influenceCount = 0;
    std::array<int16_t, k_MaxInfluences> localPivots{};
    std::array<float, k_MaxInfluences> weights{};
    CMatrix skin;
};

struct gxGlobalPivot {
    int16_t parent1 = -1;
    int16_t parent2 = -1;
    CMatrix matrix;
    std::string name;
};

struct gxPCH__ {
    int16_t id = 0;  // its global pivot
    std::array<float, 3> position{};
    std::array<float, 4> quat{0.0f, 0.0f, 0.0f, 1.0f};
    std::string name;
};

struct gxAniMesh {
    // The mesh's matrices at t: rigid (one local and one mesh pivot) or skinned, chosen by InitObj.
    using ComputeOp = void (AniObj_v4::*)(gxAniMesh& mesh, float t, gxAnimation* a);

    ComputeOp compute = nullptr;
    uint8_t skinned = 0;
    int16_t depthPivot = k_DepthPivotNone;
    AniObj_v4* owner = nullptr;
    std::vector<gxAniGroup> groups;
    gxAniGroup* opaque = nullptr;       // reverse file order
    gxAniGroup* translucent = nullptr;  // reverse file order
    uint8_t unused = 0;
    std::vector<gxLocalPivot> localPivots;
    std::vector<uint32_t> localComputed;
    std::vector<gxMeshPivot> meshPivots;
    std::vector<uint32_t> meshComputed;
    uint8_t hasTranslucent = 0;
    GXVtxDescList overrides;
    GXVtxDescList desc;
    std::string name;

    // Element 11 (z translation) of the depth pivot's matrix.
    float GetZ() const;
};

// One animatable entry: element index and channel.
struct gxAnimatable {
    int16_t element = 0;
    int16_t channel = 0;
};

// --- The object --------------------------------------------------------------------------------------------------

class AniObj_v4 : public CAniObj {
public:
    explicit AniObj_v4(int type);
    ~AniObj_v4() override;

    int Load(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short, bool, int bodyLength,
             unsigned short package) override;
    int GetFrmCount(int animation) override;
    const float* GetBoundingCenter() override { return nullptr; }
    float GetBoundingRadius() override { return 0.0f; }
    // Without a box of its own: the cube round the sphere its first animation starts with (AnimatedObject_Pivots.cpp).
    void GetCollisionBox(float* lower, float* upper, float* quat) override;
    int GetType() override { return m_nType; }
    int GetMeshGroupCount(int mesh) override;
    int GetMeshGroupShader(int mesh, int group) override;
    int GetMeshGroupVerts(int mesh, int group) override;
    int GetMeshGroupFaces(int mesh, int group) override;

    // --- AnimatedObject_Buffers.cpp ---------------------------------------------------------------------------
    int InitObj();
    void SendBuffersToGPU(bool bind, int set0, int set1);
    void ClearBuffersFromGPU();
    void EvalMorphs(gxAnimation* a, float t);
    void InitUpdateSphericalTexCoord();
    void UpdateSphericalTexCoord(const CMatrix* m, const int* meshes, int count, float du, float dv);
    bool IsVtxAnimated(int element) const { return IsAnimated(k_AnimatablePositions, element); }
    bool IsVClrAnimated(int element) const { return IsAnimated(k_AnimatableColors, element); }
    bool IsTexAnimated(int set, int element) const { return IsAnimated(k_AnimatableTex0 + set, element); }
    bool IsNrmAnimated(int element) const { return IsAnimated(k_AnimatableNormals, element); }
    bool IsTgtAnimated(int element) const { return IsAnimated(k_AnimatableSecond, element); }
    void AddAnimatableCmd(uint8_t* dst, const void* src, int32_t bytes);
    void RunAnimatableCmds();
    void DelAnimatableCmds();

    // --- AnimatedObject_Pivots.cpp ------------------------------------------------------------------------------
    // Global pivot i at t, parents first; memoised by the computed bits. Pivot 0 is set by the player.
    void computeGlobalPivot(int i, float t, gxAnimation* a);
    void ClearComputedPivots();
    void MarkGlobalComputed(int i);
    bool IsGlobalComputed(int i) const;
    // The values of the outgoing animation at t, packed by channel dimension, for the blend into the next one.
    void SaveAnimatables(gxAnimation* a, float t, float* saved);
    void EvalMtls(gxAnimation* a, float t);

    // --- AnimatedObject_Render.cpp ------------------------------------------------------------------------------
    // The matrices of a mesh: rigid, mesh pivot 0 = the global pivot of local pivot 0; skinned, every palette
    // pivot of every list. Nothing for a mesh beyond the count.
    void ComputeMeshPivots(int mesh, float t, gxAnimation* a);
    // Meshes first to end − 1: opaque groups mesh by mesh, then the translucent meshes far to near.
    void RenderMeshRange(const InstanceTexTable& slots, int first, int end, bool computePivots, float t,
                         gxAnimation* a);
    void RenderMesh(const InstanceTexTable& slots, int mesh);
    void RenderMeshGroups(const InstanceTexTable& slots, int mesh, const unsigned char* mask);

    // --- Reading ------------------------------------------------------------------------------------------------
    gxAnimation* GetAnimation(int a) const;  // null outside the count
    int32_t GetChannelCount() const { return m_nChannelCount; }
    const ChannelOffsets& GetChannelOffsets() const { return m_channelOffsets; }
    int32_t GetSavedValueCount() const { return m_channelOffsets.Total(); }
    bool HasWeights() const { return m_bWeights != 0; }
    bool IsSkinned() const { return m_bSkinned != 0; }
    int32_t GetStride() const { return m_nStride; }
    int32_t GetOutputVertexCount() const { return m_nVerts; }
    int32_t GetIndexCount() const { return static_cast<int32_t>(m_indices.size()); }
    const uint8_t* GetVertexBuffer() const { return m_vertices.data(); }
    const uint16_t* GetIndexBuffer() const { return m_indices.data(); }

    // --- Data ---------------------------------------------------------------------------------------------------
    int32_t m_nType = ANIOBJ_TYPE_ANIM_MTL;
    std::vector<gxAniMesh> m_meshes;
    std::vector<std::pair<float, int32_t>> m_sortBuffer;  // (depth, mesh) of translucent meshes
    GXVtxDescList m_desc;
    std::vector<gxAniMtl> m_materials;
    std::vector<gxGlobalPivot> m_globalPivots;
    std::vector<uint32_t> m_globalComputed;
    std::vector<gxPCH__> m_placeholders;
    std::vector<std::unique_ptr<gxAnimation>> m_animations;
    ChannelOffsets m_channelOffsets;  // shared by every animation
    int32_t m_nChannelCount = -1;

    // Geometry.
    std::vector<float> m_positions;  // 3 a position
    std::vector<uint8_t> m_colors;   // RGB
    int32_t m_nTexSets = 0;
    std::array<std::vector<float>, k_ObjTexSets> m_texCoords;  // 2 a coordinate
    int32_t m_nNormals = 0;
    int32_t m_nSecond = 0;
    std::vector<float> m_normals;  // normals, then the second vectors, 3 each

    // Animatables: twelve runs.
    std::array<int16_t, k_Animatables> m_animatableCounts{};
    std::vector<gxAnimatable> m_animatables;

    // Render data (InitObj).
    uint8_t m_bSkinned = 0;
    uint8_t m_bWeights = 0;
    uint8_t m_bHasNormals = 0;
    uint8_t m_bHasNbt = 0;
    uint8_t m_bHasColors = 0;
    int32_t m_nBoundSet0 = -1;
    int32_t m_nBoundSet1 = -1;
    int32_t m_nStride = 0;
    int32_t m_nNormalOffset = 0;
    int32_t m_nBinormalOffset = 0;
    int32_t m_nTangentOffset = 0;
    int32_t m_nColorOffset = 0;
    std::array<int32_t, k_ObjTexSets> m_texOffsets{};
    int32_t m_nVerts = 0;
    int32_t m_nSkinSlots = 1;  // palette bytes and weights a vertex: 1, or 30
    std::vector<uint8_t> m_skinPalette;
    std::vector<float> m_skinWeights;
    std::vector<float> m_skinnedPositions;  // processor skinning output, 3 a vertex, in eye space
    std::vector<float> m_skinnedNormals;
    std::vector<uint8_t> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<uint8_t> m_sphereMarks;

private:
    struct AnimatableCmd {
        uint8_t* dst = nullptr;
        const void* src = nullptr;
        int32_t bytes = 0;
    };

    // AnimatedObject_Load.cpp: the steps of the record, in order.
    int LoadMaterials(LZMAFile& f);
    int LoadTopologies(LZMAFile& f);
    int LoadMesh(LZMAFile& f, gxAniMesh& mesh);
    int LoadGroup(LZMAFile& f, gxAniMesh& mesh, gxAniGroup& group);
    int LoadAnimatables(LZMAFile& f);
    int LoadGlobalPivots(LZMAFile& f);
    int LoadPlaceholders(LZMAFile& f);
    int LoadLocalPivots(LZMAFile& f);
    int LoadGeomBuffers(LZMAFile& f);
    int LoadAnimations(LZMAFile& f);
    int CheckIndices() const;  // every index that names another array, once all are read
    bool ReadName(LZMAFile& f, std::string& name);
    int ComputeChannelCount() const;

    // AnimatedObject_Buffers.cpp
    int CheckDescriptor();
    void CheckSkinning();
    int ConvertLists(DListConverter& converter);
    void LayOutVertex();
    bool TupleFits(const IdxVert& v) const;
    int FillBuffers(DListConverter& converter);
    void WriteVertex(const IdxVert& v);
    int GatherIndices();
    bool IsAnimated(int run, int element) const;
    int RunStart(int run) const;

    // AnimatedObject_Render.cpp
    void ComputeRigidMesh(gxAniMesh& mesh, float t, gxAnimation* a);
    void ComputeSkinnedMesh(gxAniMesh& mesh, float t, gxAnimation* a);
    void ComputeLocalPivot(gxAniMesh& mesh, int local, float t, gxAnimation* a);
    void ComputeMeshPivot(gxAniMesh& mesh, int pivot, float t, gxAnimation* a);
    friend struct gxAniGroup;               // its drawing skins each list through SkinList
    void SkinList(const gxAniDList& list);  // the list's vertex range through the palette, on the processor
    void SortTranslucent();

    std::vector<AnimatableCmd> m_cmds;  // run in list order (the newest first)
};
