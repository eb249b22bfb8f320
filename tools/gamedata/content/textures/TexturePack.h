// Everything package 0's texture pack holds besides the sprite atlases, and the paint masks of library 14 that
// go with the car bodies.
#pragma once

#include <vector>

#include "formats/PaintMaskWriter.h"
#include "formats/TextureWriter.h"

// Every texture with an id from 1000 up, in no particular order (the pack writer sorts them).
std::vector<TextureImage> PackTextures();

// The paint masks of the thirty cars' first body textures, by model: race bodies, then menu variants.
struct CarPaintMasks {
    std::vector<PaintZones> race;
    std::vector<PaintZones> menu;
};
CarPaintMasks PaintMasks();

// A car object's body texture i (0-2), and the menu variant of its texture 0.
uint16_t CarBodyTextureId(int objectId, int i);
uint16_t CarMenuBodyTextureId(int objectId);
