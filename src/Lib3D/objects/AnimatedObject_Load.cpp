// Reading the record of an animated object, step by step, with every count bounded and every index that names
// another array checked once the arrays are read.
#include <algorithm>
#include <cstring>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ObjectShaders.h"
#include "Lib3D/objects/ValueConversion.h"
#include "Lib3D/objects/VertexFormat.h"
#include "Lib3D/render/Lib3D.h"
#include "core/Debug.h"
#include "io/LZMAFile.h"

namespace {

// The count is read as a signed byte, so without this limit a record could ask for up to 127
// pairs.
constexpr int k_MaxDescPairs = 32;  // descriptor pairs of a record
// Texture set counts stored in a record. They are all read, though at most k_ObjTexSets of the
// sets are kept.
constexpr int k_TexSetCounts = 8;
constexpr int k_Vec3Bytes = 12;
constexpr int k_QuatFloats = 4;

// Reads from the record, refusing to pass its end: every read first checks that the bytes are there, and the
// first failure sticks.
class RecordReader {
public:
    // The record starts wherever the file stands now. With a length of 500 and 300 bytes left in
    // the file the limit is 300; a negative length gives 0, after which any read of a byte or more
    // fails.
    RecordReader(LZMAFile& f, int length) : m_f(f), m_start(f.ftell()) {
        const int inFile = f.fileSize() - f.ftell();
        m_limit = std::max(0, std::min(length, inFile));  // never past the record, nor past the file
    }
    // Tests for n more bytes without consuming them. The sum is 64-bit, so a count times an
    // element size cannot wrap past the test. With a limit of 100 and 96 bytes used, Need(4)
    // passes and Need(5) fails; after that even Need(0) is false.
    bool Need(int64_t n) {
        if (!m_ok || n < 0 || static_cast<int64_t>(Used()) + n > m_limit) {
            m_ok = false;
        }
        return m_ok;
    }
    // When the bytes are not there the destination is zeroed, so the caller never goes on with
    // uninitialised memory. A short read from the file itself only sets the failure.
    bool Read(void* dst, int n) {
        if (n <= 0) {
            return Need(n);  // an empty array reads nothing (its buffer may be null)
        }
        if (!Need(n)) {
            std::memset(dst, 0, static_cast<size_t>(n));
            return false;
        }
        if (static_cast<int>(m_f.read(dst, static_cast<unsigned>(n))) != n) {
            m_ok = false;
        }
        return m_ok;
    }
    int8_t I8() {
        int8_t v = 0;
        Read(&v, 1);
        return v;
    }
    // Goes through the signed read and casts back: the byte 200 arrives as -56 and is returned as
    // 200.
    uint8_t U8() { return static_cast<uint8_t>(I8()); }
    // This and the next two readers return zero once a read has failed. Zero passes many of the
    // range checks below, so a step that loops over these reads has to end with a test of Ok().
    int16_t I16() { return Need(2) ? m_f.readShort() : 0; }
    int32_t I32() { return Need(4) ? m_f.readInt() : 0; }
    float F32() { return Need(4) ? m_f.readFloat() : 0.0f; }
    void Floats(float* out, int n) {
        for (int i = 0; i < n; ++i) {
            out[i] = F32();
        }
    }
    // The narrowing to int loses nothing: Need has already held n to m_limit, which is an int.
    bool Skip(int64_t n) {
        if (!Need(n)) {
            return false;
        }
        m_f.skip(static_cast<int>(n));
        return true;
    }
    // Taken from the file position rather than from a tally of reads, so bytes that other code
    // takes straight from the file, as an animation's load does, count against the record too.
    int Used() const { return m_f.ftell() - m_start; }
    int Left() const { return m_limit - Used(); }
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    LZMAFile& File() { return m_f; }

private:
    LZMAFile& m_f;
    int m_start = 0;
    int m_limit = 0;
    bool m_ok = true;
};

// The steps receive the file as a parameter but read through this pointer, so they work only while
// Load is running; at any other time it is null and they would dereference it.
RecordReader* g_reader = nullptr;  // the record being read (one load at a time, main thread)

// One cleared bit an element, in 32-bit words: 32 elements take one word, 33 take two, none takes
// no word.
void Bitset(std::vector<uint32_t>& bits, size_t count) { bits.assign((count + 31) / 32, 0); }

// Reads a count and that many attribute and type pairs. No closing entry is added; both callers
// append a default GXVtxDesc once they are done with the list. A count above 127 reads as negative
// and is refused.
bool ReadDescPairs(RecordReader& r, GXVtxDescList& out) {
    const int k = r.I8();
    if (k < 0 || k > k_MaxDescPairs) {
        r.Fail();
        return false;
    }
    out.clear();
    for (int i = 0; i < k; ++i) {
        GXVtxDesc d;
        d.attr = r.I8();  // a byte above 127 is no attribute of the tuple
        d.type = r.I8();
        out.push_back(d);
    }
    return r.Ok();
}

}  // namespace

