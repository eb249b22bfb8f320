/*
 * Turns one static object into its record: the arrays and corners are checked first, then the
 * header, the arrays and one display list a group are written. WriteStaticObject calls Fits before
 * it writes a byte, so the array counts it narrows are already known to fit. The same descriptor
 * is stored in the record and handed to ObjectDisplayList, which ties the lists to the index
 * layout the record declares. The output is replaced only when the whole record is built, so a
 * refused object leaves it as it was.
 */
#include "formats/StaticObjectWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

namespace {

constexpr uint8_t k_BoxMarker = 255;
constexpr uint8_t k_Index16 = 3;
constexpr uint8_t k_CountXyz = 1;
constexpr uint8_t k_CountRgba = 1;
constexpr uint8_t k_CountSt = 1;
constexpr uint8_t k_TypeF32 = 4;
constexpr uint8_t k_TypeRgba8 = 5;
constexpr size_t k_MaxVertices = 65536;
constexpr size_t k_MaxCount = 0xFFFF;  // uint16 array counts
constexpr size_t k_MaxTexSets = 2;

bool Refuse(const char* why) {
    std::fprintf(stderr, "static object: %s\n", why);
    return false;
}

// What the game checks of the arrays and the corners, so that no record the game refuses is written.
bool Fits(const StaticObjectRecord& o) {
    const size_t positions = o.positions.size() / 3;
    const size_t colours = o.colors.size() / 4;
    if (positions == 0 || o.positions.size() % 3 != 0) return Refuse("no positions");
    // Positions and groups are counted in int16, so 32767 is their top; the colour count is a
    // uint16 and reaches 65535.
    if (positions > static_cast<size_t>(INT16_MAX) || colours > k_MaxCount || o.groups.size() > INT16_MAX)
        return Refuse("a count beyond its field");
    // Has to come before the corner loop: it keeps s there to 0 and 1, the two texture indices a
    // corner carries.
    if (o.texSets.size() > k_MaxTexSets) return Refuse("more than two texture sets");
    // One key for each vertex the record can tell apart. An array the object lacks enters as 0, so
    // corners that differ only in an unused colour or texture index count once.
    std::set<std::tuple<uint16_t, uint16_t, uint16_t, uint16_t>> distinct;
    for (const StaticGroup& g : o.groups) {
        if (g.stages.size() > static_cast<size_t>(k_StaticObjectMaxStages)) return Refuse("more than four stages");
        if (g.corners.size() % 3 != 0) return Refuse("a group of broken triangles");
        for (const ObjectCorner& c : g.corners) {
            if (c.position >= positions || (colours > 0 && c.color >= colours))
                return Refuse("a corner beyond its arrays");
            for (size_t s = 0; s < o.texSets.size(); ++s) {
                if (c.tex[s] >= o.texSets[s].size() / 2) return Refuse("a corner beyond its texture set");
            }
            distinct.insert({c.position, colours > 0 ? c.color : 0, o.texSets.empty() ? 0 : c.tex[0],
                             o.texSets.size() > 1 ? c.tex[1] : 0});
        }
    }
    // Exactly 65536 still passes, as the indices 0 to 65535 number that many.
    if (distinct.size() > k_MaxVertices) return Refuse("more distinct vertices than 16-bit indices reach");
    for (const auto& set : o.texSets) {
        if (set.size() / 2 > k_MaxCount) return Refuse("a texture set beyond its count");
    }
    return true;
}

}  // namespace

// Takes the middle of the bounding box, then the distance to the farthest position, comparing
// squares so that one root at the end is enough. Two positions on the x axis at 2 and 6 give
// centre 4 and radius 2. An empty array gives a centre and radius of 0.
void StaticObjectSphere(const std::vector<float>& positions, std::array<float, 3>& centre, float& radius) {
    std::array<float, 3> lo{0, 0, 0};
    std::array<float, 3> hi{0, 0, 0};
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            // The first position seeds both corners. Starting from the zeros would pull the origin
            // into the box, and positions at 2 and 6 would get centre 3.
            lo[k] = i == 0 ? positions[k] : std::min(lo[k], positions[i + k]);
            hi[k] = i == 0 ? positions[k] : std::max(hi[k], positions[i + k]);
        }
    }
    float r2 = 0.0f;
    for (size_t k = 0; k < 3; ++k) centre[k] = 0.5f * (lo[k] + hi[k]);
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        const float dx = positions[i] - centre[0];
        const float dy = positions[i + 1] - centre[1];
        const float dz = positions[i + 2] - centre[2];
        r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
    }
    radius = std::sqrt(r2);
}

bool WriteStaticObject(const StaticObjectRecord& o, Bytes& out) {
    if (!Fits(o)) return false;
    const bool colours = !o.colors.empty();
    // Holds one to four attributes: position, then colour if there is one, then the texture sets.
    // The format list below keeps this order, while the arrays themselves are written with the
    // colours after the texture sets.
    std::vector<uint8_t> descriptor{OBJ_ATTR_POSITION};
    if (colours) descriptor.push_back(OBJ_ATTR_COLOR);
    for (size_t s = 0; s < o.texSets.size(); ++s) descriptor.push_back(static_cast<uint8_t>(OBJ_ATTR_TEX0 + s));

    ByteWriter w;
    w.U16(k_StaticObjectType);
    w.I16(static_cast<int16_t>(o.positions.size() / 3));
    w.I16(0);
    w.I16(static_cast<int16_t>(o.groups.size()));
    std::array<float, 3> centre{};
    float radius = 0.0f;
    StaticObjectSphere(o.positions, centre, radius);
    for (float v : centre) w.F32(v);
    w.F32(radius);
    if (o.collision) {
        w.U8(k_BoxMarker);
        for (float v : o.box) w.F32(v);
    }
    const auto entry = [&](uint8_t attr, uint8_t count, uint8_t type) {
        w.U8(attr);
        w.U8(count);
        w.U8(type);
        w.U8(0);
    };
    entry(OBJ_ATTR_POSITION, k_CountXyz, k_TypeF32);
    if (colours) entry(OBJ_ATTR_COLOR, k_CountRgba, k_TypeRgba8);
    for (size_t s = 0; s < o.texSets.size(); ++s) entry(static_cast<uint8_t>(OBJ_ATTR_TEX0 + s), k_CountSt, k_TypeF32);
    entry(OBJ_ATTR_END, 0, 0);

    // No count stands in front of the positions, as the header already gave it; the other arrays
    // each carry their own.
    for (float v : o.positions) w.F32(v);
    for (const auto& set : o.texSets) {
        w.U16(static_cast<uint16_t>(set.size() / 2));
        for (float v : set) w.F32(v);
    }
    if (colours) {
        w.U16(static_cast<uint16_t>(o.colors.size() / 4));
        w.Append(o.colors);
    }
    w.I8(static_cast<int8_t>(descriptor.size()));
    for (uint8_t attr : descriptor) {
        w.U8(attr);
        w.U8(k_Index16);
    }
    for (const StaticGroup& g : o.groups) {
        w.U8(g.shader);
        w.U8(static_cast<uint8_t>(g.stages.size()));
        for (const StaticStage& s : g.stages) {
            w.I16(s.texture);
            w.U16(s.wrap);
        }
        // Built before anything of it is written, because its byte length goes in front of it.
        const Bytes list = ObjectDisplayList(descriptor, g.corners);
        w.I32(static_cast<int32_t>(list.size()));
        w.Append(list);
    }
    out = w.Take();
    return true;
}
