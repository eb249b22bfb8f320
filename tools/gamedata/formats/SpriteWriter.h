// Sprite records and the sprite pack (package library 8). A sprite is atlas rectangles (modules), frames made of
// placed modules or nested frames, and animations of timed frames. The writer flattens the frames' parts into the
// record's one frame-module list and the animations' steps into its one animation-frame list, and refuses a
// sprite the game could not draw: no module, an index outside the sprite or past 1023, frames that place each
// other in a loop or nest deeper than k_SpriteMaxNesting, or more than 255 parts in a frame or steps in an
// animation.
//
// Record (little-endian, counts int16):
//   header      int16 0, int32 0 (not read)
//   modules     count > 0, then {int16 x, y, w, h}, pixels of the atlas, y from its top
//   fmodules    count, then {u8 index bits 0-7, int16 ox, int16 oy, u8 flags}; flags bits 0-3 transform, 0x10 the
//               index names a frame, bits 6-7 index bits 8-9
//   frames      count, then {u8 part count, u8 0, u16 first fmodule}, then count × 4 zero bytes
//   aframes     count, then {u8 frame bits 0-7, u8 ticks, int16 ox, int16 oy, u8 flags}; flags as above
//               without 0x10
//   animations  count, then {int16 step count, int16 first aframe}
// Pack: a narrow table of the records and one empty closing entry, whose offset marks the end of the last record.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"

// Transform bits of a frame part or an animation step.
constexpr uint8_t k_SpriteFlipX = 1;
constexpr uint8_t k_SpriteFlipY = 2;
constexpr uint8_t k_SpriteRotate = 4;

constexpr int k_SpriteMaxIndex = 1023;  // ten bits of index in a part or a step
constexpr int k_SpriteMaxParts = 255;   // parts of a frame, steps of an animation: one byte counts them
constexpr int k_SpritePackMaxSprites = 1022;
constexpr int k_SpriteMaxNesting = 4;  // frames inside frames inside ...: the deepest chain the game loads

struct SpriteModuleRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct SpritePart {
    int index = 0;          // a module, or a frame when namesFrame
    int ox = 0, oy = 0;     // pixels from the frame's origin
    uint8_t transform = 0;  // k_SpriteFlip*, k_SpriteRotate
    bool namesFrame = false;
};

struct SpriteFrameDef {
    std::vector<SpritePart> parts;
};

struct SpriteStep {
    int frame = 0;
    int ticks = 1;  // 40 ms each
    int ox = 0, oy = 0;
    uint8_t transform = 0;
};

struct SpriteAnimDef {
    std::vector<SpriteStep> steps;
};

struct SpriteSheet {
    std::vector<SpriteModuleRect> modules;
    std::vector<SpriteFrameDef> frames;
    std::vector<SpriteAnimDef> anims;
};

// The record of one sprite; false, with a line on standard error naming the sprite, when it cannot be drawn.
bool WriteSpriteRecord(const SpriteSheet& sheet, int spriteId, Bytes& out);

// Library 8 from the records of sprites 0, 1, ... in order.
bool WriteSpritePack(const std::vector<Bytes>& records, Bytes& out);