// --- The steps ---------------------------------------------------------------------------------------------------

int AniObj_v4::Load(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short, bool, int bodyLength,
                    unsigned short package) {
    if (file == nullptr) {
        return k_AniErrMaterials;
    }
    // Checked before a byte is read, because the type decides whether the record has a material
    // table and names.
    if (m_nType != ANIOBJ_TYPE_ANIM_94 && m_nType != ANIOBJ_TYPE_ANIM_96 && m_nType != ANIOBJ_TYPE_ANIM_MTL &&
        m_nType != ANIOBJ_TYPE_ANIM_NAMED) {
        return k_AniErrType;
    }
    // The steps run in file order, and later ones lean on earlier ones: groups point into the
    // material table, local pivots and placeholders name global pivots, and the animations are
    // checked against the channels found so far. A failing step returns its own code and leaves
    // what was already read in the object.
    RecordReader reader(*file, bodyLength);
    g_reader = &reader;
    // The reader is a local of this call, so the pointer to it must be cleared on every return,
    // early ones included. Declared after the reader, this object is destroyed before it.
    struct Clear {
        ~Clear() { g_reader = nullptr; }
    } clear;

    const int fmt = LoadObjectVtxFmt(*file, g_pLib3D);
    if (fmt < 0 || LoadMaterials(*file) != 0) {
        debug_out("Load Materials bad!\n");
        return k_AniErrMaterials;
    }
    m_nVtxFmt = fmt;
    m_nPackage = package;
    // An unsigned byte, so 0 to 255 meshes. The array gets its full size before any group is read,
    // since each group stores the address of its mesh and a later resize could move it.
    m_nMeshCount = reader.U8();
    m_meshes.resize(static_cast<size_t>(m_nMeshCount));
    m_sortBuffer.reserve(static_cast<size_t>(m_nMeshCount));
    if (LoadTopologies(*file) != 0) {
        debug_out("Load Topologies bad!\n");
        return k_AniErrTopologies;
    }
    if (LoadAnimatables(*file) != 0) {
        debug_out("LoadAnimatables bad!\n");
        return k_AniErrAnimatables;
    }
    if (LoadGlobalPivots(*file) != 0) {
        debug_out("LoadGlobalPivots bad!\n");
        return k_AniErrGlobalPivots;
    }
    if (LoadPlaceholders(*file) != 0) {
        debug_out("LoadGlobalPivots bad!\n");
        return k_AniErrPlaceholders;
    }
    if (LoadLocalPivots(*file) != 0) {
        debug_out("LoadLocalPivots bad!\n");
        return k_AniErrLocalPivots;
    }
    // The animatables and the palettes were read before the arrays they name, so their upper
    // bounds can only be checked here, once the geometry and the mesh pivots are in.
    if (LoadGeomBuffers(*file) != 0 || CheckIndices() != 0) {
        debug_out("LoadGeomBuffers bad!\n");
        return k_AniErrGeometry;
    }
    // Must come before the animations: it sizes the role table that each of them is checked
    // against.
    m_nChannelCount = ComputeChannelCount();
    if (LoadAnimations(*file) != 0) {
        debug_out("LoadAnimations bad!\n");
        return k_AniErrAnimations;
    }
    // Last, because it turns the display lists and the source arrays into the render buffers and
    // sorts meshes into rigid and skinned by their pivots. It also checks the vertex indices
    // inside the lists, which CheckIndices does not look at.
    const int init = InitObj();
    if (init != 0) {
        debug_out("InitObj bad!\n");
        return k_AniErrInitObj;
    }
    return 0;
}

