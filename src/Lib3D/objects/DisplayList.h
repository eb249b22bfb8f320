// Display lists and indexed vertices: the geometry of every object kind is stored as byte streams of draw
// commands (a triangle list or strip, a vertex count, and a tuple of attribute indices a vertex). At load each
// list is walked, tagged with the object's vertex format and converted: every distinct index tuple becomes one
// vertex of the object's own interleaved buffer, each command a range of 16-bit indices, and strips become plain
// triangle lists. The two builders (static display-list objects and animated objects) fill their own vertex
// layouts from the de-duplicated tuples.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// --- Vertex descriptors ------------------------------------------------------------------------------------------

// Descriptor attributes and the bytes each takes in a tuple.
enum eGXVtxDescAttr : int32_t {
    GXDESC_MATRIX_INDEX = 0,  // 1 byte: three times the slot
    GXDESC_POSITION = 9,
    GXDESC_NORMAL = 10,
    GXDESC_COLOR0 = 11,
    GXDESC_COLOR1 = 12,     // takes no bytes
    GXDESC_TEXCOORD0 = 13,  // sets 0 to 7 are 13 to 20
    GXDESC_TEXCOORD7 = 20,
    GXDESC_NBT = 25,      // normal, binormal and tangent indices
    GXDESC_PALETTE = 26,  // thirty palette bytes, each three times the slot
    GXDESC_WEIGHTS = 27,  // thirty little-endian floats
    GXDESC_END = 255,
};

// Input types: absent, an 8-bit index, anything else a 16-bit index.
constexpr int32_t k_GXInputNone = 0;
constexpr int32_t k_GXInputIndex8 = 2;
constexpr int32_t k_GXInputIndex16 = 3;

constexpr int k_SkinSlots = 30;              // palette bytes and weights a vertex
constexpr int k_TexCoordSets = 8;            // texture-coordinate sets a tuple may name
constexpr int k_MatrixIndexScale = 3;        // matrix and palette bytes hold three times the slot
constexpr float k_WeightTolerance = 0.001f;  // weights this close make one vertex

struct GXVtxDesc {
    int32_t attr = GXDESC_END;
    int32_t type = k_GXInputNone;
};
// A descriptor: pairs ended by GXDESC_END (the end pair is kept).
using GXVtxDescList = std::vector<GXVtxDesc>;

int32_t GXDescInputType(const GXVtxDescList& desc, int32_t attr);  // k_GXInputNone when not listed

// Width in bytes of each tuple field, worked out once from a descriptor.
struct DListTupleLayout {
    int32_t matrix = 0;    // 0 or 1
    int32_t position = 0;  // 0, 1 or 2
    int32_t normal = 0;    // width of one normal index (also each of binormal and tangent with nbt)
    uint8_t nbt = 0;       // normal, binormal and tangent
    int32_t color = 0;
    uint8_t palette = 0;  // thirty bytes
    uint8_t weights = 0;  // thirty floats
    std::array<int32_t, k_TexCoordSets> tex{};
    int32_t size = 0;  // the whole tuple

    static DListTupleLayout FromDesc(const GXVtxDescList& desc);
};

// --- Walking a list ----------------------------------------------------------------------------------------------

constexpr uint8_t k_DListOpMask = 0xF8;      // bits 7 to 3: the primitive
constexpr uint8_t k_DListFormatMask = 0x07;  // bits 2 to 0: the vertex format id
constexpr uint8_t k_DListTriangles = 0x90;
constexpr uint8_t k_DListStrip = 0x98;
constexpr uint8_t k_DListNoOpLimit = 0x08;      // bytes below this are padding
constexpr int k_DListHeader = 3;                // opcode and u16 count
constexpr int k_DListAlign = 32;                // a list's buffer is rounded up to this and zero-filled
constexpr int32_t k_MaxObjectVertices = 65536;  // u16 indices address no more

// Primitive kinds of a converted list.
constexpr int32_t k_PrimTriangles = 4;
constexpr int32_t k_PrimStrip = 5;

// Results of the walk and the conversion; the builders return them.
// The arrays of a conversion (offsets, indices, the de-duplication table) are sized by counts read from the list's
// own bytes, at most 65536 vertices an object, so they have no failure code of their own: like every other
// allocation of the game they throw when memory runs out. Only the tuple node keeps its code.
constexpr int k_DListOk = 0;
constexpr int k_DListBadCommand = -200;      // an unknown command byte, or a command running past the buffer
constexpr int k_DListBadSlot = -201;         // a matrix or palette slot beyond the list's palette
constexpr int k_DListErrNode = -2;           // a tuple node
constexpr int k_DListErrTooManyVerts = -34;  // more distinct vertices than u16 indices reach
constexpr int k_DListAnySlot = 256;          // a list without a palette of its own: every slot byte is accepted

