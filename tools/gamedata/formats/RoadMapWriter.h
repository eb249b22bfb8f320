// The road map of a track (library 12): per variant a version-7 record of the main loop's sections, the
// shortcuts' sections, the collision boxes and the one-based gate boxes of each shortcut. Points are world units
// (64 a metre, y up), stored as int16 eighths, so every coordinate is a multiple of 8 within ±262144. The library
// is a wide directory of variants; entry v is scene variant v and entry 0 repeats entry 1.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

constexpr int k_RoadMapVersion = 7;
constexpr int k_RoadMapSectionPoints = 9;
constexpr int k_RoadMapPointUnit = 8;  // world units a stored step
constexpr int k_RoadMapBoxCorners = 4;
constexpr uint8_t k_RoadMapBoxDisabled = 0x80;

using RoadMapPoint = std::array<int32_t, 3>;  // x, y, z

struct RoadMapSection {
    std::array<RoadMapPoint, k_RoadMapSectionPoints> points{};  // left wall (0) to right wall (8)
    uint8_t surfaceA = 0;
    uint8_t surfaceB = 0;
    int8_t attribute = 0;
    uint8_t kind = 0;
};

struct RoadMapBox {
    std::array<RoadMapPoint, k_RoadMapBoxCorners> corners{};
    uint8_t kind = 0;  // 0-127
    bool disabled = false;
};

struct RoadMapShortcut {
    std::vector<RoadMapSection> sections;
    std::array<int32_t, 2> gateBoxes{};  // one-based indices into the boxes
};

struct RoadMapData {
    std::vector<RoadMapSection> mainLoop;
    std::vector<RoadMapShortcut> shortcuts;
    std::vector<RoadMapBox> boxes;
};

// One variant's bytes; false (a line on standard error) when a count or coordinate does not fit the format.
bool WriteRoadMap(const RoadMapData& map, Bytes& out);

// The library: a wide directory of the variants, entry 0 a copy of entry 1 (variants[0] is scene variant 1).
bool WriteRoadMapLibrary(const std::vector<Bytes>& variants, Bytes& out);