// A length byte, then that many characters and a terminator: a length of 4 is followed by 5 bytes.
// A length of 0 has no terminator after it and leaves the name as it was.
bool AniObj_v4::ReadName(LZMAFile&, std::string& name) {
    RecordReader& r = *g_reader;
    const int length = r.U8();
    if (length == 0) {
        return r.Ok();
    }
    std::vector<char> bytes(static_cast<size_t>(length) + 1);
    if (!r.Read(bytes.data(), length + 1)) {
        return false;
    }
    // The name ends at its terminator or at its length, whichever comes first.
    bytes[static_cast<size_t>(length)] = '\0';
    name.assign(bytes.data());
    return true;
}

int AniObj_v4::LoadMaterials(LZMAFile&) {
    if (m_nType != ANIOBJ_TYPE_ANIM_MTL && m_nType != ANIOBJ_TYPE_ANIM_NAMED) {
        return 0;  // no table: every group draws with the default shader
    }
    RecordReader& r = *g_reader;
    const int n = r.I16();
    // Eight bytes is the least a material takes: two shorts and a float. Testing this before the
    // resize keeps a bad count from allocating more than the record could fill; the optional
    // channels are checked as they are read.
    if (n < 0 || !r.Need(static_cast<int64_t>(n) * 8)) {
        return -1;
    }
    m_materials.resize(static_cast<size_t>(n));
    for (gxAniMtl& m : m_materials) {
        m.flags = r.I16();
        m.shader = static_cast<int16_t>(ObjectShaderId(r.I16()));
        m.color[3] = ClampedByte(r.F32() * 255.0f);  // alpha clamped to 0..1, in 255ths
        // Each bit adds its channels to the record in this order, so flags of 5 are followed by
        // three shorts: the alpha channel, then texture channels 2 and 3. A value of zero or less
        // is followed by none.
        if (m.flags > 0) {
            if ((m.flags & 1) != 0) {
                m.alphaChannel = r.I16();
            }
            if ((m.flags & 2) != 0) {
                m.texChannels[0] = r.I16();
                m.texChannels[1] = r.I16();
            }
            if ((m.flags & 4) != 0) {
                m.texChannels[2] = r.I16();
                m.texChannels[3] = r.I16();
            }
        }
    }
    return r.Ok() ? 0 : -2;
}

int AniObj_v4::LoadTopologies(LZMAFile& f) {
    RecordReader& r = *g_reader;
    if (!ReadDescPairs(r, m_desc)) {
        return -1;
    }
    // The closing entry is part of the list each mesh copies, so it has to be in place before the
    // meshes are read.
    m_desc.push_back(GXVtxDesc{});
    for (gxAniMesh& mesh : m_meshes) {
        mesh.owner = this;
        if (LoadMesh(f, mesh) != 0) {
            return -1;
        }
    }
    return 0;
}

