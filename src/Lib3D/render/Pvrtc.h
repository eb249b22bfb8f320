// PVRTC 2 and 4 bits a pixel, decoded on the processor for OpenGL implementations without the compressed
// formats. A level is a grid of 64-bit blocks (4 × 4 pixels at 4 bpp, 8 × 4 at 2 bpp) stored in Morton order,
// the row bit below the column bit; each block holds a 32-bit modulation word, then colours A and B. Colours A
// and B are spread over the image by bilinear interpolation between block centres (wrapping at the edges, as the
// texture repeats) and every pixel mixes them by its modulation weight.
#pragma once

#include <cstdint>

namespace pvrtc {

constexpr int32_t k_BlockBytes = 8;
constexpr int32_t k_BlockHeight = 4;
constexpr int32_t k_BlockWidth4Bpp = 4;
constexpr int32_t k_BlockWidth2Bpp = 8;
// A level is stored at least this large, however small its picture.
constexpr int32_t k_MinWidth4Bpp = 8;
constexpr int32_t k_MinWidth2Bpp = 16;
constexpr int32_t k_MinHeight = 8;

int32_t BlockWidth(bool twoBpp);
// Pixels across and down of the stored grid of a level of w × h pixels.
int32_t StoredWidth(int32_t w, bool twoBpp);
int32_t StoredHeight(int32_t h);
// Bytes of a level: the stored grid at bpp bits a pixel, rounded up to whole bytes.
int32_t LevelBytes(int32_t w, int32_t h, int32_t bpp, bool twoBpp);
// Position of block (bx, by) in a grid of nx × ny blocks (both powers of two).
int32_t BlockIndex(int32_t bx, int32_t by, int32_t nx, int32_t ny);

// Decodes one level of w × h pixels (powers of two) from its LevelBytes(w, h, ...) bytes into w × h RGBA8888
// pixels, row 0 first, as glTexImage2D takes them.
void Decode(const uint8_t* blocks, int32_t w, int32_t h, bool twoBpp, uint8_t* rgba);

}  // namespace pvrtc
