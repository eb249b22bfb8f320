/*
 * Builds the bytes of animated object records, of the display lists inside them, and of the
 * library that packs finished records behind an offset table. Corners are first turned into
 * display lists, which the caller places in a record's groups; the record is then checked as a
 * whole and written section by section, and its bytes become one entry of the library. The checks
 * run before the writing, so the section writers narrow counts without testing them again. Both
 * bool functions assign their output only on success.
 */
#include "formats/ObjectWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

// The division and multiplication give the largest multiple of three a uint16 holds (21845 × 3 =
// 65535), so a split between two commands never cuts a triangle apart.
constexpr size_t k_MaxCommandCorners = 65535 / 3 * 3;
constexpr uint8_t k_TriangleList = 0x90;
constexpr uint8_t k_MatrixScale = 3;
constexpr size_t k_MaxByteCount = 255;
constexpr size_t k_MaxPalette = 9;
constexpr size_t k_MaxStages = 4;
constexpr size_t k_MaxInfluences = 30;
constexpr size_t k_MaxFormatEntries = 28;    // before the end entry
constexpr size_t k_MaxDescriptorPairs = 32;  // the most the reader takes

bool Fail(const char* what) {
    std::fprintf(stderr, "object library: %s\n", what);
    return false;
}

// The length byte leaves out the closing zero: "abc" takes five bytes, 3, a, b, c, 0. An empty
// name is the single byte 0 with no terminator. Names over 255 bytes are turned away by NamesFit
// before this runs.
void Name(ByteWriter& w, const std::string& name) {
    w.U8(static_cast<uint8_t>(name.size()));
    if (!name.empty()) {
        for (char c : name) w.U8(static_cast<uint8_t>(c));
        w.U8(0);
    }
}

void Floats(ByteWriter& w, const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) w.F32(v[i]);
}

constexpr size_t k_MaxShortCount = 32767;  // the int16 counts of the record and the pack table

bool FitsShort(size_t n) { return n <= k_MaxShortCount; }

// Names are checked for each record type, although only type 101 writes them; an overlong name
// fails a type 98 record too.
bool NamesFit(const AnimatedObjectRecord& o) {
    const auto fits = [](const std::string& name) { return name.size() <= k_MaxByteCount; };
    return std::all_of(o.meshes.begin(), o.meshes.end(), [&](const ObjectMesh& m) { return fits(m.name); }) &&
           std::all_of(o.pivots.begin(), o.pivots.end(), [&](const ObjectPivot& p) { return fits(p.name); }) &&
           std::all_of(o.placeholders.begin(), o.placeholders.end(),
                       [&](const ObjectPlaceholder& p) { return fits(p.name); });
}

// The arrays the int16 counts of the record describe: materials, animatable runs, positions, colours, texture
// sets, normals and animations.
bool ArraysFit(const AnimatedObjectRecord& o) {
    // Limits apply to elements, not to stored numbers: 32767 positions are 98301 floats, and a
    // texture set may hold 65534 floats.
    bool fits = FitsShort(o.materials.size()) && FitsShort(o.positions.size() / 3) && FitsShort(o.colors.size() / 3) &&
                FitsShort(o.normals.size() / 3) && FitsShort(o.animations.size());
    for (const auto& run : o.animatables) fits = fits && FitsShort(run.size());
    for (const auto& set : o.texSets) fits = fits && FitsShort(set.size() / 2);
    return fits;
}

// Prints its own reason on failure, which is why FitsCounts returns a plain false after it instead
// of calling Fail again.
bool MeshFits(const ObjectMesh& m) {
    if (!FitsShort(m.groups.size()) || !FitsShort(m.localPivots.size()) || !FitsShort(m.meshPivots.size())) {
        return Fail("a mesh's group or pivot count does not fit");
    }
    for (const ObjectGroup& g : m.groups) {
        if (g.textures.size() > k_MaxStages) return Fail("a group has more than four stages");
        if (!FitsShort(g.lists.size())) return Fail("a group's list count does not fit");
        for (const ObjectDList& l : g.lists) {
            if (l.palette.size() > k_MaxPalette) return Fail("a display list has more than nine palette slots");
        }
    }
    for (const ObjectMeshPivot& p : m.meshPivots) {
        if (p.influences.size() > k_MaxInfluences) return Fail("a mesh pivot has more than 30 influences");
    }
    return true;
}