int AniObj_v4::LoadMesh(LZMAFile& f, gxAniMesh& mesh) {
    RecordReader& r = *g_reader;
    if (m_nType == ANIOBJ_TYPE_ANIM_NAMED && !ReadName(f, mesh.name)) {
        return -1;
    }
    const int groups = r.I16();
    mesh.unused = r.U8();
    if (groups < 0 || !ReadDescPairs(r, mesh.overrides)) {
        return -1;
    }
    // A mesh starts from the object's descriptor, and an override changes only the type of an
    // attribute already listed, so both keep the same attributes in the same order. This must be
    // settled before the groups, whose display lists are parsed with mesh.desc.
    mesh.desc = m_desc;
    for (const GXVtxDesc& o : mesh.overrides) {
        auto it =
            std::find_if(mesh.desc.begin(), mesh.desc.end(), [&](const GXVtxDesc& d) { return d.attr == o.attr; });
        // A match on the closing entry counts as no match; otherwise an override could change the
        // type of the end marker.
        if (it == mesh.desc.end() || it->attr == GXDESC_END) {
            S_Print("Object: a mesh overrides attribute %d, which the object does not list", o.attr);
            return -2;
        }
        it->type = o.type;
    }
    mesh.overrides.push_back(GXVtxDesc{});
    // Each group needs at least its five header bytes.
    if (!r.Need(static_cast<int64_t>(groups) * 5)) {
        return -1;
    }
    // Sized once and not grown in the loop: the opaque and translucent lists link the groups by
    // address.
    mesh.groups.resize(static_cast<size_t>(groups));
    for (int g = 0; g < groups; ++g) {
        gxAniGroup& group = mesh.groups[static_cast<size_t>(g)];
        group.mesh = &mesh;
        group.index = static_cast<uint8_t>(g);
        if (LoadGroup(f, mesh, group) != 0) {
            return -3;
        }
        // Pushed at the head: each list runs in reverse file order.
        if (group.translucent != 0) {
            group.next = mesh.translucent;
            mesh.translucent = &group;
            mesh.hasTranslucent = 1;
        } else {
            group.next = mesh.opaque;
            mesh.opaque = &group;
        }
    }
    return 0;
}

int AniObj_v4::LoadGroup(LZMAFile&, gxAniMesh& mesh, gxAniGroup& group) {
    RecordReader& r = *g_reader;
    const int lists = r.I16();
    // Signed, so a byte above 127 is negative and, like an index past the table, means no
    // material.
    group.materialIndex = r.I8();
    group.stageCount = r.U8();
    // The stage count is checked before the loop below, which writes that many entries of texIds.
    if (lists < 0 || group.stageCount > k_GroupTexIds) {
        S_Print("Object: a group with %d lists and %d stages", lists, group.stageCount);
        return -2;
    }
    for (int s = 0; s < group.stageCount; ++s) {
        group.texIds[static_cast<size_t>(s)] = r.I16();
    }
    group.value = r.F32();
    // The address stays good because the material table was sized in full before the meshes. For
    // the types without a table it is empty, so every group takes the other branch.
    if (group.materialIndex >= 0 && static_cast<size_t>(group.materialIndex) < m_materials.size()) {
        group.material = &m_materials[static_cast<size_t>(group.materialIndex)];
    } else {
        debug_out("Object: group without a material (index %d) draws with shader %d\n", group.materialIndex,
                  k_DefaultGroupShader);
        group.material = nullptr;
    }
    // Worked out after the material is set, since that decides the shader. LoadMesh uses the
    // result to pick the list the group goes into.
    group.translucent = ObjectShaderBlends(group.Shader()) ? 1 : 0;
    // A list takes at least five bytes: its palette count and its 32-bit length.
    if (!r.Need(static_cast<int64_t>(lists) * 5)) {
        return -2;
    }
    group.lists.resize(static_cast<size_t>(lists));
    for (gxAniDList& list : group.lists) {
        list.paletteCount = r.U8();
        if (list.paletteCount > k_MaxPaletteSlots) {
            S_Print("Object: a display list fills %d palette slots (at most %d)", list.paletteCount, k_MaxPaletteSlots);
            return -1;
        }
        for (int j = 0; j < list.paletteCount; ++j) {
            // Kept unchecked for now: the mesh pivots these name are read later, in
            // LoadLocalPivots, and CheckIndices compares the two.
            list.palette[static_cast<size_t>(j)] = r.I16();
        }
        const int32_t length = r.I32();
        // A failed read gives a length of 0 and passes here; the Read below then reports the
        // failure, as it does even for no bytes.
        if (length < 0 || length > r.Left()) {
            S_Print("Object: a display list of %d bytes runs past the record", length);
            return -1;
        }
        // Rounded up to a whole number of k_DListAlign blocks, the tail left as zero bytes. With
        // an alignment of 32, a length of 40 would give a buffer of 64. list.length keeps the
        // unrounded value.
        const int32_t rounded = (length + k_DListAlign - 1) / k_DListAlign * k_DListAlign;
        list.buffer.assign(static_cast<size_t>(rounded), 0);
        list.length = length;
        if (!r.Read(list.buffer.data(), length)) {
            return -1;
        }
        // The list is set up first and counted only if that worked. Both calls get the rounded
        // size, so they also see the zero tail. The vertex count found here lasts until
        // GatherIndices replaces it with the number of triangle indices.
        if (SetupDList(list.buffer.data(), rounded, mesh.desc, m_nVtxFmt) != k_DListOk ||
            GetDListInfo(list.buffer.data(), rounded, mesh.desc, list.triangleCount, list.vertexCount) != k_DListOk) {
            return -1;
        }
    }
    return r.Ok() ? 0 : -2;
}

