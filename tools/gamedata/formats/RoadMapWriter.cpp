/*
 * Serialises a track's sections, shortcuts and boxes into one road map record, and bundles such
 * records into a library. WriteRoadMap checks the counts first, then writes in file order, while
 * coordinates, box kinds and gates are checked as they are reached. Any failure goes through Fail,
 * and the caller's buffer is set only once the record is complete.
 */
#include "formats/RoadMapWriter.h"

#include <cstdio>
#include <limits>

#include "formats/SceneDirectoryWriter.h"

namespace {

constexpr int k_MaxShortcuts = 50;  // a larger second value would read as a point count
constexpr int32_t k_MaxSections = 32767;

bool Fail(const char* what) {
    std::fprintf(stderr, "road map: %s\n", what);
    return false;
}

bool WritePoint(ByteWriter& w, const RoadMapPoint& p) {
    for (const int32_t v : p) {
        // Refuses a coordinate that the division would round. The test holds for negative values
        // as well: -12 leaves -4.
        if (v % k_RoadMapPointUnit != 0) return Fail("a point is not a multiple of 8 units");
        const int32_t stored = v / k_RoadMapPointUnit;
        // The range isn't symmetric: -262144 is stored as -32768, but the highest coordinate
        // accepted is 262136, stored as 32767.
        if (stored < std::numeric_limits<int16_t>::min() || stored > std::numeric_limits<int16_t>::max())
            return Fail("a point lies outside the stored range");
        w.I16(static_cast<int16_t>(stored));
    }
    return true;
}

bool WriteSections(ByteWriter& w, const std::vector<RoadMapSection>& sections) {
    // Two passes, because the points of the whole run come before the four attribute bytes of its
    // first section.
    for (const RoadMapSection& s : sections)
        for (const RoadMapPoint& p : s.points)
            if (!WritePoint(w, p)) return false;
    for (const RoadMapSection& s : sections) {
        w.U8(s.surfaceA);
        w.U8(s.surfaceB);
        w.I8(s.attribute);
        w.U8(s.kind);
    }
    return true;
}

bool PointCount(size_t sections, uint16_t& out) {
    const size_t points = sections * k_RoadMapSectionPoints;
    // At nine points a section, 7281 sections (65529 points) are the most one run can hold.
    if (points > std::numeric_limits<uint16_t>::max()) return Fail("a run of sections holds too many points");
    out = static_cast<uint16_t>(points);
    return true;
}

}  // namespace

bool WriteRoadMap(const RoadMapData& map, Bytes& out) {
    if (map.mainLoop.empty()) return Fail("the main loop is empty");
    if (map.shortcuts.size() > static_cast<size_t>(k_MaxShortcuts)) return Fail("too many shortcuts");
    if (map.boxes.size() > std::numeric_limits<uint16_t>::max()) return Fail("too many boxes");
    size_t total = map.mainLoop.size();
    for (const RoadMapShortcut& s : map.shortcuts) total += s.sections.size();
    if (total > static_cast<size_t>(k_MaxSections)) return Fail("too many sections");

    ByteWriter w;
    uint16_t mainPoints = 0;
    if (!PointCount(map.mainLoop.size(), mainPoints)) return false;
    w.U16(k_RoadMapVersion);
    w.U16(static_cast<uint16_t>(map.shortcuts.size()));
    // The total covers the main loop and all shortcuts; the section limit keeps it below 294904.
    w.I32(static_cast<int32_t>(total * k_RoadMapSectionPoints));
    w.U16(mainPoints);
    if (!WriteSections(w, map.mainLoop)) return false;
    for (const RoadMapShortcut& s : map.shortcuts) {
        uint16_t points = 0;
        if (!PointCount(s.sections.size(), points)) return false;
        w.U16(points);
        if (!WriteSections(w, s.sections)) return false;
    }
    w.U16(static_cast<uint16_t>(map.boxes.size()));
    for (const RoadMapBox& b : map.boxes) {
        // Box corners are stored as full int32 world units, so the multiple-of-8 rule for section
        // points doesn't apply to them.
        for (const RoadMapPoint& c : b.corners) {
            w.I32(c[0]);
            w.I32(c[1]);
            w.I32(c[2]);
        }
        // Bit 7 of the byte carries the disabled flag, so the kind must fit in the lower seven:
        // kind 5, disabled, is 0x85.
        if (b.kind > 0x7f) return Fail("a box kind above 127");
        w.U8(static_cast<uint8_t>(b.kind | (b.disabled ? k_RoadMapBoxDisabled : 0)));
    }
    for (const RoadMapShortcut& s : map.shortcuts) {
        for (const int32_t gate : s.gateBoxes) {
            // Gates count from 1, so the number of boxes is itself a valid gate and 0 is refused.
            if (gate < 1 || static_cast<size_t>(gate) > map.boxes.size()) return Fail("a gate names a missing box");
            w.I32(gate);
        }
    }
    out = w.Take();
    return true;
}

bool WriteRoadMapLibrary(const std::vector<Bytes>& variants, Bytes& out) {
    if (variants.empty()) return Fail("no variants");
    return WriteSceneDirectory(variants, out);
}
