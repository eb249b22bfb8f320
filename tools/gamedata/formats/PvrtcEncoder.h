// A small PVRTC encoder for the scenery textures that ship compressed. Each block's colours A and B are the
// means of its darker and its brighter pixels (a half-resolution picture of lows and highs); the decoder
// spreads them over the image between block centres, and every pixel then takes the modulation weight that
// brings the spread colours nearest to it. Opaque pictures only: colours are written in their opaque encoding
// and the header's alpha mask is 0.
#pragma once

#include <cstdint>

#include "formats/ByteWriter.h"

enum class PvrtcBits { Four, Two };

// The blocks of one level: w × h RGBA pixels (powers of two, row 0 first), in the stored grid of at least 8 × 8
// pixels (16 × 8 at 2 bits) with the picture repeated over a larger grid, blocks in Morton order.
Bytes EncodePvrtcLevel(const uint8_t* rgba, int32_t w, int32_t h, PvrtcBits bits);

// A PVRTC entry's payload: the legacy 52-byte PVR header, then level 0 and, with mipmaps, every level down to
// 1 × 1, each a box-filtered half of the one before.
Bytes EncodePvrtc(const uint8_t* rgba, int32_t w, int32_t h, PvrtcBits bits, bool mipmaps);

// The opaque colour words as the encoder rounds 8-bit channels: A has 5, 5 and 4 bits and bit 0 clear (the
// standard modulation mode), B 5, 5 and 5; bit 15 set.
uint16_t PvrtcOpaqueColourA(uint8_t r, uint8_t g, uint8_t b);
uint16_t PvrtcOpaqueColourB(uint8_t r, uint8_t g, uint8_t b);