// Guards the narrowing casts in the section writers. Limits of 255 match one-byte counts, and
// eight texture sets match the eight counts Geometry writes. A record without animations is
// refused.
bool FitsCounts(const AnimatedObjectRecord& o) {
    if (o.meshes.size() > k_MaxByteCount || o.pivots.size() > k_MaxByteCount ||
        o.placeholders.size() > k_MaxByteCount || o.animations.empty() || o.texSets.size() > 8) {
        return Fail("a mesh, pivot, placeholder, texture-set or animation count does not fit");
    }
    if (o.format.size() > k_MaxFormatEntries) return Fail("a vertex format list of more than 28 entries");
    if (o.descriptor.size() > k_MaxDescriptorPairs) return Fail("a vertex descriptor of more than 32 pairs");
    if (!ArraysFit(o)) return Fail("an array is longer than its 16-bit count");
    if (!NamesFit(o)) return Fail("a mesh, pivot or placeholder name is longer than 255 bytes");
    // The reader takes the non-zero counts as sets 0, 1, ...: an empty set before a full one would renumber them.
    for (size_t s = 1; s < o.texSets.size(); ++s) {
        if (o.texSets[s - 1].empty() && !o.texSets[s].empty()) return Fail("an empty texture set comes before another");
    }
    if (!std::all_of(o.meshes.begin(), o.meshes.end(), MeshFits)) return false;
    for (size_t i = 0; i < o.pivots.size(); ++i) {
        // A parent index must be lower than the pivot's own, so pivot 0 can only have negative
        // parents such as -1. A single forward pass over the pivots therefore meets each parent
        // before its child, and cycles cannot occur.
        if (o.pivots[i].parent1 >= static_cast<int>(i) || o.pivots[i].parent2 >= static_cast<int>(i)) {
            return Fail("a pivot's parent does not come before it");
        }
    }
    return true;
}

// Other types get no material section at all, not even a zero count.
void Materials(ByteWriter& w, const AnimatedObjectRecord& o) {
    if (o.type != 98 && o.type != 101) return;
    w.I16(static_cast<int16_t>(o.materials.size()));
    for (const ObjectMaterial& m : o.materials) {
        w.I16(0);  // no animated channels
        w.I16(m.shader);
        w.F32(m.alpha);
    }
}

// The descriptor is written once and shared by all meshes, so each display list in the record has
// to be built with this same descriptor.
void Topologies(ByteWriter& w, const AnimatedObjectRecord& o) {
    w.U8(static_cast<uint8_t>(o.meshes.size()));
    w.I8(static_cast<int8_t>(o.descriptor.size()));
    for (uint8_t attr : o.descriptor) {
        w.U8(attr);
        // These input types must agree with the widths ObjectDisplayList writes: one byte for the
        // matrix index, two for each other field. Changing one side alone would shift every
        // following field of a tuple.
        w.U8(attr == OBJ_ATTR_MATRIX ? k_ObjInputByte : k_ObjInputIndex16);
    }
    for (const ObjectMesh& m : o.meshes) {
        if (o.type == 101) Name(w, m.name);
        w.I16(static_cast<int16_t>(m.groups.size()));
        w.U8(0);  // the kept byte
        w.I8(0);  // no overrides
        for (const ObjectGroup& g : m.groups) {
            w.I16(static_cast<int16_t>(g.lists.size()));
            w.I8(g.material);
            w.U8(static_cast<uint8_t>(g.textures.size()));
            for (int16_t t : g.textures) w.I16(t);
            w.F32(1.0f);
            for (const ObjectDList& l : g.lists) {
                w.U8(static_cast<uint8_t>(l.palette.size()));
                for (int16_t p : l.palette) w.I16(p);
                // The length counts bytes, not corners or commands.
                w.I32(static_cast<int32_t>(l.list.size()));
                w.Append(l.list);
            }
        }
    }
}

// The twelve counts come first as a block and the entries follow in the same order, so the two
// loops cannot be merged.
void Animatables(ByteWriter& w, const AnimatedObjectRecord& o) {
    for (const auto& run : o.animatables) w.I16(static_cast<int16_t>(run.size()));
    for (const auto& run : o.animatables) {
        for (const ObjectAnimatable& a : run) {
            w.I16(a.element);
            w.I16(a.channel);
        }
    }
}

void Hierarchy(ByteWriter& w, const AnimatedObjectRecord& o) {
    w.U8(static_cast<uint8_t>(o.pivots.size()));
    for (const ObjectPivot& p : o.pivots) {
        if (o.type == 101) Name(w, p.name);
        w.I8(p.parent1);
        w.I8(p.parent2);
    }
    w.U8(static_cast<uint8_t>(o.placeholders.size()));
    for (const ObjectPlaceholder& p : o.placeholders) {
        if (o.type == 101) Name(w, p.name);
        w.I16(p.pivot);
        Floats(w, p.position.data(), 3);
        Floats(w, p.rotation.data(), 4);
    }
    // Walks the meshes a second time, in the order Topologies wrote them; the mesh count is not
    // repeated, so both loops must keep the same order.
    for (const ObjectMesh& m : o.meshes) {
        w.I16(static_cast<int16_t>(m.localPivots.size()));
        for (const ObjectLocalPivot& l : m.localPivots) {
            w.I16(l.globalPivot);
            Floats(w, l.translation.data(), 3);
            Floats(w, l.rotation.data(), 4);
        }
        w.I16(static_cast<int16_t>(m.meshPivots.size()));
        for (const ObjectMeshPivot& p : m.meshPivots) {
            w.I8(static_cast<int8_t>(p.influences.size()));
            for (const auto& [local, weight] : p.influences) {
                w.I16(local);
                w.F32(weight);
            }
        }
    }
}

