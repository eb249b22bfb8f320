// Texture entries and the texture pack (package library 9), and the texture list that passes entries from one
// generator step to the next.
//
// Entry: int16 width, int16 height, int16 format (eTEX_FORMAT), int16 0, then by format
//   RGBA8888, RGBA4444  int32 byte count = width × height × 4, then R, G, B, A a pixel, rows bottom-up
//   PVRTC               int32 byte count, then the PVR header and its levels as given
//   NONE                nothing
// Pack: a wide table {int32 offset, u16 id} of the entries in ascending id, then the size block (entry n − 2,
// id 65534: a byte an entry, log2 width in the low nibble and log2 height in the high one), then an empty closing
// entry (id 65535). Sizes are powers of two, as the size byte can say no other.
// Texture list: the same wide table of entries tagged with their ids, with neither size block nor closing entry.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ByteWriter.h"
#include "ids/TextureIds.h"

struct TextureImage {
    uint16_t id = 0;
    int width = 0;  // pixels, a power of two up to k_TexMaxSide
    int height = 0;
    int32_t format = TEX_FORMAT_RGBA8888;
    Bytes payload{};  // RGBA rows bottom-up; the PVR bytes; nothing for NONE
};

// Top-down RGBA rows (as pictures are drawn) turned into the bottom-up rows an entry stores.
Bytes BottomUpRows(const Bytes& topDownRgba, int width, int height);

// One entry's bytes; false, with a line on standard error, when the image does not fit its format.
bool WriteTextureEntry(const TextureImage& image, Bytes& out);

// Library 9 from the entries in any order; false for a bad entry or an id twice.
bool WriteTexturePack(std::vector<TextureImage> images, Bytes& out);

bool WriteTextureList(const std::vector<TextureImage>& images, Bytes& out);
bool ReadTextureList(const Bytes& bytes, std::vector<TextureImage>& out);
