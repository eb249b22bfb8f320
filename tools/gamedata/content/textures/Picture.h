// The pictures the texture pack is made of: straight (not premultiplied) RGBA rows top-down as they are drawn,
// painted with Cairo or pixel by pixel, and turned into pack entries with their rows bottom-up, so that texture
// coordinate v = 0 is the picture's bottom edge.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "formats/ByteWriter.h"
#include "formats/TextureWriter.h"

struct Rgb {
    double r = 0.0;  // 0-1
    double g = 0.0;
    double b = 0.0;
};

struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgba{};  // width × height × 4, row 0 the top

    uint8_t* At(int x, int y) {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

using CairoDraw = std::function<void(cairo_t* cr, double w, double h)>;

// A w × h picture, transparent, drawn on by `draw`.
Picture Draw(int w, int h, const CairoDraw& draw);
// A w × h picture of one colour.
Picture Plain(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Pack entries: RGBA8888, RGBA4444 (stored alike, uploaded at 4 bits a channel), or an empty slot.
TextureImage RgbaTexture(uint16_t id, const Picture& p);
TextureImage Rgba4444Texture(uint16_t id, const Picture& p);
TextureImage EmptySlot(uint16_t id, int w, int h);
TextureImage PvrtcTexture(uint16_t id, const Picture& p, bool twoBpp);

// Value noise in [0, 1] that repeats every `period` units in x and y; the same seed gives the same field.
double TileNoise(double x, double y, int period, uint32_t seed);

// Cairo colour helpers.
void SetRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Scale(const Rgb& c, double k);

// Writes the picture as a PNG, for looking at what the generator makes.
bool SavePng(const Picture& p, const std::string& path);