void Geometry(ByteWriter& w, const AnimatedObjectRecord& o) {
    w.I16(static_cast<int16_t>(o.positions.size() / 3));
    Floats(w, o.positions.data(), o.positions.size());
    w.I16(static_cast<int16_t>(o.colors.size() / 3));
    for (uint8_t c : o.colors) w.U8(c);
    // All eight counts are written even when fewer sets exist, and only then the data. Two sets of
    // 8 and 6 floats give 4, 3, 0, 0, 0, 0, 0, 0 and then 14 floats.
    for (size_t s = 0; s < 8; ++s) w.I16(s < o.texSets.size() ? static_cast<int16_t>(o.texSets[s].size() / 2) : 0);
    for (const auto& set : o.texSets) Floats(w, set.data(), set.size());
    w.I16(static_cast<int16_t>(o.normals.size() / 3));
    w.I16(0);  // no second vectors
    Floats(w, o.normals.data(), o.normals.size());
}

}  // namespace

// The records are taken by value because they are sorted here. Sorting also puts equal ids side by
// side, so comparing neighbours finds each repeat: 7, 3, 7 becomes 3, 7, 7.
bool WriteObjectLibrary(std::vector<ObjectRecord> records, Bytes& out) {
    std::sort(records.begin(), records.end(), [](const ObjectRecord& a, const ObjectRecord& b) { return a.id < b.id; });
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].id == k_ObjectEndRowId || (i > 0 && records[i].id == records[i - 1].id)) {
            std::fprintf(stderr, "object library: id %u repeats or is the end row's\n", records[i].id);
            return false;
        }
    }
    // The end row takes a place in the count, which leaves room for at most 32766 objects.
    if (!FitsShort(records.size() + 1)) {
        std::fprintf(stderr, "object library: %zu objects do not fit the table's count\n", records.size());
        return false;
    }
    ByteWriter w;
    w.I16(static_cast<int16_t>(records.size() + 1));
    // Offsets are running sums of record sizes: records of 10 and 6 bytes give rows 0, 10 and the
    // end row 16. A record's length is the next row's offset minus its own, so the records must be
    // appended in the order of the rows.
    int32_t offset = 0;
    for (const ObjectRecord& r : records) {
        w.I32(offset);
        w.U16(r.id);
        offset += static_cast<int32_t>(r.bytes.size());
    }
    w.I32(offset);
    w.U16(k_ObjectEndRowId);
    for (const ObjectRecord& r : records) w.Append(r.bytes);
    out = w.Take();
    return true;
}

Bytes ObjectDisplayList(const std::vector<uint8_t>& descriptor, const std::vector<ObjectCorner>& corners) {
    const auto has = [&](uint8_t attr) {
        return std::find(descriptor.begin(), descriptor.end(), attr) != descriptor.end();
    };
    ByteWriter w;
    // 65538 corners become a command of 65535 and one of 3; no corners give an empty list. With
    // matrix, position, normal, colour and one texture set, a tuple is 1 + 4 × 2 = 9 bytes.
    for (size_t start = 0; start < corners.size(); start += k_MaxCommandCorners) {
        const size_t n = std::min(k_MaxCommandCorners, corners.size() - start);
        w.U8(k_TriangleList);
        w.U16(static_cast<uint16_t>(n));
        for (size_t i = start; i < start + n; ++i) {
            // The fields stand in the tuple's own order, whatever order the descriptor lists them in.
            const ObjectCorner& c = corners[i];
            if (has(OBJ_ATTR_MATRIX)) w.U8(static_cast<uint8_t>(c.slot * k_MatrixScale));
            if (has(OBJ_ATTR_POSITION)) w.U16(c.position);
            if (has(OBJ_ATTR_NORMAL)) w.U16(c.normal);
            if (has(OBJ_ATTR_COLOR)) w.U16(c.color);
            if (has(OBJ_ATTR_TEX0)) w.U16(c.tex[0]);
            if (has(OBJ_ATTR_TEX1)) w.U16(c.tex[1]);
        }
    }
    return w.Take();
}

// The order of the section calls is the record's layout. No section offsets are written, so
// swapping two calls changes the format.
bool WriteAnimatedObject(const AnimatedObjectRecord& o, Bytes& out) {
    if (!FitsCounts(o)) return false;
    ByteWriter w;
    w.U16(o.type);
    for (const ObjectFormatEntry& e : o.format) {
        w.U8(e.attr);
        w.U8(e.count);
        w.U8(e.type);
        w.U8(e.frac);
    }
    // The end entry is padded to the four bytes of an ordinary entry.
    w.U8(OBJ_ATTR_END);
    w.Zeros(3);
    Materials(w, o);
    Topologies(w, o);
    Animatables(w, o);
    Hierarchy(w, o);
    Geometry(w, o);
    w.I16(static_cast<int16_t>(o.animations.size()));
    for (const Bytes& a : o.animations) w.Append(a);
    out = w.Take();
    return true;
}
