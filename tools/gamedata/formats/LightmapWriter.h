// A scene's lightmap in library 6: a palette of 256 colours and a W × H map of palette indices, each row coded in
// runs, over the rectangle of the track's bounding box.
//
//   12-byte header: 4 bytes unused, uint16 W, uint16 H, int32 data size S; the palette, 256 × (blue, green, red,
//   unused); S bytes of runs; H int32 row starts into them. A run's code byte holds its length n (1-127) in its
//   low 7 bits: with bit 0x80 one index follows that repeats n times, else n indices follow.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

struct LightmapColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct Lightmap {
    uint16_t width = 0;
    uint16_t height = 0;
    std::array<LightmapColour, 256> palette{};
    std::vector<uint8_t> indices;  // width × height, row 0 first
};

constexpr uint8_t k_LightmapRepeatCode = 0x80;
constexpr int k_LightmapMaxRun = 0x7f;

// The runs of one row: a repeat code for every stretch of three or more equal indices, literal codes between.
Bytes LightmapRowRuns(const uint8_t* row, int width);

// The record's bytes; false (a line on standard error) for an empty map or indices that do not fill it.
bool WriteLightmap(const Lightmap& map, Bytes& out);