int GetDListVtxSize(const GXVtxDescList& desc);
// The walks stop at the first byte that is no command and report k_DListBadCommand ("Unrecognized display list
// format!"); a command whose tuples would run past the end is refused the same way.
int GetDListInfo(const uint8_t* list, int length, const GXVtxDescList& desc, int& faces, int& verts);
int SetupDList(uint8_t* list, int length, const GXVtxDescList& desc, int formatId);  // ORs the id in
int CountDListCommands(const uint8_t* list, int length, int tupleSize);              // negative on a bad command
int CountDListVerts(const uint8_t* list, int length, int tupleSize);

uint32_t readIdx(const uint8_t*& p, int width);  // little-endian, width ≤ 0 reads nothing
float IntAsFloat(uint32_t bits);

// --- De-duplication ----------------------------------------------------------------------------------------------

struct IdxVert {
    uint16_t position = 0;
    std::array<uint16_t, k_TexCoordSets> tex{};
    uint16_t color = 0;
    uint16_t normal = 0;
    uint16_t binormal = 0;
    uint16_t tangent = 0;
    uint8_t matrix = 0;
    std::array<uint8_t, k_SkinSlots> palette{};
    std::array<float, k_SkinSlots> weights{};
    int32_t output = -1;  // the output vertex, −1 until assigned
    IdxVert* next = nullptr;

    IdxVert() = default;
    IdxVert(const IdxVert&) = default;        // a whole copy, output index and link included
    bool operator==(const IdxVert& o) const;  // every index equal, weights within k_WeightTolerance
    // Assignment takes the indices and weights only: a node keeps its own output index and its place in its list.
    IdxVert& operator=(const IdxVert& o);
};

// The tuples of one position index, newest first; owns its nodes.
class VtxDataList {
public:
    VtxDataList() = default;
    ~VtxDataList();
    VtxDataList(const VtxDataList&) = delete;
    VtxDataList& operator=(const VtxDataList&) = delete;
    VtxDataList(VtxDataList&& o) noexcept : m_pHead(o.m_pHead) { o.m_pHead = nullptr; }

    IdxVert* Locate(const IdxVert& v) const;
    void Append(IdxVert* node);  // at the head; takes ownership
    int Count() const;
    void RmHead();
    IdxVert* Head() const { return m_pHead; }

private:
    IdxVert* m_pHead = nullptr;
};

// A converted list: its commands as ranges of indices into the object's vertex buffer. A list holds commands of
// one kind, so the kind of its last command stands for all of them.
struct ConvertedDList {
    int32_t kind = 0;  // k_PrimTriangles or k_PrimStrip (the last command's)
    int32_t commandCount = 0;
    std::vector<int32_t> offsets;   // commandCount + 1
    std::vector<uint16_t> indices;  // one output vertex a list vertex

    int CountNumPrimitives() const;
    void DeStripify();  // one triangle-list command; strips under 3 vertices give nothing
};

// The de-duplication table of one object: all its lists share it and one output counter, so all its meshes and
// groups share one vertex buffer.
class DListConverter {
public:
    explicit DListConverter(const GXVtxDescList& desc) : m_layout(DListTupleLayout::FromDesc(desc)) {}

    // Converts one list (described by desc, which may differ per mesh) into out; walks stop at the first no-op
    // byte. A matrix or palette slot at or above slots (the list's palette count) is refused. k_DListOk or a
    // k_DList code.
    int Convert(const uint8_t* list, int length, const GXVtxDescList& desc, ConvertedDList& out,
                int slots = k_DListAnySlot);
    int32_t OutputCount() const { return m_nOutput; }
    // Calls f(node) for every distinct tuple, then frees the nodes.
    template <class F>
    void ForEachAndFree(F&& f) {
        for (VtxDataList& l : m_table) {
            while (l.Head() != nullptr) {
                f(*l.Head());
                l.RmHead();
            }
        }
        m_table.clear();
    }

private:
    DListTupleLayout m_layout;
    std::vector<VtxDataList> m_table;  // one a position index
    int32_t m_nOutput = 0;
};
