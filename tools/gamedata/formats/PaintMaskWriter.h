// The car paint masks (package library 14): which pixels of a car's first body texture belong to paint zone 1
// (main paint) or 2 (stripes and trim). A wide table of records, race masks first and menu-variant masks
// second, then an empty closing entry. A record is int32 size s, int32 byte count, then the mask: two bits a
// pixel, four pixels a byte (pixel 0 in the low bits), pixels in the texture's stored order; s × s bytes for
// the texture (s = width / 2), then every level down to 1 × 1 bytes, each from the level above by majority.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

struct PaintZones {
    int32_t width = 0;           // pixels, a power of two; the texture is square
    std::vector<uint8_t> zones;  // width × width zone numbers (0, 1 or 2) in the texture's stored order
};

// One record; false when the zones are not a square power-of-two picture of at least 2 × 2 pixels or hold a
// zone number above 3.
bool PaintMaskRecord(const PaintZones& zones, Bytes& out);

// The library from the race masks and the menu-variant masks (as many of each); false on a bad record or when
// the two lists differ in length.
bool WritePaintMaskLibrary(const std::vector<PaintZones>& race, const std::vector<PaintZones>& menu, Bytes& out);

// Bytes of a mask of side s with all its smaller levels: s² + (s/2)² + … + 1.
int32_t PaintMaskBytes(int32_t side);
