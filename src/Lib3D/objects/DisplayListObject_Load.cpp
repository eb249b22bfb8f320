// Reading a display-list object's record and converting its lists into the object's vertex and index buffers.
// The body is read whole first, so every count, offset and index is checked against bytes that exist.
#include <algorithm>
#include <cstring>

#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/objects/ObjectShaders.h"
#include "Lib3D/objects/VertexFormat.h"
#include "Lib3D/render/Lib3D.h"
#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "io/LZMAFile.h"

namespace {

constexpr int k_Vec3Bytes = 12;
constexpr int k_Vec2Bytes = 8;
// Ten floats of four bytes make 40 bytes; ReadHeader asks for one more, because the byte behind
// the box is read with it.
constexpr int k_BoxBytes = k_DLBoxFloats * 4;
constexpr int k_FmtEntryBytes = 4;
constexpr int k_ColorRgb = 3;
constexpr int k_ColorRgba = 4;
constexpr uint32_t k_WhiteWord = 0xFFFFFFFFu;

}  // namespace

// A cursor over the record body: every read first checks that its bytes are there, and the first failure sticks.
class CAniObjDLists::Reader {
public:
    explicit Reader(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    // Tests without moving the cursor, so a caller can check a whole array before sizing its
    // buffer. The sum is taken in 64 bits, so a large count cannot wrap round the comparison. A
    // negative n counts as a failure, and after one failure even Need(0) answers false.
    bool Need(int64_t n) {
        if (!m_ok || n < 0 || static_cast<int64_t>(m_pos) + n > static_cast<int64_t>(m_bytes.size())) {
            m_ok = false;
        }
        return m_ok;
    }
    // This and the other scalar reads give 0 once a read has failed, so a caller may read several
    // fields in a row and ask Ok() once at the end.
    uint8_t U8() { return Need(1) ? m_bytes[m_pos++] : 0; }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    // The value is loaded as an argument, before Advance moves the cursor; U16, I32 and F32 all
    // rely on that order.
    uint16_t U16() { return Need(2) ? Advance(le::LoadU16(Here()), 2) : 0; }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return Need(4) ? Advance(le::LoadI32(Here()), 4) : 0; }
    float F32() { return Need(4) ? Advance(le::LoadF32(Here()), 4) : 0.0f; }
    // Fills all n entries even when the bytes run out, with 0.0 for the missing ones. The callers
    // therefore test Need for the whole array or Ok() afterwards.
    void Floats(float* out, int n) {
        for (int i = 0; i < n; ++i) {
            out[i] = F32();
        }
    }
    bool Bytes(uint8_t* out, int n) {
        if (n <= 0 || !Need(n)) {
            return Need(n);  // an empty array reads nothing (its buffer may be null)
        }
        std::memcpy(out, Here(), static_cast<size_t>(n));
        m_pos += static_cast<size_t>(n);
        return true;
    }
    bool Ok() const { return m_ok; }
    size_t Pos() const { return m_pos; }

private:
    const uint8_t* Here() const { return m_bytes.data() + m_pos; }
    template <class T>
    T Advance(T v, int n) {
        m_pos += static_cast<size_t>(n);
        return v;
    }

    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

CAniObjDLists::CAniObjDLists(int type) : m_nType(type) {
    m_nMeshCount = 1;
    m_nAnimCount = 1;
}

CAniObjDLists::~CAniObjDLists() = default;

// Takes the first two counts straight from the file, four bytes, and builds nothing: groups,
// arrays and buffers stay as they were.
int CAniObjDLists::LoadMinimal(LZMAFile* file) {
    if (file == nullptr) {
        return k_DLErrPositions;
    }
    m_nPositions = file->readShort();
    m_nSecondCount = file->readShort();
    return 0;
}

// Runs the reading steps in record order and stops at the first that fails. A failed load does not
// undo what earlier steps stored, so the object may hold sized groups and arrays but no usable
// buffers.
int CAniObjDLists::Load(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short, bool,
                        int bodyLength, unsigned short package) {
    if (file == nullptr) {
        return k_DLErrPositions;
    }
    if (m_nType == ANIOBJ_TYPE_DLIST_PLAIN) {
        // Without a vertex descriptor the lists can be neither sized nor converted.
        S_Print("Display-list object of type %d: records without a vertex descriptor are not drawn", m_nType);
        return k_DLErrDescriptor;
    }
    const int inFile = file->fileSize() - file->ftell();
    // A body length of zero or less means the rest of the file. A longer one is cut to what is
    // left: 500 with 300 bytes remaining gives 300, and a record that needed more then fails in
    // the Reader.
    const int length = bodyLength > 0 ? std::min(bodyLength, inFile) : inFile;
    // A negative length has to become 0 before the cast, which would otherwise turn it into a huge
    // size.
    std::vector<uint8_t> body(static_cast<size_t>(std::max(length, 0)));
    if (file->read(body.data(), static_cast<unsigned>(body.size())) != body.size()) {
        S_Print("Display-list object: the record is cut short");
        return k_DLErrPositions;
    }
    m_nPackage = package;
    Reader r(std::move(body));
    // The order is fixed by more than the layout: the header's format list sets the flags and set
    // count that ReadArrays and CheckDescriptor use, and ReadGroups needs the descriptor and the
    // format id to examine its lists.
    int result = ReadHeader(r);
    if (result == 0) {
        result = ReadArrays(r);
    }
    if (result == 0) {
        result = ReadDescriptor(r);
    }
    if (result == 0) {
        result = ReadGroups(r);
    }
    // Every conversion failure leaves here as k_DLErrConversion, so a caller of Load does not see
    // k_DLErrBadIndex or the converter's own codes.
    if (result == 0 && BuildDisplayLists() != 0) {
        result = k_DLErrConversion;
    }
    return result;
}

int CAniObjDLists::ReadHeader(Reader& r) {
    m_nPositions = r.I16();
    m_nSecondCount = r.I16();
    const int groups = r.I16();
    r.Floats(m_center.data(), 3);
    m_fRadius = r.F32();
    // This byte is either the box marker or already the first byte of the format list, which is
    // why it is handed on to ReadFormatList instead of being read again there.
    uint8_t marker = r.U8();
    // One test covers all the reads above. Negative counts must be refused before the resize,
    // where the cast would make them enormous.
    if (!r.Ok() || m_nPositions < 0 || groups < 0) {
        S_Print("Display-list object: a header of %d positions and %d groups", m_nPositions, groups);
        return k_DLErrPositions;
    }
    m_groups.resize(static_cast<size_t>(groups));
    if (marker == k_DLBoxMarker) {
        if (!r.Need(k_BoxBytes + 1)) {
            S_Print("Display-list object: the collision box is cut short");
            return k_DLErrPositions;
        }
        r.Floats(m_box.data(), k_DLBoxFloats);
        m_bHasBox = 1;
        // Only the first marker byte is compared with 255; the byte after the box goes to the
        // format list whatever its value.
        marker = r.U8();
    }
    return ReadFormatList(r, marker);
}

// Reads four-byte entries up to the end entry, registers them with the renderer and derives which
// arrays follow. The loop starts with one byte already read, so it takes three and then the next
// entry's first. The end entry is four bytes long too: two attributes and the end take 12 bytes,
// the first of them read by ReadHeader.
int CAniObjDLists::ReadFormatList(Reader& r, uint8_t firstByte) {
    ObjectVtxFmtList list;
    // The end entry is not stored, so the slots behind the last attribute keep this default value,
    // and both the registration and the attribute loop below see it.
    list.fill(GXVtxAttrFmtList{});
    uint8_t entry[k_FmtEntryBytes] = {firstByte, 0, 0, 0};
    for (int i = 0;; ++i) {
        if (!r.Bytes(entry + 1, k_FmtEntryBytes - 1)) {
            S_Print("Display-list object: the vertex format list is cut short");
            return k_DLErrFormat;
        }
        if (entry[0] == GX_ATTR_END) {
            break;
        }
        // Tested after the end entry, so a list that fills every slot and then ends is still
        // accepted.
        if (i >= k_VtxFmtMaxAttrs) {
            S_Print("Display-list object: a vertex format list over %d entries", k_VtxFmtMaxAttrs);
            return k_DLErrFormat;
        }
        GXVtxAttrFmtList& a = list[static_cast<size_t>(i)];
        a.attr = entry[0];
        a.cnt = entry[1];
        a.type = entry[2];
        a.frac = entry[3];
        // If this byte is missing the read gives 0, and the three-byte read of the next round then
        // reports the list as cut short.
        entry[0] = r.U8();
    }
    // Without a renderer the list is still parsed and m_nVtxFmt keeps its value, so the remaining
    // steps can run.
    if (g_pLib3D != nullptr) {
        const int id = g_pLib3D->RegisterVtxFmt(list.data());
        if (id < 0) {
            S_Print("Display-list object: the renderer holds no further vertex format");
            return k_DLErrFormat;
        }
        m_nVtxFmt = id;
    }
    // Which arrays follow, from the attributes of the list.
    for (const GXVtxAttrFmtList& a : list) {
        if (a.attr == GXDESC_NORMAL) {
            m_nFlags |= k_DLHasNormals;
        } else if (a.attr == GXDESC_NBT) {
            m_nFlags |= k_DLHasNbt;
        } else if (a.attr == GXDESC_COLOR0) {
            m_nFlags |= k_DLHasColors;
            // The entry's count field only chooses between the two sizes: 0 means three bytes a
            // colour, any other value four.
            m_nColorSize = a.cnt != 0 ? k_ColorRgba : k_ColorRgb;
        } else if (a.attr >= GXDESC_TEXCOORD0 && a.attr <= GXDESC_TEXCOORD7) {
            // Sets are counted, not placed by attribute number, and duplicates count too, so a
            // list could otherwise exceed the eight arrays. A list with only GXDESC_TEXCOORD2
            // gives one set, and CheckDescriptor then refuses a descriptor naming that attribute,
            // since 2 is not below 1.
            if (m_nTexSets >= k_DLMaxTexArrays) {
                S_Print("Display-list object: more than %d texture-coordinate arrays", k_DLMaxTexArrays);
                return k_DLErrFormat;
            }
            ++m_nTexSets;
        }
    }
    m_nTexComponents = m_nTexSets > 0 ? 2 : 0;
    return 0;
}

// Reads positions, normals, texture sets and colours in that order. The position count comes from
// the header; each other array starts with its own unsigned 16-bit count. If that count is itself
// cut off it reads as 0, and the Need or Bytes after it still fails because the failure sticks.
int CAniObjDLists::ReadArrays(Reader& r) {
    if (!r.Need(static_cast<int64_t>(m_nPositions) * k_Vec3Bytes)) {
        S_Print("Display-list object: %d positions run past the record", m_nPositions);
        return k_DLErrPositions;
    }
    m_positions.resize(static_cast<size_t>(m_nPositions) * 3);
    r.Floats(m_positions.data(), static_cast<int>(m_positions.size()));
    // Plain normals and triples share one array and one count, even if the format list names both.
    // The count is in vectors of three floats, so one triple takes three.
    if ((m_nFlags & (k_DLHasNormals | k_DLHasNbt)) != 0) {
        const int n = r.U16();
        if (!r.Need(static_cast<int64_t>(n) * k_Vec3Bytes)) {
            S_Print("Display-list object: %d normals run past the record", n);
            return k_DLErrNormals;
        }
        m_normals.resize(static_cast<size_t>(n) * 3);
        r.Floats(m_normals.data(), static_cast<int>(m_normals.size()));
    }
    for (int s = 0; s < m_nTexSets; ++s) {
        const int n = r.U16();
        if (!r.Need(static_cast<int64_t>(n) * k_Vec2Bytes)) {
            S_Print("Display-list object: texture set %d of %d coordinates runs past the record", s, n);
            return k_DLErrTexCoords;
        }
        auto& set = m_texCoords[static_cast<size_t>(s)];
        set.resize(static_cast<size_t>(n) * 2);
        r.Floats(set.data(), static_cast<int>(set.size()));
    }
    if ((m_nFlags & k_DLHasColors) != 0) {
        const int n = r.U16();
        // Sized before the bytes are checked, which stays small: at most 65535 colours of four
        // bytes. Bytes makes the check.
        m_colors.resize(static_cast<size_t>(n) * m_nColorSize);
        if (!r.Bytes(m_colors.data(), static_cast<int>(m_colors.size()))) {
            S_Print("Display-list object: %d colours run past the record", n);
            return k_DLErrColors;
        }
    }
    return 0;
}

// The pair count is a signed byte, so at most 127 pairs of two bytes each. The end pair is
// appended here and is not part of that count.
int CAniObjDLists::ReadDescriptor(Reader& r) {
    const int k = r.I8();
    if (!r.Ok() || k < 0 || !r.Need(2 * static_cast<int64_t>(k))) {
        S_Print("Display-list object: a vertex descriptor of %d pairs runs past the record", k);
        return k_DLErrDescriptor;
    }
    m_desc.clear();
    for (int i = 0; i < k; ++i) {
        GXVtxDesc d;
        d.attr = r.I8();
        d.type = r.I8();
        m_desc.push_back(d);
    }
    m_desc.push_back(GXVtxDesc{GXDESC_END, k_GXInputNone});
    return CheckDescriptor();
}

// A tuple may only name arrays the record has, and the thirty-slot skinning data of the animated objects is no
// part of a display-list object's vertices.
int CAniObjDLists::CheckDescriptor() const {
    const auto present = [&](int32_t attr) { return GXDescInputType(m_desc, attr) != k_GXInputNone; };
    const char* fault = nullptr;
    if (!present(GXDESC_POSITION)) {
        fault = "names no position";
    } else if (present(GXDESC_PALETTE) || present(GXDESC_WEIGHTS)) {
        fault = "carries skinning slots";
    } else if (present(GXDESC_NORMAL) && (m_nFlags & k_DLHasNormals) == 0) {
        fault = "names normals the record lacks";
    } else if (present(GXDESC_NBT) && (m_nFlags & k_DLHasNbt) == 0) {
        fault = "names normal triples the record lacks";
    } else if (present(GXDESC_COLOR0) && (m_nFlags & k_DLHasColors) == 0) {
        fault = "names colours the record lacks";
    }
    // The check goes one way: a set that the record holds but no tuple names passes, and its
    // coordinates stay zero in the vertex buffer.
    for (int s = 0; fault == nullptr && s < k_TexCoordSets; ++s) {
        if (present(GXDESC_TEXCOORD0 + s) && s >= m_nTexSets) {
            fault = "names a texture set the record lacks";
        }
    }
    if (fault != nullptr) {
        S_Print("Display-list object: the vertex descriptor %s", fault);
        return k_DLErrDescriptor;
    }
    return 0;
}

int CAniObjDLists::ReadGroups(Reader& r) {
    for (size_t g = 0; g < m_groups.size(); ++g) {
        gxDListGroup& group = m_groups[g];
        group.owner = this;
        // The byte cannot be negative, so without loaded presets it is kept as it stands; with
        // them the shader manager decides the id.
        group.shaderId = static_cast<uint8_t>(ObjectShaderId(r.U8()));
        group.stageCount = r.U8();
        // Must precede the stage loop, which indexes the group's fixed stage slots with this
        // count.
        if (!r.Ok() || group.stageCount > k_DLMaxStages) {
            S_Print("Display-list object: group %zu has %d stages (at most %d)", g, group.stageCount, k_DLMaxStages);
            return k_DLErrGroups;
        }
        for (int s = 0; s < group.stageCount; ++s) {
            group.stageTexIds[static_cast<size_t>(s)] = r.I16();
            group.stageWrap[static_cast<size_t>(s)] = r.U16();
        }
        group.listLength = r.I32();
        if (!r.Ok() || group.listLength < 0 || !r.Need(group.listLength)) {
            S_Print("Display-list object: the list of group %zu (%d bytes) runs past the record", g, group.listLength);
            return k_DLErrList;
        }
        // Rounds up to the next multiple of the alignment: with 32, a list of 70 bytes gets 96,
        // one of 64 stays at 64 and an empty one gets 0. The functions below are given the
        // unrounded length.
        const int rounded = (group.listLength + k_DListAlign - 1) / k_DListAlign * k_DListAlign;
        group.list.assign(static_cast<size_t>(rounded), 0);
        r.Bytes(group.list.data(), group.listLength);
        // GetDListInfo runs only on a list that SetupDList has accepted; it fills in the group's
        // triangle and vertex counts.
        if (SetupDList(group.list.data(), group.listLength, m_desc, m_nVtxFmt) != k_DListOk ||
            GetDListInfo(group.list.data(), group.listLength, m_desc, group.triangleCount, group.vertexCount) !=
                k_DListOk) {
            S_Print("Display-list object: group %zu holds no display list", g);
            return k_DLErrConversion;
        }
    }
    return 0;
}

// --- Conversion ------------------------------------------------------------------------------------------------

int CAniObjDLists::BuildDisplayLists() {
    // One converter serves all groups, so output vertices are numbered across the whole object and
    // the groups can share one vertex buffer. All lists must be converted before OutputCount gives
    // the size of that buffer.
    DListConverter converter(m_desc);
    for (gxDListGroup& group : m_groups) {
        const int r = converter.Convert(group.list.data(), group.listLength, m_desc, group.converted);
        if (r != k_DListOk) {
            return r;
        }
    }
    const DListTupleLayout layout = DListTupleLayout::FromDesc(m_desc);
    // Offsets are handed out in the order position, normal vectors, colour, texture sets. With a
    // plain normal, a colour and two sets, the normal is at 12, the colour at 24, the sets at 28
    // and 36, and the stride is 44.
    m_nStride = k_Vec3Bytes;
    if (layout.normal > 0) {
        m_nNormalOffset = m_nStride;
        m_nStride += k_Vec3Bytes;
        if (layout.nbt != 0) {
            m_nBinormalOffset = m_nStride;
            m_nTangentOffset = m_nStride + k_Vec3Bytes;
            m_nStride += 2 * k_Vec3Bytes;
        }
    }
    if (layout.color > 0) {
        m_nColorOffset = m_nStride;
        m_nStride += k_ColorRgba;
    }
    // Each set of the record gets its eight bytes, named by the tuples or not, so the offset of a
    // set depends only on what comes before it.
    for (int s = 0; s < m_nTexSets; ++s) {
        m_texOffsets[static_cast<size_t>(s)] = m_nStride;
        m_nStride += k_Vec2Bytes;
    }
    m_nVerts = converter.OutputCount();
    // The three bytes beyond the last vertex keep the buffer from being empty even with no
    // vertices, so HasBuffers answers true then as well.
    m_vertices.assign(static_cast<size_t>(m_nVerts) * static_cast<size_t>(m_nStride) + 3, 0);
    int bad = 0;
    // The callback cannot end the walk, so after the first bad vertex the rest are visited without
    // being written, and the first code is kept.
    converter.ForEachAndFree([&](const IdxVert& v) {
        if (bad == 0) {
            bad = FillVertex(v);
        }
    });
    if (bad != 0) {
        return bad;
    }
    // Has to come before GatherIndices, which copies each group's indices and command offsets as
    // they are at that moment.
    for (gxDListGroup& group : m_groups) {
        group.converted.DeStripify();
        group.kind = group.converted.kind;
    }
    const int gathered = GatherIndices();
    if (gathered != 0) {
        return gathered;
    }
    CountBufferStats();
    debug_out("\tnGLVerts: %d\n", m_nVerts);
    return 0;
}

// Writes one output vertex from the source arrays its tuple names. All indices are checked before
// the first byte is written, so a refused vertex leaves its slot untouched.
int CAniObjDLists::FillVertex(const IdxVert& v) {
    const auto fits = [](size_t index, size_t elements) { return index < elements; };
    const DListTupleLayout layout = DListTupleLayout::FromDesc(m_desc);
    const size_t normals = m_normals.size() / 3;
    bool ok = fits(v.position, m_positions.size() / 3);
    if (layout.normal > 0) {
        ok = ok && fits(v.normal, normals);
        if (layout.nbt != 0) {
            // Binormal and tangent indices name the start of a triple, and the vectors lie one and
            // two places further on. With 9 vectors a tangent index of 6 reaches vector 8 and
            // passes, while 7 would reach 9 and fails.
            ok = ok && fits(static_cast<size_t>(v.binormal) + 1, normals) &&
                 fits(static_cast<size_t>(v.tangent) + 2, normals);
        }
    }
    if (layout.color > 0) {
        // The divisor is 3 or 4 here: CheckDescriptor refuses a colour slot unless the format list
        // declared colours, which also sets the size.
        ok = ok && fits(v.color, m_colors.size() / m_nColorSize);
    }
    for (int s = 0; s < m_nTexSets; ++s) {
        ok = ok && (layout.tex[static_cast<size_t>(s)] == 0 ||
                    fits(v.tex[static_cast<size_t>(s)], m_texCoords[static_cast<size_t>(s)].size() / 2));
    }
    if (!ok) {
        S_Print("Display-list object: a vertex names position %d, normal %d, colour %d beyond its arrays", v.position,
                v.normal, v.color);
        return k_DLErrBadIndex;
    }
    // The converter's output number picks the slot: output 3 with a stride of 44 starts at byte
    // 132.
    uint8_t* out = m_vertices.data() + static_cast<size_t>(v.output) * static_cast<size_t>(m_nStride);
    std::memcpy(out, &m_positions[static_cast<size_t>(v.position) * 3], k_Vec3Bytes);
    if (layout.normal > 0) {
        std::memcpy(out + m_nNormalOffset, &m_normals[static_cast<size_t>(v.normal) * 3], k_Vec3Bytes);
        if (layout.nbt != 0) {
            std::memcpy(out + m_nBinormalOffset, &m_normals[(static_cast<size_t>(v.binormal) + 1) * 3], k_Vec3Bytes);
            std::memcpy(out + m_nTangentOffset, &m_normals[(static_cast<size_t>(v.tangent) + 2) * 3], k_Vec3Bytes);
        }
    }
    if (layout.color > 0) {
        uint32_t word = k_WhiteWord;  // a 3-byte colour keeps alpha 255
        // Copying through memory in both directions keeps the byte order on any host: bytes 10,
        // 20, 30 arrive as 10, 20, 30, 255.
        std::memcpy(&word, &m_colors[static_cast<size_t>(v.color) * m_nColorSize], m_nColorSize);
        std::memcpy(out + m_nColorOffset, &word, sizeof word);
    }
    for (int s = 0; s < m_nTexSets; ++s) {
        if (layout.tex[static_cast<size_t>(s)] != 0) {
            std::memcpy(out + m_texOffsets[static_cast<size_t>(s)],
                        &m_texCoords[static_cast<size_t>(s)][static_cast<size_t>(v.tex[static_cast<size_t>(s)]) * 2],
                        k_Vec2Bytes);
        }
    }
    return 0;
}

// Joins the groups' indices into one buffer in group order. The index values are copied unchanged,
// as they already count across the object's vertices; only the command offsets have to move.
int CAniObjDLists::GatherIndices() {
    size_t total = 0;
    for (const gxDListGroup& group : m_groups) {
        total += group.converted.indices.size();
    }
    m_indices.clear();
    m_indices.reserve(total);
    for (gxDListGroup& group : m_groups) {
        // The number of indices gathered before this group. If group 0 brought 6, the offsets 0
        // and 12 of group 1 become 6 and 18.
        const auto base = static_cast<int32_t>(m_indices.size());
        m_indices.insert(m_indices.end(), group.converted.indices.begin(), group.converted.indices.end());
        group.commandCount = group.converted.commandCount;
        group.commandOffsets.resize(group.converted.offsets.size());
        for (size_t k = 0; k < group.converted.offsets.size(); ++k) {
            group.commandOffsets[k] = group.converted.offsets[k] + base;
        }
        // The group's own copy is no longer needed. The offsets left in converted still count from
        // the group's start, so code that reads the shared buffer must use commandOffsets.
        group.converted.indices.clear();
        group.converted.indices.shrink_to_fit();
    }
    return 0;
}

void CAniObjDLists::CountBufferStats() const {
    const auto vertexBytes = static_cast<int32_t>(m_nVerts * m_nStride);
    // The size counter takes one byte a vertex on top of the stride: 100 vertices of 44 bytes add
    // 4500. The three spare bytes of the buffer are not counted.
    ObjectsCount(g_objectsHooks.bufferGLSize, vertexBytes + m_nVerts);
    ObjectsCount(g_objectsHooks.bufferGLVertsNb, m_nVerts);
    ObjectsCount(g_objectsHooks.bufferGLIndexSize, static_cast<int32_t>(m_indices.size() * sizeof(uint16_t)));
}
