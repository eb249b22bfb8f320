// Texture numbers shared by the game and the generator: the format codes and PVRTC header words of a texture
// pack entry (package library 9), and the texture ids whose role is fixed in code.
#pragma once

#include <cstdint>

// --- Format codes of a texture entry ---------------------------------------------------------------------------

enum eTEX_FORMAT : int32_t {
    TEX_FORMAT_RGBA_JPG = 4,  // never written; the loader only complains
    TEX_FORMAT_PVRTC = 5,     // 5 and 6: a legacy PVR header and its mip levels
    TEX_FORMAT_PVRTC_ALT = 6,
    TEX_FORMAT_RGBA8888 = 8,
    TEX_FORMAT_NONE = 512,       // an empty slot (swap targets): no picture, no OpenGL name
    TEX_FORMAT_RGBA4444 = 1024,  // stored as RGBA8888, uploaded as 4 bits a channel
};
constexpr int32_t k_TexFormatAlphaBit = 0x40;  // ORed into a loaded texture's format word when it has alpha

// Every RGBA entry stores four bytes a pixel, R, G, B, A, whatever it is uploaded as.
constexpr int32_t k_TexStoredBytesPerPixel = 4;

// The largest side a texture may have (loader and generator alike); 2^11 covers every picture of the game.
constexpr int32_t k_TexMaxSide = 2048;

// The texture entry's header: width, height, format and one unused int16.
constexpr int32_t k_TexEntryHeaderBytes = 8;

// --- The legacy (version 2) PVR header in front of a PVRTC payload -----------------------------------------------

constexpr int32_t k_PvrHeaderBytes = 52;  // the whole header; its first word says so
constexpr int32_t k_PvrOffHeaderSize = 0;
constexpr int32_t k_PvrOffHeight = 4;
constexpr int32_t k_PvrOffWidth = 8;
constexpr int32_t k_PvrOffMipCount = 12;
constexpr int32_t k_PvrOffFlags = 16;
constexpr int32_t k_PvrOffDataSize = 20;
constexpr int32_t k_PvrOffBitCount = 24;
constexpr int32_t k_PvrOffAlphaMask = 40;

constexpr uint32_t k_PvrPixelTypeMask = 0xff;
constexpr uint32_t k_PvrType2Bpp = 0x18;
constexpr uint32_t k_PvrType4Bpp = 0x19;
constexpr uint32_t k_PvrFlagMipmaps = 0x100;

// --- Ids with a fixed role ---------------------------------------------------------------------------------------

constexpr uint16_t k_TexSpriteAtlasFirst = 1;  // sprite j draws from texture j + 1 (pack entry j)
constexpr uint16_t k_TexPlainWhite = 1000;     // 8 × 8 white; looked up exactly
constexpr uint16_t k_TexCarBodyBase = 20000;   // 20000 + 10 M + 0..2: body textures of car object M
constexpr uint16_t k_TexCarBodyStride = 10;
constexpr uint16_t k_TexCarShadow = 20805;
constexpr uint16_t k_TexPlaceNumbers = 20806;
constexpr uint16_t k_TexHeadlightGlow = 20807;
constexpr uint16_t k_TexBrakeGlow = 20811;
constexpr uint16_t k_TexCarShared = 21000;  // tyres and underbody, loaded with every car
constexpr uint16_t k_TexSirenGlow = 22019;  // the police strobes' glow
constexpr uint16_t k_TexRoofLightGlow = 22020;
constexpr uint16_t k_TexRoofLight = 22200;   // the vigilante roof light, object 290
constexpr uint16_t k_TexNoDecal = 23999;     // 8 × 8 fully transparent
constexpr uint16_t k_TexDecalFirst = 24000;  // decals 0-18
constexpr uint16_t k_TexRainDrop = 30001;
constexpr uint16_t k_TexSnowflake = 30002;
constexpr uint16_t k_TexSwapTargetFirst = 40000;  // format 512, three a grid slot
constexpr uint16_t k_TexMenuBodyBase = 50000;     // 50000 + 10 M: menu variant of car M's first body texture
constexpr uint16_t k_TexSmallPlain = 50999;       // looked up exactly
constexpr uint16_t k_TexSizeBlockId = 65534;      // the size block's own entry, the highest id
constexpr uint16_t k_TexClosingId = 65535;        // the entry that closes the table

// --- Car paint ---------------------------------------------------------------------------------------------------

// A paint zone is named by its reference hue in degrees: a car body texture is painted in these hues, and a paint
// change turns the zone's hue into the chosen one. Masks hold the zone numbers.
constexpr int32_t k_PaintZoneMainHue = 300;  // zone 1, the main paint
constexpr int32_t k_PaintZoneTrimHue = 200;  // zone 2, stripes and trim
constexpr uint8_t k_PaintZoneMain = 1;
constexpr uint8_t k_PaintZoneTrim = 2;
constexpr int32_t k_PaintHueWindow = 30;  // unmasked PVRTC: hues within ± this of the zone's hue change
constexpr float k_PaintMinValue = 0.2f;   // unmasked PVRTC: darker colours never change