int AniObj_v4::LoadAnimatables(LZMAFile&) {
    RecordReader& r = *g_reader;
    int64_t total = 0;
    // All the counts come first, then the entries of every run in one flat array. Counts of 3, 0
    // and 2 put entries 0 to 2 in the first run and 3 to 4 in the third.
    for (int16_t& c : m_animatableCounts) {
        c = r.I16();
        if (c < 0) {
            return -1;
        }
        total += c;
    }
    if (!r.Need(total * 4)) {
        return -1;
    }
    m_animatables.resize(static_cast<size_t>(total));
    for (gxAnimatable& a : m_animatables) {
        a.element = r.I16();
        a.channel = r.I16();
        // Only negative values can be refused here. The element's upper bound needs the geometry,
        // which CheckIndices has; the channel needs none, as ComputeChannelCount grows to cover
        // it.
        if (a.element < 0 || a.channel < 0) {
            return -1;
        }
    }
    return r.Ok() ? 0 : -1;
}

int AniObj_v4::LoadGlobalPivots(LZMAFile& f) {
    RecordReader& r = *g_reader;
    const int n = r.U8();
    m_globalPivots.resize(static_cast<size_t>(n));
    Bitset(m_globalComputed, static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        gxGlobalPivot& p = m_globalPivots[static_cast<size_t>(i)];
        if (m_nType == ANIOBJ_TYPE_ANIM_NAMED && !ReadName(f, p.name)) {
            return -1;
        }
        // Read as signed bytes, so only pivots 0 to 127 can be parents. The checks below leave
        // pivot 0 nothing but -1 for both.
        p.parent1 = r.I8();
        p.parent2 = r.I8();
        // A parent has a lower index, so the hierarchy has no loop and is computed parents first.
        if (p.parent1 < -1 || p.parent1 >= i || p.parent2 < -1 || p.parent2 >= i) {
            S_Print("Object: pivot %d has parents %d and %d", i, p.parent1, p.parent2);
            return -1;
        }
    }
    return r.Ok() ? 0 : -1;
}

int AniObj_v4::LoadPlaceholders(LZMAFile& f) {
    RecordReader& r = *g_reader;
    const int n = r.U8();
    m_placeholders.resize(static_cast<size_t>(n));
    for (gxPCH__& p : m_placeholders) {
        if (m_nType == ANIOBJ_TYPE_ANIM_NAMED && !ReadName(f, p.name)) {
            return -1;
        }
        p.id = r.I16();
        r.Floats(p.position.data(), 3);
        r.Floats(p.quat.data(), k_QuatFloats);
        // The id is an index into the global pivots, which is why those are read before the
        // placeholders.
        if (p.id < 0 || static_cast<size_t>(p.id) >= m_globalPivots.size()) {
            S_Print("Object: a placeholder names pivot %d of %zu", p.id, m_globalPivots.size());
            return -1;
        }
    }
    return r.Ok() ? 0 : -1;
}

