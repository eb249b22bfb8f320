/*
 * Turns drawings into pixels and pixels into textures. A Picture holds plain RGBA bytes, top row
 * first, with colour not multiplied by alpha; cairo works with premultiplied colour, so the code
 * converts on the way in and again on the way out to PNG. The texture builders flip the rows to
 * bottom-up as they store them, and callers therefore keep working top-down. Beside these stand a
 * repeatable noise that tiles and a few colour helpers, none of which keep any state.
 */
#include "content/textures/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/PvrtcEncoder.h"

namespace {

// Works in unsigned arithmetic throughout, where overflow wraps by definition, so equal inputs
// give equal results. Changing a constant or a shift changes every texture made with the noise.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Lattice(int32_t x, int32_t y, int period, uint32_t seed) {
    // The % of a negative number is negative in C++, hence the second round: x = -1 with period 8
    // gives -1, then 7. The period must be above zero.
    const int32_t px = ((x % period) + period) % period;
    const int32_t py = ((y % period) + period) % period;
    // The low 16 bits become a value from 0 to 1, both ends included.
    return static_cast<double>(Hash(px, py, seed) & 0xffffu) / 65535.0;
}

// Runs from 0 to 1 with a flat slope at both ends, so neighbouring noise cells meet without a
// visible crease. 0.25 becomes about 0.156.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

Picture Draw(int w, int h, const CairoDraw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    draw(cr, w, h);
    cairo_destroy(cr);
    // Cairo may still hold back drawing; the flush makes sure that all of it is in memory before
    // the bytes are read directly.
    cairo_surface_flush(surface);

    Picture p{w, h, Bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so step by its stride and not by w × 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t argb = 0;
            std::memcpy(&argb, data + y * stride + x * 4, 4);  // native-endian premultiplied ARGB
            const uint32_t a = argb >> 24;
            uint8_t* out = p.At(x, y);
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (argb >> (16 - 8 * c)) & 0xff;
                // Undoes the premultiplication, rounded to nearest: channel 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. A fully transparent pixel has no colour to recover and
                // would divide by zero, so it becomes black.
                out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
            }
            out[3] = static_cast<uint8_t>(a);
        }
    }
    // Frees the memory that data points into, so it must stay below the copy loop.
    cairo_surface_destroy(surface);
    return p;
}

Picture Plain(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Picture p{w, h, Bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = a;
    }
    return p;
}

TextureImage RgbaTexture(uint16_t id, const Picture& p) {
    return {id, p.width, p.height, TEX_FORMAT_RGBA8888, BottomUpRows(p.rgba, p.width, p.height)};
}

TextureImage Rgba4444Texture(uint16_t id, const Picture& p) {
    return {id, p.width, p.height, TEX_FORMAT_RGBA4444, BottomUpRows(p.rgba, p.width, p.height)};
}

// Keeps the id and the size but carries no pixel data.
TextureImage EmptySlot(uint16_t id, int w, int h) { return {id, w, h, TEX_FORMAT_NONE, {}}; }

TextureImage PvrtcTexture(uint16_t id, const Picture& p, bool twoBpp) {
    // The encoder gets a bare pointer into this buffer, so the buffer needs a name that outlives
    // the call.
    const Bytes rows = BottomUpRows(p.rgba, p.width, p.height);
    return {id, p.width, p.height, TEX_FORMAT_PVRTC,
            EncodePvrtc(rows.data(), p.width, p.height, twoBpp ? PvrtcBits::Two : PvrtcBits::Four, true)};
}

// Blends the four lattice values around the point. Lattice wraps each corner, so with period 8 the
// point x = 7.5 lies between columns 7 and 0. A texture repeats without a seam when its width and
// height each span a whole number of periods.
double TileNoise(double x, double y, int period, uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    // The floor comes before the cast because a cast alone rounds towards zero: -0.5 would land in
    // cell 0 instead of -1, and the fraction would be negative.
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    const double top = Lattice(ix, iy, period, seed) * (1 - tx) + Lattice(ix + 1, iy, period, seed) * tx;
    const double bottom = Lattice(ix, iy + 1, period, seed) * (1 - tx) + Lattice(ix + 1, iy + 1, period, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

void SetRgb(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// t = 0 gives a and t = 1 gives b; values outside that range are not clamped and run past the two
// colours.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

bool SavePng(const Picture& p, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* in = p.At(x, y);
            const uint32_t a = in[3];
            // Premultiplies as cairo's format demands, rounding down: 200 at alpha 128 gives 100.
            // Opaque pixels pass unchanged.
            const uint32_t argb = a << 24 | (in[0] * a / 255) << 16 | (in[1] * a / 255) << 8 | (in[2] * a / 255);
            std::memcpy(data + y * stride + x * 4, &argb, 4);
        }
    }
    // Tells cairo that the pixels were changed behind its back; it has to come after the writes
    // and before the surface is used again.
    cairo_surface_mark_dirty(surface);
    // The result is kept so that the surface is released whether or not the file could be written.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
