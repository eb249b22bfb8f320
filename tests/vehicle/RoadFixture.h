// Small road maps for the road and navigation tests, laid out byte by byte as library 12 holds them: a directory
// of one variant, then a version-7 record. Roads run along +z with their cross-sections along x (point 0 at the
// lowest x), so a car driving toward +z drives forward.
#pragma once

#include <cstdint>
#include <vector>

#include "vehicle/RoadMap.h"

namespace road_fixture {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

struct Section {
    Point points[9];
    uint8_t surfaceA = 0;
    uint8_t surfaceB = 0;
    int8_t attribute = 0;
    uint8_t kind = 0;
};

// Nine points from x = cx − 1024 to cx + 1024, 256 apart, at height y and depth z (world units).
inline Section Across(int32_t cx, int32_t y, int32_t z) {
    Section s;
    for (int k = 0; k < 9; ++k) s.points[k] = {cx - 1024 + 256 * k, y, z};
    return s;
}

// A straight road of n sections 512 apart from z = 0, at height y.
inline std::vector<Section> Straight(int n, int32_t y = 64) {
    std::vector<Section> road;
    for (int i = 0; i < n; ++i) road.push_back(Across(0, y, 512 * i));
    return road;
}

class Bytes {
public:
    void U8(int v) { m_b.push_back(static_cast<uint8_t>(v)); }
    void U16(int v) {
        U8(v & 0xff);
        U8((v >> 8) & 0xff);
    }
    void I32(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((u >> (8 * i)) & 0xff));
    }
    void Points(const std::vector<Section>& sections) {
        for (const Section& s : sections)
            for (const Point& p : s.points) {
                U16(p.x / 8);
                U16(p.y / 8);
                U16(p.z / 8);
            }
    }
    void Attributes(const std::vector<Section>& sections, int size) {
        for (const Section& s : sections) {
            U8(s.surfaceA);
            if (size >= 3) {
                U8(s.surfaceB);
                U8(s.attribute);
            }
            if (size >= 4) U8(s.kind);
        }
    }
    // An axis-aligned box from (x0, z0) to (x1, z1) at height y, corners in the order the loader pairs them.
    void Box(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t y, int kindByte) {
        const int32_t corners[4][2] = {{x0, z0}, {x0, z1}, {x1, z0}, {x1, z1}};
        for (const auto& c : corners) {
            I32(c[0]);
            I32(y);
            I32(c[1]);
        }
        U8(kindByte);
    }

    std::vector<uint8_t>& Raw() { return m_b; }

    // The library: a directory of one variant at offset 0, then these bytes.
    std::vector<uint8_t> Library() const {
        std::vector<uint8_t> lib(8 + m_b.size(), 0);
        lib[0] = 1;
        for (size_t i = 0; i < m_b.size(); ++i) lib[8 + i] = m_b[i];
        return lib;
    }

private:
    std::vector<uint8_t> m_b;
};

struct Shortcut {
    std::vector<Section> sections;
    int32_t gateA = 0;
    int32_t gateB = 0;
};

struct Box {
    int32_t x0 = 0;
    int32_t z0 = 0;
    int32_t x1 = 0;
    int32_t z1 = 0;
    int kindByte = 0;
};

// A version-7 variant of a main loop, shortcuts, boxes at height 64 and the gates.
inline std::vector<uint8_t> Version7(const std::vector<Section>& main, const std::vector<Shortcut>& shortcuts = {},
                                     const std::vector<Box>& boxes = {}) {
    Bytes b;
    size_t total = main.size();
    for (const Shortcut& s : shortcuts) total += s.sections.size();
    b.U16(7);
    b.U16(static_cast<int>(shortcuts.size()));
    b.I32(static_cast<int32_t>(total * 9));
    b.U16(static_cast<int>(main.size() * 9));
    b.Points(main);
    b.Attributes(main, 4);
    for (const Shortcut& s : shortcuts) {
        b.U16(static_cast<int>(s.sections.size() * 9));
        b.Points(s.sections);
        b.Attributes(s.sections, 4);
    }
    b.U16(static_cast<int>(boxes.size()));
    for (const Box& x : boxes) b.Box(x.x0, x.z0, x.x1, x.z1, 64, x.kindByte);
    for (const Shortcut& s : shortcuts) {
        b.I32(s.gateA);
        b.I32(s.gateB);
    }
    return b.Library();
}

// The test road with one shortcut: a straight main loop of 16 sections (or more); the shortcut leaves at main section 3
// (z = 1536), swings out to x = 3000 and rejoins at main section 10 (z = 5120). Its gate lines run along z at
// x = 600, between the walls of the junction sections, with the shortcut on the side of larger x. Box 1 is the
// exit gate and box 2 the entry gate, so the loader has to order them.
inline std::vector<uint8_t> RoadWithShortcut(int mainSections = 16) {
    Shortcut cut;
    cut.sections = {Across(0, 64, 1536), Across(3000, 64, 2560), Across(3000, 64, 4096), Across(0, 64, 5120)};
    cut.gateA = 1;
    cut.gateB = 2;
    return Version7(Straight(mainSections), {cut}, {{590, 4000, 610, 5100, 3}, {590, 1500, 610, 2600, 3}});
}

}  // namespace road_fixture