int AniObj_v4::LoadLocalPivots(LZMAFile&) {
    RecordReader& r = *g_reader;
    for (gxAniMesh& mesh : m_meshes) {
        const int locals = r.I16();
        // Each local pivot takes 30 bytes: a short, three floats of translation and four of
        // rotation.
        if (locals < 0 || !r.Need(static_cast<int64_t>(locals) * (2 + k_Vec3Bytes + 16))) {
            return -1;
        }
        mesh.localPivots.resize(static_cast<size_t>(locals));
        Bitset(mesh.localComputed, static_cast<size_t>(locals));
        for (gxLocalPivot& l : mesh.localPivots) {
            l.globalPivot = r.I16();
            float t[3];
            float q[k_QuatFloats];
            r.Floats(t, 3);
            r.Floats(q, k_QuatFloats);
            l.bind.SetQuaternion(q[0], q[1], q[2], q[3]);
            l.bind.SetTranslation(t[0], t[1], t[2]);
            if (l.globalPivot < 0 || static_cast<size_t>(l.globalPivot) >= m_globalPivots.size()) {
                S_Print("Object: a local pivot names pivot %d of %zu", l.globalPivot, m_globalPivots.size());
                return -1;
            }
        }
        // Zero is not an empty mesh but a short form: 3 local pivots then get 3 mesh pivots, each
        // with one influence of weight 1. A mesh with a single local pivot and a zero here
        // therefore ends up rigid in CheckSkinning.
        const int pivots = r.I16();
        if (pivots < 0) {
            return -2;
        }
        if (pivots == 0) {
            // One mesh pivot a local pivot, each following its own local pivot alone.
            mesh.meshPivots.resize(static_cast<size_t>(locals));
            for (int i = 0; i < locals; ++i) {
                gxMeshPivot& m = mesh.meshPivots[static_cast<size_t>(i)];
                m.influenceCount = 1;
                m.localPivots[0] = static_cast<int16_t>(i);
                m.weights[0] = 1.0f;
            }
        } else {
            // Only a lower bound, one byte a pivot, since a pivot may have no influences. The
            // influences, six bytes each, are checked as they are read.
            if (!r.Need(pivots)) {
                return -2;
            }
            mesh.meshPivots.resize(static_cast<size_t>(pivots));
            for (gxMeshPivot& m : mesh.meshPivots) {
                m.influenceCount = r.I8();
                if (m.influenceCount < 0 || m.influenceCount > k_MaxInfluences) {
                    S_Print("Object: a mesh pivot with %d influences (at most %d)", m.influenceCount, k_MaxInfluences);
                    return -2;
                }
                for (int k = 0; k < m.influenceCount; ++k) {
                    m.localPivots[static_cast<size_t>(k)] = r.I16();
                    m.weights[static_cast<size_t>(k)] = r.F32();
                    // Local pivots are numbered within their own mesh, so the bound is this mesh's
                    // count and not that of the global pivots.
                    if (m.localPivots[static_cast<size_t>(k)] < 0 || m.localPivots[static_cast<size_t>(k)] >= locals) {
                        S_Print("Object: a mesh pivot names local pivot %d of %d",
                                m.localPivots[static_cast<size_t>(k)], locals);
                        return -2;
                    }
                }
            }
        }
        // Done after both branches, as only now is the number of mesh pivots known.
        Bitset(mesh.meshComputed, mesh.meshPivots.size());
    }
    return r.Ok() ? 0 : -1;
}

