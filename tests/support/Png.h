// Pictures for tests: an RGBA image with a pixel accessor, and a PNG reader for the frames a headless run saves
// (8-bit RGBA, every row filter).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace z5test {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), top-left origin; transparent black outside the image.
    Rgba Pixel(int x, int y) const;
};

// Decodes a PNG file's bytes; false with a reason when it is not an 8-bit RGBA, non-interlaced PNG or is damaged.
bool DecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& error);
bool LoadPng(const std::string& path, Image& out, std::string& error);

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

}  // namespace z5test
