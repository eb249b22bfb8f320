// The benchmark's 2D frame: 600 tiles of 16 × 16 in four colours, then 40 lines of 26 glyphs of 8 × 12 in
// alternating text colours (one texture key, so only the 128-quad limit flushes them).
#include "workloads/Batch2DWorkload.h"

#include <cstdint>

#include "Lib3D/render/Lib3D.h"

namespace {

constexpr int k_TileSize = 16;
constexpr int k_TileColumns = 480 / k_TileSize;  // 30
constexpr int k_TileRows = 320 / k_TileSize;     // 20
constexpr uint32_t k_TileColors[] = {0xff203040, 0xff405060, 0xc0a0a0a0, 0x80ffffff};

constexpr int k_GlyphWidth = 8;
constexpr int k_GlyphHeight = 12;
constexpr int k_GlyphColumns = 40;
constexpr int k_GlyphRows = 26;
constexpr int k_FontTexture = 1;  // the atlas of sprite 0 (a font) of the interface package
constexpr int k_FontPackage = 0;
constexpr int k_AtlasGlyphs = 16;  // glyphs a row of the atlas
constexpr int k_TextColors[] = {0xffffff, 0xffa000};

// The texture coordinates of glyph g of a 16 × 16 atlas.
void GlyphUv(int g, float* uv) {
    constexpr float k_Cell = 1.0f / k_AtlasGlyphs;
    const float u0 = static_cast<float>(g % k_AtlasGlyphs) * k_Cell;
    const float v0 = static_cast<float>(g / k_AtlasGlyphs % k_AtlasGlyphs) * k_Cell;
    const float corners[8] = {u0, v0, u0 + k_Cell, v0, u0 + k_Cell, v0 + k_Cell, u0, v0 + k_Cell};
    for (int i = 0; i < 8; ++i) {
        uv[i] = corners[i];
    }
}

int DrawTiles(Lib3D& renderer) {
    int quads = 0;
    for (int row = 0; row < k_TileRows; ++row) {
        for (int column = 0; column < k_TileColumns; ++column) {
            renderer.setColor(k_TileColors[(row + column) % 4]);
            renderer.fillRect(column * k_TileSize, row * k_TileSize, k_TileSize, k_TileSize);
            ++quads;
        }
    }
    return quads;
}

int DrawText(Lib3D& renderer) {
    renderer.Set2DTexture(k_FontTexture, 0, k_FontPackage);
    int quads = 0;
    float uv[8] = {};
    for (int row = 0; row < k_GlyphRows; ++row) {
        for (int column = 0; column < k_GlyphColumns; ++column) {
            GlyphUv(row * k_GlyphColumns + column, uv);
            renderer.paint2DModule(column * k_GlyphWidth * 3 / 2, row * k_GlyphHeight, k_GlyphWidth, k_GlyphHeight, 0,
                                   uv, k_TextColors[row % 2]);
            ++quads;
        }
    }
    return quads;
}

}  // namespace

int DrawBatch2DWorkload(Lib3D& renderer) {
    const int tiles = DrawTiles(renderer);
    const int glyphs = DrawText(renderer);
    renderer.Flush2D();
    return tiles + glyphs;
}