int AniObj_v4::LoadGeomBuffers(LZMAFile&) {
    RecordReader& r = *g_reader;
    const int positions = r.I16();
    if (positions < 0 || !r.Need(static_cast<int64_t>(positions) * k_Vec3Bytes)) {
        return -1;
    }
    m_positions.resize(static_cast<size_t>(positions) * 3);
    r.Floats(m_positions.data(), positions * 3);
    const int colors = r.I16();
    // Three bytes a colour; WriteVertex adds the opaque alpha when it builds the vertex.
    if (colors < 0 || !r.Need(static_cast<int64_t>(colors) * 3)) {
        return -2;
    }
    m_colors.resize(static_cast<size_t>(colors) * 3);
    r.Read(m_colors.data(), colors * 3);
    std::array<int, k_TexSetCounts> counts{};
    // The eight counts stand together ahead of the data of the sets, so all are read before the
    // first coordinate.
    for (int& c : counts) {
        c = r.I16();
        if (c < 0) {
            return -3;
        }
    }
    // The kept sets are packed: counts of 0, 40, 0 and 12 make the file's second and fourth sets
    // into sets 0 and 1. Everything later, the texture animatables included, uses the packed
    // numbers.
    m_nTexSets = 0;
    for (int c : counts) {
        if (c == 0) {
            continue;
        }
        if (m_nTexSets < k_ObjTexSets) {
            if (!r.Need(static_cast<int64_t>(c) * 8)) {
                return -3;
            }
            std::vector<float>& set = m_texCoords[static_cast<size_t>(m_nTexSets)];
            set.resize(static_cast<size_t>(c) * 2);
            r.Floats(set.data(), c * 2);
            ++m_nTexSets;
        } else if (!r.Skip(static_cast<int64_t>(c) * 8)) {
            // The skip itself is needed even though the data is dropped: the counts of the normals
            // come right after the last set.
            return -3;  // further sets are skipped and recorded as absent
        }
    }
    m_nNormals = r.I16();
    m_nSecond = r.I16();
    if (m_nNormals < 0 || m_nSecond < 0 || !r.Need(static_cast<int64_t>(m_nNormals + m_nSecond) * k_Vec3Bytes)) {
        return -4;
    }
    // Both groups share one array, the second right behind the first. With 100 and 20, element 5
    // of the second group is vector 105, which is where EvalMorphs writes it.
    m_normals.resize(static_cast<size_t>(m_nNormals + m_nSecond) * 3);
    r.Floats(m_normals.data(), (m_nNormals + m_nSecond) * 3);
    return r.Ok() ? 0 : -4;
}

// The animatables write through their element indices (EvalMorphs), and each list's palette names mesh pivots:
// both are checked against the arrays they index.
int AniObj_v4::CheckIndices() const {
    // Sizes are in elements, not floats or bytes, to match the element indices: 300 position
    // floats are 100 elements.
    std::array<size_t, k_Animatables> sizes{};
    sizes[k_AnimatablePositions] = m_positions.size() / 3;
    sizes[k_AnimatableColors] = m_colors.size() / 3;
    for (int s = 0; s < k_TexCoordSets; ++s) {
        sizes[static_cast<size_t>(k_AnimatableTex0 + s)] =
            s < m_nTexSets ? m_texCoords[static_cast<size_t>(s)].size() / 2 : SIZE_MAX;  // unused sets are skipped
    }
    // The second group is indexed from its own start, so each run gets its own count. Using the
    // size of the whole array would let an index run past its end once the offset is added.
    sizes[k_AnimatableNormals] = static_cast<size_t>(m_nNormals);
    sizes[k_AnimatableSecond] = static_cast<size_t>(m_nSecond);
    for (int run = 0; run < k_Animatables; ++run) {
        const int start = RunStart(run);
        for (int k = 0; k < m_animatableCounts[static_cast<size_t>(run)]; ++k) {
            const gxAnimatable& a = m_animatables[static_cast<size_t>(start + k)];
            if (static_cast<size_t>(a.element) >= sizes[static_cast<size_t>(run)]) {
                S_Print("Object: an animatable of run %d names element %d of %zu", run, a.element,
                        sizes[static_cast<size_t>(run)]);
                return -1;
            }
        }
    }
    for (const gxAniMesh& mesh : m_meshes) {
        for (const gxAniGroup& g : mesh.groups) {
            for (const gxAniDList& l : g.lists) {
                for (int j = 0; j < l.paletteCount; ++j) {
                    const int id = l.palette[static_cast<size_t>(j)];
                    // A palette entry names a mesh pivot of the list's own mesh, so the bound
                    // differs from mesh to mesh.
                    if (id < 0 || static_cast<size_t>(id) >= mesh.meshPivots.size()) {
                        S_Print("Object: a display list names mesh pivot %d of %zu", id, mesh.meshPivots.size());
                        return -1;
                    }
                }
            }
        }
    }
    return 0;
}

int AniObj_v4::ComputeChannelCount() const {
    // Each global pivot owns two channels, whether or not anything else refers to them. Ten pivots
    // give 20, and a material with alpha channel 24 raises that to 25; a channel of -1 contributes
    // 0 and changes nothing.
    int n = 2 * static_cast<int>(m_globalPivots.size());
    for (const gxAniMtl& m : m_materials) {
        n = std::max(n, m.alphaChannel + 1);
        for (int16_t c : m.texChannels) {
            n = std::max(n, c + 1);
        }
    }
    for (const gxAnimatable& a : m_animatables) {
        n = std::max(n, a.channel + 1);
    }
    return n;
}

int AniObj_v4::LoadAnimations(LZMAFile& f) {
    RecordReader& r = *g_reader;
    const int n = r.I16();
    // No animations is allowed; the test of Ok() tells that apart from a count that could not be
    // read, which is 0 as well.
    if (n < 0 || !r.Ok()) {
        S_Print("Object: %d animations", n);
        return -1;
    }
    // What each channel feeds, so that an animation whose curves do not fit is refused here.
    std::vector<eChannelRole> roles(static_cast<size_t>(m_nChannelCount), eChannelRole::Unused);
    // Pivot i takes channel 2i for a vector and 2i + 1 for its rotation, the pairs
    // ComputeChannelCount made room for. Where a material or an animatable names the same channel,
    // the later assignment below replaces this one.
    for (size_t i = 0; i < m_globalPivots.size(); ++i) {
        roles[2 * i] = eChannelRole::Vector3;
        roles[2 * i + 1] = eChannelRole::Rotation;
    }
    for (const gxAniMtl& m : m_materials) {
        if (m.alphaChannel >= 0) {
            roles[static_cast<size_t>(m.alphaChannel)] = eChannelRole::Scalar;
        }
        for (int16_t c : m.texChannels) {
            if (c >= 0) {
                roles[static_cast<size_t>(c)] = eChannelRole::Scalar;
            }
        }
    }
    for (int run = 0; run < k_Animatables; ++run) {
        // Colours count as three-part vectors, as EvalMorphs takes their red, green and blue from
        // one evaluation; only the texture runs have a role of their own.
        const bool tex = run >= k_AnimatableTex0 && run < k_AnimatableTex0 + k_TexCoordSets;
        const int start = RunStart(run);
        for (int k = 0; k < m_animatableCounts[static_cast<size_t>(run)]; ++k) {
            const gxAnimatable& a = m_animatables[static_cast<size_t>(start + k)];
            roles[static_cast<size_t>(a.channel)] = tex ? eChannelRole::TexCoord : eChannelRole::Vector3;
        }
    }
    m_nAnimCount = n;
    m_animations.resize(static_cast<size_t>(n));
    for (auto& a : m_animations) {
        a = std::make_unique<gxAnimation>();
        // An animation reads straight from the file and not through the reader, so nothing stops
        // it at the end of the record. The bytes it took are compared with what was left
        // beforehand, and an overrun is refused after the fact.
        const int before = f.ftell();
        const int left = r.Left();
        const int channels = a->load(&f, &m_channelOffsets);
        // The roles are checked last, once the animation is known to have loaded from within the
        // record.
        if (channels <= 0 || f.ftell() - before > left || a->CheckRoles(roles, m_nChannelCount) != 0) {
            return -2;
        }
    }
    return 0;
}
